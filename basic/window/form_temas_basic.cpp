// The basic window's theme editor: the themes panel on the older records'
// rules (the theme grid with its tempo column; the sequence grid's bar,
// tempo in force, formula name, number, repetitions, acceleration), with
// the stereo chart following the entry selected. The handlers both editions
// share are the RhythmPanes' (rhythm/window/rhythm_panes.h).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "platform/ui/desk_theme.h"
#include "platform/ui/string_grid.h"
#include "basic/window/basic_form.h"
#include "engine/mixer.h"
#include "platform/files/text.h"
#include "rhythm/editor_logic.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/panes_sides.h"
#include "engine/transport.h"

namespace bornace {

namespace {

// A fixed cell drawn again in the desk's colours.
void DrawFixedCell(QPainter* p, const QRect& rect, const QString& text) {
  p->fillRect(rect, DeskTheme().fixedCell);
  p->setPen(DeskTheme().text);
  p->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}
}  // namespace

ThemesRules TMainForm::BasicThemesRules() {
  ThemesRules r;
  r.records = EditRules;
  r.nameColumn = 2;
  r.tempoColumn = 1;
  r.themeTempoColumn = true;
  r.blankUnusedRows = true;
  r.entryFormulaFromRecord = true;
  r.reselectEditedEntry = true;
  r.pasteBeyondCount = false;
  r.sortIsChange = false;
  return r;
}

// The stereo chart follows the entry selected, when "Estéreo" is on.
ThemesPanel::WindowSide TMainForm::ThemesSide() {
  ThemesPanel::WindowSide side = panes_sides::ThemesSideOf(*this);
  side.entryShown = [this](int) {
    if (cb3d && cb3d->isChecked()) cb3dClick();
  };
  return side;
}

void TMainForm::SGTemasSelectCell(int col, int row) {
  (void)col;
  ThemesPane.SelectRow(row);
}

// The header row and the number column on white; no guitar mark.
void TMainForm::SGTemasDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  if (row != 0 && col != 0) return;
  DrawFixedCell(p, rect, SGTemas->Cells(col, row));
}

// The header row and the three fixed columns (bar, tempo, name) on white.
void TMainForm::SGSacoDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  if (row != 0 && col > 2) return;
  DrawFixedCell(p, rect, SGSaco->Cells(col, row));
}


// Number and name cells of every theme row whose record is in use.
void TMainForm::RefillTemaRows() { ThemesPane.RefillRows(false); }

// The older record has no pan or volume: the theme gets no entries and the
// formula slider's tempo, which the tempo column shows.
void TMainForm::Nuevotema1Click() {
  const int bpm = SliderBpm(TB2->value());
  ThemesPane.Append([bpm](Tema& t) {
    t.entryCount = 0;
    t.tempos[0] = static_cast<uint16_t>(bpm);
  });
}

}  // namespace bornace
