// Records in the window: the modified mark, the new theme and the
// selections that load a record (the formulas' new, clear and clipboard are
// the RhythmPanes', rhythm/window/rhythm_panes.h).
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

void TMainForm::Nuevotema1Click() {
  // The new theme: no entries, the formula slider's tempo, centred pan and
  // unity volume.
  const int bpm = SliderBpm(TB2->value());
  ThemesPane.Append([bpm](Tema& t) { InitNewTema(t, bpm); });
}
