#include "guitar/window/guitar_panel.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "guitar/clipboard.h"
#include "guitar/track.h"
#include "platform/files/atomic_file.h"
#include "platform/files/text.h"
#include "platform/ui/dialogs.h"
#include "rhythm/dataset.h"
#include "rhythm/records.h"

GuitarPanel::GuitarPanel(GuitarState& guitar, GuitarSound& sound, Transport& deck, const EngineState& engine,
                         RhythmTables& rhythm, DataSetState& dataSet, WindowSide side)
    : guitar_(guitar),
      sound_(sound),
      deck_(deck),
      engine_(engine),
      rhythm_(rhythm),
      dataSet_(dataSet),
      side_(std::move(side)) {}

QString GuitarPanel::Tr(const char* spanish, const char* english) const {
  return QString::fromUtf8(side_.english() ? english : spanish);
}

// The file label: blue while the theme's file exists, red while it does not.
void GuitarPanel::ColourFileLabel(bool found) {
  LFGuitarra->setStyleSheet(QString("QLabel { color: white; background-color: %1; padding-left: 2px; }")
                                .arg(found ? "rgb(0, 64, 128)" : "rgb(255, 0, 0)"));
}

// The file label shows the theme's file name, its hint the path.
void GuitarPanel::NameFileLabel(const Tema* t) {
  LFGuitarra->setText(t ? L1(t->Name()) + ".gtr" : QString());
  LFGuitarra->setToolTip(FromFs(guitar_.GuitarTrackPath));
}

void GuitarPanel::Open() {
  const int t = side_.selectedTheme();
  side_.beforeOpenClose(true, t);
  GuitarTema = t >= 0 && t < std::clamp(rhythm_.TemaCount, 0, kMaxTemas) ? t : -1;
  GuitarSetName = dataSet_.DataSetName;
  const bool found = OpenGuitarTrack(guitar_, rhythm_, GuitarTema, dataSet_.DataSetName);
  NameFileLabel(GuitarTema >= 0 ? &rhythm_.Temas[static_cast<size_t>(GuitarTema)] : nullptr);
  ColourFileLabel(found);
  side_.togglePanel(true);
  Shown = true;
  ShowModified();
  guitar_.MarkedBeats = 0;
  ShowMarkedBeats();
  side_.afterOpenClose(true);
}

void GuitarPanel::Close() {
  side_.beforeOpenClose(false, GuitarTema);
  // The track is saved under the name its theme has now: the theme it was
  // opened on, whichever theme the grid has moved to since. Once another set
  // has been opened the tables hold other themes: the file stays the one
  // the track was read from.
  if (GuitarTema >= 0 && GuitarTema < kMaxTemas && dataSet_.DataSetName == GuitarSetName) {
    Tema& t = rhythm_.Temas[static_cast<size_t>(GuitarTema)];
    PrepareGuitarClose(guitar_, t, dataSet_.DataSetName);
    NameFileLabel(&t);
  }
  side_.togglePanel(false);
  Shown = false;
  side_.afterOpenClose(false);
  if (guitar_.Modified) SaveTrack();
  ReleaseGuitarBars(guitar_);
  GuitarTema = -1;
}

void GuitarPanel::ShowModified() {
  BGuardaG->setVisible(guitar_.Modified);
  TapaRecG->setVisible(!guitar_.Modified);
  if (TapaRecG->isVisible()) TapaRecG->raise();
}

void GuitarPanel::ShowMarkedBeats() {
  const bool none = guitar_.MarkedBeats <= 0;
  TapaRellena->setVisible(none);
  TapaRecPlantilla->setVisible(none);
  if (none) {
    TapaRellena->raise();
    TapaRecPlantilla->raise();
  }
}

void GuitarPanel::SaveTrack() {
  // In the window's language, with the file's name.
  const QString question = side_.english()
                               ? "Save the guitar track " + LFGuitarra->text() + " ?"
                               : QString::fromUtf8(" ¿ Quiere guardar el tema de guitarra ") + LFGuitarra->text();
  Dialogs& dialogs = side_.dialogs();
  if (dialogs.Ask(question, QString(), AskButtons::YesNo) != kAnswerYes) return;
  std::string why;
  if (!SaveGuitarTrack(guitar_, &why)) {
    // Nothing was written: the mark stays, so the question comes again.
    dialogs.ShowMessage(Tr("No se pudo guardar el archivo de guitarra:\r\n", "The guitar file could not be saved:\r\n") +
                        FromFs(guitar_.GuitarTrackPath) + "\r\n" + QString::fromLocal8Bit(why.c_str()));
    return;
  }
  ColourFileLabel(true);
  ShowModified();
}

void GuitarPanel::CarryTracks(const std::string& fromFolder, const std::string& toFolder) {
  std::vector<std::string> failures;
  const std::vector<std::string> copied = CopyGuitarTracks(fromFolder, toFolder, &failures);
  side_.logCopies(copied, failures);
  if (GuitarTema < 0 || GuitarTema >= kMaxTemas || SetFolder(GuitarSetName) != fromFolder) return;
  GuitarSetName = dataSet_.DataSetName;
  Tema& t = rhythm_.Temas[static_cast<size_t>(GuitarTema)];
  SetGuitarTrackPath(guitar_, t, GuitarSetName);
  NameFileLabel(&t);
  ColourFileLabel(!guitar_.GuitarTrackPath.empty() && FileExists(guitar_.GuitarTrackPath));
}

// --- the beat and bar menu -------------------------------------------------------

// After an operation on the track: both views and the modified mark.
void GuitarPanel::AfterTrackChange() {
  side_.drawViews();
  ShowModified();
}

void GuitarPanel::CopyBeat() { CopyGuitarBeat(guitar_); }

void GuitarPanel::PasteBeat() {
  if (PasteGuitarBeat(guitar_)) AfterTrackChange();
}

void GuitarPanel::InsertBeat() {
  if (InsertGuitarBeat(guitar_)) AfterTrackChange();
}

void GuitarPanel::EmptyBeat() {
  if (EmptyGuitarBeat(guitar_)) AfterTrackChange();
}

void GuitarPanel::DeleteBeat() {
  if (DeleteGuitarBeat(guitar_)) AfterTrackChange();
}

void GuitarPanel::CopyBar() { CopyGuitarBar(guitar_); }

void GuitarPanel::PasteBar() {
  // The beat view too: it shows the beat the paste has just replaced.
  if (PasteGuitarBar(guitar_)) AfterTrackChange();
}

void GuitarPanel::InsertBar() {
  if (InsertGuitarBar(guitar_)) AfterTrackChange();
}

void GuitarPanel::EmptyBar() {
  if (EmptyGuitarBar(guitar_)) AfterTrackChange();
}

void GuitarPanel::DeleteBar() {
  if (DeleteGuitarBar(guitar_)) AfterTrackChange();
}

// --- templates -----------------------------------------------------------------

namespace {
FileDialogRequest TemplateDialog(const QString& title) {
  FileDialogRequest r;
  r.title = title;
  r.initialDir = QDir::current().filePath("Plantillas");
  r.filter = "Plantillas de guitarra|*.pgt";
  return r;
}
}  // namespace

void GuitarPanel::SaveTemplate() {
  if (guitar_.MarkedBeats <= 0) return;
  Dialogs& dialogs = side_.dialogs();
  const QString name = dialogs.SaveFileName(TemplateDialog(Tr("Guardar plantilla", "Save template")));
  if (name.isEmpty()) return;
  std::string why;
  if (!SaveGuitarTemplate(guitar_, FsPath(name), &why)) {
    dialogs.ShowMessage(Tr("No se pudo guardar la plantilla:\r\n", "The template could not be saved:\r\n") + name +
                        "\r\n" + QString::fromLocal8Bit(why.c_str()));
    return;
  }
  TapaRecPlantilla->setVisible(true);
  TapaRecPlantilla->raise();
}

void GuitarPanel::PasteTemplate() {
  if (guitar_.GuitarBars.empty()) return;
  Dialogs& dialogs = side_.dialogs();
  const QString name = dialogs.OpenFileName(TemplateDialog(Tr("Pegar plantilla", "Paste template")));
  if (name.isEmpty()) return;
  if (!PasteGuitarTemplate(guitar_, FsPath(name))) {
    dialogs.ShowMessage(Tr("No se puede abrir el archivo:\r\n", "I cannot open the file:\r\n") + name);
    return;
  }
  // The pasted beats are a change to save; both views show them.
  ShowModified();
  side_.drawViews();
}

// --- a whole theme's guitar file -------------------------------------------------

void GuitarPanel::CopyThemeTrack(int themeRow) { CopyGuitarTheme(guitar_, themeRow); }

void GuitarPanel::PasteThemeTrack(int themeRow) {
  std::string why;
  // Nothing is told when the remembered theme has no file or the copy fails.
  PasteGuitarTheme(guitar_, rhythm_, std::clamp(rhythm_.TemaCount, 0, kMaxTemas), dataSet_.DataSetName, themeRow,
                   &why);
}
