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
#include "engine/mixer.h"
#include "rhythm/library_ops.h"
#include "rhythm/window/editor_widgets.h"
#include "engine/transport.h"

namespace bornace {

void TMainForm::RefillTemaRows() { ThemesPane.RefillRows(false); }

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

// --- themes: the themes panel's -----------------------------------------------

// The older record has no pan or volume: the theme gets no entries and the
// formula slider's tempo, which the tempo column shows.
void TMainForm::Nuevotema1Click() {
  const int bpm = SliderBpm(TB2->value());
  ThemesPane.Append([bpm](Tema& t) {
    t.entryCount = 0;
    t.tempos[0] = static_cast<uint16_t>(bpm);
  });
}

void TMainForm::Copiartema1Click() { ThemesPane.Copy(); }

// A position beyond the table (after a deletion) holds no theme.
void TMainForm::Pegartema1Click() { ThemesPane.Paste(); }

void TMainForm::Limpiartema1Click() { ThemesPane.Clear(); }

// No guitar track goes with a theme here.
void TMainForm::Borrartema1Click() { ThemesPane.Delete(); }

// The sort does not mark the set modified.
void TMainForm::Ordenarpornombre1Click() { ThemesPane.Sort(); }

void TMainForm::LabeledEdit1Change() { ThemesPane.Search(); }

void TMainForm::menostemaClick() { ThemesPane.Step(-1); }

void TMainForm::mastemaClick() { ThemesPane.Step(+1); }

}  // namespace bornace
