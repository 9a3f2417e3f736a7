// The guitar panel's MIDI import: the import button, its menu of beat units,
// and the import of a file into the track of the open theme.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>

#include "guitar/midi.h"
#include "guitar/render.h"
#include "guitar/track.h"
#include "guitar/window/guitar_panel.h"
#include "platform/files/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "rhythm/dataset.h"
#include "rhythm/records.h"

namespace {
// The unit items of the menu with the units they force.
struct UnitItem {
  QAction* GuitarPanel::*action;
  const char* name;
  const char* caption;
  uint16_t unit;
};
const UnitItem kUnitItems[] = {
    {&GuitarPanel::Blanca1, "Blanca1", "Blanca", kMidiUnitHalf},
    {&GuitarPanel::Negrap1, "Negrap1", "Negra con puntillo", kMidiUnitDottedQuarter},
    {&GuitarPanel::Negra1, "Negra1", "Negra", kMidiUnitQuarter},
    {&GuitarPanel::Corcheap1, "Corcheap1", "Corchea con puntillo", kMidiUnitDottedEighth},
    {&GuitarPanel::Corchea1, "Corchea1", "Corchea", kMidiUnitEighth},
};

std::string WorkingFolder() { return FsPath(QDir::currentPath()); }
}  // namespace

void GuitarPanel::BuildMidiControls(QWidget* panel) {
  MidiImport = std::make_shared<MidiImportSession>();

  // Beside the template buttons along the top of the panel.
  SpeedButton24 = MakeButton(panel, "SpeedButton24", "MIDI", {580, 21, 44, 24}, "Importar archivo MIDI");
  SpeedButton24->setContextMenuPolicy(Qt::CustomContextMenu);

  // Built in Spanish; the language switch words it (app/window/language.cpp).
  PopupMenu8 = new QMenu(panel->window());
  PopupMenu8->setObjectName("PopupMenu8");
  MIDIinfo1 = PopupMenu8->addAction("Abrir nuevo MIDI");
  MIDIinfo1->setObjectName("MIDIinfo1");
  PopupMenu8->addSeparator();
  ForzarUnidad1 = PopupMenu8->addAction("Forzar unidad a:");
  ForzarUnidad1->setObjectName("ForzarUnidad1");
  ForzarUnidad1->setEnabled(false);
  for (const UnitItem& u : kUnitItems) {
    QAction* a = PopupMenu8->addAction(QString::fromUtf8(u.caption));
    a->setObjectName(u.name);
    a->setCheckable(true);
    this->*u.action = a;
    connect(a, &QAction::triggered, this, [this, unit = u.unit] {
      MidiImport->MidiBeatUnit = unit;
      CheckMidiUnitItem(unit);
    });
  }
  CheckMidiUnitItem(kMidiUnitQuarter);
  // "Abrir nuevo MIDI": the next import asks for a file; the check mark stays.
  connect(MIDIinfo1, &QAction::triggered, this, [this] { MidiImport->MidiBeatUnit = kMidiUnitFromFile; });

  connect(SpeedButton24, &QPushButton::clicked, this, [this] { ImportMidi(); });
  connect(SpeedButton24, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu8->popup(SpeedButton24->mapToGlobal(pos)); });
}

void GuitarPanel::CheckMidiUnitItem(uint16_t unit) {
  for (const UnitItem& u : kUnitItems) (this->*u.action)->setChecked(u.unit == unit);
}

void GuitarPanel::ResetMidiImport() {
  ResetMidiBeatUnit(*MidiImport);
  CheckMidiUnitItem(kMidiUnitQuarter);
}

void GuitarPanel::ImportMidi() {
  MidiImportSession& s = *MidiImport;
  // The track in the panel must be the selected theme's: the import replaces
  // it. A theme is open only while the panel is.
  const int tema = side_.selectedTheme();
  if (GuitarTema < 0 || tema != GuitarTema || dataSet_.DataSetName != GuitarSetName) return;
  const std::string folder = WorkingFolder();

  if (BeginMidiImport(s, rhythm_.Temas[static_cast<size_t>(tema)], tema) == MidiImportStart::Reimport) {
    // The unit menu just above the button; a unit picked there is in force.
    const QPoint at = SpeedButton24->mapToGlobal(QPoint(0, -36));
    if (RunMidiUnitMenu)
      RunMidiUnitMenu(at);
    else
      PopupMenu8->exec(at);
    QApplication::processEvents();
  }

  Dialogs& dialogs = side_.dialogs();
  std::string why;
  if (MidiNeedsFileDialog(s)) {
    FileDialogRequest r;
    r.title = Tr("Importar archivo MIDI", "Import MIDI file");
    r.initialDir = FromFs(MidiFolder(folder));
    r.filter = "Archivos Midi|*.mid";
    const QString name = dialogs.OpenFileName(r);
    if (name.isEmpty()) {
      // Nothing imported: the report is emptied all the same.
      WriteMidiReport(folder, {}, &why);
      ShowModified();
      return;
    }
    s.FilePath = FsPath(name);
  }

  std::vector<uint8_t> bytes;
  if (!LoadMidiFile(s.FilePath, &bytes, &why)) {
    dialogs.ShowMessage(Tr("No se puede abrir el archivo:\r\n", "I cannot open the file:\r\n") + FromFs(s.FilePath) +
                        "\r\n" + QString::fromLocal8Bit(why.c_str()));
    return;
  }

  const MidiImportResult r = RunMidiImport(s, rhythm_, tema, guitar_, sound_.Tuning, bytes);
  // The report is only a trace of the file: a folder that cannot take it
  // does not stop the import.
  WriteMidiReport(folder, r.log, &why);
  CheckMidiUnitItem(s.MidiBeatUnit);

  const bool english = side_.english();
  if (!r.taken) {
    // Nothing changed: the track, the theme and the modified mark stay.
    const QString message = QString::fromLatin1(MidiFailureText(r, english).c_str());
    side_.log("MIDI: " + message);
    dialogs.ShowMessage(message);
    ShowModified();
    return;
  }
  side_.log("MIDI: " + QString::fromLatin1((english ? r.choiceEn : r.choiceEs).c_str()));
  // The theme grew and took the file's tempos; the track starts at bar 1.
  side_.afterMidiImport(tema);
  ShowModified();
}
