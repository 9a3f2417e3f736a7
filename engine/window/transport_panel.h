// The transport's part of both editions' main windows: the twelve beat
// labels, the compás counter, the tempo label, the elapsed time with its
// timer (Timer4), the play, pause and stop commands, the tempo sliders and
// the window following the player. The panel paints what the transport and
// its beat cues say, and keeps the clock; it writes no play state (the
// commands go to the Transport). What differs between the editions is data
// (TransportRules); what it asks of its window, its WindowSide. The
// windows' handlers (BotonPlayCompClick, botonplayClick, Stop1Click,
// ShowStopped, Timer4Timer, botonpausaClick, TB1Change, ...) are thin calls
// into it.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <string>

#include "engine/follow.h"
#include "engine/sequencer.h"
#include "engine/transport.h"
#include "engine/wav_export.h"
#include "platform/ui/dialogs.h"

class QLineEdit;
class QSlider;
struct RhythmTables;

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
  // The play buttons put the focus on the log before they look at what
  // there is to play (the formula's before a pause goes on), not once
  // something starts.
  bool focusBeforeChecks = false;
  // Only the themes the table counts play (not any slot of the table).
  bool onlyCountedThemes = false;
  // The formula's play button goes on from a pause at the formula tempo.
  bool formulaResumesAtItsTempo = false;
  // A formula's play logs "Play" and the formula's title.
  bool logFormulaPlay = true;
  // After a theme's stop the sequence grid goes back to its first entry,
  // not to the entry the sequence went back to.
  bool stopShowsFirstEntry = false;
  // A failed WAV export names the format's size limit when the theme was
  // too long for it.
  bool tellTooLongExport = true;
};
inline constexpr TransportRules kProTransportRules{};
inline constexpr TransportRules kBasicTransportRules{.themeClock = "yellow",
                                                     .formulaClock = "lime",
                                                     .stopClockWhenNothingQueued = true,
                                                     .lastBufferTicksClock = true,
                                                     .buttonsStayDown = false,
                                                     .focusBeforeChecks = true,
                                                     .onlyCountedThemes = true,
                                                     .formulaResumesAtItsTempo = true,
                                                     .logFormulaPlay = false,
                                                     .stopShowsFirstEntry = true,
                                                     .tellTooLongExport = false};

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
    QSlider* themeTempo = nullptr;          // TB1, 420 - bpm (may be missing)
    QSlider* formulaTempo = nullptr;        // TB2, 420 - bpm (may be missing)
    QLineEdit* typedTempo = nullptr;        // Edit1, the formula tempo typed (may be missing)
  };

  // What the panel asks of the window it serves. Hooks marked "may be
  // empty" add the window's own part; a panel without a window (a test's)
  // only paints its widgets.
  struct WindowSide {
    std::function<bool()> english;
    std::function<void(const QString&)> log;
    // The sound output's own text of what went wrong (empty for none).
    std::function<std::string()> outputError;
    // True while nothing may start (a transfer runs); may be empty.
    std::function<bool()> busy;
    // The focus goes to the log when the beat's page shows.
    std::function<void()> focusLog;
    std::function<int()> selectedTheme;    // the theme row selected - 1
    std::function<int()> selectedFormula;  // the formula row selected - 1
    std::function<int()> selectedEntry;    // the sequence grid's selected row
    std::function<int()> shownEntries;     // the entries the sequence grid shows
    std::function<QString()> themeName;     // the name of the theme selected (SGTemas)
    std::function<QString()> themeTitle;    // Label2
    std::function<QString()> formulaTitle;  // Label1
    // The tempo a theme starts at where its first row shows none; may be
    // empty: the theme slider's.
    std::function<float(int theme)> themeTempo;
    std::function<void(int theme)> normaliseTheme;  // NormalizarTema
    std::function<void(int row)> showEntryRow;      // the sequence grid on an entry
    // After a theme's stop the sequence grid goes to entry `row`.
    std::function<void(int row)> entryAfterStop;
    std::function<SequenceView()> shownSequence;
    std::function<void(const RowsToShow&)> paintRows;
    // The window shows a theme (true) or a formula starting, or (playing
    // false) the transport stopped; may be empty.
    std::function<void(bool playing, bool theme)> showPlaying;
    // The pattern grid and whatever else follows a stop; may be empty.
    std::function<void()> afterStop;
    std::function<void()> startBeatStep;  // the edition's beat step starts
    std::function<void()> beatMixed;      // may be empty (tests watch the beats)
    std::function<void(const QString&)> message;  // a message box
  };

  TransportPanel(Transport& deck, const TransportRules& rules) : rules_(rules), deck_(&deck) {}
  TransportPanel(Transport& deck, const RhythmTables& rhythm, const TransportRules& rules, WindowSide side)
      : rules_(rules), deck_(&deck), rhythm_(&rhythm), side_(std::move(side)) {}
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
  // Timer4's tick: whether the output is still there (paused too), then
  // the time played; nothing more in a pause.
  void TickClock() const;
  // The window shows a stop (by a command or at the end of the last part):
  // the focus goes to the log, "Stop" is logged, a theme's sequence grid
  // goes back to its entry; the clock turns silver, and stops at once when
  // no buffer will come back to stop it (the rules say which); the stop
  // buttons go down.
  void ShowStopped(bool wasTheme = false) const;
  // A finished buffer while stopped: the last queued beat has played.
  void LastBufferPlayed() const;

  // --- commands -------------------------------------------------------------------
  // The pause button: playing, the device pauses and the time played so far
  // is kept (shown once more); paused, it goes on and the clock runs again
  // from now; stopped, nothing plays (the theme's stop button goes down).
  // Returns the play state it found (0 stopped, 1 playing, 2 paused).
  int PauseOrResume() const;
  // The theme's play (F10): from a pause it goes on; refused without a
  // sound output; otherwise the theme selected plays from the entry
  // selected, unless something plays or the theme has nothing to play.
  // The clock takes the theme colour; before the counters are set the grid
  // follows the start entry, the theme's gain is normalised and the window
  // shows it playing; then the compás counter, the tempo, the "Play" line,
  // the elapsed time and the beat step.
  void PlayTheme() const;
  // The formula's play (F11): from a pause it goes on; refused without a
  // sound output; otherwise, with nothing playing, the formula selected
  // loops at the formula slider's tempo (a silent compás, then the first
  // beat queued), the beat step and the elapsed time start.
  void PlayFormula() const;
  // The stop (F12): the transport stops silencing the device, the window
  // shows it.
  void Stop() const;
  // A play command with no sound output open is refused, and the log says
  // again what is missing and what to do, as at start-up: nothing would be
  // heard and no buffer would come back to wake a beat. True when refused.
  bool RefusedWithoutOutput() const;

  // --- the WAV export ------------------------------------------------------------
  // The export's start: playback stops, the beats go to the start of the
  // first half, and the theme selected becomes the theme in play (the one
  // whose gain a clip lowers). Returns its index (-1 for none).
  int BeginWavExport() const;
  // The export dialog's request: its title, the folder it opens in, the
  // filter and the offered name, made of the theme selected, `tempoText`
  // and the click preset's code.
  FileDialogRequest WavExportRequest(const QString& folder, const QString& tempoText) const;
  // The end of an export to `path`: a success is logged as saved; a failure
  // is told in a message box (naming the format's size limit as the rules
  // say).
  void TellWavExport(const std::string& path, const WavExportResult& r) const;

  // --- following the player ------------------------------------------------------
  // After the beat labels of a step: at the end of a compás of a theme the
  // grids show the entry in play (RowToShow); when the first beat of a
  // compás sounds, the compás counter shows it (CompasToShow); the end of
  // the last part has stopped the transport (no lamp command: the last beat
  // plays out), and the window shows it stopped. False when playback stopped.
  bool FollowBeat(const BeatCue& cue) const;

  // --- the tempo sliders ----------------------------------------------------------
  // The formula tempo slider moved (TB2, read as 420 - position bpm): the
  // typed tempo and the tempo label show it and the beat's length follows.
  // Returns the beats of the formula selected (0 for none), whose length
  // the window shows.
  int FormulaTempoMoved() const;
  // The theme tempo slider moved (TB1): the formula slider takes the same
  // position (its handler sets the tempo), the tempo label shows it and the
  // beat's milliseconds follow. Returns the tempo.
  int ThemeTempoMoved() const;

 private:
  void Down(QPushButton* button) const;
  void StopClock() const;
  bool English() const { return side_.english && side_.english(); }
  QString Tr(const char* spanish, const char* english) const {
    return QString::fromUtf8(English() ? english : spanish);
  }
  void Log(const QString& line) const;
  void FocusLog() const;
  void BeatStep() const;

  TransportRules rules_;
  Transport* deck_ = nullptr;
  const RhythmTables* rhythm_ = nullptr;
  WindowSide side_;
  Widgets w_;
};
