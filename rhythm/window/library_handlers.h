// The steps of the theme import from another set that both windows take
// alike (the library's other commands are the formulas and themes panels',
// rhythm/window/formulas_panel.h and themes_panel.h). Templates over the
// window class, whose part they use is stated by the concept below
// (ThemeImportWindow); the window adds what only it does.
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
  w.Log(w.Tr("Importando Tema: ", "Importing song: ") + L1(w.Rhythm->Temas[static_cast<size_t>(n)].Name()));
  for (int k : out.addedFormulas) {
    w.SGFormulas->SetRowCount(k + 2);
    w.FillFormulaRow(k);
    w.Log(w.Tr("Añadiendo fórmula: ", "Adding formula: ") + L1(w.Rhythm->Formulas[static_cast<size_t>(k)].Name()));
  }
  const int col = w.SGTemas->Col();
  w.SGTemas->Select(col, n + 1);
  w.SGTemasSelectCell(col, n + 1);
  w.Cambios();
  return true;
}

}  // namespace library_steps
