// The guitar panel's two views, the beat (Chart1) and the bar (Chart2), and
// moving between bars and beats: buttons, scroll bar, clicks on the bar
// view, marking a run of beats, the capo, the orientation and playing from
// the bar on display.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>

#include "engine/engine_state.h"
#include "engine/transport.h"
#include "guitar/chords.h"
#include "guitar/notes.h"
#include "guitar/render.h"
#include "guitar/track.h"
#include "guitar/window/guitar_panel.h"
#include "guitar/window/tab_chart.h"

namespace {
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);

// "%3d/%3d"
QString Fraction(int a, int b) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%3d/%3d", a, b);
  return QString::fromLatin1(buf);
}

// A beat's division count as the views use it.
int DivisionsOf(const TiempoG& t) { return std::clamp<int>(t.divisions, 1, kMaxDivisions); }

// The text of a note on the tablature, by its mode.
QString TabLabel(const DivisionG& d, int j) {
  switch (d.mode[j]) {
    case kModeLigado:
      return "L" + QString::number(d.fret[j]);
    case kModeTapado:
      return "T";
    case kModeSilencio:
      return "S";
    default:
      return QString::number(d.fret[j]);
  }
}

// Both points of a line across the whole bar view at x, labelled at the end
// that stands below the strings on screen.
void VerticalAcross(ChartSeries& s, float x, const QString& label, bool tab) {
  if (tab) {
    s.Add(x, 8.05f, label);
    s.Add(x, -1.0f, QString());
  } else {
    s.Add(x, -1.05f, label);
    s.Add(x, 7.0f, QString());
  }
}
}  // namespace

// --- drawing -------------------------------------------------------------------

void GuitarPanel::PlaceBeatMarker(float x) {
  ChartSeries& marker = Chart2->Series[1];
  marker.Clear();
  VerticalAcross(marker, x, QString::number(guitar_.GuitarBeat), CBTab->isChecked());
  Chart2->update();
}

void GuitarPanel::DrawBeatView() {
  GuitarState& g = guitar_;
  Chart2->Series[1].Clear();
  Chart2->Series[2].Clear();
  g.MarkedBeats = 0;
  ShowMarkedBeats();
  // The accent box of the beat, when the beat has one.
  const bool accented = side_.beatAccented(g.GuitarBeat);
  Chart2->Series[1].markColor = accented ? kRed : kLime;
  PlaceBeatMarker(static_cast<float>(g.GuitarBeat - 1));

  const TiempoG& t = g.CurrentTiempoG;
  const int count = DivisionsOf(t);
  Chart1->BottomMax = count;
  LGPartes->setText(QString::number(count));
  ChartSeries& tab = Chart1->Series[0];
  tab.Clear();
  // Each note's label on its string's line.
  const float o = 0.0f;
  for (int i = 0; i < count; ++i) {
    const DivisionG& d = t.division[i];
    for (int j = 0; j < kGuitarStrings; ++j) {
      if (d.strength[j] == 0) continue;
      const float dx = static_cast<float>(count) * 0.4f / 24.0f + static_cast<float>(d.delay[j]) * 0.01f;
      tab.Add(static_cast<float>(i) + dx, static_cast<float>(6 - j) + o, TabLabel(d, j));
    }
  }
  Chart1->update();
}

void GuitarPanel::DrawBarView() {
  GuitarState& g = guitar_;
  ChartSeries& notes = Chart2->Series[0];
  notes.Clear();
  g.GuitarBeatsInBar = BeatsInBar(g, g.GuitarBar);
  Chart2->BottomMax = g.GuitarBeatsInBar;
  const float o = 0.0f;
  const std::optional<uint32_t> start = BarOffset(g, g.GuitarBar);
  for (int i = 0; start && i < g.GuitarBeatsInBar; ++i) {
    const TiempoG* t = SlotAt(g, *start + static_cast<uint32_t>(i) * kBeatBytes);
    if (!t) break;  // past the end of the track: empty beats
    const int n = DivisionsOf(*t);
    for (int k = 0; k < n; ++k) {
      const DivisionG& d = t->division[k];
      for (int j = 0; j < kGuitarStrings; ++j) {
        if (d.strength[j] == 0) continue;
        const float m = static_cast<float>(d.delay[j]) / static_cast<float>(n) * 0.01f +
                        static_cast<float>(g.GuitarBeatsInBar) * 0.09f / 12.0f;
        const float x = static_cast<float>(k) / static_cast<float>(n) + static_cast<float>(i) + m;
        notes.Add(x, static_cast<float>(6 - j) + o, QString::number(d.fret[j]));
      }
    }
  }
  Chart2->update();
}

// Divisions and beats are numbered from 1 at their left edge; the right end
// of the axis carries no number.
QString GuitarPanel::BeatAxisLabel(const QString& text, int) const {
  const int v = text.toInt();
  return v == static_cast<int>(Chart1->BottomMax) ? QString() : QString::number(v + 1);
}

QString GuitarPanel::BarAxisLabel(const QString& text, int) const {
  const int v = text.toInt();
  return v == static_cast<int>(Chart2->BottomMax) ? QString() : QString::number(v + 1);
}

void GuitarPanel::ShowBarLabel() { LGCompas->setText(Fraction(guitar_.GuitarBar, guitar_.GuitarBarCount)); }

void GuitarPanel::ShowBeatLabel() { LGTiempo->setText(Fraction(guitar_.GuitarBeat, guitar_.GuitarBeatsInBar)); }

void GuitarPanel::SetScrollBar() {
  const QSignalBlocker hold(SBCompas);
  SBCompas->setMaximum(std::max(1, guitar_.GuitarBarCount));
  SBCompas->setValue(guitar_.GuitarBar);
}

// --- the bar and the beat on display ----------------------------------------------

void GuitarPanel::ShowBar() {
  GuitarState& g = guitar_;
  HideEditBox();
  ShowBarLabel();
  SetScrollBar();
  ReadCursorBeat(g);
  DrawBeatView();
  DrawBarView();
  ShowBeatLabel();
  // While a theme plays the sequencer goes on from the bar chosen.
  if (engine_.PlayState == 1) deck_.SetCompas(g.GuitarBar);
}

void GuitarPanel::ShowBeat() {
  GuitarState& g = guitar_;
  HideEditBox();
  ShowBeatLabel();
  ReadCursorBeat(g);
  DrawBeatView();
  DrawBarView();
  PlayBeat();
}

void GuitarPanel::ShowCapo() {
  LGCejilla->setText(QString::number(guitar_.Capo));
  // The capo picture stands at its fret, as the finger marks do.
  ImCejilla->move(FretPosition(guitar_.Capo) + 234, ImCejilla->y());
  ImCejilla->setVisible(guitar_.Capo != 0);
  if (guitar_.Capo != 0) ImCejilla->raise();
  // The chord's marks on the fretboard follow the capo.
  TakeAllChordRows(Chords, sound_.Tuning, guitar_.Capo);
  ShowChordGrid();
}

// --- buttons and scroll bar ---------------------------------------------------------

void GuitarPanel::PreviousBar() {
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty() || g.GuitarBar <= 1) return;
  g.GuitarBeat = 1;
  g.GuitarBar -= 1;
  ShowBar();
}

void GuitarPanel::NextBar() {
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty() || g.GuitarBar >= g.GuitarBarCount) return;
  g.GuitarBeat = 1;
  g.GuitarBar += 1;
  ShowBar();
}

void GuitarPanel::PreviousBeat() {
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty()) return;
  if (g.GuitarBeat > 1) {
    g.GuitarBeat -= 1;
    ShowBeat();
  } else if (g.GuitarBar > 1) {
    g.GuitarBar -= 1;
    g.GuitarBeat = 1;
    ShowBar();
    // The last beat of that bar (a bar without beats keeps beat 1).
    g.GuitarBeat = std::max(1, g.GuitarBeatsInBar);
    ShowBeat();
  }
}

void GuitarPanel::NextBeat() {
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty()) return;
  if (g.GuitarBeat < g.GuitarBeatsInBar) {
    g.GuitarBeat += 1;
    ShowBeat();
  } else if (g.GuitarBar < g.GuitarBarCount) {
    g.GuitarBar += 1;
    g.GuitarBeat = 1;
    ShowBar();
    ShowBeat();
  }
}

void GuitarPanel::CapoUp() {
  if (guitar_.Capo >= 12) return;
  guitar_.Capo += 1;
  ShowCapo();
}

void GuitarPanel::CapoDown() {
  if (guitar_.Capo <= 0) return;
  guitar_.Capo -= 1;
  ShowCapo();
}

void GuitarPanel::PlayFromBar() {
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty()) return;
  const EngineState& E = engine_;
  if (E.PlayState != 0) {
    // Playing: the sequencer goes on from this bar; paused: play resumes.
    if (E.PlayState == 1) deck_.SetCompas(g.GuitarBar);
    side_.playCompas();
    return;
  }
  deck_.SetPlayFromBar(true);
  deck_.SetCompas(g.GuitarBar);
  side_.playCompas();
  // A start that did not take the bar (nothing to play) leaves no request behind.
  deck_.SetPlayFromBar(false);
}

void GuitarPanel::ScrollToBar() {
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty()) return;
  g.GuitarBeat = 1;
  g.GuitarBar = std::clamp(SBCompas->value(), 1, std::max(1, g.GuitarBarCount));
  ShowBar();
}

void GuitarPanel::TabOrderChanged() {
  HideEditBox();
  SetChordTab(Chords, CBTab->isChecked());
  ShowChordGrid();
  Chart1->LeftInverted = CBTab->isChecked();
  Chart2->LeftInverted = CBTab->isChecked();
  DrawBeatView();
  DrawBarView();
}

// --- clicks on the bar view ---------------------------------------------------------

void GuitarPanel::ClickOnBarView(Qt::MouseButton, Qt::MouseButtons shift, int x, int y) {
  if (engine_.PlayState != 0) return;
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty()) return;
  // The beat under the pointer. A bar without beats, and the margins left
  // and right of its beats, hold no beat to select or mark.
  const int beats = g.GuitarBeatsInBar;
  const QRect plot = Chart2->Plot();
  if (beats <= 0 || x < plot.left()) return;
  const int w = plot.width() / beats;
  if (w <= 0) return;
  const int b = (x - plot.left()) / w;
  if (b >= beats) return;

  if (shift & Qt::LeftButton) {
    Chart2->Series[2].Clear();
    g.MarkedBeats = 0;
    ShowMarkedBeats();
    if (y <= 95) {
      g.GuitarBeat = b + 1;
      ShowBeat();
    } else if (b + 1 >= g.GuitarBeat) {
      // The beats from the current one to the clicked one, both included.
      g.MarkedBeats = b + 2 - g.GuitarBeat;
      ShowMarkedBeats();
      VerticalAcross(Chart2->Series[2], static_cast<float>(b + 1), ">" + QString::number(g.MarkedBeats),
                     CBTab->isChecked());
    }
    Chart2->update();
    return;
  }
  g.GuitarBeat = b + 1;
  ShowBeat();
  CopiarTiempoG->setText(Tr("Copiar tiempo ", "Copy beat ") + QString::number(g.GuitarBeat));
  CopiarCompasG->setText(Tr("Copiar compás ", "Copy compass ") + QString::number(g.GuitarBar));
  PegarTiempoG->setText(Tr("Pegar tiempo ", "Paste beat ") + QString::number(g.BeatClipboard.beat) +
                        Tr(" del compás ", " of compass ") + QString::number(g.BeatClipboard.bar));
  PegarCompasG->setText(Tr("Pegar compás ", "Paste compass ") + QString::number(g.BarClipboard.bar) +
                        Tr(" en el compás ", " into compass ") + QString::number(g.GuitarBar));
  PopupMenu6->popup(Chart2->mapToGlobal(QPoint(x, y)));
}

// The pointer over the tablature and keys on the bar view do nothing here.
