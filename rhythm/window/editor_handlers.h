// The steps of the theme and sequence editors that both windows take alike,
// over their controls of the same names (the formula and pattern editors
// are the formulas panel's, rhythm/window/formulas_panel.h). Each is a
// template over the window class, whose part it uses is stated by the
// concepts below (ThemeEditorWindow, RhythmEditorsWindow, RowsPainter); the
// window passes the editor state it keeps, and its own EditRules (the
// records' limits) shape what the steps store and show. A window's handler
// calls the step and then adds what only it does.
//
// Included only by the windows' handler files.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <array>
#include <concepts>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/string_grid.h"
#include "engine/engine_state.h"
#include "engine/follow.h"
#include "engine/mixer.h"
#include "engine/sequencer.h"
#include "platform/files/text.h"
#include "rhythm/dataset.h"
#include "rhythm/editor_logic.h"
#include "rhythm/editor_state.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/records_window.h"
#include "engine/transport.h"

namespace editor_steps {

inline const QColor kLime(0, 255, 0);
inline const QColor kRed(255, 0, 0);

// What the theme and sequence editor's steps use of a window besides its
// records: the transport and the engine's state, the message boxes, the
// sequence grid SGSaco, the theme label Label2, the fields Partes, Intro and
// Fin, the order buttons RadioButton1 ("Normal") and RadioButton2, the
// theme tempo slider TB1, and the handlers EditedTema, FillSequenceGrid,
// SGSacoSelectCell, ShowCompasCounter and BotonPoneAntesClick.
template <class Form>
concept ThemeEditorWindow =
    RecordsWindow<Form> && PlayStateWindow<Form> && AskingWindow<Form> && requires(Form& f, int n) {
      { f.SGSaco } -> std::convertible_to<StringGrid*>;
      { f.Label2 } -> std::convertible_to<QLabel*>;
      { f.Partes } -> std::convertible_to<QLineEdit*>;
      { f.Intro } -> std::convertible_to<QLineEdit*>;
      { f.Fin } -> std::convertible_to<QLineEdit*>;
      { f.RadioButton1 } -> std::convertible_to<QRadioButton*>;
      { f.RadioButton2 } -> std::convertible_to<QRadioButton*>;
      { f.TB1 } -> std::convertible_to<QSlider*>;
      { f.EditedTema() } -> std::convertible_to<int>;
      f.FillSequenceGrid(n);
      f.SGSacoSelectCell(n, n);
      f.ShowCompasCounter();
      f.BotonPoneAntesClick();
    };

// Both editors, and the click sound chooser CBMetro beside them: what the
// wording of the editors' texts again uses.
template <class Form>
concept RhythmEditorsWindow = ThemeEditorWindow<Form> && requires(Form& f) {
  { f.CBMetro } -> std::convertible_to<QComboBox*>;
  { f.CBSonidos } -> std::convertible_to<QComboBox*>;
  { f.SoundList } -> std::convertible_to<const std::vector<std::string>&>;
  f.FormulasPane.WordAgain();
};

// --- the theme grid -----------------------------------------------------------------

// The theme label (Label2) for theme row - 1: its number and name.
template <ThemeEditorWindow Form>
void WordThemeCaption(Form& w, int row) {
  w.Label2->setText(w.Tr("Tema ", "Song ") + w.SGTemas->Cells(0, row) + ": " + w.SGTemas->Cells(1, row));
}

// Everything the theme and formula editors wrote in the language in force,
// written again in the language now in force: the theme grid's headings,
// the theme label, the formula shown (its captions and length), the formula
// to add and the sound choosers' "no sound" item. What they show is the
// same; nothing of the records or the engine changes.
template <RhythmEditorsWindow Form>
void WordEditorCaptions(Form& w) {
  w.SGTemas->SetCells(0, 0, w.Tr("Tema Nº", "Song No."));
  w.SGTemas->SetCells(1, 0, w.Tr("Nombre", "Name"));
  const int tema = w.SGTemas->Row();
  if (!w.Label2->text().isEmpty() && tema >= 1 && tema <= w.TemaCount()) WordThemeCaption(w, tema);
  w.FormulasPane.WordAgain();
  const QString none = SoundCellText(w.SoundList, 0, w.English);
  for (QComboBox* box : {w.CBSonidos, w.CBMetro})
    if (box->count() > 0) box->setItemText(0, none);
}

// Loads theme row - 1 into the engine's theme quantities, the parts, intro,
// ending and order controls, the theme tempo slider and the sequence grid,
// whose first entry it selects. False when the row holds no theme.
template <ThemeEditorWindow Form>
bool ShowThemeRow(Form& w, GuardFlags& g, int row) {
  const int t = row - 1;
  if (t < 0 || t >= w.TemaCount()) return false;
  Tema& th = w.Rhythm->Temas[static_cast<size_t>(t)];

  // Parts, order, intro and ending (mended in the record), the gain, the end mark.
  const ThemeFields fields = MendThemeOnSelect(th);
  w.Deck->SetThemeFields(fields.parts, fields.inOrder, fields.intro, fields.ending);
  g.ThemeFieldsByCode = true;
  w.Partes->setText(fields.parts ? QString::number(fields.parts) : QString());
  w.Intro->setText(QString::number(fields.intro));
  w.Fin->setText(QString::number(fields.ending));
  if (fields.inOrder)
    w.RadioButton1->setChecked(true);
  else
    w.RadioButton2->setChecked(true);
  g.ThemeFieldsByCode = false;

  // The theme tempo slider, moved by code: its handler stores nothing. A
  // record without a valid theme tempo (a slot never written) moves nothing.
  if (th.tempos[0] >= 20 && th.tempos[0] <= 400) {
    g.TempoSliderByCode = true;
    w.TB1->setValue(SliderPosition(th.tempos[0]));
    g.TempoSliderByCode = false;
  }

  w.SGSaco->SetRowCount(EntriesOf(th) + 2);
  w.Deck->SetMasterGain(th.gain);
  w.FillSequenceGrid(t);
  w.SGSaco->Select(1, 1);
  w.SGSacoSelectCell(1, 1);

  WordThemeCaption(w, row);
  SetGridEditing(w.SGTemas, row > 0);
  return true;
}

// A name typed into the theme grid's name column of row - 1, which the theme
// label shows when it is the selected row.
template <ThemeEditorWindow Form>
void RenameTheme(Form& w, Tema& th, int row, const QString& value) {
  if (!value.isEmpty() && row == w.SGTemas->Row()) w.Label2->setText(w.Tr("Tema : ", "Song : ") + value);
  th.SetName(ToL1(value).substr(0, static_cast<size_t>(Form::EditRules.temaName)));
}

// --- the sequence grid ----------------------------------------------------------------

// Fills the sequence grid from theme t: bar, tempo (column tempoCol) and
// formula name (column nameCol), then formula number, repetitions and
// acceleration. After an entry edit the typed cells keep their text (the
// typed tempo cell too, where entries carry tempos). The sequence in play
// follows edits of its theme.
template <ThemeEditorWindow Form>
void FillSequenceRows(Form& w, FormulaEditorState& ed, GuardFlags& g, int t, int nameCol, int tempoCol) {
  if (t < 0 || t >= kMaxTemas) return;
  ed.ShownTema = t;
  const SequenceFill fill = ComputeSequence(w.Rhythm->Temas[static_cast<size_t>(t)], w.Rhythm->Formulas.data(),
                                            w.FormulaCount(), Form::EditRules);
  w.SGSaco->SetRowCount(static_cast<int>(fill.rows.size()) + 1);
  const bool keep = g.KeepEditedCells;
  for (size_t r = 0; r < fill.rows.size(); ++r) {
    const SequenceRow& sr = fill.rows[r];
    const int row = static_cast<int>(r) + 1;
    w.SGSaco->SetCells(0, row, QString::number(sr.compas));
    if (sr.entry) {
      // The tempo cell being typed into keeps its text.
      const bool keepTempo =
          keep && Form::EditRules.entryTempos && w.SGSaco->Col() == tempoCol && w.SGSaco->Row() == row;
      if (!keepTempo) w.SGSaco->SetCells(tempoCol, row, QString::fromStdString(sr.tempo));
      w.SGSaco->SetCells(nameCol, row, L1(sr.name));
      if (!keep) {
        w.SGSaco->SetCells(3, row, QString::number(sr.formula));
        w.SGSaco->SetCells(4, row, QString::number(sr.times));
        w.SGSaco->SetCells(5, row, QString::number(sr.accel));
      }
    } else {
      w.SGSaco->SetCells(tempoCol, row, QString::fromStdString(sr.tempo));
      for (int c : {nameCol, 3, 4, 5}) w.SGSaco->SetCells(c, row, QString());
    }
  }
  w.Deck->SetCompasCount(fill.compasCount);
  g.KeepEditedCells = false;
  if (!w.Deck->IsPlaying() || t == w.Deck->Plan().tema) w.Deck->RebuildPlan(t);
}

// The sequence grid emptied (heading row and end row only), columns 0 to
// lastCol blank: it shows no theme until the next fill.
template <ThemeEditorWindow Form>
void EmptySequenceGrid(Form& w, FormulaEditorState& ed, int lastCol) {
  w.SGSaco->EmptyColumns(0, lastCol);
  w.SGSaco->SetRowCount(2);
  ed.ShownTema = -1;
}

// The entries the sequence grid shows: those of the theme it shows, from
// the table (0 while it shows none).
template <ThemeEditorWindow Form>
int ShownEntryCount(const Form& w) {
  const int t = w.EditedTema();
  return t >= 0 ? EntriesOf(w.Rhythm->Temas[static_cast<size_t>(t)]) : 0;
}

// The engine's part of the user's entry selection: the choice of entry
// moves the sequence of the theme shown (while another theme plays, only the
// selection moves). False when the selection ends there (no entry row, or
// the insert-after button moving the row).
template <ThemeEditorWindow Form>
bool SelectSequenceRow(Form& w, const FormulaEditorState& ed, GuardFlags& g, int row) {
  g.SkipFormulaClick = true;
  SetGridEditing(w.SGSaco, w.SGTemas->Editable);
  if (row < 1 || row >= w.SGSaco->RowCount()) return false;
  if (!w.Deck->IsPlaying()) w.Deck->RebuildPlan(ed.ShownTema);
  if (ed.ShownTema == w.Deck->Plan().tema) {
    const float bpm = w.Engine->CurrentBpm;
    if (g.SkipEntrySelect)
      w.Deck->PointAtEntry(row);
    else
      w.Deck->SelectEntry(row, true);
    // Without entry tempos the row's tempo is not taken.
    if (!Form::EditRules.entryTempos) w.Deck->SetBpm(bpm);
  }
  w.ShowCompasCounter();
  if (g.SkipEntrySelect) {
    g.SkipEntrySelect = false;
    return false;
  }
  return true;
}

// What a window paints of the player's rows with: the sequence, theme and
// formula grids, the compás counter and its own paint of a formula row.
template <class Form>
concept RowsPainter = requires(Form& f, int row) {
  { f.SGSaco } -> std::convertible_to<StringGrid*>;
  { f.SGTemas } -> std::convertible_to<StringGrid*>;
  { f.SGFormulas } -> std::convertible_to<StringGrid*>;
  f.ShowCompasCounter();
  f.PaintFormulaRow(row);
};

// Paints the rows the player shows: the entry row selected in the sequence
// grid with the compás counter, then its formula in the formula grid and the
// editor. Only the view moves: no selection handler runs.
template <RowsPainter Form>
void PaintRowsShown(Form& w, const RowsToShow& rows) {
  StringGrid* grid = w.SGSaco;
  if (rows.entryRow < 1 || rows.entryRow >= grid->RowCount()) return;
  grid->Select(grid->Col() < 2 ? 2 : grid->Col(), rows.entryRow);
  SetGridEditing(grid, w.SGTemas->Editable);
  w.ShowCompasCounter();
  if (rows.formulaRow < 1 || rows.formulaRow >= w.SGFormulas->RowCount()) return;
  w.SGFormulas->Select(w.SGFormulas->Col(), rows.formulaRow);
  w.PaintFormulaRow(rows.formulaRow);
}

// The formula to add inserted before the selected entry: one more
// repetition of an entry of that formula, or a new entry.
template <ThemeEditorWindow Form>
void InsertBeforeEntry(Form& w, const FormulaEditorState& ed) {
  const int t = w.EditedTema();
  const int f = ed.FormulaToAdd;
  if (t < 0 || f < 0 || f >= w.FormulaCount()) return;
  const int e = w.SGSaco->Row() - 1;
  switch (InsertEntryBefore(w.Rhythm->Temas[static_cast<size_t>(t)], e, f)) {
    case InsertOutcome::Full:
      w.dialogs->ShowMessage(w.Tr("Un tema no admite más de 120 fórmulas", "A song holds at most 120 formulas"));
      return;
    case InsertOutcome::BadPosition:
      return;
    case InsertOutcome::AddedRepetition:
    case InsertOutcome::InsertedEntry:
      break;
  }
  w.FillSequenceGrid(t);
  w.SGSaco->Select(w.SGSaco->Col(), e + 1);
  w.Deck->SetCompas(CellNumber(w.SGSaco, 0, w.SGSaco->Row()));
  w.ShowCompasCounter();
  w.Cambios();
}

// The formula to add inserted after the selected entry: when the window
// finds that row to hold an entry of another formula, the selection first
// moves down (the engine's part of the selection only); then it goes in
// before the selected row. A full theme is refused before the selection
// moves.
template <ThemeEditorWindow Form, std::predicate<const Tema&, int, int> OtherFormulaAt>
void InsertAfterEntry(Form& w, const FormulaEditorState& ed, GuardFlags& g, OtherFormulaAt otherFormulaAt) {
  const int t = w.EditedTema();
  const int f = ed.FormulaToAdd;
  if (t < 0 || f < 0 || f >= w.FormulaCount()) return;
  const int row = w.SGSaco->Row();
  const Tema& th = w.Rhythm->Temas[static_cast<size_t>(t)];
  if (otherFormulaAt(th, row, f)) {
    if (EntriesOf(th) >= kMaxEntries && InsertNeedsNewEntry(th, row, f)) {
      w.dialogs->ShowMessage(w.Tr("Un tema no admite más de 120 fórmulas", "A song holds at most 120 formulas"));
      return;
    }
    g.SkipEntrySelect = true;
    w.SGSaco->Select(w.SGSaco->Col(), row + 1);
    w.SGSacoSelectCell(w.SGSaco->Col(), row + 1);
  }
  w.BotonPoneAntesClick();
}

// One repetition less of the selected entry; the last one removes it.
// Nothing on the end row.
template <ThemeEditorWindow Form>
void RemoveSelectedEntry(Form& w) {
  const int t = w.EditedTema();
  const int row = w.SGSaco->Row();
  if (t < 0 || row < 1 || row >= w.SGSaco->RowCount() - 1) return;
  if (RemoveEntry(w.Rhythm->Temas[static_cast<size_t>(t)], row - 1) == RemoveOutcome::Nothing) return;
  w.FillSequenceGrid(t);
  w.SGSaco->Select(w.SGSaco->Col(), row);
  w.Cambios();
  w.Deck->SetCompas(CellNumber(w.SGSaco, 0, w.SGSaco->Row()));
  w.ShowCompasCounter();
}

// --- parts, intro, ending and order ----------------------------------------------------

// A value typed into Partes, Intro or Fin (none: a value below 0) stored
// by `store` into the theme shown and the engine.
template <ThemeEditorWindow Form, std::invocable<Tema&, int> Store>
void TakeThemeField(Form& w, const GuardFlags& g, std::optional<int> value, Store store) {
  if (g.ThemeFieldsByCode) return;
  const int t = w.EditedTema();
  if (t < 0 || !value) return;
  store(w.Rhythm->Temas[static_cast<size_t>(t)], *value);
  w.Cambios();
}

template <ThemeEditorWindow Form>
void TakeParts(Form& w, const GuardFlags& g) {
  TakeThemeField(w, g, PartsFromText(ToL1(w.Partes->text())), [&w](Tema& th, int p) {
    th.partsOrder = static_cast<uint8_t>((th.partsOrder & 0x80) | p);
    w.Deck->SetThemeParts(p);
  });
}

template <ThemeEditorWindow Form>
void TakeIntro(Form& w, const GuardFlags& g) {
  TakeThemeField(w, g, BeatsFromText(ToL1(w.Intro->text())), [&w](Tema& th, int v) {
    th.introEnding = static_cast<uint8_t>((v << 4) | (th.introEnding & 0x0F));
    w.Deck->SetThemeIntro(v);
  });
}

template <ThemeEditorWindow Form>
void TakeEnding(Form& w, const GuardFlags& g) {
  TakeThemeField(w, g, BeatsFromText(ToL1(w.Fin->text())), [&w](Tema& th, int v) {
    th.introEnding = static_cast<uint8_t>((th.introEnding & 0xF0) | v);
    w.Deck->SetThemeEnding(v);
  });
}

// Either order button clicked: in order when RadioButton1 is on.
template <ThemeEditorWindow Form>
void TakeOrder(Form& w, const GuardFlags& g) {
  if (g.ThemeFieldsByCode) return;
  const int t = w.EditedTema();
  if (t < 0) return;
  Tema& th = w.Rhythm->Temas[static_cast<size_t>(t)];
  if (th.InOrder() == w.RadioButton1->isChecked()) return;  // the button already on: nothing changes
  w.Deck->SetThemeOrder(w.RadioButton1->isChecked());
  if (w.Engine->ThemeInOrder)
    th.partsOrder |= 0x80;
  else
    th.partsOrder &= 0x7F;
  w.Cambios();
}

}  // namespace editor_steps
