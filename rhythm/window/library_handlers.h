// The steps of the theme library's commands that both windows take alike:
// new, paste, clear, deletion, sort, search and stepping of themes, and the
// theme import from another set (the formulas' commands are the formulas
// panel's, rhythm/window/formulas_panel.h). Templates over the window
// class, as the editors' steps (rhythm/window/editor_handlers.h), whose part
// they use is stated by the concepts below (ThemeLibraryWindow,
// ThemeImportWindow); the window passes the clipboard it keeps and adds what
// only it does.
//
// Included only by the windows' handler files.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <concepts>
#include <string>
#include <vector>

#include "platform/ui/string_grid.h"
#include "platform/files/atomic_file.h"
#include "platform/files/text.h"
#include "platform/ui/dialogs.h"
#include "rhythm/dataset.h"
#include "rhythm/editor_logic.h"
#include "rhythm/editor_state.h"
#include "rhythm/library_ops.h"
#include "engine/transport.h"
#include "platform/ui/window_concepts.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/grids_filling.h"
#include "rhythm/window/records_window.h"
#include "rhythm/window/theme_import_dialog.h"

namespace library_steps {

using ::GridsFillingScope;

// What the theme commands use of a window besides its records: the message
// boxes, the order button RadioButton1 ("Normal") with its click handler,
// the search box LabeledEdit1 and SGTemasSelectCell.
template <class Form>
concept ThemeLibraryWindow = RecordsWindow<Form> && AskingWindow<Form> && requires(Form& f, int n) {
  { f.RadioButton1 } -> std::convertible_to<QRadioButton*>;
  { f.LabeledEdit1 } -> std::convertible_to<QLineEdit*>;
  f.RadioButton1Click();
  f.SGTemasSelectCell(n, n);
};

// What the theme import uses of a window besides its records: the message
// boxes, the log, its import dialog FormImportar (made by
// CreateImportDialog) and the rows' fill and selection handlers.
template <class Form>
concept ThemeImportWindow =
    RecordsWindow<Form> && AskingWindow<Form> && LoggingWindow<Form> && requires(Form& f, int n) {
      { f.FormImportar } -> std::convertible_to<ThemeImportDialog*>;
      f.CreateImportDialog();
      f.FillTemaRow(n);
      f.FillFormulaRow(n);
      f.SGTemasSelectCell(n, n);
    };

// --- themes -------------------------------------------------------------------------

// A theme appended in a clean slot (a deletion leaves a copy of the last
// theme there), `init` writing its first fields, selected and played in
// order. False when the table is full.
template <ThemeLibraryWindow Form, std::invocable<Tema&> Init>
bool AppendTheme(Form& w, Init init) {
  const int r = w.TemaCount();
  if (r >= kMaxTemas) {
    w.dialogs->ShowMessage(w.Tr("No caben más temas (128)", "There is no room for more songs (128)"));
    return false;
  }
  w.Rhythm->TemaCount = r + 1;
  w.SGTemas->SetRowCount(r + 2);
  Tema& added = w.Rhythm->Temas[static_cast<size_t>(r)];
  added = Tema{};
  init(added);
  w.SGTemas->Select(1, r + 1);
  w.SGTemasSelectCell(1, r + 1);
  w.SGTemas->SetCells(0, r + 1, QString::number(r + 1));
  w.SGTemas->SetCells(1, r + 1, QString());
  return true;
}

// Switches on "Normal" play; its click handler stores it when it was off.
template <ThemeLibraryWindow Form>
void PlayInOrder(Form& w) {
  if (!w.RadioButton1->isChecked()) {
    w.RadioButton1->setChecked(true);
    w.RadioButton1Click();
  }
}

// The theme row selected in `themes` taken as the copied theme.
inline void CopyTheme(const StringGrid& themes, int& clip) {
  const int t = themes.Row() - 1;
  if (t >= 0 && t < kMaxTemas) clip = t;
}

// The copied theme pasted over the selected one, its name too until one is
// typed; the row's name cell is emptied and the cells after it take the
// source row's. The copied position must lie below `limit`.
template <ThemeLibraryWindow Form>
void PasteTheme(Form& w, int clip, int limit) {
  const int src = clip;
  const int dst = w.SGTemas->Row() - 1;
  if (src < 0 || src >= std::min(limit, kMaxTemas) || dst < 0 || dst >= w.TemaCount()) return;
  w.Rhythm->Temas[static_cast<size_t>(dst)] = w.Rhythm->Temas[static_cast<size_t>(src)];
  w.SGTemas->SetCells(1, dst + 1, QString());
  for (int c = 2; c < w.SGTemas->ColCount(); ++c) w.SGTemas->SetCells(c, dst + 1, w.SGTemas->Cells(c, src + 1));
  w.SGTemasSelectCell(w.SGTemas->Col(), w.SGTemas->Row());
  w.Cambios();
}

template <ThemeLibraryWindow Form>
void ClearTheme(Form& w) {
  const int t = w.SGTemas->Row() - 1;
  if (t < 0 || t >= w.TemaCount()) return;
  w.Rhythm->Temas[static_cast<size_t>(t)].entryCount = 0;
  w.SGTemasSelectCell(w.SGTemas->Col(), w.SGTemas->Row());
  w.Cambios();
}

// The selected theme deleted once the user agrees (never the only one):
// `beforeDelete` sees its index first; the later themes move down with
// their cells (the number cells stay). The selection stays on the grid.
template <ThemeLibraryWindow Form, std::invocable<int> BeforeDelete>
void DeleteSelectedTheme(Form& w, BeforeDelete beforeDelete) {
  const int tc = w.TemaCount();
  if (tc <= 1) return;  // the only theme stays
  const int y = w.SGTemas->Row();
  const int i = y - 1;
  if (i < 0 || i >= tc) return;
  const QString question =
      w.Tr("¿ Quiere eliminar el tema ", "Do you want to remove the song ") + w.SGTemas->Cells(1, y) + " ?";
  if (w.dialogs->Ask(question, w.Tr("Borrar tema", "Remove song"), AskButtons::YesNo) == kAnswerYes) {
    beforeDelete(i);
    DeleteTema(*w.Rhythm, i, tc);
    for (int r = y; r < tc; ++r)
      for (int c = 1; c < w.SGTemas->ColCount(); ++c) w.SGTemas->SetCells(c, r, w.SGTemas->Cells(c, r + 1));
    w.Rhythm->TemaCount = tc - 1;
    w.SGTemas->SetRowCount(tc);
    w.Cambios();
  }
  const int last = w.TemaCount();
  w.SGTemas->Select(w.SGTemas->Col(), std::min(w.SGTemas->Row(), last));
  w.SGTemasSelectCell(w.SGTemas->Col(), w.SGTemas->Row());
}

// The themes sorted by their name cells (cut at the window's length).
template <ThemeLibraryWindow Form>
void SortThemeRows(Form& w) {
  const int width = Form::EditRules.temaName;
  const int tc = w.TemaCount();
  std::vector<std::string> names;
  for (int k = 0; k < tc; ++k)
    names.push_back(ToL1(w.SGTemas->Cells(1, k + 1)).substr(0, static_cast<size_t>(width)));
  ApplyTemaOrder(*w.Rhythm, StableOrderByName(names, width));
}

// The first theme row from the selected one on (then from the first) whose
// name begins with the search text, selected.
template <ThemeLibraryWindow Form>
void SearchTheme(Form& w) {
  const int k = FindByPrefix(ColumnTexts(w.SGTemas, 1), w.SGTemas->Row() - 1, w.LabeledEdit1->text());
  if (k < 0) return;
  w.SGTemas->Select(w.SGTemas->Col(), k + 1);
  w.SGTemasSelectCell(w.SGTemas->Col(), k + 1);
}

// The theme row above (step -1) or below (+1), when there is one.
template <ThemeLibraryWindow Form>
void StepTheme(Form& w, int step) {
  const int r = w.SGTemas->Row();
  if (step < 0 ? r <= 1 : r >= w.TemaCount()) return;
  w.SGTemas->Select(w.SGTemas->Col(), r + step);
  w.SGTemasSelectCell(w.SGTemas->Col(), r + step);
}

// --- theme import from another set ----------------------------------------------------

// Asks for the other set's list file (the request as the window words it)
// and shows the import dialog on it; the dialog's captions are set at each
// use. A cancelled choice, or a file that is not there, does nothing.
template <ThemeImportWindow Form>
void RunThemeImport(Form& w, const FileDialogRequest& req) {
  w.CreateImportDialog();
  w.FormImportar->Button1->setText(w.Tr("Importar", "Import"));
  w.FormImportar->setWindowTitle(w.Tr("Importar TEMAS", "Import SONGS"));
  const QString chosen = w.dialogs->OpenFileName(req);
  if (chosen.isEmpty()) return;
  const std::string path = FsPath(chosen);
  if (!FileExists(path)) return;
  w.FormImportar->ImportPath = path;
  w.FormImportar->ShowModal();
}

// Theme a of the other set appended to the open set with the formulas it
// needs (those the open set holds in a form `equal` finds the same are
// reused), each logged, and selected. False, the user told, when a table
// limit refused it.
template <ThemeImportWindow Form>
bool ImportOtherTheme(Form& w, int a, FormulaEquality equal) {
  const ImportOutcome out = ImportThemeFromOtherSet(*w.Rhythm, a, equal);
  switch (out.status) {
    case ImportOutcome::kDone:
      break;
    case ImportOutcome::kNoSuchTheme:
      return false;
    case ImportOutcome::kNoThemeRoom:
      w.dialogs->ShowMessage(w.Tr("No caben más temas (128)", "There is no room for more songs (128)"));
      return false;
    case ImportOutcome::kNoFormulaRoom:
      w.dialogs->ShowMessage(w.Tr("No caben más fórmulas (512)", "There is no room for more formulas (512)"));
      return false;
    case ImportOutcome::kTooManyEntries:
      w.dialogs->ShowMessage(
          w.Tr("Un tema no puede tener más de 120 entradas", "A song cannot have more than 120 entries"));
      return false;
  }
  const int n = out.tema;
  w.SGTemas->SetRowCount(n + 2);
  w.FillTemaRow(n);
  w.Log(QString::fromUtf8("Importando Tema: ") + L1(w.Rhythm->Temas[static_cast<size_t>(n)].Name()));
  for (int k : out.addedFormulas) {
    w.SGFormulas->SetRowCount(k + 2);
    w.FillFormulaRow(k);
    w.Log(QString::fromUtf8("Añadiendo fórmula: ") + L1(w.Rhythm->Formulas[static_cast<size_t>(k)].Name()));
  }
  const int col = w.SGTemas->Col();
  w.SGTemas->Select(col, n + 1);
  w.SGTemasSelectCell(col, n + 1);
  w.Cambios();
  return true;
}

}  // namespace library_steps
