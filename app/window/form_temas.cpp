// The theme editor: the themes panel's rules and the window's side of it
// (rhythm/window/themes_panel.h); the handlers both editions share are the
// RhythmPanes' (rhythm/window/rhythm_panes.h). The theme selection is the one place that
// loads a theme into the engine and the mixer controls: the panel's, then
// the tracks' sliders here, with the guitar panel around it.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "app/window/mainform.h"
#include "guitar/render.h"
#include "platform/ui/string_grid.h"
#include "engine/mixer.h"
#include "platform/files/atomic_file.h"
#include "platform/files/text.h"
#include "rhythm/dataset.h"
#include "rhythm/editor_logic.h"
#include "rhythm/library_ops.h"
#include "rhythm/window/editor_widgets.h"
#include "rhythm/window/panes_sides.h"
#include "engine/transport.h"

namespace {
QString U8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

ThemesRules TMainForm::EditionThemesRules() {
  ThemesRules r;
  r.records = EditRules;
  return r;
}

ThemesPanel::WindowSide TMainForm::ThemesSide() {
  ThemesPanel::WindowSide side = panes_sides::ThemesSideOf(*this);
  // An entry's own tempo is in force from now: the tempo label shows it
  // (while playing, the beats write it), and the compás counter.
  side.entrySelecting = [this](int row) {
    const bool playing = Deck->IsPlaying();
    if (!playing) Label8->setText(QString::fromStdString(TempoText(Engine->CurrentBpm)));
    const QString counter = U8(CompasCounterText(Engine->CurrentCompas, Engine->CompasCount, Engine->ThemeParts,
                                                 Engine->PartsCounter, false, English));
    if (row < SGSaco->RowCount() - 1 || !playing) Label3->setText(counter);
  };
  // The guitar track goes with the theme, unless another theme of the same
  // name still plays it.
  side.themeDeleting = [this](int i) {
    std::string gtr;
    if (!TemaNameSharedByAnother(*Rhythm, i, TemaCount()) &&
        GuitarTrackPathOf(DataSet.DataSetName, Rhythm->Temas[static_cast<size_t>(i)].Name(), &gtr)) {
      std::error_code ec;
      std::filesystem::remove(gtr, ec);
    }
  };
  return side;
}

// An open guitar panel follows the theme selection: it is closed on the
// track it holds (which offers to save it) and opened on the new theme.
bool TMainForm::CloseGuitarForThemeChange() {
  if (!Guitarra1->isChecked()) return false;
  if (Engine->PlayState == 1) Stop1Click();
  Guitarra1Click();
  return true;
}

void TMainForm::ReopenGuitarAfterThemeChange(int row) {
  SGTemas->Select(SGTemas->Col(), row);
  if (!Guitarra1->isChecked()) Guitarra1Click();
}

// The guitar's gain from VolG as it stands (the theme keeps no guitar volume).
void TMainForm::LoadGuitarSliders() {
  std::string hint;
  int num = 1, den = 1;
  GuitarVolume(VolG->value(), &num, &den, &hint);
  Deck->SetGuitarGain(num, den);
  VolG->setToolTip(QString::fromStdString(hint));
}

// The themes panel's selection, with the guitar panel closed around it and
// the tracks' pan and volume loaded after it.
void TMainForm::SGTemasSelectCell(int col, int row) {
  (void)col;
  const int t = row - 1;
  if (t < 0 || t >= TemaCount()) return;
  const bool reopenGuitar = CloseGuitarForThemeChange();
  ThemesPane.SelectRow(row);
  const Tema& th = Rhythm->Temas[static_cast<size_t>(t)];

  // Pan and volume of the 16 tracks, as the sliders hold them, and the guitar's gain.
  TracksPane.LoadTheme(th);
  LoadGuitarSliders();

  if (reopenGuitar) ReopenGuitarAfterThemeChange(row);
  // Its gain (and the others') found in the background before play is pressed.
  Work->WarmGains(TemaCount(), t);
}

void TMainForm::SGTemasDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  if (col != 0 || row < 1 || row - 1 >= TemaCount()) return;
  const Tema& th = Rhythm->Temas[static_cast<size_t>(row - 1)];
  if (th.Unused()) return;
  const std::string name = th.Name();
  if (!IsSafeFileComponent(name) || !FileExists(SetFolder(DataSet.DataSetName) + "/" + name + ".gtr")) return;
  p->drawPixmap(rect.left() + 18, rect.top(), Image7->pixmap());
}
