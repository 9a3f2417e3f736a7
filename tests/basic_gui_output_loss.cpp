// The sound output going away while the basic window plays.
#include "basic_gui_fixture.h"
#include "output_loss_check.h"

// In each language: the message, the stop as the menu's (F12) with no
// lamp-off to the device, and the volume disabled.
TEST_F(BasicWindowTest, TheLossOfTheOutputWhilePlayingStopsAndSaysSo) {
  for (const LossLanguage& lang : kLossLanguages) {
    SCOPED_TRACE(lang.english ? "English" : "Spanish");
    form.reset();
    Start();
    int lampOffs = 0;
    form->LampOffHook = [&lampOffs] { ++lampOffs; };
    LoseTheOutputWhilePlaying(*form, *wave, lang.english);
    if (HasFatalFailure()) return;
    ExpectTheLossShown(*form, lang);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(LogHas("Stop"));
    EXPECT_EQ(lampOffs, 0);
    form->LampOffHook = nullptr;
  }
}
