// The basic window's transport: one beat per finished buffer, the
// theme play (F10), the formula loop, pause and stop, the elapsed time, the
// progress bar and the picture `oscilata`; the tempo sliders, the click
// presets, the normalisation of the themes and the WAV export.
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "platform/ui/string_grid.h"
#include "basic/window/basic_form.h"
#include "engine/mixer.h"
#include "engine/transport.h"
#include "rhythm/window/editor_handlers.h"
#include "engine/wav_export.h"
#include "platform/audio/tick.h"
#include "platform/files/text.h"
#include "rhythm/editor_logic.h"

namespace bornace {

void TMainForm::ShowCompasCounter() { TransportPane.ShowCompasCounter(English); }

void TMainForm::ShowCompasCounter(const CompasShown& shown) { TransportPane.ShowCompasCounter(shown, English); }

void TMainForm::ShowEntryRow(int row) {
  if (const auto rows = EntryRowsToShow(Deck->Plan(), ShownSequence(), row)) PaintRows(*rows);
}

SequenceView TMainForm::ShownSequence() const { return {Pages.ShownTema, SGSaco->Row(), Deck->ThemePlays()}; }

void TMainForm::PaintRows(const RowsToShow& rows) { editor_steps::PaintRowsShown(*this, rows); }

// The tempo in force at the start of an entry row of theme t: the theme
// tempo and what the accelerations of the entries above have added.
int TMainForm::TempoInForce(int t, int row) const {
  if (t < 0 || t >= kMaxTemas) return 120;
  const Tema& th = Rhythm->Temas[static_cast<size_t>(t)];
  int bpm = th.tempos[0];
  const int entries = EntriesOf(th);
  for (int e = 0; e < row - 1 && e < entries; ++e) bpm += th.times[e] * th.accel[e];
  return bpm;
}

// The beat labels: the one of the beat just started lights (red on an
// accented beat, lime on the others); every other label goes grey. The
// device's lamp is a listener of its own.
void TMainForm::ShowBeat(const BeatCue& cue) {
  TransportPane.ShowBeat(cue);
}

// A play start wakes the beat step once (the first beat is due at once);
// every later beat is woken by the buffer before it (OnBufferDone). Nothing
// polls: Timer1 never runs.
void TMainForm::StartBeatStep() {
  QMetaObject::invokeMethod(this, [this] { Timer1Timer(); }, Qt::QueuedConnection);
}

// The beat step, woken by a finished buffer: one beat for that buffer. The
// picture shows the half that has just started before the next beat goes
// into the half just freed.
void TMainForm::Timer1Timer() {
  if (!Deck->BeatDue()) return;
  DrawOscilata();
  TransportPane.ShowTempo();
  Deck->Pump();
}

void TMainForm::OnPlayerBeat(const BeatCue& cue) {
  // The beat's place in its compás, counted before a compás end starts the next one.
  const int beats = std::max(1, cue.compasBeats);
  ProgressBar1->setValue(std::clamp(cue.beat * 100 / beats, 0, 100));
  SGDatosFormula->viewport()->update();
  ShowBeat(cue);
  // The end of the last part stops: the last beat plays out, the lamp stays as it is.
  if (!TransportPane.FollowBeat(cue)) return;
  if (OnBeatMixed) OnBeatMixed();
}

// The window's part of the transport: the grids it plays from, the log with
// the focus on it on the first page, the transfer that holds every start.
// A theme starts at the tempo of the selected row's tempo column (the theme
// tempo and the accelerations above it), in random order the first row's;
// the intro plays wherever the theme starts. After a theme's stop the
// sequence grid goes back to the first entry as a click there does.
TransportPanel::WindowSide TMainForm::TransportSide() {
  TransportPanel::WindowSide side;
  side.english = [this] { return English; };
  side.log = [this](const QString& line) { Log(line); };
  side.outputError = [this] { return WaveOut ? WaveOut->ErrorText() : std::string(); };
  side.busy = [this] { return TransferRunning; };
  side.focusLog = [this] {
    if (PageControl1->currentWidget() == TabSheet1) Visor->setFocus();
  };
  side.selectedTheme = [this] { return SGTemas->Row() - 1; };
  side.selectedFormula = [this] { return SGFormulas->Row() - 1; };
  side.selectedEntry = [this] { return SGSaco->Row(); };
  side.shownEntries = [this] { return editor_steps::ShownEntryCount(*this); };
  side.themeName = [this] { return SGTemas->Cells(1, SGTemas->Row()); };
  side.themeTitle = [this] { return Label2->text(); };
  side.themeTempo = [this](int theme) {
    return static_cast<float>(TempoInForce(theme, Engine->ThemeInOrder ? SGSaco->Row() : 1));
  };
  side.normaliseTheme = [this](int t) { NormalizarTema(t); };
  side.showEntryRow = [this](int row) { ShowEntryRow(row); };
  side.entryAfterStop = [this](int row) {
    if (EditedTema() < 0) return;
    SGSaco->Select(SGSaco->Col(), row);
    SGSacoSelectCell(SGSaco->Col(), row);
  };
  side.shownSequence = [this] { return ShownSequence(); };
  side.paintRows = [this](const RowsToShow& rows) { PaintRows(rows); };
  side.showPlaying = [this](bool playing, bool theme) {
    if (playing && theme) CBSonidos->setVisible(false);
  };
  side.afterStop = [this] { SGDatosFormula->viewport()->update(); };
  side.startBeatStep = [this] { StartBeatStep(); };
  side.beatMixed = [this] {
    if (OnBeatMixed) OnBeatMixed();
  };
  side.message = [this](const QString& text) { dialogs->ShowMessage(text); };
  return side;
}

void TMainForm::BotonPlayCompClick() { TransportPane.PlayTheme(); }

void TMainForm::botonplayClick() { TransportPane.PlayFormula(); }

void TMainForm::botonpausaClick() { TransportPane.PauseOrResume(); }

// The stop of the menu (F12), of the end of a theme and of the commands
// that stop playback first. It sends nothing to the device's lamp. A pause
// or a stop by the user silences the device; the end of the last part lets
// the last beat play out.
void TMainForm::Stop1Click() { TransportPane.Stop(); }

// With nothing left on the device no buffer will come back to stop the
// elapsed time: it stops here.
void TMainForm::ShowStopped(bool wasTheme) { TransportPane.ShowStopped(wasTheme); }

// The stop buttons: the stop, then the lamp goes off.
void TMainForm::botonstopClick() {
  Stop1Click();
  if (LampOffHook) LampOffHook();
}

void TMainForm::Timer4Timer() { TransportPane.TickClock(); }

// The beat that has just started, drawn into `oscilata`: the left channel
// around a quarter of the height (lime, red when the gain had to fall), the
// right one around three quarters (blue), one point per pixel column.
void TMainForm::DrawOscilata() {
  if (!oscilata) return;
  const EngineState& E = *Engine;
  const int w = std::max(1, oscilata->width());
  const int ht = std::max(4, oscilata->height());
  // The other half than the one the next beat goes into.
  const int16_t* half = E.OutputHalfData(E.OutputHalf ^ 1);
  // The picture takes the clips since the last one (the count starts again).
  int clips = E.ClipCount;
  const WavePicture wave =
      OscilataPolylines(half, std::clamp(E.SamplesPerBeat, 0, E.Format.MaxBeatFrames()), w, ht, clips);
  Deck->ClearClip();
  QPixmap pic(w, ht);
  pic.fill(Qt::black);
  QPainter p(&pic);
  QPolygon left, right;
  for (const WavePoint& q : wave.left) left << QPoint(q.x, q.y);
  for (const WavePoint& q : wave.right) right << QPoint(q.x, q.y);
  p.setPen(wave.leftColour == WaveColour::Red ? QColor(Qt::red) : QColor(0, 255, 0));
  p.drawPolyline(left);
  p.setPen(QColor(Qt::blue));
  p.drawPolyline(right);
  p.end();
  oscilata->setPixmap(pic);
  oscilata->setProperty("waveColour", wave.leftColour == WaveColour::Red ? "red" : "lime");
}

// --- tempo sliders and click --------------------------------------------------

void TMainForm::TB2Change() {
  const int beats = TransportPane.FormulaTempoMoved();
  // The slider shows the compás in tenths of a second from its whole tempo.
  const int t = WholeBpmLengthTenths(beats, SliderBpm(TB2->value()));
  Label22->setText(QString::asprintf("%d.%d'", t / 10, t % 10));
}

void TMainForm::TB1Change() {
  const int bpm = TransportPane.ThemeTempoMoved();
  const int r = SGTemas->Row() - 1;
  if (Pages.TempoSliderByCode) {
    Pages.TempoSliderByCode = false;
    if (r >= 0 && r < TemaCount()) FillSequenceGrid(r);
    return;
  }
  if (r < 0 || r >= TemaCount()) return;
  Rhythm->Temas[static_cast<size_t>(r)].tempos[0] = static_cast<uint16_t>(bpm);
  SGTemas->SetCells(2, r + 1, QString::number(bpm));
  Deck->TakeMsPerBeat();
  Cambios();
  FillSequenceGrid(r);
}

void TMainForm::Edit1Change() {
  bool ok = false;
  QString digits;
  for (QChar c : Edit1->text().trimmed()) {
    if (!c.isDigit()) break;
    digits += c;
  }
  const int v = digits.toInt(&ok);
  if (ok && v >= 20 && v <= 400) TB2->setValue(SliderPosition(v));
}

void TMainForm::ClickPresetClick(char code) {
  Deck->SetClickPreset(code, true);
  if (code != '0' && CBMetro->currentIndex() < 2 && CBMetro->count() > 1) CBMetro->setCurrentIndex(1);
  // The click sound is the one CBMetro shows.
  Deck->SetClickSound(CBMetro->currentIndex());
}

void TMainForm::CBMetroChange(int index) { Deck->SetClickSound(index); }

void TMainForm::NivelChange() { Deck->SetNivel(Nivel->value()); }

// --- normalisation ------------------------------------------------------------

void TMainForm::NormalizarTema(int t) {
  Work->NormaliseTheme(t);
  Deck->TakeSelectedEntryFormula(SGTemas->Row() - 1, SGSaco->Row() - 1, kMaxEntries);
}

void TMainForm::Normalizar1Click() {
  Stop1Click();
  // The basic edition writes nothing to the log and lets no other handler
  // run between themes.
  const int count = TemaCount();
  Work->NormaliseThemes(count, [](int) {}, [] {});
  Deck->TakeSelectedTheme(SGTemas->Row() - 1, SGSaco->Row() - 1, count, kMaxEntries);
}

// --- WAV export -----------------------------------------------------------------

void TMainForm::SpeedButton6Click() {
  const int t = TransportPane.BeginWavExport();
  if (t < 0 || t >= TemaCount()) return;
  Deck->RebuildPlan(t);
  Deck->SelectEntry(1, true);
  if (Deck->Plan().entries.empty() || Deck->Plan().entries[0].times == 0) return;

  // The theme's tempo is the one the theme grid shows.
  const QString folder = QDir::currentPath() + "/datos/wavs";
  const QString chosen = dialogs->SaveFileName(TransportPane.WavExportRequest(folder, SGTemas->Cells(2, SGTemas->Row())));
  if (chosen.isEmpty()) return;
  // The name is taken as typed.
  const std::string path = FsPath(chosen);
  const WavExportResult r = Deck->ExportPlan(path);
  Deck->SelectEntry(1, true);
  ShowEntryRow(1);
  TransportPane.TellWavExport(path, r);
}

}  // namespace bornace
