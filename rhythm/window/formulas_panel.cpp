#include "rhythm/window/formulas_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/engine_state.h"
#include "engine/mixer.h"
#include "engine/transport.h"
#include "platform/files/text.h"
#include "platform/ui/desk_theme.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/string_grid.h"
#include "rhythm/dataset.h"
#include "rhythm/library_ops.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/grids_filling.h"

namespace {
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

QString U8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The ground the grid gives a cell: its item's own, or the fixed cells'.
QColor CellGround(const StringGrid* g, int col, int row) {
  const QTableWidgetItem* it = g->item(row, col);
  const QBrush b = it ? it->background() : QBrush();
  return b.style() == Qt::NoBrush ? DeskTheme().fixedCell : b.color();
}
}  // namespace

FormulasPanel::FormulasPanel(RhythmTables& rhythm, const EngineState& engine, Transport& deck,
                             DataSetState& dataSet, FormulaEditorState& editor, GuardFlags& guards,
                             FormulasRules rules, WindowSide side)
    : rhythm_(rhythm),
      engine_(engine),
      deck_(deck),
      dataSet_(dataSet),
      ed_(editor),
      g_(guards),
      rules_(std::move(rules)),
      side_(std::move(side)) {}

QString FormulasPanel::Tr(const char* spanish, const char* english) const {
  return English() ? QString::fromUtf8(english) : QString::fromUtf8(spanish);
}

int FormulasPanel::FormulaCount() const { return std::clamp(rhythm_.FormulaCount, 0, kMaxFormulas); }

int FormulasPanel::TemaCount() const { return std::clamp(rhythm_.TemaCount, 0, kMaxTemas); }

int FormulasPanel::EditedFormula() const {
  const int f = ed_.ShownFormula;
  return (f >= 0 && f < FormulaCount()) ? f : -1;
}

int FormulasPanel::CommandFormula() const {
  const int shown = EditedFormula();
  if (shown >= 0) return shown;
  const int row = SGFormulas->Row() - 1;
  return row >= 0 && row < FormulaCount() ? row : -1;
}

int FormulasPanel::PasteLimit() const { return rules_.pasteBeyondCount ? kMaxFormulas : FormulaCount(); }

// --- the formula grid -------------------------------------------------------------

void FormulasPanel::WordCaptions(int row) {
  const EditorRules& rules = rules_.records;
  const int i = row - 1;
  if (i < 0 || i >= FormulaCount()) return;
  Formula& f = rhythm_.Formulas[static_cast<size_t>(i)];

  const int m = ThemeUsingFormula(rhythm_, TemaCount(), i);
  ed_.FormulaInUse = m >= 0;
  if (m >= 0) {
    SetLabelColour(Label14, kRed);
    Label14->setText(Tr("Usada en Tema ", "Used in song ") + QString::number(m + 1) + " " +
                     side_.themesGrid()->Cells(1, m + 1));
  } else {
    SetLabelColour(Label14, kLime);
    Label14->setText(Tr("No está usada", "It is not used "));
  }

  const bool byAccents = f.CountByAccents();
  const FormulaView view = ViewFormula(f, byAccents, rules);
  const QString prefix = Tr("T ", "B ");
  for (int k = 1; k <= view.beats; ++k) {
    const int label = view.labels[static_cast<size_t>(k - 1)];
    if (byAccents) ed_.AccentCountLabels[static_cast<size_t>(k - 1)] = std::to_string(label);
    SGDatosFormula->SetCells(k + 1, 0, prefix + QString::number(label));
  }

  Label1->setText(Tr("Fórmula ", "Formula ") + QString::number(row));
  for (int t = 0; t < rules.tracks; ++t)
    SGDatosFormula->SetCells(1, t + 1, SoundCellText(side_.soundList(), f.sounds[t], English()));
}

void FormulasPanel::WordAgain() {
  const int shown = EditedFormula();
  if (shown >= 0) {
    WordCaptions(shown + 1);
    ShowLength(rhythm_.Formulas[static_cast<size_t>(shown)].Beats());
  }
  const int toAdd = ed_.FormulaToAdd;
  if (Label25 && !Label25->text().isEmpty() && toAdd >= 0 && toAdd < FormulaCount())
    Label25->setText(Tr("Añadir F ", "Add F ") + QString::number(toAdd + 1) + " " + SGFormulas->Cells(2, toAdd + 1));
}

void FormulasPanel::ShowLength(int beats) {
  if (!rules_.lengthInMarks) {
    Label22->setText(U8(LengthLabel(beats, engine_.CurrentBpm, English())));
    return;
  }
  const int t = LengthTenths(beats, engine_.CurrentBpm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%d'", t / 10, t % 10);
  Label22->setText(QString::fromLatin1(buf));
}

std::optional<FormulasPanel::Shown> FormulasPanel::Paint(int row) {
  const EditorRules& rules = rules_.records;
  const int i = row - 1;
  if (i < 0 || i >= FormulaCount()) return std::nullopt;
  ed_.ShownFormula = i;
  Formula& f = rhythm_.Formulas[static_cast<size_t>(i)];

  // Length of one compás at the tempo in force.
  ShowLength(f.Beats());

  g_.CountModeByCode = true;
  RBAcento->setChecked(f.CountByAccents());
  RBTiempo->setChecked(!f.CountByAccents());
  g_.CountModeByCode = false;

  const bool byAccents = RBAcento->isChecked();
  const FormulaView view = ViewFormula(f, byAccents, rules);

  // Where it is used, its number, the beat columns' headings, the sounds.
  WordCaptions(row);
  Label7->setText(SGFormulas->Cells(2, row));

  // Pattern grid: one column per beat.
  SGDatosFormula->SetColCount(view.beats + 2);
  side_.layoutPatternGrid(view.beats);
  ed_.SelectedTrack = std::clamp(SGDatosFormula->Row() - 1, 0, rules.tracks - 1);
  {
    const QSignalBlocker block(CBSonidos);
    const int s = f.sounds[ed_.SelectedTrack];
    CBSonidos->setCurrentIndex(s < CBSonidos->count() ? s : -1);
  }

  // Accent boxes: the click handler stores nothing while the guard is up.
  g_.AccentChangeByCode = true;
  for (int k = 1; k <= 12; ++k) {
    QCheckBox* box = AccentBoxes[static_cast<size_t>(k - 1)];
    const QSignalBlocker block(box);
    box->setVisible(k <= view.beats);
    if (k <= view.beats) box->setChecked(f.Accented(k - 1));
  }

  for (int b = 0; b < view.beats; ++b)
    for (int t = 0; t < rules.tracks; ++t)
      SGDatosFormula->SetCells(b + 2, t + 1, L1(view.cells[static_cast<size_t>(b)][static_cast<size_t>(t)]));

  // The formula tempo comes from its slider.
  const int bpm = side_.formulaTempo();

  SGDatosFormula->viewport()->update();
  SetGridEditing(SGFormulas, row > 0);
  SetGridEditing(SGDatosFormula, SGFormulas->Editable);
  return Shown{i, view.beats, view.startBeat, bpm};
}

void FormulasPanel::Painted(int row) {
  if (rules_.accentGuardDownAfterPaint) {
    g_.AccentChangeByCode = false;
    SGFormulas->viewport()->update();
  }
  if (side_.formulaPainted) side_.formulaPainted(row);
}

bool FormulasPanel::PaintRow(int row) {
  if (!Paint(row)) return false;
  Painted(row);
  return true;
}

// The accent boxes' guard stays up until the mouse goes down on one, where
// the rules do not lower it at once.
bool FormulasPanel::SelectRow(int row) {
  const std::optional<Shown> shown = Paint(row);
  if (!shown) return false;
  deck_.SelectFormula(shown->formula, shown->beats, shown->startBeat);
  deck_.SetBeatLength(shown->bpm);
  Painted(row);
  return true;
}

void FormulasPanel::EditCell(int col, int row, const QString& value) {
  if (dataSet_.GridsFilling & kGridsFillingBit) return;
  Changed();
  const int i = row - 1;
  if (i < 0 || i >= FormulaCount()) return;
  Formula& f = rhythm_.Formulas[static_cast<size_t>(i)];
  const bool shown = i == ed_.ShownFormula;
  const bool playing = i == rhythm_.CurrentFormula;
  if (col == 2) {
    f.SetName(ToL1(value).substr(0, static_cast<size_t>(rules_.records.formulaName)));
    if (shown) Label7->setText(value);
    return;
  }
  if (col != 1 && col != 3) return;
  const int n = ReadDecimal(ToL1(value));
  if (n < 1 || n > 12) return;
  if (col == 3) {
    const int start = n - 1;
    const int beats = f.Beats();
    f.SetHeader(beats, start);
    if (playing) deck_.SetFormulaBeats(beats, start);
    if (shown)
      for (int k = 1; k <= beats && k <= kMaxBeats; ++k)
        SGDatosFormula->SetCells(k + 1, 0, Tr("T ", "B ") + QString::number(BeatLabel(start, k)));
  } else {
    f.SetHeader(n, f.StartBeat());
    if (playing) deck_.SetFormulaBeats(n, engine_.FormulaStartBeat);
    if (shown) {
      SGDatosFormula->SetColCount(n + 2);
      side_.layoutPatternGrid(n);
      // The length of one compás and the headings follow the new count.
      ShowLength(n);
      WordCaptions(row);
    }
  }
}

void FormulasPanel::Leave() {
  const int row = SGFormulas->Row();
  if (row <= 0 || row - 1 >= FormulaCount()) return;
  const Formula& f = rhythm_.Formulas[static_cast<size_t>(row - 1)];
  deck_.SetFormulaBeats(f.Beats(), f.StartBeat());
  SGFormulas->SetCells(1, row, QString::number(f.Beats()));
  SGFormulas->SetCells(3, row, QString::number(f.StartBeat() + 1));
}

void FormulasPanel::Click() {
  if (g_.SkipFormulaClick) {
    g_.SkipFormulaClick = false;
    return;
  }
  const int row = SGFormulas->Row();
  if (row < 1 || row - 1 >= FormulaCount()) return;
  ed_.FormulaToAdd = row - 1;
  if (Label25)
    Label25->setText(Tr("Añadir F ", "Add F ") + QString::number(row) + " " + SGFormulas->Cells(2, row));
  SGFormulas->viewport()->update();
}

void FormulasPanel::KeyDown() {
  g_.SkipFormulaClick = false;
  Click();
}

void FormulasPanel::MouseMove() { g_.SkipFormulaClick = false; }

// The number cell of a formula row: red when a theme uses the formula, lime
// otherwise, the formula to add's on its fill (whose colour Label25 takes).
void FormulasPanel::DrawNumberCell(QPainter* p, int col, int row, const QRect& rect) {
  if (col != 0 || row < 1 || row - 1 >= FormulaCount()) return;
  const QColor colour = ThemeUsingFormula(rhythm_, TemaCount(), row - 1) >= 0 ? kRed : kLime;
  const bool toAdd = row - 1 == ed_.FormulaToAdd;
  p->fillRect(rect, toAdd                       ? rules_.toAddFill
                    : rules_.cellsOnFixedGround ? DeskTheme().fixedCell
                                                : CellGround(SGFormulas, col, row));
  if (toAdd && Label25 && Label25->palette().color(QPalette::WindowText) != colour) SetLabelColour(Label25, colour);
  QFont font = p->font();
  font.setBold(true);
  p->setFont(font);
  p->setPen(colour);
  DrawCellText(p, rect, 2, SGFormulas->Cells(col, row));
}

void FormulasPanel::FillRow(int i) {
  if (i < 0 || i >= kMaxFormulas) return;
  const Formula& f = rhythm_.Formulas[static_cast<size_t>(i)];
  SGFormulas->SetCells(0, i + 1, QString::number(i + 1));
  SGFormulas->SetCells(1, i + 1, QString::number(f.Beats()));
  SGFormulas->SetCells(2, i + 1, L1(f.Name().substr(0, static_cast<size_t>(rules_.records.formulaName))));
  SGFormulas->SetCells(3, i + 1, QString::number(f.StartBeat() + 1));
}

void FormulasPanel::RefillRows() {
  const GridsFillingScope filling(dataSet_);
  for (int i = 0; i < FormulaCount(); ++i) FillRow(i);
}

// --- the pattern grid -------------------------------------------------------------

bool FormulasPanel::SelectTrack(int col, int row) {
  CBSonidos->setVisible(col == 1);
  if (row < 1 || row > rules_.records.tracks) return false;
  ed_.SelectedTrack = row - 1;
  const int f = EditedFormula();
  if (f >= 0) {
    const QSignalBlocker block(CBSonidos);
    const int s = rhythm_.Formulas[static_cast<size_t>(f)].sounds[ed_.SelectedTrack];
    CBSonidos->setCurrentIndex(s < CBSonidos->count() ? s : -1);
  }
  // Over the sound cell of the selected track.
  const QRect cell = SGDatosFormula->visualRect(SGDatosFormula->model()->index(row, 1));
  const QPoint at = SGDatosFormula->viewport()->mapTo(CBSonidos->parentWidget(), cell.topLeft());
  CBSonidos->setGeometry(at.x(), at.y(), cell.width(), cell.height() + 1);
  CBSonidos->raise();
  SetGridEditing(SGDatosFormula, SGFormulas->Editable);
  SGDatosFormula->viewport()->update();
  if (side_.trackSelected) side_.trackSelected(row);
  return true;
}

void FormulasPanel::EditPatternCell(int col, int row, const QString& value) {
  const EditorRules& rules = rules_.records;
  const int fi = EditedFormula();
  if (fi < 0 || row < 1 || row > rules.tracks) return;
  Formula& f = rhythm_.Formulas[static_cast<size_t>(fi)];
  const int t = row - 1;
  if (col < 2 || col >= std::min(f.Beats(), kMaxBeats) + 2) {
    // Only beat cells take strokes; the sound column shows the record again.
    if (col == 1) SGDatosFormula->SetCells(1, row, SoundCellText(side_.soundList(), f.sounds[t], English()));
    return;
  }
  Changed();
  rules.storeStrokeText(f, col - 2, t, ToL1(value));
  SGDatosFormula->SetCells(col, row, L1(rules.strokeText(f, col - 2, t)));
}

void FormulasPanel::DrawSoundCell(QPainter* p, int row, const QRect& rect, const QColor& text) {
  QFont font = p->font();
  p->fillRect(rect.adjusted(0, 0, 0, 1), DeskTheme().fixedCell);
  font.setBold(true);
  p->setFont(font);
  p->setPen(text);
  DrawCellText(p, rect, 2, SGDatosFormula->Cells(1, row));
}

// The header cell of a beat column: its label, "  >" after an accented
// beat's; the sounding beat while playing on red (accented) or lime.
void FormulasPanel::DrawBeatHeader(QPainter* p, int col, int row, const QRect& rect) {
  const QColor background = rules_.cellsOnFixedGround ? DeskTheme().fixedCell : CellGround(SGDatosFormula, col, row);
  const int sel = SGFormulas->Row() - 1;
  const bool accented = sel >= 0 && sel < kMaxFormulas && rhythm_.Formulas[static_cast<size_t>(sel)].Accented(col - 2);
  const QString text = SGDatosFormula->Cells(col, row) + (accented ? "  >" : "");
  QFont font = p->font();
  font.setBold(true);
  if (engine_.PlayState == 1 && col == engine_.SoundingBeat + 1) {
    QFont comic("Comic Sans MS", 10);
    comic.setBold(true);
    p->setFont(comic);
    p->fillRect(rect, accented ? kRed : kLime);
    p->setPen(accented ? Qt::white : Qt::black);
    DrawCellText(p, rect, 4, text);
  } else {
    p->setFont(font);
    p->fillRect(rect, background);
    p->setPen(accented ? kRed : kLime);
    DrawCellText(p, rect, 2, text);
  }
}

// Only a sound of the list (or silence) goes into the record.
void FormulasPanel::ChooseSound(int index) {
  const int f = EditedFormula();
  const int t = ed_.SelectedTrack;
  if (f < 0 || t < 0 || t >= rules_.records.tracks || index < 0 ||
      index > static_cast<int>(side_.soundList().size()) || index >= CBSonidos->count())
    return;
  rhythm_.Formulas[static_cast<size_t>(f)].sounds[t] = static_cast<uint8_t>(index);
  SGDatosFormula->SetCells(1, t + 1, CBSonidos->itemText(index));
  if (rules_.soundChoiceIsChange) Changed();
  if (side_.soundChosen) side_.soundChosen();
}

void FormulasPanel::TakeAccents() {
  if (g_.AccentChangeByCode) return;
  const int fi = EditedFormula();
  if (fi < 0) return;
  Formula& f = rhythm_.Formulas[static_cast<size_t>(fi)];
  std::array<bool, 12> checked{};
  for (int k = 0; k < 12; ++k)
    checked[static_cast<size_t>(k)] =
        !AccentBoxes[static_cast<size_t>(k)]->isHidden() && AccentBoxes[static_cast<size_t>(k)]->isChecked();
  f.accents = AccentsFromBoxes(f.accents, checked, std::min(f.Beats(), kMaxBeats));
  SelectRow(fi + 1);
  Changed();
}

// A click on the button already on changes nothing; otherwise the modified
// mark is shown directly (also while a theme plays).
void FormulasPanel::TakeCountMode(bool byAccents) {
  if (g_.CountModeByCode) return;
  const int fi = EditedFormula();
  if (fi < 0) return;
  Formula& f = rhythm_.Formulas[static_cast<size_t>(fi)];
  if (f.CountByAccents() == byAccents) return;
  if (byAccents)
    f.accents |= 0x8000;
  else
    f.accents &= 0x7FFF;
  side_.modifiedMark();
  SelectRow(fi + 1);
}

// --- the library's commands -------------------------------------------------------------

void FormulasPanel::SelectAndShow(int row) {
  SGFormulas->Select(SGFormulas->Col(), row);
  SelectRow(row);
}

// A copy of the selected formula with an empty name, appended and selected.
void FormulasPanel::Append() {
  if (FormulaCount() >= kMaxFormulas) {
    side_.dialogs().ShowMessage(Tr("No caben más fórmulas (512)", "There is no room for more formulas (512)"));
    return;
  }
  rhythm_.FormulaCount += 1;
  SGFormulas->SetRowCount(rhythm_.FormulaCount + 1);
  const int n = rhythm_.FormulaCount - 1;
  Copy();
  const int cur = std::clamp(rhythm_.CurrentFormula, 0, kMaxFormulas - 1);
  Formula& added = rhythm_.Formulas[static_cast<size_t>(n)];
  added = rhythm_.Formulas[static_cast<size_t>(cur)];
  SGFormulas->Select(SGFormulas->Col(), n + 1);
  BlankFormulaName(added, rules_.records.formulaName);
  // The paste takes the name of the new row's cell, which is empty.
  Paste();
  Changed();  // a new formula is an edit of the set
}

void FormulasPanel::Copy() { ed_.FormulaClipboard = SGFormulas->Row() - 1; }

// The copied formula over the selected one, which keeps the name its row shows.
void FormulasPanel::Paste() {
  const int src = ed_.FormulaClipboard;
  const int i = SGFormulas->Row() - 1;
  const int limit = std::min(PasteLimit(), kMaxFormulas);
  if (src < 0 || src >= limit || i < 0 || i >= limit) return;
  Formula& f = rhythm_.Formulas[static_cast<size_t>(i)];
  f = rhythm_.Formulas[static_cast<size_t>(src)];
  f.SetName(ToL1(SGFormulas->Cells(2, i + 1)).substr(0, static_cast<size_t>(rules_.records.formulaName)));
  SGFormulas->SetCells(0, i + 1, QString::number(i + 1));
  SGFormulas->SetCells(1, i + 1, QString::number(f.Beats()));
  SGFormulas->SetCells(3, i + 1, QString::number(f.StartBeat() + 1));
  SelectRow(i + 1);
  Changed();
}

void FormulasPanel::Clear() {
  const int i = SGFormulas->Row() - 1;
  if (i < 0 || i >= std::min(PasteLimit(), kMaxFormulas)) return;
  ClearPattern(rhythm_.Formulas[static_cast<size_t>(i)]);
  SelectRow(i + 1);
  Changed();
}

// The track and beat commands act on the formula the pattern grid shows
// (not on the formula a save or a playback left in play); an edit marks the
// set modified.

void FormulasPanel::CopyTrack() {
  const int t = SGDatosFormula->Row() - 1;
  const int f = CommandFormula();
  if (t < 0 || t >= rules_.records.tracks || f < 0) return;
  TrackClipboard = {t, f, rhythm_.Formulas[static_cast<size_t>(f)].Beats()};
}

void FormulasPanel::PasteTrack() {
  const TrackClipboardState& clip = TrackClipboard;
  const int f = CommandFormula();
  const int t = SGDatosFormula->Row() - 1;
  if (clip.formula < 0 || clip.formula >= PasteLimit() || f < 0 || t < 0 || t >= rules_.records.tracks) return;
  ::PasteTrack(rhythm_, clip.formula, clip.track, clip.beats, f, rhythm_.Formulas[static_cast<size_t>(f)].Beats(), t);
  Changed();
  SelectRow(f + 1);
}

void FormulasPanel::ClearTrack() {
  const int f = CommandFormula();
  const int t = SGDatosFormula->Row() - 1;
  if (f < 0 || t < 0 || t >= rules_.records.tracks) return;
  ::ClearTrack(rhythm_.Formulas[static_cast<size_t>(f)], t);
  Changed();
  SelectRow(f + 1);
}

// The sound and number columns hold no beat: the beat commands leave the
// records alone there.
void FormulasPanel::CopyBeat() {
  const int b = SGDatosFormula->Col() - 2;
  const int f = CommandFormula();
  if (b < 0 || b >= kMaxBeats || f < 0) return;
  BeatClipboard = {b, f};
}

void FormulasPanel::PasteBeat() {
  const BeatClipboardState& clip = BeatClipboard;
  const int f = CommandFormula();
  const int b = SGDatosFormula->Col() - 2;
  if (clip.formula < 0 || clip.formula >= PasteLimit() || f < 0 || b < 0 || b >= kMaxBeats) return;
  ::PasteBeat(rhythm_, clip.formula, clip.beat, f, b);
  Changed();
  SelectRow(f + 1);
}

void FormulasPanel::ClearBeat() {
  const int b = SGDatosFormula->Col() - 2;
  const int f = CommandFormula();
  if (b < 0 || b >= kMaxBeats || f < 0) return;
  ::ClearBeat(rhythm_.Formulas[static_cast<size_t>(f)], b);
  Changed();
  SelectRow(f + 1);
}

void FormulasPanel::MoveTrack(int step) {
  const int y = SGDatosFormula->Row();
  const int to = y + (step < 0 ? -1 : 1);
  if (y < 1 || y > rules_.records.tracks || to < 1 || to > rules_.records.tracks) return;
  SwapPatternRows(SGDatosFormula, y, to);
  SGDatosFormula->Select(SGDatosFormula->Col(), to);
  SwapTracks(std::min(y, to) - 1, std::max(y, to) - 1);
  if (side_.trackSelected) side_.trackSelected(to);
}

void FormulasPanel::SwapTracks(int a, int b) {
  const int f = CommandFormula();
  const int tracks = rules_.records.tracks;
  if (a < 0 || b < 0 || a >= tracks || b >= tracks || f < 0 || f >= kMaxFormulas) return;
  if (side_.tracksSwapping) side_.tracksSwapping(a, b);
  ::SwapTracks(rhythm_.Formulas[static_cast<size_t>(f)], a, b);
  Changed();
  SGDatosFormula->viewport()->update();
}

// The first formula row from the selected one on (then from the first) whose
// name begins with the search text, selected.
void FormulasPanel::Search() {
  std::vector<QString> names = ColumnTexts(SGFormulas, 2);
  names.resize(std::min(names.size(), static_cast<size_t>(FormulaCount())));  // the table's formulas only
  const int k = FindByPrefix(names, SGFormulas->Row() - 1, Edit3->text());
  if (k < 0) return;
  SelectAndShow(k + 1);
}

void FormulasPanel::ShowAfterReorder(int selected) {
  if (rules_.reorderShowsSelectedRow) {
    if (selected >= 0) SelectAndShow(selected + 1);
  } else {
    if (selected >= 0) SGFormulas->Select(SGFormulas->Col(), selected + 1);
    if (FormulaCount() > 0) SelectRow(rhythm_.CurrentFormula + 1);
  }
  if (TemaCount() > 0) side_.selectThemeAgain();
}

// The formulas sorted by their name cells (cut at the edition's length), the
// themes' entries following their patterns and the formula in play its record.
void FormulasPanel::Sort() {
  const int width = rules_.records.formulaName;
  const int fc = FormulaCount();
  std::vector<std::string> names;
  for (int k = 0; k < fc; ++k) names.push_back(ToL1(SGFormulas->Cells(2, k + 1)).substr(0, static_cast<size_t>(width)));
  const std::vector<int> order = StableOrderByName(names, width);
  ApplyFormulaOrder(rhythm_, order, TemaCount());
  const int current = NewPositionOf(order, rhythm_.CurrentFormula);
  if (current >= 0) deck_.SelectFormula(current);
  const int selected = NewPositionOf(order, SGFormulas->Row() - 1);
  {
    const GridsFillingScope filling(dataSet_);
    RefillRows();
    side_.refillThemeRows();
  }
  ShowAfterReorder(selected);
  Changed();  // the entries' formula numbers changed in the records
}

// The selected formula deleted once the user agrees: refused while a theme
// uses it (every theme as it stands now, not the mark of the last
// selection) and for the only formula.
void FormulasPanel::Delete() {
  const int fc = FormulaCount();
  const int tc = TemaCount();
  const int i = SGFormulas->Row() - 1;
  if (i < 0 || i >= fc) return;
  if (FormulaUsedByAnyTheme(rhythm_, i, tc)) {
    side_.dialogs().ShowMessage(Tr(" No se puede borrar una fórmula que está siendo usada.",
                                   " A formula cannot be erased when is being used."));
    return;
  }
  if (fc <= 1) {  // the editor always keeps one formula to show
    if (rules_.tellOnlyFormula)
      side_.dialogs().ShowMessage(Tr(" No se puede borrar la única fórmula del conjunto.",
                                     " The only formula of the set cannot be erased."));
    return;
  }
  const QString question = Tr("¿ Quiere eliminar la fórmula Nº", "Do you want to remove the formula No. ") +
                           SGFormulas->Cells(0, i + 1) + " " + SGFormulas->Cells(2, i + 1) + " ?";
  if (side_.dialogs().Ask(question, Tr("Borrar fórmula", "Remove formula"), AskButtons::YesNo) != kAnswerYes) return;

  DeleteFormula(rhythm_, i, fc, tc);
  rhythm_.FormulaCount = fc - 1;
  SGFormulas->SetRowCount(rhythm_.FormulaCount + 1);
  Changed();
  int& cur = rhythm_.CurrentFormula;
  if (cur > i) --cur;
  cur = std::clamp(cur, 0, rhythm_.FormulaCount - 1);
  RefillRows();
  // The row of the deleted formula (or the last) is selected.
  ShowAfterReorder(std::min(i + 1, rhythm_.FormulaCount) - 1);
}
