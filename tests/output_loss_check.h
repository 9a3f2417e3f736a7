// The output device going away while a window plays, as both editions'
// window tests drive it: the formula selected loops, the test device is
// lost, and Timer4's elapsed-time step finds it.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QSlider>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <concepts>

#include "engine/transport.h"
#include "platform/audio/wave_out_test.h"

// What the check uses of a window: the transport and the engine's state,
// the master volume tbvolumen, Timer4 with its step, the log Visor, the
// language items and the formula's play button.
template <class Form>
concept LosingOutputWindow = requires(Form& f) {
  { f.Deck } -> std::convertible_to<Transport*>;
  { f.Engine } -> std::convertible_to<const EngineState*>;
  { f.tbvolumen } -> std::convertible_to<QSlider*>;
  { f.Timer4 } -> std::convertible_to<QTimer*>;
  { f.Visor } -> std::convertible_to<QTextEdit*>;
  { f.Ingls1 } -> std::convertible_to<QAction*>;
  { f.Espaol1 } -> std::convertible_to<QAction*>;
  f.botonplayClick();
  f.Timer4Timer();
};

// The message of each language, and the one that must not show.
struct LossLanguage {
  bool english;
  const char* message;
  const char* other;
};
inline constexpr LossLanguage kLossLanguages[] = {
    {false, "Se ha perdido la salida de sonido", "The sound output has gone"},
    {true, "The sound output has gone", "Se ha perdido la salida de sonido"},
};
inline constexpr const char* kLossSystemText = "test: the card was pulled out";

// In the language asked for, the formula selected plays a few buffers; then
// the device goes and Timer4 ticks once.
template <LosingOutputWindow Form>
void LoseTheOutputWhilePlaying(Form& f, audio::TestWaveOut& wave, bool english) {
  (english ? f.Ingls1 : f.Espaol1)->trigger();
  ASSERT_TRUE(f.tbvolumen->isEnabled());
  f.botonplayClick();
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    wave.CompleteNext();
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(f.Engine->PlayState, 1);
  ASSERT_TRUE(f.Timer4->isActive());
  wave.LoseOutput(kLossSystemText);
  f.Timer4Timer();
  QCoreApplication::processEvents();
}

// The window after the loss: the message once, in its language, with the
// sound system's text; stopped, the output closed, the clock and the master
// volume off; a later tick of the clock says nothing more.
template <LosingOutputWindow Form>
void ExpectTheLossShown(Form& f, const LossLanguage& lang) {
  const QString message = QString::fromUtf8(lang.message);
  const QString log = f.Visor->toPlainText();
  EXPECT_EQ(log.count(message), 1) << log.toStdString();
  EXPECT_FALSE(log.contains(QString::fromUtf8(lang.other))) << log.toStdString();
  EXPECT_TRUE(log.contains(kLossSystemText)) << log.toStdString();
  EXPECT_EQ(f.Engine->PlayState, 0);
  EXPECT_FALSE(f.Deck->IsPlaying());
  EXPECT_FALSE(f.Deck->OutputOpen());
  EXPECT_FALSE(f.tbvolumen->isEnabled());
  EXPECT_FALSE(f.Timer4->isActive());
  f.Timer4Timer();
  EXPECT_EQ(f.Visor->toPlainText().count(message), 1);
}
