// The basic window's library commands: new, copy, paste and clear of
// formulas and themes, the track and beat clipboards, the track moves, the
// searches, sorting and deletion.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "platform/ui/string_grid.h"
#include "basic/window/basic_form.h"
#include "platform/files/text.h"
#include "rhythm/editor_logic.h"
#include "rhythm/library_ops.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/library_handlers.h"
#include "engine/transport.h"

namespace bornace {

void TMainForm::RefillTemaRows() {
  const library_steps::GridsFillingScope filling(DataSet);
  for (int m = 0; m < TemaCount(); ++m) FillTemaRow(m);
}

// --- formulas: the formulas panel's ----------------------------------------------

void TMainForm::Nuevafrmula1Click() { FormulasPane.Append(); }

void TMainForm::Copiarfrmula1Click() { FormulasPane.Copy(); }

// A position beyond the table (after a deletion) holds no formula.
void TMainForm::Pegarfrmula1Click() { FormulasPane.Paste(); }

void TMainForm::Limpiarfrmula1Click() { FormulasPane.Clear(); }

int TMainForm::CommandFormula() const { return FormulasPane.CommandFormula(); }

void TMainForm::Copiarpista1Click() { FormulasPane.CopyTrack(); }

void TMainForm::Pegarpista1Click() { FormulasPane.PasteTrack(); }

void TMainForm::Limpiarpista1Click() { FormulasPane.ClearTrack(); }

void TMainForm::Copiartiempo1Click() { FormulasPane.CopyBeat(); }

void TMainForm::Pegartiempo1Click() { FormulasPane.PasteBeat(); }

void TMainForm::Limpiartiempo1Click() { FormulasPane.ClearBeat(); }

// No mute or solo buttons move with a track here; the chart follows it.
void TMainForm::Moveralaizquierda1Click() { FormulasPane.MoveTrack(-1); }

void TMainForm::Moveraladerecha1Click() { FormulasPane.MoveTrack(+1); }

void TMainForm::Edit3Change() { FormulasPane.Search(); }

void TMainForm::OrdenarClick() { FormulasPane.Sort(); }

void TMainForm::Borrarfrmula1Click() { FormulasPane.Delete(); }

// --- themes ---------------------------------------------------------------------

void TMainForm::Nuevotema1Click() {
  // The older record has no pan or volume: the theme gets no entries and
  // the formula slider's tempo, which the tempo column shows.
  const int bpm = SliderBpm(TB2->value());
  if (!library_steps::AppendTheme(*this, [bpm](Tema& t) {
        t.entryCount = 0;
        t.tempos[0] = static_cast<uint16_t>(bpm);
      }))
    return;
  SGTemas->SetCells(2, TemaCount(), QString::number(bpm));  // the appended theme's row
  library_steps::PlayInOrder(*this);
}

void TMainForm::Copiartema1Click() { library_steps::CopyTheme(*SGTemas, Pages.ThemeClipboard); }

// A position beyond the table (after a deletion) holds no theme.
void TMainForm::Pegartema1Click() { library_steps::PasteTheme(*this, Pages.ThemeClipboard, TemaCount()); }

void TMainForm::Limpiartema1Click() { library_steps::ClearTheme(*this); }

// No guitar track goes with a theme here.
void TMainForm::Borrartema1Click() { library_steps::DeleteSelectedTheme(*this, [](int) {}); }

// The sort does not mark the set modified.
void TMainForm::Ordenarpornombre1Click() {
  library_steps::SortThemeRows(*this);
  RefillTemaRows();
  if (TemaCount() > 0) SGTemasSelectCell(SGTemas->Col(), SGTemas->Row());
}

void TMainForm::LabeledEdit1Change() { library_steps::SearchTheme(*this); }

void TMainForm::menostemaClick() { library_steps::StepTheme(*this, -1); }

void TMainForm::mastemaClick() { library_steps::StepTheme(*this, +1); }

}  // namespace bornace
