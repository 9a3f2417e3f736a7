// The output device going away under the transport: it stops what plays as
// the user's stop does, closes the output and tells its listeners once;
// through the test device, and on a JACK server of the test's own that ends
// while the program plays.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/player.h"
#include "engine/sound_messages.h"
#include "engine/sound_bank.h"
#include "engine/transport.h"
#include "jack_server.h"
#include "platform/audio/portaudio_stream.h"
#include "platform/audio/wave_out_test.h"
#include "transport_test_theme.h"

namespace {

// A transport over the test device with formulas A, B and C and theme 0
// (A twice, then B), its listeners' calls recorded.
struct Deck {
  EngineState E;
  std::unique_ptr<RhythmTables> rt = RhythmTables::Create();
  BancoSonidos bank;
  Player player{E, *rt, bank};
  Transport transport{E, *rt, bank, player};
  std::unique_ptr<audio::WaveOut> out;
  std::vector<OutputLoss> losses;

  explicit Deck(std::unique_ptr<audio::WaveOut> device) : out(std::move(device)) {
    rt->FormulaCount = 3;
    SetTestFormulas(*rt);
    rt->TemaCount = 1;
    SetTestTheme(rt->Temas[0], {{0, 2}, {1, 1}}, 0, true, 0, 0);
    transport.AddOutputLostListener([this](const OutputLoss& loss) { losses.push_back(loss); });
  }
  ~Deck() { transport.CloseOutput(); }
  // Beats made for the buffers the device has played.
  void Pump() {
    while (transport.BeatDue()) transport.Pump();
  }
};

}  // namespace

TEST(OutputLoss, TheTransportStopsAsTheUsersStopAndTellsItOnce) {
  struct Case {
    const char* name;
    std::function<void(Transport&)> start;  // what plays when the device goes
    bool wasPlaying;
    bool wasTheme;
  };
  const std::vector<Case> cases = {
      {"a theme from its second row", [](Transport& t) { t.PlayTheme(0, 2, 120, nullptr); }, true, true},
      {"a formula loop", [](Transport& t) { t.PlayFormula(1, 120); }, true, false},
      {"a paused theme",
       [](Transport& t) {
         t.PlayTheme(0, 1, 120, nullptr);
         t.Pause();
       },
       true, true},
      {"nothing (stopped)", [](Transport&) {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = audio::CreateTestWaveOut();
    audio::TestWaveOut& wave = *device;
    Deck d(std::move(device));
    ASSERT_EQ(d.transport.OpenOutput(d.out.get(), nullptr), audio::WaveResult::kOk);
    d.transport.RebuildPlan(0);
    c.start(d.transport);
    for (int i = 0; i < 4 && d.E.PlayState == 1; ++i) {
      wave.CompleteNext();
      d.Pump();
    }
    // Watched while the device plays on: nothing happens.
    EXPECT_FALSE(d.transport.WatchOutput());
    EXPECT_TRUE(d.transport.OutputOpen());
    EXPECT_EQ(d.transport.IsPlaying(), c.wasPlaying);
    const int entryRow = d.E.EntryRow;

    wave.LoseOutput("the card was pulled out");
    wave.ClearCalls();
    d.transport.Elapsed();  // the elapsed-time step watches the output first
    ASSERT_EQ(d.losses.size(), 1u);
    EXPECT_EQ(d.losses[0].wasPlaying, c.wasPlaying);
    EXPECT_EQ(d.losses[0].wasTheme, c.wasTheme);
    EXPECT_EQ(d.losses[0].systemText, "the card was pulled out");
    EXPECT_FALSE(d.transport.IsPlaying());
    EXPECT_EQ(d.E.PlayState, 0);
    EXPECT_FALSE(d.transport.ThemePlays());
    // The output is closed with both halves released.
    EXPECT_FALSE(d.transport.OutputOpen());
    EXPECT_FALSE(wave.IsOpen());
    EXPECT_TRUE(Called(wave, "Close"));
    EXPECT_FALSE(d.player.Halves()[0].Prepared());
    EXPECT_FALSE(d.player.Halves()[1].Prepared());
    // A theme goes back to its first row as at the user's stop; a loss while
    // stopped moves nothing.
    EXPECT_EQ(d.E.EntryRow, c.wasTheme ? 1 : entryRow);

    // Told once: later looks find nothing more, nor does a play without the device.
    EXPECT_FALSE(d.transport.WatchOutput());
    d.transport.Elapsed();
    d.transport.PlayFormula(0, 120);
    d.transport.Elapsed();
    EXPECT_EQ(d.losses.size(), 1u);
    d.transport.Stop(true);
  }
}

// The JACK server the output plays on goes away while a formula loops
// (`lose` does it to the server): the transport finds it with the looks of
// its elapsed-time step, stops, and closes the output without waiting for
// the server that has gone. Each case in a process of its own (ctest runs
// each test alone): PortAudio cannot start again on another server in a
// process where a server went away under it.
namespace {

void ExpectALossNoticedOnJack(const char* what, const std::function<void(OwnJackServer&)>& lose) {
  const std::string server = std::string("velarto-lost-") + what + "-" + std::to_string(::getpid());
  OwnJackServer jack;
  if (!jack.Start(server)) GTEST_SKIP() << "jackd is not installed";
  ScopedEnv host(audio::kAudioHostVariable, "jack");
  ScopedEnv name("JACK_DEFAULT_SERVER", server);

  // Held by the thread that watches, so that a watch that never returns
  // fails the test instead of holding it.
  auto d = std::make_shared<Deck>(audio::CreatePortAudioWaveOut());
  audio::WaveResult r = audio::WaveResult::kNoDevice;
  for (int i = 0; i < 100 && jack.Running(); ++i) {  // until the server takes clients
    r = d->transport.OpenOutput(d->out.get(), nullptr);
    if (r == audio::WaveResult::kOk) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (r != audio::WaveResult::kOk) GTEST_SKIP() << "the JACK server did not start: " << d->out->ErrorText();
  d->transport.PlayFormula(0, 400);  // 150 ms a beat

  // It plays: beats come back from the server, and the output is not lost.
  int beats = 0;
  for (int i = 0; i < 300 && beats < 4; ++i) {
    while (d->transport.BeatDue()) d->transport.Pump(), ++beats;
    d->transport.Elapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(beats, 4) << "the server played no beats";
  ASSERT_TRUE(d->losses.empty()) << d->losses[0].systemText;
  ASSERT_TRUE(d->transport.IsPlaying());

  lose(jack);
  const auto lost = std::chrono::steady_clock::now();
  auto watched = std::make_shared<std::promise<void>>();
  std::future<void> done = watched->get_future();
  std::thread([d, watched] {
    // The window's Timer4 looks every 100 ms.
    for (int i = 0; i < 300 && d->losses.empty(); ++i) {
      d->transport.Elapsed();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    watched->set_value();
  }).detach();
  if (done.wait_for(std::chrono::seconds(90)) != std::future_status::ready) {
    FAIL() << "closing the output after the loss waits for the JACK server that has gone";
  }
  ASSERT_EQ(d->losses.size(), 1u) << "the loss was not noticed";
  std::printf("%s: the loss was noticed and the output closed %lld ms later: %s\n", what,
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lost)
                      .count()),
              d->losses[0].systemText.c_str());
  EXPECT_TRUE(d->losses[0].wasPlaying);
  EXPECT_FALSE(d->losses[0].wasTheme);
  EXPECT_FALSE(d->losses[0].systemText.empty());
  EXPECT_FALSE(d->transport.IsPlaying());
  EXPECT_FALSE(d->transport.OutputOpen());
  EXPECT_FALSE(d->out->IsOpen());
}

}  // namespace

// The server ends (stopped, or killed): the stream stops by itself.
TEST(OutputLossOnJack, AServerThatEndsWhilePlayingIsNoticedAndTheCloseReturns) {
  ExpectALossNoticedOnJack("ends", [](OwnJackServer& jack) { jack.Stop(); });
}

// The server hangs: the stream still looks active, but plays nothing.
TEST(OutputLossOnJack, AServerThatHangsWhilePlayingIsNoticedAndTheCloseReturns) {
  ExpectALossNoticedOnJack("hangs", [](OwnJackServer& jack) { jack.Signal(SIGSTOP); });
}

// The message of a loss in each language: a cause the output found by itself
// in the window's language (never the English of the wave layer in a Spanish
// window); a text of the sound system's quoted as it came.
TEST(OutputLoss, TheMessageSpeaksTheWindowsLanguageWhateverTheCause) {
  struct Case {
    const char* cause;
    bool english;
    const char* has;
    const char* hasNot;
  };
  const Case cases[] = {
      {audio::kLostStreamStopped, false, "El flujo de salida se ha parado solo", audio::kLostStreamStopped},
      {audio::kLostStreamStopped, true, "The output stream stopped by itself: the sound device", "El "},
      {audio::kLostStreamSilent, false, "no ha tocado nada en tres segundos", audio::kLostStreamSilent},
      {audio::kLostStreamSilent, true, "has played nothing for three seconds", "El "},
      {"Unanticipated host error", false, "El sistema de sonido dice: Unanticipated host error", "The sound"},
      {"Unanticipated host error", true, "The sound system says: Unanticipated host error", "El sistema"},
  };
  for (const Case& c : cases) {
    const std::string m = SoundOutputLostMessage(c.english, c.cause);
    SCOPED_TRACE(m);
    EXPECT_EQ(m.rfind(c.english ? "The sound output has gone" : "Se ha perdido la salida de sonido", 0), 0u);
    EXPECT_NE(m.find(c.has), std::string::npos);
    EXPECT_EQ(m.find(c.hasNot), std::string::npos);
  }
}
