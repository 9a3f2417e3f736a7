// The formula and track editor: the formulas panel's rules and the window's
// side of it (rhythm/window/formulas_panel.h); the pattern grid draws as
// the tracks panel shows it. The handlers both editions share are the
// RhythmPanes' (rhythm/window/rhythm_panes.h).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "app/window/mainform.h"
#include "platform/ui/desk_theme.h"
#include "platform/ui/string_grid.h"
#include "engine/mixer.h"
#include "platform/files/text.h"
#include "rhythm/editor_logic.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/panes_sides.h"

const EditorRules TMainForm::EditRules{};

FormulasRules TMainForm::EditionFormulasRules() {
  FormulasRules r;
  r.records = EditRules;
  r.toAddFill = DeskTheme().toAdd;
  return r;
}

FormulasPanel::WindowSide TMainForm::FormulasSide() {
  FormulasPanel::WindowSide side = panes_sides::FormulasSideOf(*this);
  side.refillThemeRows = [this] { RefillThemeRows(); };
  // The mute and solo buttons go with their tracks.
  side.tracksSwapping = [this](int a, int b) { TracksPane.SwapMuteSolo(a, b); };
  return side;
}

void TMainForm::SGDatosFormulaDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  TracksPane.DrawPatternCell(p, col, row, rect);
}
