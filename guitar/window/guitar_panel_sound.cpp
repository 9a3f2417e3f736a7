// The guitar's sound in the panel: the bank chooser, the volume and pan
// sliders and the auditions.
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include "engine/transport.h"
#include "guitar/bank.h"
#include "guitar/render.h"
#include "guitar/track.h"
#include "guitar/window/guitar_panel.h"
#include "platform/files/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/settings.h"
#include "platform/ui/widgets.h"

void GuitarPanel::BuildSoundControls(QWidget* panel, QComboBox* banks) {
  CBGuitarras = banks;
  auto slider = [&](const char* name, int lo, int hi, int value, QRect geom) {
    auto* s = new QSlider(Qt::Horizontal, panel);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setGeometry(geom);
    return s;
  };
  // Along the foot of the panel: the open strings' notes of the loaded bank,
  // then the guitar's volume and pan.
  Label5 = MakeLabel(panel, "Label5", QString(), {8, 456, 320, 18});
  VolG = slider("VolG", 1, 16, 8, {340, 457, 120, 16});
  PanG = slider("PanG", 0, 32, 16, {472, 457, 120, 16});
  QFont mono("Courier New", Label5->font().pointSize());
  mono.setStyleHint(QFont::Monospace);
  Label5->setFont(mono);

  connect(VolG, &QSlider::valueChanged, this, [this] { side_.volumeChanged(); });
  connect(PanG, &QSlider::valueChanged, this, [this] { PanChange(); });
  // Only the user's choice: filling the list and showing the loaded bank do not load.
  connect(CBGuitarras, &QComboBox::activated, this, [this] { ChooseBank(); });
  side_.volumeChanged();
  PanChange();
}

void GuitarPanel::PlayBeat() {
  // The beat at the cursor, every note to its end, into the guitar's buffer.
  deck_.AuditionGuitar([this](int16_t* buffer, size_t size) {
    return RenderBeatAudition(guitar_.CurrentTiempoG, engine_.SamplesPerBeat, guitar_.Capo, sound_.Tuning, sound_.Bank,
                              buffer, size);
  });
  if (OnGuitarAudition) OnGuitarAudition();
}

void GuitarPanel::PlayNote(int stringNumber, int semitones) {
  deck_.AuditionGuitar([&](int16_t* buffer, size_t size) {
    return 2 * RenderGuitarNote(stringNumber, semitones, sound_.Tuning, sound_.Bank, buffer, size);
  });
}

void GuitarPanel::LoadBank(const std::string& name) {
  const GuitarBankLoad load = LoadGuitarBank(sound_.Bank, sound_.Tuning, name);
  for (const std::string& message : GuitarBankMessages(load, side_.english()))
    side_.dialogs().ShowMessage(FromFs(message));
  Label5->setText(L1(load.TuningCaption));
  CBGuitarras->setCurrentIndex(CBGuitarras->findText(L1(name)));
}

void GuitarPanel::ChooseBank() {
  if (CBGuitarras->currentIndex() < 0) return;
  GuitarBankName = ToL1(CBGuitarras->currentText());
  LoadBank(GuitarBankName);
  side_.settings().WriteString("METRONOMO", QString::fromStdString(kGuitarBankSettingsKey), L1(GuitarBankName));
}

void GuitarPanel::PanChange() {
  if (side_.slidersLoading()) return;
  deck_.SetGuitarPan(PanG->value());
  PanG->setToolTip(QString::fromStdString(GuitarPanHint(PanG->value())));
}
