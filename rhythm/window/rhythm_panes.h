// The rhythm editors as both main windows hold them: the formulas panel and
// the themes panel (rhythm/window/formulas_panel.h, themes_panel.h) on the
// editors' shared state, their widgets under the names the windows have
// always given them, and every editor handler that is the same in both
// editions, as a call into its panel. A window inherits it after its
// WorkspaceParts, gives the panels its edition's rules, binds its side of
// them (BindRhythmPanes) first thing in its constructor, and defines the
// handlers of its own (the selection of a theme, the owner drawing, the
// panels' sides, the new theme).
#pragma once

#include <array>
#include <utility>

#include "rhythm/editor_state.h"
#include "rhythm/window/formulas_panel.h"
#include "rhythm/window/themes_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class StringGrid;

class RhythmPanes {
 public:
  // The formula editor's state and the handlers' guards, in one record.
  struct EditorsState : FormulaEditorState, GuardFlags {};

  RhythmPanes(RhythmTables& rhythm, const EngineState& engine, Transport& deck, DataSetState& dataSet,
              FormulasRules formulasRules, ThemesRules themesRules);
  RhythmPanes(const RhythmPanes&) = delete;
  RhythmPanes& operator=(const RhythmPanes&) = delete;

  // The window's side of both panels; before it, no panel may run.
  void BindRhythmPanes(FormulasPanel::WindowSide formulas, ThemesPanel::WindowSide themes) {
    FormulasPane.Bind(std::move(formulas));
    ThemesPane.Bind(std::move(themes));
  }

  EditorsState Editors;
  // The formula grid and the pattern editor with the formulas' commands.
  FormulasPanel FormulasPane;
  // The theme grid and the sequence editor with the themes' commands.
  ThemesPanel ThemesPane;

  // The panels' parts under the names the windows have always given them.
  StringGrid *&SGFormulas = FormulasPane.SGFormulas, *&SGDatosFormula = FormulasPane.SGDatosFormula;
  QComboBox*& CBSonidos = FormulasPane.CBSonidos;  // sound chooser over the pattern grid
  QLabel *&Label1 = FormulasPane.Label1, *&Label7 = FormulasPane.Label7;  // "Fórmula n", its name
  QLabel*& Label14 = FormulasPane.Label14;  // where the formula is used
  QLabel*& Label22 = FormulasPane.Label22;  // formula length
  QLabel*& Label25 = FormulasPane.Label25;  // the formula to add
  std::array<QCheckBox*, 12>& AccentBoxes = FormulasPane.AccentBoxes;  // CheckBox1..CheckBox12
  QRadioButton *&RBTiempo = FormulasPane.RBTiempo, *&RBAcento = FormulasPane.RBAcento;
  QLineEdit*& Edit3 = FormulasPane.Edit3;  // formula search
  StringGrid *&SGTemas = ThemesPane.SGTemas, *&SGSaco = ThemesPane.SGSaco;
  QLabel*& Label2 = ThemesPane.Label2;  // "Tema n: name"
  QLineEdit *&Partes = ThemesPane.Partes, *&Intro = ThemesPane.Intro, *&Fin = ThemesPane.Fin;
  QRadioButton *&RadioButton1 = ThemesPane.RadioButton1, *&RadioButton2 = ThemesPane.RadioButton2;
  QLineEdit*& LabeledEdit1 = ThemesPane.LabeledEdit1;  // theme search
  QPushButton *&menostema = ThemesPane.menostema, *&mastema = ThemesPane.mastema;
  QPushButton *&BotonPoneAntes = ThemesPane.BotonPoneAntes, *&BotonPoneDespues = ThemesPane.BotonPoneDespues,
              *&BotonQuita = ThemesPane.BotonQuita;

  // --- the tables, and what the grids show ---
  // The counts of the tables (the grids show them): at most 512 and 128.
  int FormulaCount() const { return FormulasPane.FormulaCount(); }
  int TemaCount() const { return ThemesPane.TemaCount(); }
  // The formula the pattern grid shows and the theme the sequence grid shows,
  // -1 when the grids show none; edits go to these records.
  int EditedFormula() const { return FormulasPane.EditedFormula(); }
  int EditedTema() const { return ThemesPane.EditedTema(); }
  int CommandFormula() const { return FormulasPane.CommandFormula(); }  // the track and beat commands' formula
  void FillFormulaRow(int i) { FormulasPane.FillRow(i); }
  void RefillFormulaRows() { FormulasPane.RefillRows(); }  // number, beats, name and first beat of every row
  void FillTemaRow(int m) { ThemesPane.FillRow(m); }
  void FillSequenceGrid(int t) { ThemesPane.FillSequence(t); }

  // --- formula and track editor ---
  void SGFormulasSelectCell(int col, int row);
  // Formula row - 1 painted into the editor, the engine untouched.
  void PaintFormulaRow(int row) { FormulasPane.PaintRow(row); }
  // Label22: the length of one compás of that many beats at the tempo in force.
  void ShowFormulaLength(int beats) { FormulasPane.ShowLength(beats); }
  void SGFormulasSetEditText(int col, int row, const QString& value);
  void SGFormulasExit() { FormulasPane.Leave(); }
  void SGFormulasClick() { FormulasPane.Click(); }
  void SGFormulasKeyDown() { FormulasPane.KeyDown(); }
  void SGFormulasMouseMove() { FormulasPane.MouseMove(); }
  void SGFormulasDrawCell(QPainter* p, int col, int row, const QRect& rect);
  void SGDatosFormulaSelectCell(int col, int row) { FormulasPane.SelectTrack(col, row); }
  void SGDatosFormulaSetEditText(int col, int row, const QString& value);
  void CBSonidosChange(int index) { FormulasPane.ChooseSound(index); }
  void CheckBox1Click() { FormulasPane.TakeAccents(); }
  void RBTiempoClick() { FormulasPane.TakeCountMode(false); }
  void RBAcentoClick() { FormulasPane.TakeCountMode(true); }

  // --- theme editor ---
  void SGSacoSelectCell(int col, int row);
  void SGSacoSetEditText(int col, int row, const QString& value);
  void BotonPoneAntesClick() { ThemesPane.InsertBefore(); }
  void BotonPoneDespuesClick() { ThemesPane.InsertAfter(); }
  void BotonQuitaClick() { ThemesPane.RemoveEntry(); }
  void SGTemasSetEditText(int col, int row, const QString& value);
  void PartesChange() { ThemesPane.TakeParts(); }
  void IntroChange() { ThemesPane.TakeIntro(); }
  void FinChange() { ThemesPane.TakeEnding(); }
  void RadioButton1Click() { ThemesPane.TakeOrder(); }

  // --- library commands: the formulas' ---
  void Nuevafrmula1Click() { FormulasPane.Append(); }
  void Copiarfrmula1Click() { FormulasPane.Copy(); }
  void Pegarfrmula1Click() { FormulasPane.Paste(); }  // the edition's rules say where it may go
  void Limpiarfrmula1Click() { FormulasPane.Clear(); }
  void Copiarpista1Click() { FormulasPane.CopyTrack(); }
  void Pegarpista1Click() { FormulasPane.PasteTrack(); }
  void Limpiarpista1Click() { FormulasPane.ClearTrack(); }
  void Copiartiempo1Click() { FormulasPane.CopyBeat(); }
  void Pegartiempo1Click() { FormulasPane.PasteBeat(); }
  void Limpiartiempo1Click() { FormulasPane.ClearBeat(); }
  void Moveralaizquierda1Click() { FormulasPane.MoveTrack(-1); }
  void Moveraladerecha1Click() { FormulasPane.MoveTrack(+1); }
  void Edit3Change() { FormulasPane.Search(); }
  void OrdenarClick() { FormulasPane.Sort(); }
  void Borrarfrmula1Click() { FormulasPane.Delete(); }

  // --- library commands: the themes' ---
  void Copiartema1Click() { ThemesPane.Copy(); }
  void Pegartema1Click() { ThemesPane.Paste(); }  // the edition's rules say where it may go
  void Limpiartema1Click() { ThemesPane.Clear(); }
  void Borrartema1Click() { ThemesPane.Delete(); }  // the window's side deletes what goes with it
  void Ordenarpornombre1Click() { ThemesPane.Sort(); }
  void LabeledEdit1Change() { ThemesPane.Search(); }
  void menostemaClick() { ThemesPane.Step(-1); }
  void mastemaClick() { ThemesPane.Step(+1); }
};
