// The guitar's part of the main window: the track of the open theme with
// its file label, its save button and question, the beat and bar menu, the
// guitar templates, the copy of a whole theme's track, the tracks that go
// along when the set gets a new name, and the MIDI import into the track. The decisions are the track's
// (guitar/track.h, guitar/clipboard.h); the panel runs them on the guitar
// state the workspace owns and shows them on its widgets. What belongs to
// the window around it (the theme grid, the sequence grid, the views, the
// panel's menu item) it asks of the window through its WindowSide.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guitar/chords.h"
#include "guitar/division_clipboard.h"
#include "guitar/edit.h"

class Dialogs;
class EditorBox;
class FretboardPicture;
class TabChart;
class StringGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QScrollBar;
class QTimer;
struct BeatCue;
class QSlider;
class SettingsIni;
class Transport;
struct EngineState;
class QLabel;
class QMenu;
class QPoint;
class QPushButton;
class QWidget;
struct GuitarSound;
struct MidiImportSession;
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
    // A line of the log.
    std::function<void(const QString&)> log;
    // A MIDI import took a file into theme `theme`: the window shows the
    // grown theme (its sequence grid, the compás counter), the track from
    // its first bar (labels, scroll bar, both views, the editor box over the
    // note now under it) and marks the set as changed.
    std::function<void(int theme)> afterMidiImport;
    // The settings file (the guitar bank chosen is kept there).
    std::function<SettingsIni&()> settings;
    // The guitar's volume slider moved (the window loads the guitar's
    // sliders into the mix, as a theme's selection does).
    std::function<void()> volumeChanged;
    // The window is loading a theme's sliders: their moves are not the user's.
    std::function<bool()> slidersLoading;
    // The chord's transfer buttons: the chord pasted into the division of
    // the tablature's editor (toTab), or that division copied into the chord.
    std::function<void(bool toTab)> transferChord;
    // The bar view drawn again.
    std::function<void()> drawBarView;
    // The tablature in TAB order (CBTab): the first string on top.
    std::function<bool()> tabOrder;
    // What an edit moved or changed in the views (the cursor's bar and beat
    // labels, the scroll bar, the beat view, the bar view).
    std::function<void(const EditEffect&)> showEditInViews;
    // The accent box of beat `beat` (1-based) is ticked.
    std::function<bool(int beat)> beatAccented;
    // The theme's play from the compás in the sequencer (BotonPlayCompClick).
    std::function<void()> playCompas;
  };

  GuitarPanel(GuitarState& guitar, GuitarSound& sound, Transport& deck, const EngineState& engine,
              RhythmTables& rhythm, DataSetState& dataSet, WindowSide side);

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

  // The MIDI import (guitar_panel_midi.cpp): the import button on `panel`
  // beside the template buttons and its menu of beat units, connected.
  void BuildMidiControls(QWidget* panel);
  // The import button: a MIDI file into the track of the open theme (the
  // selected one, of the set it was opened in); the unit menu comes first
  // for a re-import of the same file, the file dialog when a file is to be
  // chosen. midireport.txt in the working folder traces the file.
  void ImportMidi();
  // The panel opened or closed: the next import starts afresh.
  void ResetMidiImport();
  // The check mark of the unit menu, none for other units.
  void CheckMidiUnitItem(uint16_t unit);
  std::shared_ptr<MidiImportSession> MidiImport;
  // Shows the unit menu before a re-import and returns once it has closed;
  // unset, PopupMenu8 runs at `at` (screen coordinates). Tests answer it.
  std::function<void(const QPoint& at)> RunMidiUnitMenu;
  QPushButton* SpeedButton24 = nullptr;
  QMenu* PopupMenu8 = nullptr;
  QAction *MIDIinfo1 = nullptr, *ForzarUnidad1 = nullptr, *Blanca1 = nullptr, *Negrap1 = nullptr, *Negra1 = nullptr,
          *Corcheap1 = nullptr, *Corchea1 = nullptr;

  // The guitar's sound (guitar_panel_sound.cpp): along the foot of `panel`
  // the open strings' notes of the loaded bank (Label5), the volume VolG and
  // the pan PanG; `banks` (CBGuitarras) loads the bank the user picks.
  void BuildSoundControls(QWidget* panel, QComboBox* banks);
  // PlayTiempoGClick: the beat at the cursor, every note to its end.
  void PlayBeat();
  // One note at once: string 1..6, semitones above the open string.
  void PlayNote(int stringNumber, int semitones);
  // Loads a bank (its name Latin-1): the tuning shows in Label5, the chooser
  // shows the name, a string file that cannot be opened is said.
  void LoadBank(const std::string& name);
  // CBGuitarrasChange: the bank picked is loaded and kept in the settings.
  void ChooseBank();
  // PanGChange: the guitar's pan into the mix, its hint.
  void PanChange();
  std::string GuitarBankName = "Guitarra";
  std::function<void()> OnGuitarAudition;  // after every audition asked for (tests watch it)
  QSlider *VolG = nullptr, *PanG = nullptr;
  QLabel* Label5 = nullptr;
  QComboBox* CBGuitarras = nullptr;

  // The chord workshop (guitar_panel_chords.cpp): the chord grid and its
  // mode chooser, the fretboard with its finger marks and auditions, the
  // whole-chord sliders and the mirror, the chord files and their list, and
  // the transfers between the chord and the tablature.
  void ShowChordRow(int row);  // grid row 1..6 from Chords
  void ShowChordGrid();        // every row and the finger marks
  void ShowFingerMarks();
  void ChordCellChanged(int row);  // SGAcordesCambiaCell
  void ChordCellEdited(int col, int row, const QString& text);
  void ChordCellSelected(int col, int row);  // the mode chooser over a mode cell
  void ChordModeChosen();                    // CBModoChange
  void ChordLanguageChanged();               // the mode captions follow the language
  void ClickOnFretboard(Qt::MouseButton button, int x, int y);
  void FretboardHover(int x, int y);
  void StrumDelayChanged();     // TBRetardoChange
  void ChordStrengthChanged();  // TBFuerzaChange
  void MirrorChord();           // BInvertirClick
  void SaveChord();             // BGuardaAcordeClick
  void ChordPicked();           // CBAcordesSelect
  void ListChordFiles();        // CBAcordesCambia
  void PasteChordIntoTab();     // SpeedButton15Click
  void CopyChordFromTab();      // SpeedButton16Click
  void FillWithTheChord();      // RellenaAcordeClick
  ChordState Chords;  // the chord grid's cells, ChordBuffer and the finger marks
  StringGrid* SGAcordes = nullptr;
  QComboBox *CBModo = nullptr, *CBAcordes = nullptr;
  FretboardPicture* MGuitarra = nullptr;
  std::array<QLabel*, 6> StringNoteLabels{};  // NotaC6 .. NotaC1
  QSlider *TBRetardo = nullptr, *TBFuerza = nullptr;

  // The tablature's editor (guitar_panel_edit.cpp): the click on the beat
  // view that places the editor box, its keys, the box and its information
  // label, the division count buttons, and the division menu with its undo.
  EditContext EditingContext();
  void PlaceEditBox();      // EdFTrastePon
  void ShowEditBoxOnBeat();  // the box over its note of the beat on display, with its fret
  void HideEditBox();
  void ApplyEditEffect(const EditEffect& e);
  void ClickOnTablature(Qt::MouseButton button, Qt::MouseButtons shift, int x, int y);  // Chart1MouseDown
  void EditKeyDown(int key, bool ctrl, bool alt);                                   // EdFTrasteKeyDown
  void EditKeyUp(int key);                                                          // EdFTrasteKeyUp
  void ChangeDivisions(int newCount);                                               // MiUDDivisionesClick
  void StepDivisions(int step);  // SpeedButton19Click, SpeedButton20Click
  void CopyDivisionToChord();    // Copiar1Click
  void PasteChordToDivision();   // Pegar1Click
  void EmptyTheDivision();       // Vaciar1Click
  void InvertDelays();           // Invertirretardo1Click
  void UndoDivisionEdit();       // Deshacer1Click
  TabEditor Editor;        // EdFTraste, STCtrl and the selected division
  UndoRingG DivisionUndo;  // the undo ring of the division menu
  TabChart* Chart1 = nullptr;  // the beat view
  EditorBox* EdFTraste = nullptr;
  QLabel* STCtrl = nullptr;
  QLabel* LGPartes = nullptr;  // the beat's division count
  QMenu* PopupMenu7 = nullptr;  // the division menu

  // The two views (guitar_panel_view.cpp), the beat (Chart1) and the bar
  // (Chart2), and moving between bars and beats.
  void PlaceBeatMarker(float x);  // the two points of the beat marker on Chart2
  void DrawBeatView();            // RefrescaTG
  void DrawBarView();             // RefrescaCG
  QString BeatAxisLabel(const QString& text, int value) const;
  QString BarAxisLabel(const QString& text, int value) const;
  void ShowBarLabel();   // LGCompas
  void ShowBeatLabel();  // LGTiempo
  void SetScrollBar();   // SBCompas: range and position, without a scroll event
  void ShowBar();        // MiUDCompasClick: the bar at the cursor on display
  void ShowBeat();       // MiUDTiemposClick: the beat at the cursor on display, auditioned
  void ShowCapo();       // MiUDCejillaClick
  void PreviousBar();    // SpeedButton13Click
  void NextBar();        // SpeedButton14Click
  void PreviousBeat();   // SpeedButton18Click
  void NextBeat();       // SpeedButton17Click
  void CapoUp();         // SpeedButton21Click
  void CapoDown();       // SpeedButton22Click
  void PlayFromBar();    // SpeedButton11Click
  void ScrollToBar();    // SBCompasScroll
  void TabOrderChanged();  // CBTabClick
  void ClickOnBarView(Qt::MouseButton button, Qt::MouseButtons shift, int x, int y);  // Chart2ClickBackground
  TabChart* Chart2 = nullptr;  // the bar view
  QScrollBar* SBCompas = nullptr;
  QCheckBox* CBTab = nullptr;
  QLabel *LGCompas = nullptr, *LGTiempo = nullptr, *LGCejilla = nullptr;
  QLabel* ImCejilla = nullptr;  // the capo on the fretboard
  QMenu* PopupMenu6 = nullptr;  // the beat and bar menu
  QAction *CopiarTiempoG = nullptr, *PegarTiempoG = nullptr, *CopiarCompasG = nullptr, *PegarCompasG = nullptr;

  // Following playback (guitar_panel_follow.cpp): the view follows the beat
  // that starts (a listener of the player), the cursor line runs across it,
  // the fretboard's marks follow the notes of the beat in play division by
  // division at the divisions' frames, and a stop takes the cursor's beat
  // again. Nothing while the panel is closed.
  void FollowBeat(const BeatCue& cue);  // OnGuitarBeat
  void CursorTick();                    // GuitarCursorTimer (25 ms)
  void DivisionTick();                  // GuitarDivisionTimer (single shot, armed for the next division)
  void ShowPlayedDivision(int d);
  void AfterStop();
  struct FollowState {
    int64_t BeatStartTick = 0;
    float CursorBeats = 0;
    float CursorOffset = 0;
    float Bpm = 120;
    bool Paused = false;
    // The fretboard's marks: the beat in play, the start of each division
    // in ms from the beat's start, the next division to show.
    TiempoG PlayedTiempoG{};
    std::array<float, kMaxDivisions> DivisionTimes{};
    int DivisionIndex = 0;
    int64_t DivisionStart = 0;  // tick count of the beat's start, moved on by pauses
    int64_t PausedAt = 0;
    bool DivisionPaused = false;
    int NextSamplesPerBeat = 0;  // of the beat mixed last, which plays next
  } Follow;
  QTimer* CursorTimer = nullptr;
  QTimer* DivisionTimer = nullptr;
  bool Shown = false;  // the panel is open (its menu item ticked)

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
  GuitarSound& sound_;
  Transport& deck_;
  const EngineState& engine_;
  RhythmTables& rhythm_;
  DataSetState& dataSet_;
  WindowSide side_;
};
