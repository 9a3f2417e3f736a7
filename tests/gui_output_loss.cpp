// The sound output going away while the professional window plays.
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "gui_fixture.h"
#include "output_loss_check.h"

// In each language: the message, the stop as the user's (F12) with no
// lamp-off to the device, and both volume controls disabled.
TEST_F(WindowTest, TheLossOfTheOutputWhilePlayingStopsAndSaysSo) {
  for (const LossLanguage& lang : kLossLanguages) {
    SCOPED_TRACE(lang.english ? "English" : "Spanish");
    form.reset();
    Start();
    std::vector<uint8_t> lamps;
    form->BeatLampHook = [&lamps](uint8_t code) { lamps.push_back(code); };
    ASSERT_TRUE(form->EdVol->isEnabled());
    LoseTheOutputWhilePlaying(*form, *wave, lang.english);
    if (HasFatalFailure()) return;
    ExpectTheLossShown(*form, lang);
    EXPECT_FALSE(form->EdVol->isEnabled());
    EXPECT_TRUE(form->botonstop->isChecked());
    EXPECT_TRUE(LogHas("Stop"));
    // No lamp-off: the beats sent the lamp's levels, the stop sent nothing.
    for (uint8_t code : lamps) EXPECT_NE(code, 0x00);
    form->BeatLampHook = nullptr;
  }
}
