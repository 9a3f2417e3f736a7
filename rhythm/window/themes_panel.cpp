#include "rhythm/window/themes_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/mixer.h"
#include "engine/transport.h"
#include "platform/files/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/string_grid.h"
#include "rhythm/dataset.h"
#include "rhythm/library_ops.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/formulas_panel.h"
#include "rhythm/window/grids_filling.h"

ThemesPanel::ThemesPanel(RhythmTables& rhythm, const EngineState& engine, Transport& deck, DataSetState& dataSet,
                         FormulaEditorState& editor, GuardFlags& guards, FormulasPanel& formulas, ThemesRules rules,
                         WindowSide side)
    : rhythm_(rhythm),
      engine_(engine),
      deck_(deck),
      dataSet_(dataSet),
      ed_(editor),
      g_(guards),
      formulas_(formulas),
      rules_(std::move(rules)),
      side_(std::move(side)) {}

QString ThemesPanel::Tr(const char* spanish, const char* english) const {
  return side_.english() ? QString::fromUtf8(english) : QString::fromUtf8(spanish);
}

int ThemesPanel::TemaCount() const { return std::clamp(rhythm_.TemaCount, 0, kMaxTemas); }

int ThemesPanel::FormulaCount() const { return std::clamp(rhythm_.FormulaCount, 0, kMaxFormulas); }

int ThemesPanel::EditedTema() const {
  const int t = ed_.ShownTema;
  return (t >= 0 && t < TemaCount()) ? t : -1;
}

int ThemesPanel::ShownEntryCount() const {
  const int t = EditedTema();
  return t >= 0 ? EntriesOf(rhythm_.Temas[static_cast<size_t>(t)]) : 0;
}

void ThemesPanel::MoveThemeTempo(int bpm) {
  g_.TempoSliderByCode = true;
  side_.themeTempoSlider()->setValue(SliderPosition(bpm));
  g_.TempoSliderByCode = false;
}

// --- the theme grid -----------------------------------------------------------------

void ThemesPanel::WordCaption(int row) {
  Label2->setText(Tr("Tema ", "Song ") + SGTemas->Cells(0, row) + ": " + SGTemas->Cells(1, row));
}

void ThemesPanel::WordAgain() {
  SGTemas->SetCells(0, 0, Tr("Tema Nº", "Song No."));
  SGTemas->SetCells(1, 0, Tr("Nombre", "Name"));
  const int tema = SGTemas->Row();
  if (!Label2->text().isEmpty() && tema >= 1 && tema <= TemaCount()) WordCaption(tema);
}

bool ThemesPanel::SelectRow(int row) {
  const int t = row - 1;
  if (t < 0 || t >= TemaCount()) return false;
  Tema& th = rhythm_.Temas[static_cast<size_t>(t)];

  // Parts, order, intro and ending (mended in the record), the gain, the end mark.
  const ThemeFields fields = MendThemeOnSelect(th);
  deck_.SetThemeFields(fields.parts, fields.inOrder, fields.intro, fields.ending);
  g_.ThemeFieldsByCode = true;
  Partes->setText(fields.parts ? QString::number(fields.parts) : QString());
  Intro->setText(QString::number(fields.intro));
  Fin->setText(QString::number(fields.ending));
  if (fields.inOrder)
    RadioButton1->setChecked(true);
  else
    RadioButton2->setChecked(true);
  g_.ThemeFieldsByCode = false;

  // The theme tempo slider, moved by code: its handler stores nothing. A
  // record without a valid theme tempo (a slot never written) moves nothing.
  if (th.tempos[0] >= 20 && th.tempos[0] <= 400) MoveThemeTempo(th.tempos[0]);

  SGSaco->SetRowCount(EntriesOf(th) + 2);
  deck_.SetMasterGain(th.gain);
  FillSequence(t);
  SGSaco->Select(1, 1);
  SelectEntry(1);

  WordCaption(row);
  SetGridEditing(SGTemas, row > 0);
  return true;
}

// An edit in any column marks the set modified, whether its value is taken
// or not.
void ThemesPanel::EditCell(int col, int row, const QString& value) {
  Changed();
  const int t = row - 1;
  if (t < 0 || t >= TemaCount()) return;
  Tema& th = rhythm_.Temas[static_cast<size_t>(t)];
  if (col == 1) {
    if (!value.isEmpty() && row == SGTemas->Row()) Label2->setText(Tr("Tema : ", "Song : ") + value);
    th.SetName(ToL1(value).substr(0, static_cast<size_t>(rules_.records.temaName)));
  } else if (col == 2 && rules_.themeTempoColumn) {
    // A theme tempo of 20..400 is taken and moves the theme slider; other
    // values are not.
    const int bpm = ReadDecimal(ToL1(value));
    if (bpm < 20 || bpm > 400) return;
    th.tempos[0] = static_cast<uint16_t>(bpm);
    if (row == SGTemas->Row()) {
      MoveThemeTempo(bpm);
      FillSequence(t);
    }
  }
}

void ThemesPanel::FillRow(int m) {
  if (m < 0 || m >= kMaxTemas) return;
  const Tema& t = rhythm_.Temas[static_cast<size_t>(m)];
  const int columns = rules_.themeTempoColumn ? 3 : 2;
  if (rules_.blankUnusedRows && t.Unused()) {
    for (int c = 0; c < columns; ++c) SGTemas->SetCells(c, m + 1, QString());
    return;
  }
  SGTemas->SetCells(0, m + 1, QString::number(m + 1));
  SGTemas->SetCells(1, m + 1, L1(t.Name().substr(0, static_cast<size_t>(rules_.records.temaName))));
  if (rules_.themeTempoColumn) SGTemas->SetCells(2, m + 1, QString::number(t.tempos[0]));
}

void ThemesPanel::RefillRows(bool blankUnused) {
  const GridsFillingScope filling(dataSet_);
  for (int m = 0; m < TemaCount(); ++m) {
    if (!rhythm_.Temas[static_cast<size_t>(m)].Unused() || rules_.blankUnusedRows) {
      FillRow(m);
    } else if (blankUnused) {
      for (int c = 0; c < SGTemas->ColCount(); ++c) SGTemas->SetCells(c, m + 1, QString());
    }
  }
}

// --- the sequence grid ----------------------------------------------------------------

// Bar, tempo and formula name, then formula number, repetitions and
// acceleration. After an entry edit the typed cells keep their text (the
// typed tempo cell too, where entries carry tempos). The sequence in play
// follows edits of its theme.
void ThemesPanel::FillSequence(int t) {
  if (t < 0 || t >= kMaxTemas) return;
  ed_.ShownTema = t;
  const EditorRules& rules = rules_.records;
  const int nameCol = rules_.nameColumn, tempoCol = rules_.tempoColumn;
  const SequenceFill fill =
      ComputeSequence(rhythm_.Temas[static_cast<size_t>(t)], rhythm_.Formulas.data(), FormulaCount(), rules);
  SGSaco->SetRowCount(static_cast<int>(fill.rows.size()) + 1);
  const bool keep = g_.KeepEditedCells;
  for (size_t r = 0; r < fill.rows.size(); ++r) {
    const SequenceRow& sr = fill.rows[r];
    const int row = static_cast<int>(r) + 1;
    SGSaco->SetCells(0, row, QString::number(sr.compas));
    if (sr.entry) {
      // The tempo cell being typed into keeps its text.
      const bool keepTempo = keep && rules.entryTempos && SGSaco->Col() == tempoCol && SGSaco->Row() == row;
      if (!keepTempo) SGSaco->SetCells(tempoCol, row, QString::fromStdString(sr.tempo));
      SGSaco->SetCells(nameCol, row, L1(sr.name));
      if (!keep) {
        SGSaco->SetCells(3, row, QString::number(sr.formula));
        SGSaco->SetCells(4, row, QString::number(sr.times));
        SGSaco->SetCells(5, row, QString::number(sr.accel));
      }
    } else {
      SGSaco->SetCells(tempoCol, row, QString::fromStdString(sr.tempo));
      for (int c : {nameCol, 3, 4, 5}) SGSaco->SetCells(c, row, QString());
    }
  }
  deck_.SetCompasCount(fill.compasCount);
  g_.KeepEditedCells = false;
  if (!deck_.IsPlaying() || t == deck_.Plan().tema) deck_.RebuildPlan(t);
}

void ThemesPanel::EmptySequence() {
  SGSaco->EmptyColumns(0, SGSaco->ColCount() - 1);
  SGSaco->SetRowCount(2);
  ed_.ShownTema = -1;
}

// The choice of entry moves the sequence of the theme shown (while another
// theme plays, only the selection moves). False when the selection ends
// there (no entry row, or the insert-after button moving the row).
bool ThemesPanel::SelectSequenceRow(int row) {
  g_.SkipFormulaClick = true;
  SetGridEditing(SGSaco, SGTemas->Editable);
  if (row < 1 || row >= SGSaco->RowCount()) return false;
  if (!deck_.IsPlaying()) deck_.RebuildPlan(ed_.ShownTema);
  if (ed_.ShownTema == deck_.Plan().tema) {
    const float bpm = engine_.CurrentBpm;
    if (g_.SkipEntrySelect)
      deck_.PointAtEntry(row);
    else
      deck_.SelectEntry(row, true);
    // Without entry tempos the row's tempo is not taken.
    if (!rules_.records.entryTempos) deck_.SetBpm(bpm);
  }
  side_.showCompasCounter();
  if (g_.SkipEntrySelect) {
    g_.SkipEntrySelect = false;
    return false;
  }
  return true;
}

// The record's formula, or the formula row whose number cell equals the
// entry's number cell read as a number (an edited cell keeps the text as
// typed: "03", " 3").
int ThemesPanel::EntryFormula(int row) const {
  if (rules_.entryFormulaFromRecord) {
    const int t = ed_.ShownTema;
    if (t < 0 || t >= kMaxTemas || row - 1 >= EntriesOf(rhythm_.Temas[static_cast<size_t>(t)])) return -1;
    const int f = rhythm_.Temas[static_cast<size_t>(t)].formulas[row - 1];
    return f < FormulaCount() ? f : -1;
  }
  const int number = CellNumber(SGSaco, 3, row);
  if (number < 1) return -1;
  int found = -1;
  for (int i = 1; i <= FormulaCount() && i < formulas_.SGFormulas->RowCount(); ++i)
    if (CellNumber(formulas_.SGFormulas, 0, i) == number) found = i - 1;
  return found;
}

bool ThemesPanel::SelectEntry(int row) {
  if (!SelectSequenceRow(row)) return false;
  if (side_.entrySelecting) side_.entrySelecting(row);
  if (row == SGSaco->RowCount() - 1) return false;
  const int f = EntryFormula(row);
  if (f >= 0) {
    formulas_.SGFormulas->Select(formulas_.SGFormulas->Col(), f + 1);
    formulas_.SelectRow(f + 1);
  }
  if (side_.entryShown) side_.entryShown(row);
  return true;
}

void ThemesPanel::EditEntry(int col, int row, const QString& value) {
  const int t = EditedTema();
  if (t < 0 || row < 1 || row >= SGSaco->RowCount()) return;
  Tema& th = rhythm_.Temas[static_cast<size_t>(t)];
  const bool tempos = rules_.records.entryTempos;
  const int tempoCol = rules_.tempoColumn;
  if (row == SGSaco->RowCount() - 1) {
    // The end row holds no entry: what it showed comes back.
    if (tempos) {
      const SequenceFill fill = ComputeSequence(th, rhythm_.Formulas.data(), FormulaCount(), rules_.records);
      SGSaco->SetCells(col, row, col == tempoCol ? QString::fromStdString(fill.rows.back().tempo) : QString());
    } else {
      FillSequence(t);
    }
    return;
  }
  if (!tempos && col < 3) return;  // bar, tempo and name are shown, not typed
  Changed();
  const int e = row - 1;
  if (e >= EntriesOf(th)) return;
  // The tempo column shows the tempo in force, carried over from the rows
  // above; only a tempo typed into it becomes the entry's own.
  EntryValues v;
  if (tempos) v.tempo = col == tempoCol ? ReadDecimal(ToL1(value)) : th.tempos[e];
  v.formula = CellNumber(SGSaco, 3, row);
  v.times = CellNumber(SGSaco, 4, row);
  v.accel = CellNumber(SGSaco, 5, row);
  if (!EntryValuesFit(v, e, FormulaCount(), rules_.records)) return;  // the typed text stays until the next refill
  if (tempos && e == 0 && v.tempo != th.tempos[0]) MoveThemeTempo(v.tempo);
  StoreEntryValues(th, e, v, rules_.records);
  g_.KeepEditedCells = true;
  FillSequence(t);
  if (rules_.reselectEditedEntry) {
    // As a click on the edited cell: the formula grid and the pattern grid
    // follow the entry's formula.
    SGSaco->Select(col, row);
    SelectEntry(row);
  }
  deck_.SetCompas(CellNumber(SGSaco, 0, SGSaco->Row()));
  side_.showCompasCounter();
}

// The formula to add before the selected entry: one more repetition of an
// entry of that formula, or a new entry.
void ThemesPanel::InsertBefore() {
  const int t = EditedTema();
  const int f = ed_.FormulaToAdd;
  if (t < 0 || f < 0 || f >= FormulaCount()) return;
  const int e = SGSaco->Row() - 1;
  switch (InsertEntryBefore(rhythm_.Temas[static_cast<size_t>(t)], e, f)) {
    case InsertOutcome::Full:
      side_.dialogs().ShowMessage(Tr("Un tema no admite más de 120 fórmulas", "A song holds at most 120 formulas"));
      return;
    case InsertOutcome::BadPosition:
      return;
    case InsertOutcome::AddedRepetition:
    case InsertOutcome::InsertedEntry:
      break;
  }
  FillSequence(t);
  SGSaco->Select(SGSaco->Col(), e + 1);
  deck_.SetCompas(CellNumber(SGSaco, 0, SGSaco->Row()));
  side_.showCompasCounter();
  Changed();
}

// The formula to add after the selected entry: when that row holds an entry
// of another formula, the selection first moves down (the transport's part
// of the selection only); then it goes in before the selected row. A full
// theme is refused before the selection moves.
void ThemesPanel::InsertAfter() {
  const int t = EditedTema();
  const int f = ed_.FormulaToAdd;
  if (t < 0 || f < 0 || f >= FormulaCount()) return;
  const int row = SGSaco->Row();
  const Tema& th = rhythm_.Temas[static_cast<size_t>(t)];
  const bool other = rules_.entryFormulaFromRecord
                         ? row >= 1 && row - 1 < EntriesOf(th) && th.formulas[row - 1] != f
                         : CellNumber(SGSaco, 3, row) != f + 1 && row < SGSaco->RowCount() - 1;
  if (other) {
    if (EntriesOf(th) >= kMaxEntries && InsertNeedsNewEntry(th, row, f)) {
      side_.dialogs().ShowMessage(Tr("Un tema no admite más de 120 fórmulas", "A song holds at most 120 formulas"));
      return;
    }
    g_.SkipEntrySelect = true;
    SGSaco->Select(SGSaco->Col(), row + 1);
    SelectEntry(row + 1);
  }
  InsertBefore();
}

// One repetition less of the selected entry; the last one removes it.
// Nothing on the end row.
void ThemesPanel::RemoveEntry() {
  const int t = EditedTema();
  const int row = SGSaco->Row();
  if (t < 0 || row < 1 || row >= SGSaco->RowCount() - 1) return;
  if (::RemoveEntry(rhythm_.Temas[static_cast<size_t>(t)], row - 1) == RemoveOutcome::Nothing) return;
  FillSequence(t);
  SGSaco->Select(SGSaco->Col(), row);
  Changed();
  deck_.SetCompas(CellNumber(SGSaco, 0, SGSaco->Row()));
  side_.showCompasCounter();
}

// --- parts, intro, ending and order ----------------------------------------------------

// A value typed into Partes, Intro or Fin (none: no value) stored by
// `store` into the theme shown and the transport.
void ThemesPanel::TakeField(std::optional<int> value, const std::function<void(Tema&, int)>& store) {
  if (g_.ThemeFieldsByCode) return;
  const int t = EditedTema();
  if (t < 0 || !value) return;
  store(rhythm_.Temas[static_cast<size_t>(t)], *value);
  Changed();
}

void ThemesPanel::TakeParts() {
  TakeField(PartsFromText(ToL1(Partes->text())), [this](Tema& th, int p) {
    th.partsOrder = static_cast<uint8_t>((th.partsOrder & 0x80) | p);
    deck_.SetThemeParts(p);
  });
}

void ThemesPanel::TakeIntro() {
  TakeField(BeatsFromText(ToL1(Intro->text())), [this](Tema& th, int v) {
    th.introEnding = static_cast<uint8_t>((v << 4) | (th.introEnding & 0x0F));
    deck_.SetThemeIntro(v);
  });
}

void ThemesPanel::TakeEnding() {
  TakeField(BeatsFromText(ToL1(Fin->text())), [this](Tema& th, int v) {
    th.introEnding = static_cast<uint8_t>((th.introEnding & 0xF0) | v);
    deck_.SetThemeEnding(v);
  });
}

// Either order button clicked: in order when RadioButton1 is on.
void ThemesPanel::TakeOrder() {
  if (g_.ThemeFieldsByCode) return;
  const int t = EditedTema();
  if (t < 0) return;
  Tema& th = rhythm_.Temas[static_cast<size_t>(t)];
  if (th.InOrder() == RadioButton1->isChecked()) return;  // the button already on: nothing changes
  deck_.SetThemeOrder(RadioButton1->isChecked());
  if (engine_.ThemeInOrder)
    th.partsOrder |= 0x80;
  else
    th.partsOrder &= 0x7F;
  Changed();
}

// --- the library's commands -------------------------------------------------------------

// In a clean slot (a deletion leaves a copy of the last theme there); played
// in order.
bool ThemesPanel::Append(const std::function<void(Tema&)>& init) {
  const int r = TemaCount();
  if (r >= kMaxTemas) {
    side_.dialogs().ShowMessage(Tr("No caben más temas (128)", "There is no room for more songs (128)"));
    return false;
  }
  rhythm_.TemaCount = r + 1;
  SGTemas->SetRowCount(r + 2);
  Tema& added = rhythm_.Temas[static_cast<size_t>(r)];
  added = Tema{};
  init(added);
  SGTemas->Select(1, r + 1);
  SelectTheme(r + 1);
  SGTemas->SetCells(0, r + 1, QString::number(r + 1));
  SGTemas->SetCells(1, r + 1, QString());
  if (rules_.themeTempoColumn) SGTemas->SetCells(2, r + 1, QString::number(added.tempos[0]));
  if (!RadioButton1->isChecked()) {
    RadioButton1->setChecked(true);
    TakeOrder();
  }
  return true;
}

void ThemesPanel::Copy() {
  const int t = SGTemas->Row() - 1;
  if (t >= 0 && t < kMaxTemas) ThemeClipboard = t;
}

// The copied theme over the selected one, its name too until one is typed;
// the row's name cell is emptied and the cells after it take the source
// row's.
void ThemesPanel::Paste() {
  const int src = ThemeClipboard;
  const int dst = SGTemas->Row() - 1;
  const int limit = rules_.pasteBeyondCount ? kMaxTemas : TemaCount();
  if (src < 0 || src >= std::min(limit, kMaxTemas) || dst < 0 || dst >= TemaCount()) return;
  rhythm_.Temas[static_cast<size_t>(dst)] = rhythm_.Temas[static_cast<size_t>(src)];
  SGTemas->SetCells(1, dst + 1, QString());
  for (int c = 2; c < SGTemas->ColCount(); ++c) SGTemas->SetCells(c, dst + 1, SGTemas->Cells(c, src + 1));
  SelectTheme(SGTemas->Row());
  Changed();
}

void ThemesPanel::Clear() {
  const int t = SGTemas->Row() - 1;
  if (t < 0 || t >= TemaCount()) return;
  rhythm_.Temas[static_cast<size_t>(t)].entryCount = 0;
  SelectTheme(SGTemas->Row());
  Changed();
}

// Once the user agrees (never the only theme); the later themes move down
// with their cells (the number cells stay). The selection stays on the grid.
void ThemesPanel::Delete() {
  const int tc = TemaCount();
  if (tc <= 1) return;  // the only theme stays
  const int y = SGTemas->Row();
  const int i = y - 1;
  if (i < 0 || i >= tc) return;
  const QString question =
      Tr("¿ Quiere eliminar el tema ", "Do you want to remove the song ") + SGTemas->Cells(1, y) + " ?";
  if (side_.dialogs().Ask(question, Tr("Borrar tema", "Remove song"), AskButtons::YesNo) == kAnswerYes) {
    if (side_.themeDeleting) side_.themeDeleting(i);
    DeleteTema(rhythm_, i, tc);
    for (int r = y; r < tc; ++r)
      for (int c = 1; c < SGTemas->ColCount(); ++c) SGTemas->SetCells(c, r, SGTemas->Cells(c, r + 1));
    rhythm_.TemaCount = tc - 1;
    SGTemas->SetRowCount(tc);
    Changed();
  }
  SGTemas->Select(SGTemas->Col(), std::min(SGTemas->Row(), TemaCount()));
  SelectTheme(SGTemas->Row());
}

// By the name cells, cut at the edition's length; each row shows its record
// again, an unused slot nothing.
void ThemesPanel::Sort() {
  const int width = rules_.records.temaName;
  const int tc = TemaCount();
  std::vector<std::string> names;
  for (int k = 0; k < tc; ++k) names.push_back(ToL1(SGTemas->Cells(1, k + 1)).substr(0, static_cast<size_t>(width)));
  ApplyTemaOrder(rhythm_, StableOrderByName(names, width));
  RefillRows(true);
  if (tc > 0) SelectTheme(SGTemas->Row());
  if (rules_.sortIsChange) Changed();
}

// The first theme row from the selected one on (then from the first) whose
// name begins with the search text, selected.
void ThemesPanel::Search() {
  std::vector<QString> names = ColumnTexts(SGTemas, 1);
  names.resize(std::min(names.size(), static_cast<size_t>(TemaCount())));  // the table's themes only
  const int k = FindByPrefix(names, SGTemas->Row() - 1, LabeledEdit1->text());
  if (k < 0) return;
  SGTemas->Select(SGTemas->Col(), k + 1);
  SelectTheme(k + 1);
}

void ThemesPanel::Step(int step) {
  const int r = SGTemas->Row();
  if (step < 0 ? r <= 1 : r >= TemaCount()) return;
  SGTemas->Select(SGTemas->Col(), r + step);
  SelectTheme(r + step);
}
