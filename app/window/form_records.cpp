// Records in the window: the modified mark, new/cleared formulas and themes,
// the formula clipboard and the selections that load a record.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "app/window/mainform.h"
#include "platform/ui/string_grid.h"
#include "platform/files/text.h"
#include "engine/transport.h"

void TMainForm::Cambios() {
  if (Deck->IsPlaying() && Engine->ThemePlayback) return;
  botonrec->setVisible(true);
  TapaRec->setVisible(false);
  // An edit changes what a theme's gain depends on: find it again in the
  // background, the theme shown first.
  Work->WarmGains(TemaCount(), SGTemas->Row() - 1);
}

void TMainForm::ClearModified() {
  botonrec->setVisible(false);
  TapaRec->setVisible(true);
}

bool TMainForm::Modified() const { return !botonrec->isHidden(); }

void TMainForm::ShowModifiedMark() {
  botonrec->setVisible(true);
  TapaRec->setVisible(false);
}

void TMainForm::FillFormulaRow(int i) { FormulasPane.FillRow(i); }

// Number and name cells of theme row m + 1, from its record.
void TMainForm::FillTemaRow(int m) { ThemesPane.FillRow(m); }

void TMainForm::Nuevafrmula1Click() { FormulasPane.Append(); }

void TMainForm::Copiarfrmula1Click() { FormulasPane.Copy(); }

// Any position of the table can be pasted from and onto.
void TMainForm::Pegarfrmula1Click() { FormulasPane.Paste(); }

void TMainForm::Limpiarfrmula1Click() { FormulasPane.Clear(); }

void TMainForm::Nuevotema1Click() {
  // The new theme: no entries, the formula slider's tempo, centred pan and
  // unity volume.
  const int bpm = SliderBpm(TB2->value());
  ThemesPane.Append([bpm](Tema& t) { InitNewTema(t, bpm); });
}
