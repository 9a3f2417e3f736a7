// The formula and track editor's handlers: thin calls to the formulas
// panel (rhythm/window/formulas_panel.h), which the window serves with its
// side; the pattern grid draws as the tracks panel shows it.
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

const EditorRules TMainForm::EditRules{};

FormulasRules TMainForm::EditionFormulasRules() {
  FormulasRules r;
  r.records = EditRules;
  r.toAddFill = DeskTheme().toAdd;
  return r;
}

FormulasPanel::WindowSide TMainForm::FormulasSide() {
  FormulasPanel::WindowSide side;
  side.english = [this] { return English; };
  side.dialogs = [this]() -> Dialogs& { return *dialogs; };
  side.changed = [this] { Cambios(); };
  side.modifiedMark = [this] { ShowModifiedMark(); };
  side.soundList = [this]() -> const std::vector<std::string>& { return SoundList; };
  side.themesGrid = [this] { return SGTemas; };
  side.formulaTempo = [this] {
    const int bpm = SliderBpm(TB2->value());
    Edit1->setText(QString::number(bpm));
    return bpm;
  };
  side.selectThemeAgain = [this] { SGTemasSelectCell(SGTemas->Col(), SGTemas->Row()); };
  side.refillThemeRows = [this] { RefillThemeRows(); };
  // The mute and solo buttons go with their tracks.
  side.tracksSwapping = [this](int a, int b) { TracksPane.SwapMuteSolo(a, b); };
  side.layoutPatternGrid = [this](int beats) { LayoutPatternGrid(beats); };
  return side;
}

int TMainForm::FormulaCount() const { return FormulasPane.FormulaCount(); }

int TMainForm::EditedFormula() const { return FormulasPane.EditedFormula(); }

void TMainForm::ShowFormulaLength(int beats) { FormulasPane.ShowLength(beats); }

void TMainForm::SGFormulasSelectCell(int col, int row) {
  (void)col;
  FormulasPane.SelectRow(row);
}

void TMainForm::PaintFormulaRow(int row) { FormulasPane.PaintRow(row); }

void TMainForm::SGFormulasSetEditText(int col, int row, const QString& value) { FormulasPane.EditCell(col, row, value); }

void TMainForm::SGFormulasExit() { FormulasPane.Leave(); }

void TMainForm::SGFormulasClick() { FormulasPane.Click(); }

void TMainForm::SGFormulasKeyDown() { FormulasPane.KeyDown(); }

void TMainForm::SGFormulasMouseMove() { FormulasPane.MouseMove(); }

void TMainForm::SGFormulasDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  FormulasPane.DrawNumberCell(p, col, row, rect);
}

void TMainForm::SGDatosFormulaSelectCell(int col, int row) { FormulasPane.SelectTrack(col, row); }

void TMainForm::SGDatosFormulaSetEditText(int col, int row, const QString& value) {
  FormulasPane.EditPatternCell(col, row, value);
}

void TMainForm::SGDatosFormulaDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  TracksPane.DrawPatternCell(p, col, row, rect);
}

void TMainForm::CBSonidosChange(int index) { FormulasPane.ChooseSound(index); }

void TMainForm::CheckBox1Click() { FormulasPane.TakeAccents(); }

void TMainForm::RBTiempoClick() { FormulasPane.TakeCountMode(false); }

void TMainForm::RBAcentoClick() { FormulasPane.TakeCountMode(true); }
