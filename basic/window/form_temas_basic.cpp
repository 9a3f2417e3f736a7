// The basic window's theme editor: the themes panel on the older records'
// rules (the theme grid with its tempo column; the sequence grid's bar,
// tempo in force, formula name, number, repetitions, acceleration), with
// the stereo chart following the entry selected.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "platform/ui/desk_theme.h"
#include "platform/ui/string_grid.h"
#include "basic/window/basic_form.h"
#include "engine/mixer.h"
#include "platform/files/text.h"
#include "rhythm/editor_logic.h"
#include "rhythm/window/editor_widgets.h"
#include "engine/transport.h"

namespace bornace {

namespace {

// A fixed cell drawn again in the desk's colours.
void DrawFixedCell(QPainter* p, const QRect& rect, const QString& text) {
  p->fillRect(rect, DeskTheme().fixedCell);
  p->setPen(DeskTheme().text);
  p->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}
}  // namespace

ThemesRules TMainForm::BasicThemesRules() {
  ThemesRules r;
  r.records = EditRules;
  r.nameColumn = 2;
  r.tempoColumn = 1;
  r.themeTempoColumn = true;
  r.blankUnusedRows = true;
  r.entryFormulaFromRecord = true;
  r.reselectEditedEntry = true;
  r.pasteBeyondCount = false;
  r.sortIsChange = false;
  return r;
}

// The stereo chart follows the entry selected, when "Estéreo" is on.
ThemesPanel::WindowSide TMainForm::ThemesSide() {
  ThemesPanel::WindowSide side;
  side.english = [this] { return English; };
  side.dialogs = [this]() -> Dialogs& { return *dialogs; };
  side.changed = [this] { Cambios(); };
  side.themeTempoSlider = [this] { return TB1; };
  side.showCompasCounter = [this] { ShowCompasCounter(); };
  side.selectTheme = [this](int row) { SGTemasSelectCell(SGTemas->Col(), row); };
  side.entryShown = [this](int) {
    if (cb3d && cb3d->isChecked()) cb3dClick();
  };
  return side;
}

int TMainForm::TemaCount() const { return ThemesPane.TemaCount(); }

int TMainForm::EditedTema() const { return ThemesPane.EditedTema(); }

void TMainForm::FillTemaRow(int m) { ThemesPane.FillRow(m); }

void TMainForm::SGTemasSelectCell(int col, int row) {
  (void)col;
  ThemesPane.SelectRow(row);
}

// The header row and the number column on white; no guitar mark.
void TMainForm::SGTemasDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  if (row != 0 && col != 0) return;
  DrawFixedCell(p, rect, SGTemas->Cells(col, row));
}

// The header row and the three fixed columns (bar, tempo, name) on white.
void TMainForm::SGSacoDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  if (row != 0 && col > 2) return;
  DrawFixedCell(p, rect, SGSaco->Cells(col, row));
}

// The sequence grid: bar, tempo in force (on every row), formula name,
// formula number, repetitions, acceleration.
void TMainForm::FillSequenceGrid(int t) { ThemesPane.FillSequence(t); }

void TMainForm::SGSacoSelectCell(int col, int row) {
  (void)col;
  ThemesPane.SelectEntry(row);
}

void TMainForm::SGSacoSetEditText(int col, int row, const QString& value) { ThemesPane.EditEntry(col, row, value); }

void TMainForm::BotonPoneAntesClick() { ThemesPane.InsertBefore(); }

void TMainForm::BotonPoneDespuesClick() { ThemesPane.InsertAfter(); }

void TMainForm::BotonQuitaClick() { ThemesPane.RemoveEntry(); }

void TMainForm::SGTemasSetEditText(int col, int row, const QString& value) { ThemesPane.EditCell(col, row, value); }

void TMainForm::PartesChange() { ThemesPane.TakeParts(); }

void TMainForm::IntroChange() { ThemesPane.TakeIntro(); }

void TMainForm::FinChange() { ThemesPane.TakeEnding(); }

void TMainForm::RadioButton1Click() { ThemesPane.TakeOrder(); }

}  // namespace bornace
