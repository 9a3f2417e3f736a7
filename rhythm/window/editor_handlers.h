// The steps of the rhythm editors that other subsystems' handlers of both
// windows take (the editors themselves are the formulas and themes panels,
// rhythm/window/formulas_panel.h and themes_panel.h): the entries the
// sequence grid shows, the paint of the rows the player shows, and the
// editors' texts written again after a language switch. Each is a template
// over the window class, whose part it uses is stated by the concept
// beside it.
//
// Included only by the windows' handler files.
#pragma once

#include <QComboBox>
#include <concepts>
#include <string>
#include <vector>

#include "engine/follow.h"
#include "platform/ui/string_grid.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/formulas_panel.h"
#include "rhythm/window/themes_panel.h"

namespace editor_steps {

// A window with the themes panel.
template <class Form>
concept ThemesPaneWindow = requires(const Form& f) {
  { f.ThemesPane } -> std::convertible_to<const ThemesPanel&>;
};

// The entries the sequence grid shows: those of the theme it shows, from
// the table (0 while it shows none).
template <ThemesPaneWindow Form>
int ShownEntryCount(const Form& w) {
  return w.ThemesPane.ShownEntryCount();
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

// Both editors' panels, the sound list and its two choosers (CBSonidos and
// the click sound CBMetro): what the wording of the editors' texts again uses.
template <class Form>
concept RhythmEditorsWindow = requires(Form& f) {
  f.ThemesPane.WordAgain();
  f.FormulasPane.WordAgain();
  { f.CBMetro } -> std::convertible_to<QComboBox*>;
  { f.CBSonidos } -> std::convertible_to<QComboBox*>;
  { f.SoundList } -> std::convertible_to<const std::vector<std::string>&>;
  { f.English } -> std::convertible_to<bool>;
};

// Everything the theme and formula editors wrote in the language in force,
// written again in the language now in force: the theme grid's headings,
// the theme label, the formula shown (its captions and length), the formula
// to add and the sound choosers' "no sound" item. What they show is the
// same; nothing of the records or the engine changes.
template <RhythmEditorsWindow Form>
void WordEditorCaptions(Form& w) {
  w.ThemesPane.WordAgain();
  w.FormulasPane.WordAgain();
  const QString none = SoundCellText(w.SoundList, 0, w.English);
  for (QComboBox* box : {w.CBSonidos, w.CBMetro})
    if (box->count() > 0) box->setItemText(0, none);
}

// Everything the steps above ask of a main window; each window states it
// after its class, so that one missing a part fails there.
template <class Form>
concept EditorPanesWindow = ThemesPaneWindow<Form> && RowsPainter<Form> && RhythmEditorsWindow<Form>;

}  // namespace editor_steps
