#include "rhythm/window/tracks_panel.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "engine/engine_state.h"
#include "engine/transport.h"
#include "platform/files/text.h"
#include "platform/ui/desk_theme.h"
#include "platform/ui/string_grid.h"
#include "rhythm/editor_logic.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/formulas_panel.h"
#include "rhythm/window/notation.h"

TracksPanel::TracksPanel(RhythmTables& rhythm, const EngineState& engine, Transport& deck, GuardFlags& guards,
                         FormulasPanel& formulas, WindowSide side)
    : rhythm_(rhythm), engine_(engine), deck_(deck), g_(guards), formulas_(formulas), side_(std::move(side)) {}

void TracksPanel::LoadTheme(const Tema& th) {
  g_.TrackbarsLoading = true;
  for (int i = 0; i < kTracks; ++i) {
    TBVol[static_cast<size_t>(i)]->setValue(th.volume[i]);
    deck_.SetTrackVolume(i, TBVol[static_cast<size_t>(i)]->value());
    TBPan[static_cast<size_t>(i)]->setValue(th.pan[i]);
    deck_.SetPan(i, TBPan[static_cast<size_t>(i)]->value());
  }
  g_.TrackbarsLoading = false;
}

void TracksPanel::TakePans() {
  if (g_.TrackbarsLoading) return;
  const int r = side_.themeShown();
  for (int t = 0; t < kTracks; ++t) {
    const int p = TBPan[static_cast<size_t>(t)]->value();
    if (r >= 0 && r < kMaxTemas) rhythm_.Temas[static_cast<size_t>(r)].pan[t] = static_cast<uint8_t>(p);
    TBPan[static_cast<size_t>(t)]->setToolTip(QString::number(p - 16));
  }
  side_.changed();
}

void TracksPanel::TakeVolumes() {
  if (g_.TrackbarsLoading) return;
  const int r = side_.themeShown();
  for (int t = 0; t < kTracks; ++t) {
    const int v = TBVol[static_cast<size_t>(t)]->value();
    if (r >= 0 && r < kMaxTemas) rhythm_.Temas[static_cast<size_t>(r)].volume[t] = static_cast<uint8_t>(v);
    deck_.SetTrackVolume(t, v);
    TBVol[static_cast<size_t>(t)]->setToolTip(v >= 8 ? "x" + QString::number(v - 7) : "1/" + QString::number(9 - v));
  }
  side_.changed();
}

void TracksPanel::ShowMuteSolo() {
  for (size_t i = 0; i < MuteButtons.size(); ++i) {
    const QSignalBlocker bs(SoloButtons[i]), bm(MuteButtons[i]);
    SoloButtons[i]->setChecked(engine_.Controls.SoloButtons[i]);
    MuteButtons[i]->setChecked(engine_.Controls.MuteButtons[i]);
    SoloButtons[i]->setStyleSheet(MarkedButtonStyle(engine_.Controls.SoloButtons[i], DeskTheme().soloDown));
    MuteButtons[i]->setStyleSheet(MarkedButtonStyle(engine_.Controls.MuteButtons[i], DeskTheme().muteDown));
  }
  formulas_.SGDatosFormula->viewport()->update();
}

void TracksPanel::TakeSolos() {
  std::array<bool, kMixTracks + 1> down{};
  for (size_t i = 0; i < down.size(); ++i) down[i] = SoloButtons[i]->isChecked();
  deck_.SetSolos(down);
  ShowMuteSolo();
}

void TracksPanel::TakeMutes() {
  std::array<bool, kMixTracks + 1> down{};
  for (size_t i = 0; i < down.size(); ++i) down[i] = MuteButtons[i]->isChecked();
  deck_.SetMutes(down);
  ShowMuteSolo();
}

void TracksPanel::SwapMuteSolo(int a, int b) {
  for (auto* row : {&MuteButtons, &SoloButtons}) {
    QPushButton* pa = (*row)[static_cast<size_t>(a)];
    QPushButton* pb = (*row)[static_cast<size_t>(b)];
    if (!pa || !pb) continue;
    const bool down = pa->isChecked();
    pa->setChecked(pb->isChecked());
    pb->setChecked(down);
  }
  for (int t : {a, b}) {
    if (QPushButton* m = MuteButtons[static_cast<size_t>(t)]) deck_.SetMuteButton(t, m->isChecked());
    if (QPushButton* s = SoloButtons[static_cast<size_t>(t)]) deck_.SetSoloButton(t, s->isChecked());
  }
}

void TracksPanel::DrawPatternCell(QPainter* p, int col, int row, const QRect& rect) {
  const DeskColours& theme = DeskTheme();
  StringGrid* grid = formulas_.SGDatosFormula;
  if (row >= 1 && col == 1) {
    const bool muted = row - 1 < kTracks && MuteButtons[static_cast<size_t>(row - 1)]->isChecked();
    const bool silent = grid->Cells(col, row) == SoundCellText(side_.soundList(), 0, side_.english());
    formulas_.DrawSoundCell(p, row, rect, muted || silent ? theme.grey : theme.lime);
  } else if (row >= 1 && col >= 2 && LasNotas->isChecked()) {
    const bool selected = row == grid->Row() && col == grid->Col();
    const QColor back = selected ? theme.highlight : theme.base;
    p->setPen(back);
    p->setBrush(back);
    p->drawRect(rect.adjusted(0, -1, 0, 2));
    p->setPen(theme.text);
    const QString glyphs = L1(NotationGlyphs(ToL1(grid->Cells(col, row))));
    DrawNotationRemembered(*p, QPointF(rect.left() + 2, rect.top()), rect.width() - 4, rect.height(), glyphs);
    if (selected) {
      p->setPen(theme.red);
      p->setBrush(Qt::NoBrush);
      p->drawRect(rect.adjusted(0, 0, -1, -1));
    }
  } else if (row == 0 && col >= 2) {
    formulas_.DrawBeatHeader(p, col, row, rect);
  }
}
