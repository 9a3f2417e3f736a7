// The formula and pattern editors' part of either main window: the formula
// grid SGFormulas with its search box, the pattern grid SGDatosFormula with
// the sound chooser, the accent boxes and the count buttons, and the labels
// of the formula shown (number, name, length, where it is used, the formula
// to add). The panel owns these widgets' behaviour: the selection that
// paints a formula and gives it to the transport, the typed names, beats,
// first beats and strokes, the formula to add, the number and header cells'
// drawing, the accents and the count mode, and the library's commands on
// formulas (new, copy, paste, clear, the track and beat clipboards, the
// track moves, search, sort and deletion). What differs between the
// editions is its FormulasRules; what it asks of its window, its
// WindowSide. The counts are the tables'.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "rhythm/editor_logic.h"
#include "rhythm/editor_state.h"

class Dialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QRadioButton;
class StringGrid;
class Transport;
struct DataSetState;
struct EngineState;
struct RhythmTables;

// The edition's formulas: its records' limits and where its editor differs.
struct FormulasRules {
  EditorRules records;
  // The formula to add's number cell is filled with this colour.
  QColor toAddFill;
  // The number and beat header cells on the fixed cells' ground, not on the
  // ground the grid gives the cell.
  bool cellsOnFixedGround = false;
  // The length label reads "6.0'" in both languages, not "Length  6.0 sec"
  // and "Duración  6.0 seg".
  bool lengthInMarks = false;
  // The formula paste and the track and beat pastes take a copied formula
  // at any position of the table, not only below the formula count.
  bool pasteBeyondCount = true;
  // Deleting the only formula is refused with a message, not silently.
  bool tellOnlyFormula = true;
  // A sound chosen for a track marks the set modified.
  bool soundChoiceIsChange = true;
  // The accent boxes' guard comes down once a formula is painted (no
  // mouse-down on a box lowers it).
  bool accentGuardDownAfterPaint = false;
  // After a sort or a deletion the selected formula row is shown, not the
  // formula in play.
  bool reorderShowsSelectedRow = false;
};

class FormulasPanel {
 public:
  // What the panel asks of the window it serves. Hooks marked "may be
  // empty" add the window's own part.
  struct WindowSide {
    std::function<bool()> english;
    std::function<Dialogs&()> dialogs;
    std::function<void()> changed;       // an edit of the set (Cambios)
    std::function<void()> modifiedMark;  // the modified mark shown directly
    std::function<const std::vector<std::string>&()> soundList;
    std::function<StringGrid*()> themesGrid;  // SGTemas: the names of the themes
    // The formula tempo slider's bpm, shown in the typed tempo.
    std::function<int()> formulaTempo;
    std::function<void(int beats)> layoutPatternGrid;
    // The theme selection run again for the selected theme row.
    std::function<void()> selectThemeAgain;
    // The theme rows written again from their records after a formula sort.
    std::function<void()> refillThemeRows;
    std::function<void(int row)> formulaPainted;  // may be empty
    std::function<void(int row)> trackSelected;   // may be empty
    std::function<void()> soundChosen;            // may be empty
    // Two tracks of the edited formula about to be exchanged (their mute
    // and solo buttons); may be empty.
    std::function<void(int a, int b)> tracksSwapping;
  };

  FormulasPanel(RhythmTables& rhythm, const EngineState& engine, Transport& deck, DataSetState& dataSet,
                FormulaEditorState& editor, GuardFlags& guards, FormulasRules rules, WindowSide side);
  FormulasPanel(const FormulasPanel&) = delete;
  FormulasPanel& operator=(const FormulasPanel&) = delete;
  // The window's side given after the panel is made (the window's own
  // members exist only then); before it, no handler of the panel may run.
  void Bind(WindowSide side) { side_ = std::move(side); }

  const FormulasRules& Rules() const { return rules_; }
  // The tables' counts: at most 512 formulas and 128 themes.
  int FormulaCount() const;
  int TemaCount() const;
  // The formula the pattern grid shows (-1: none); edits go to it.
  int EditedFormula() const;
  // The formula the track and beat commands edit: the one shown, or with
  // none shown yet the formula row selected; -1 for none.
  int CommandFormula() const;

  // --- the formula grid ---
  // Formula row - 1 painted into the pattern grid and every control of the
  // editor, the engine untouched; false when the row holds no formula.
  bool PaintRow(int row);
  // The user picked formula row - 1: painted, and the transport takes it
  // with the slider's tempo.
  bool SelectRow(int row);
  // Where it is used, its number, the beat headings and the sound column of
  // formula row - 1, in the language in force.
  void WordCaptions(int row);
  // Everything the editor wrote in the language in force written again.
  void WordAgain();
  void ShowLength(int beats);  // Label22, one compás at the tempo in force
  void EditCell(int col, int row, const QString& value);  // a typed name, beat count or first beat
  void Leave();      // the grid left: the row shows its record's beats and first beat
  void Click();      // the user's click: the formula to add, unless an entry selection moved the row
  void KeyDown();    // a key: the next click counts, and picks the formula to add
  void MouseMove();  // the next click counts
  void DrawNumberCell(QPainter* p, int col, int row, const QRect& rect);
  void FillRow(int i);  // number, beats, name and first beat of row i + 1
  void RefillRows();    // every formula row from its record

  // --- the pattern grid ---
  bool SelectTrack(int col, int row);
  void EditPatternCell(int col, int row, const QString& value);
  void DrawSoundCell(QPainter* p, int row, const QRect& rect, const QColor& text);
  void DrawBeatHeader(QPainter* p, int col, int row, const QRect& rect);
  void ChooseSound(int index);
  void TakeAccents();
  void TakeCountMode(bool byAccents);

  // --- the library's commands ---
  void Append();
  void Copy();
  void Paste();
  void Clear();
  void CopyTrack();
  void PasteTrack();
  void ClearTrack();
  void CopyBeat();
  void PasteBeat();
  void ClearBeat();
  // The selected track moved one row up (-1) or down (+1), with its sound
  // and strokes; nothing beyond the first or the last track.
  void MoveTrack(int step);
  // Tracks a and b of the formula the commands edit exchanged.
  void SwapTracks(int a, int b);
  void Search();
  void Sort();
  void Delete();

  // The widgets, under the names the windows have always given them.
  StringGrid* SGFormulas = nullptr;
  StringGrid* SGDatosFormula = nullptr;
  QComboBox* CBSonidos = nullptr;
  QLabel* Label1 = nullptr;   // the number of the formula shown
  QLabel* Label7 = nullptr;   // its name
  QLabel* Label14 = nullptr;  // where it is used
  QLabel* Label22 = nullptr;  // its length
  QLabel* Label25 = nullptr;  // the formula to add
  std::array<QCheckBox*, 12> AccentBoxes{};
  QRadioButton* RBTiempo = nullptr;
  QRadioButton* RBAcento = nullptr;
  QLineEdit* Edit3 = nullptr;  // the search box
  TrackClipboardState TrackClipboard;
  BeatClipboardState BeatClipboard;

 private:
  QString Tr(const char* spanish, const char* english) const;
  bool English() const { return side_.english(); }
  int PasteLimit() const;
  void Changed() { side_.changed(); }
  // The formula a row shows, as the transport takes it when the user picks it.
  struct Shown {
    int formula = 0;
    int beats = 0;
    int startBeat = 0;
    int bpm = 0;
  };
  std::optional<Shown> Paint(int row);
  void Painted(int row);  // what follows a paint: the edition's guard, the window's part
  // Formula row `row` selected in the grid and shown.
  void SelectAndShow(int row);
  // After a sort or a deletion: the row of `selected` (-1: none) selected,
  // the formula shown and the theme selection run again.
  void ShowAfterReorder(int selected);

  RhythmTables& rhythm_;
  const EngineState& engine_;
  Transport& deck_;
  DataSetState& dataSet_;
  FormulaEditorState& ed_;
  GuardFlags& g_;
  const FormulasRules rules_;
  WindowSide side_;
};
