// The basic window's formula and track editor: the formulas panel on the
// older records' rules (8 tracks, 2-bit strokes), with the stereo chart
// following it. The records in memory are the current ones; the older
// records' limits (8 tracks, levels 1..3, names of 5 letters, 16 sounds)
// are kept here and by the conversion at open and save.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>

#include "platform/ui/desk_theme.h"
#include "platform/ui/string_grid.h"
#include "basic/window/basic_form.h"
#include "basic/v1_bridge.h"
#include "engine/mixer.h"
#include "platform/files/text.h"
#include "rhythm/editor_logic.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/panes_sides.h"

namespace bornace {

namespace {
const QColor kCyan(0, 255, 255);
}  // namespace

FormulasRules TMainForm::BasicFormulasRules() {
  FormulasRules r;
  r.records = EditRules;
  r.toAddFill = DeskTheme().toAdd;
  r.cellsOnFixedGround = true;
  r.lengthInMarks = true;
  r.pasteBeyondCount = false;
  r.tellOnlyFormula = false;
  r.soundChoiceIsChange = false;
  r.accentGuardDownAfterPaint = true;
  r.reorderShowsSelectedRow = true;
  return r;
}

// The stereo chart follows the formula shown, the track selected and the
// sound chosen, when "Estéreo" is on.
FormulasPanel::WindowSide TMainForm::FormulasSide() {
  FormulasPanel::WindowSide side = panes_sides::FormulasSideOf(*this);
  side.refillThemeRows = [this] { RefillTemaRows(); };
  side.formulaPainted = [this](int) {
    if (cb3d && cb3d->isChecked()) cb3dClick();
  };
  side.trackSelected = [this](int row) { FollowTrackInChart(row); };
  side.soundChosen = [this] {
    if (cb3d && cb3d->isChecked()) cb3dClick();
  };
  return side;
}

// The pattern grid and the progress bar follow the formula's beats: the
// grid as wide as its columns (the beats' 55 pixels each after the number
// and the sound, which are wider where their headings need it).
void TMainForm::LayoutPatternGrid(int beats) {
  ProgressBar1->setFixedWidth(55 * beats);
  int columns = 0;
  for (int c = 0; c < std::min(beats + 2, SGDatosFormula->ColCount()); ++c) columns += SGDatosFormula->columnWidth(c);
  SGDatosFormula->setFixedWidth(std::max(columns, 55 * beats + 114));
}

// The count buttons enable the save button directly.
void TMainForm::ShowModifiedMark() { botonrec->setEnabled(true); }

// The chart's position control marks the track of the row; set by code, it
// must not run the arrow handler, which would move the track and the
// selection.
void TMainForm::FollowTrackInChart(int row) {
  if (!cb3d || !UpDown1 || row < 1 || row > kTracksV1) return;
  {
    const QSignalBlocker block(UpDown1);
    UpDown1->setValue(row - 1);
  }
  if (cb3d->isChecked()) cb3dClick();
}

// Sound names in cyan, never as notation.
void TMainForm::SGDatosFormulaDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  if (row >= 1 && col == 1)
    FormulasPane.DrawSoundCell(p, row, rect, kCyan);
  else if (row == 0 && col >= 2)
    FormulasPane.DrawBeatHeader(p, col, row, rect);
}

}  // namespace bornace
