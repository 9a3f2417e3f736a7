// Library commands in the window: the search boxes and stepping buttons,
// the library's menu items and the converter of older sets. The clipboards,
// the track moves, search, sorting and deletion of formulas and themes are
// the RhythmPanes' (rhythm/window/rhythm_panes.h).
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "app/window/mainform.h"
#include "platform/ui/widgets.h"
#include "platform/ui/string_grid.h"
#include "platform/files/atomic_file.h"
#include "platform/files/text.h"
#include "app/window/form_import.h"
#include "rhythm/formats_v1.h"
#include "rhythm/library_ops.h"
#include "rhythm/window/editor_widgets.h"

// Number and name cells of every theme row whose record is in use, from the
// records (a pasted theme thus shows the name its record carries).
void TMainForm::RefillThemeRows() { ThemesPane.RefillRows(false); }

void TMainForm::BuildLibraryControls() {
  if (Edit3) return;  // built once

  // The formula search box under the formula grid.
  SGFormulas->setGeometry(8, 44, 232, 156);
  Edit3Label = MakeLabel(PanelFormulas, "Edit3Label", QString::fromUtf8("Buscar fórmula"), {8, 203, 84, 20});
  Edit3 = new QLineEdit(PanelFormulas);
  Edit3->setObjectName("Edit3");
  Edit3->setGeometry(92, 203, 148, 20);
  Edit3Label->setBuddy(Edit3);

  // Stepping buttons and the theme search box under the theme grid.
  SGTemas->setGeometry(8, 22, 170, 176);
  menostema = MakeButton(PanelTemas, "menostema", "<", {8, 202, 24, 22}, "Tema anterior");
  mastema = MakeButton(PanelTemas, "mastema", ">", {34, 202, 24, 22}, "Tema siguiente");
  LabeledEdit1Label = MakeLabel(PanelTemas, "LabeledEdit1Label", "Buscar tema ", {62, 202, 62, 22});
  LabeledEdit1 = new QLineEdit(PanelTemas);
  LabeledEdit1->setObjectName("LabeledEdit1");
  LabeledEdit1->setGeometry(124, 202, 54, 22);
  LabeledEdit1Label->setBuddy(LabeledEdit1);

  connect(ImportarTEMA1, &QAction::triggered, this, [this] { ImportarTEMA1Click(); });
  connect(ImportarPELNv1, &QAction::triggered, this, [this] { ImportarPELNv1Click(); });
  connect(Borrarfrmula1, &QAction::triggered, this, [this] { Borrarfrmula1Click(); });
  connect(Ordenarpornombre2, &QAction::triggered, this, [this] { OrdenarClick(); });
  connect(Copiarpista1, &QAction::triggered, this, [this] { Copiarpista1Click(); });
  connect(Pegarpista1, &QAction::triggered, this, [this] { Pegarpista1Click(); });
  connect(Limpiarpista1, &QAction::triggered, this, [this] { Limpiarpista1Click(); });
  connect(Copiartiempo1, &QAction::triggered, this, [this] { Copiartiempo1Click(); });
  connect(Pegartiempo1, &QAction::triggered, this, [this] { Pegartiempo1Click(); });
  connect(Limpiartiempo1, &QAction::triggered, this, [this] { Limpiartiempo1Click(); });
  connect(Copiartema1, &QAction::triggered, this, [this] { Copiartema1Click(); });
  connect(Pegartema1, &QAction::triggered, this, [this] { Pegartema1Click(); });
  connect(Limpiartema1, &QAction::triggered, this, [this] { Limpiartema1Click(); });
  connect(Borrartema1, &QAction::triggered, this, [this] { Borrartema1Click(); });
  connect(Ordenarpornombre1, &QAction::triggered, this, [this] { Ordenarpornombre1Click(); });
  connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
  connect(LabeledEdit1, &QLineEdit::textChanged, this, [this] { LabeledEdit1Change(); });
  connect(menostema, &QPushButton::clicked, this, [this] { menostemaClick(); });
  connect(mastema, &QPushButton::clicked, this, [this] { mastemaClick(); });
}

void TMainForm::CreateImportDialog() {
  if (!FormImportar) FormImportar = new TFormImportar(*this);
}

// Two tracks of the edited formula exchanged (the tracks panel's mute and
// solo buttons go with them through the formulas panel's side).
void TMainForm::SwapFormulaTracks(int a, int b) { FormulasPane.SwapTracks(a, b); }

// --- converter of older data sets -------------------------------------------

void TMainForm::ImportarPELNv1Click() {
  FileDialogRequest req;
  req.title = "Importar archivo DRAVv1";
  req.initialDir = QDir::currentPath() + "/datos";
  req.filter = "Archivos DRAVv1|*.ole";
  const QString chosen = dialogs->OpenFileName(req);
  if (chosen.isEmpty()) return;
  std::string ole = FsPath(chosen);
  if (!EndsWithNoCase(ole, ".ole")) ole += ".ole";
  OlePath = ole;
  const std::string list = ole.substr(0, ole.size() - 4) + ".vl2";
  const auto name = NameFromListPath(list);
  if (!name) {
    dialogs->ShowMessage(Tr("El archivo tiene que estar en una carpeta datos", "The file must be in a datos folder"));
    return;
  }
  if (IsReservedName(*name)) {
    dialogs->ShowMessage(Tr("Seleccione un nombre distinto a Original o Nuevo",
                            "Select a different name to Original or Nuevo"));
    return;
  }
  if (FileExists(list)) {
    const QString q = Tr("El archivo ", "The file ") + FromFs(list) +
                      Tr(" ya existe.¿ Quiere sobreescribirlo ?", " already exists. Do you want to overwrite it ?");
    if (dialogs->Ask(q, Tr("Convertir DRAVv1 a DRAVv2", "Convert DRAVv1 to DRAVv2"), AskButtons::YesNo) != kAnswerYes)
      return;
  }
  // The converted set replaces the open one: its changes are offered for
  // saving first, as an open does.
  if (Modified()) {
    DataSet.SaveWithoutAsking = false;
    if (!SaveDataSet() && DataSet.SaveAnswer != kAnswerNo) return;
  }
  Stop1Click();
  V1Conversion conv;
  std::string err;
  if (!ConvertDataSetV1(*Rhythm, ole, list, *name, &conv, &err)) {
    dialogs->ShowMessage(Tr("No se ha podido convertir el archivo:\r\n", "The file could not be converted:\r\n") + FromFs(err));
    return;
  }
  // The converted set is opened from the files just written, so the window,
  // the sound list, the settings and the guitar samples follow it as after
  // any open.
  DataSet.DataSetListPath = list;
  DataSet.DataSetName = *name;
  DataSet.SilentOpen = true;
  ClearModified();
  OpenDataSet();
}
