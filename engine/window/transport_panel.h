// The transport's widgets that both editions' main windows show alike: the
// twelve beat labels, the compás counter, the tempo label and the elapsed
// time with its timer (Timer4). The panel paints what the transport and
// its beat cues say, and keeps the clock; it writes no play state (the
// commands go to the Transport). What differs between the editions is data
// (TransportRules). The windows' handlers (Timer4Timer, botonpausaClick,
// ShowCompasCounter, ...) are thin calls into it.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>

#include "engine/follow.h"
#include "engine/sequencer.h"
#include "engine/transport.h"

// How an edition's transport shows itself.
struct TransportRules {
  const char* themeClock = "lime";   // the elapsed time's colour while a theme plays
  const char* formulaClock = "red";  // and while a formula loops
  // A stop with nothing left on the device (no output, or both halves
  // released) brings the elapsed time up to date and stops it at once: no
  // buffer will come back to stop it. Otherwise only a stop without an
  // output stops it there; with one, the buffers the stop's reset hands back
  // stop it (LastBufferPlayed).
  bool stopClockWhenNothingQueued = false;
  // A buffer that comes back once stopped brings the elapsed time up to
  // date before the clock stops.
  bool lastBufferTicksClock = false;
  // The play, pause and stop buttons stay down like grouped speed buttons:
  // the one of the state in force is down.
  bool buttonsStayDown = true;
};
inline constexpr TransportRules kProTransportRules{"lime", "red", false, false, true};
inline constexpr TransportRules kBasicTransportRules{"yellow", "lime", true, true, false};

class TransportPanel {
 public:
  struct Widgets {
    std::array<QLabel*, 12> beatLabels{};  // lb1..lb12
    QLabel* counter = nullptr;              // Label3, the compás counter (may be missing)
    QLabel* tempo = nullptr;                // Label8 (may be missing)
    QLabel* clock = nullptr;                // TTiempo, the elapsed time
    QTimer* clockTimer = nullptr;           // Timer4, 100 ms
    QPushButton* playTheme = nullptr;       // BotonPlayComp
    QPushButton* stopTheme = nullptr;       // botonstoptema
    QPushButton* stopFormula = nullptr;     // botonstop
  };

  TransportPanel(Transport& deck, const TransportRules& rules) : rules_(rules), deck_(&deck) {}
  TransportPanel(const TransportPanel&) = delete;
  TransportPanel& operator=(const TransportPanel&) = delete;

  // The widgets, once the window has made them.
  void Bind(const Widgets& widgets) { w_ = widgets; }
  const TransportRules& Rules() const { return rules_; }

  // --- the beat -------------------------------------------------------------------
  // The beat labels of a step (LightBeatLabel); false when it lit none.
  bool ShowBeat(const BeatCue& cue) const;
  // The tempo label as the beats write it (the engine's BpmText).
  void ShowTempo() const;
  // The compás counter the transport shows (CounterShown), or one a step
  // worked out, in the language given.
  void ShowCompasCounter(bool english) const;
  void ShowCompasCounter(const CompasShown& shown, bool english) const;

  // --- the clock ------------------------------------------------------------------
  // A play start: the clock in the edition's colour for a theme or a formula.
  void ColourClock(bool theme) const;
  void StartClock() const;
  // Timer4's tick: the time played; nothing in a pause.
  void TickClock() const;
  // The window shows a stop: the clock turns silver, and stops at once when
  // no buffer will come back to stop it (the rules say which); the stop
  // buttons go down.
  void ShowStopped() const;
  // A finished buffer while stopped: the last queued beat has played.
  void LastBufferPlayed() const;

  // --- commands -------------------------------------------------------------------
  // The pause button: playing, the device pauses and the time played so far
  // is kept (shown once more); paused, it goes on and the clock runs again
  // from now; stopped, nothing plays (the theme's stop button goes down).
  // Returns the play state it found (0 stopped, 1 playing, 2 paused).
  int PauseOrResume() const;

 private:
  void Down(QPushButton* button) const;

  TransportRules rules_;
  Transport* deck_ = nullptr;
  Widgets w_;
};
