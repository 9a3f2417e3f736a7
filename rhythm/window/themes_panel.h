// The theme editor's part of either main window: the theme grid SGTemas
// with its search box and stepping buttons, the sequence grid SGSaco of the
// theme shown with its insert and remove buttons, the theme label, and the
// parts, intro, ending and order controls. The panel owns these widgets'
// behaviour: the theme selection that loads a theme into the transport and
// the controls, the sequence's rows, the entry selection that shows its
// formula in the formulas panel, the typed entries and names, and the
// library's commands on themes (new, copy, paste, clear, deletion, sort,
// search, stepping). What differs between the editions is its ThemesRules;
// what it asks of its window, its WindowSide. The counts are the tables'.
#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "rhythm/editor_logic.h"
#include "rhythm/editor_state.h"

class Dialogs;
class FormulasPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class StringGrid;
class Transport;
struct DataSetState;
struct EngineState;
struct RhythmTables;
struct Tema;

// The edition's themes: its records' limits and where its editor differs.
struct ThemesRules {
  EditorRules records;
  // The sequence grid's columns of the formula name and the tempo in force.
  int nameColumn = 1;
  int tempoColumn = 2;
  // The theme grid's third column holds the theme tempo, typed there too.
  bool themeTempoColumn = false;
  // A theme row whose record is unused shows nothing, whenever it is filled.
  bool blankUnusedRows = false;
  // The entry's formula is the one its record names, not the one the
  // sequence grid's number cell reads (as typed).
  bool entryFormulaFromRecord = false;
  // An entry edit selects the edited cell again, as a click on it.
  bool reselectEditedEntry = false;
  // The theme paste takes a copied theme at any position of the table, not
  // only below the theme count.
  bool pasteBeyondCount = true;
  // Sorting the themes marks the set modified.
  bool sortIsChange = true;
};

class ThemesPanel {
 public:
  // What the panel asks of the window it serves. Hooks marked "may be
  // empty" add the window's own part.
  struct WindowSide {
    std::function<bool()> english;
    std::function<Dialogs&()> dialogs;
    std::function<void()> changed;  // an edit of the set (Cambios)
    std::function<QSlider*()> themeTempoSlider;  // TB1
    std::function<void()> showCompasCounter;
    // The window's selection of theme row `row` (SGTemasSelectCell), which
    // runs the panel's with the window's part around it.
    std::function<void(int row)> selectTheme;
    // An entry row selected: before its formula is shown, and after (not on
    // the end row). May be empty.
    std::function<void(int row)> entrySelecting;
    std::function<void(int row)> entryShown;
    // Theme i is about to be deleted (its files); may be empty.
    std::function<void(int i)> themeDeleting;
  };

  ThemesPanel(RhythmTables& rhythm, const EngineState& engine, Transport& deck, DataSetState& dataSet,
              FormulaEditorState& editor, GuardFlags& guards, FormulasPanel& formulas, ThemesRules rules,
              WindowSide side);
  ThemesPanel(const ThemesPanel&) = delete;
  ThemesPanel& operator=(const ThemesPanel&) = delete;
  // The window's side given after the panel is made (the window's own
  // members exist only then); before it, no handler of the panel may run.
  void Bind(WindowSide side) { side_ = std::move(side); }

  const ThemesRules& Rules() const { return rules_; }
  int TemaCount() const;  // the table's, at most 128
  // The theme the sequence grid shows (-1: none); edits go to it.
  int EditedTema() const;
  // The entries the sequence grid shows, from the table (0 while it shows none).
  int ShownEntryCount() const;

  // --- the theme grid ---
  // Theme row - 1 loaded into the transport's theme quantities, the
  // controls and the sequence grid, whose first entry it selects; false
  // when the row holds no theme.
  bool SelectRow(int row);
  void WordCaption(int row);  // Label2: the number and name of theme row - 1
  void WordAgain();           // the headings and the label in the language in force
  void EditCell(int col, int row, const QString& value);  // a typed name (or theme tempo)
  void FillRow(int m);        // number, name (and tempo) of row m + 1
  // Every theme row from its record; an unused one emptied when `blankUnused`
  // (or always, by the rules) and otherwise left as it is.
  void RefillRows(bool blankUnused);

  // --- the sequence grid ---
  void FillSequence(int t);
  void EmptySequence();  // the heading and the end row only: no theme shown
  // The user's entry selection: the transport's part, the window's, then the
  // entry's formula shown. False on the end row or without an entry row.
  bool SelectEntry(int row);
  void EditEntry(int col, int row, const QString& value);
  void InsertBefore();
  void InsertAfter();
  void RemoveEntry();
  void TakeParts();
  void TakeIntro();
  void TakeEnding();
  void TakeOrder();

  // --- the library's commands ---
  // A theme appended (`init` writes its first fields), selected and played
  // in order; false when the table is full.
  bool Append(const std::function<void(Tema&)>& init);
  void Copy();
  void Paste();
  void Clear();
  void Delete();
  void Sort();
  void Search();
  void Step(int step);  // the theme row above (-1) or below (+1)

  // The widgets, under the names the windows have always given them.
  StringGrid* SGTemas = nullptr;
  StringGrid* SGSaco = nullptr;
  QLabel* Label2 = nullptr;  // the theme shown
  QLineEdit* Partes = nullptr;
  QLineEdit* Intro = nullptr;
  QLineEdit* Fin = nullptr;
  QRadioButton* RadioButton1 = nullptr;  // "Normal"
  QRadioButton* RadioButton2 = nullptr;  // "Aleatoria"
  QLineEdit* LabeledEdit1 = nullptr;     // the search box
  QPushButton* menostema = nullptr;
  QPushButton* mastema = nullptr;
  QPushButton* BotonPoneAntes = nullptr;
  QPushButton* BotonPoneDespues = nullptr;
  QPushButton* BotonQuita = nullptr;
  int ThemeClipboard = 0;  // a table position

 private:
  QString Tr(const char* spanish, const char* english) const;
  int FormulaCount() const;
  void Changed() { side_.changed(); }
  void SelectTheme(int row) { side_.selectTheme(row); }
  void MoveThemeTempo(int bpm);  // TB1, its handler storing nothing
  // The entry selection's part of the transport; false when it ends there.
  bool SelectSequenceRow(int row);
  // The formula of entry row `row`, by the rules; -1 for none.
  int EntryFormula(int row) const;
  void TakeField(std::optional<int> value, const std::function<void(Tema&, int)>& store);

  RhythmTables& rhythm_;
  const EngineState& engine_;
  Transport& deck_;
  DataSetState& dataSet_;
  FormulaEditorState& ed_;
  GuardFlags& g_;
  FormulasPanel& formulas_;
  const ThemesRules rules_;
  WindowSide side_;
};
