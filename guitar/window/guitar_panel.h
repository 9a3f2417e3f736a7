// The guitar's part of the main window: the track of the open theme with
// its file label, its save button and question, the beat and bar menu, the
// guitar templates, the copy of a whole theme's track, and the tracks that
// go along when the set gets a new name. The decisions are the track's
// (guitar/track.h, guitar/clipboard.h); the panel runs them on the guitar
// state the workspace owns and shows them on its widgets. What belongs to
// the window around it (the theme grid, the sequence grid, the views, the
// panel's menu item) it asks of the window through its WindowSide.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class Dialogs;
class QLabel;
class QPushButton;
struct DataSetState;
struct GuitarState;
struct RhythmTables;
struct Tema;

class GuitarPanel : public QObject {
 public:
  // What the panel asks of the window it serves.
  struct WindowSide {
    std::function<bool()> english;
    std::function<Dialogs&()> dialogs;
    // The files a command copied (by their source paths) and those it could
    // not copy, each a line of the log.
    std::function<void(const std::vector<std::string>& copied, const std::vector<std::string>& failures)> logCopies;
    // The theme selected in the theme grid (0-based; -1: none).
    std::function<int()> selectedTheme;
    // The panel opens or closes: the window's part before (the MIDI import
    // starts afresh; at a close the editor box goes and the sequence grid
    // selects the theme's first compás), the panel shown or hidden with its
    // menu item and the guitar's voice, and the window's part after (at an
    // open the views, their labels and the scroll bar; at a close the
    // cursor's timer stops).
    std::function<void(bool opening, int theme)> beforeOpenClose;
    std::function<void(bool open)> togglePanel;
    std::function<void(bool opened)> afterOpenClose;
    // Both views drawn again (the beat view and the bar view).
    std::function<void()> drawViews;
  };

  GuitarPanel(GuitarState& guitar, RhythmTables& rhythm, DataSetState& dataSet, WindowSide side);

  // Opens the panel on the selected theme: the track is read from the set's
  // file of that theme (an empty track of the theme's length when there is
  // none), the label names the file, blue when it was there, red when not.
  void Open();
  // Closes it: the track is saved under the name its theme has now (the
  // question first when it has changes), in the folder of the set it came
  // from.
  void Close();

  // BGuardaGClick: the question in the window's language with the file's
  // name; Yes writes the track (a write that fails is said and the mark
  // stays).
  void SaveTrack();
  // BGuardaG shows the modified mark, its cover the rest.
  void ShowModified();
  // The covers of the fill and template buttons follow MarkedBeats.
  void ShowMarkedBeats();

  // The set got a new name (save as, or the first save of a factory set):
  // the guitar tracks of its old folder are copied into the new one (each
  // atomically; the log names each and each that could not be copied), and
  // the open track follows the set: its name, its path and its label.
  void CarryTracks(const std::string& fromFolder, const std::string& toFolder);

  // The beat and bar menu (PopupMenu6); each change draws both views and
  // shows the modified mark.
  void CopyBeat();
  void PasteBeat();
  void InsertBeat();
  void EmptyBeat();
  void DeleteBeat();
  void CopyBar();
  void PasteBar();
  void InsertBar();
  void EmptyBar();
  void DeleteBar();
  // Templates (.pgt in the folder Plantillas).
  void SaveTemplate();
  void PasteTemplate();
  // A whole theme's track: remembered by its theme grid row, copied onto the
  // selected theme's file.
  void CopyThemeTrack(int themeRow);
  void PasteThemeTrack(int themeRow);

  // The track's widgets, built by the window's layout.
  QLabel* LFGuitarra = nullptr;  // the file: its name, its path as the hint
  QPushButton *BGuardaG = nullptr, *RecPlantilla = nullptr, *AbrePlantilla = nullptr;
  QLabel *TapaRecG = nullptr, *TapaRellena = nullptr, *TapaRecPlantilla = nullptr;

  int GuitarTema = -1;        // the theme whose track is open, -1: none
  std::string GuitarSetName;  // the set that theme belongs to

 private:
  QString Tr(const char* spanish, const char* english) const;
  void AfterTrackChange();
  void NameFileLabel(const Tema* t);
  void ColourFileLabel(bool found);

  GuitarState& guitar_;
  RhythmTables& rhythm_;
  DataSetState& dataSet_;
  WindowSide side_;
};
