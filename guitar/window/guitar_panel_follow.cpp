// The guitar panel's views following playback: the view follows the beat
// that starts, the cursor line runs across it, the fretboard's marks follow
// the divisions in play, and a stop takes the cursor's beat again.
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "engine/engine_state.h"
#include "engine/sequencer.h"
#include "guitar/chords.h"
#include "guitar/notes.h"
#include "guitar/render.h"
#include "guitar/track.h"
#include "guitar/window/guitar_panel.h"
#include "guitar/window/tab_chart.h"
#include "platform/audio/tick.h"

namespace {
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);

// A beat's division count as the views use it.
int DivisionsOf(const TiempoG& t) { return std::clamp<int>(t.divisions, 1, kMaxDivisions); }
}  // namespace

// --- following playback -------------------------------------------------------------

void GuitarPanel::FollowBeat(const BeatCue& cue) {
  if (!Shown) return;
  GuitarState& g = guitar_;
  if (g.GuitarBars.empty()) return;
  if (cue.stopped) {
    // The theme has played to its end: the view goes back to its start, as
    // the sequence does.
    if (engine_.PlayState != 0) return;
    g.GuitarBar = 1;
    g.GuitarBeat = 1;
    ShowBar();
    PlaceBeatMarker(0);
    return;
  }
  if (cue.beatIntro) return;
  // Only bars and beats the track has: a theme lengthened while the panel
  // is open, or a formula longer than the bar, leaves the view where it is.
  const int bar = cue.beat == 1 ? cue.beatCompas : g.GuitarBar;
  if (bar < 1 || bar > g.GuitarBarCount || cue.beat < 1 || cue.beat > BeatsInBar(g, bar)) return;
  g.GuitarBeat = cue.beat;
  if (cue.beat == 1) {
    g.GuitarBar = bar;
    DrawBarView();
    ShowBarLabel();
    SetScrollBar();
  }
  ShowBeatLabel();
  ReadCursorBeat(g);
  DrawBeatView();
  // The beat marker runs across the beat in the colour of the beat's lamp.
  Chart2->Series[1].lineColor = cue.accent ? kRed : kLime;
  Follow.BeatStartTick = TickCount();
  Follow.CursorOffset = 0;
  Follow.CursorBeats = 0;
  Follow.Bpm = cue.bpm > 0 ? cue.bpm : engine_.CurrentBpm;
  Follow.Paused = false;
  if (!CursorTimer->isActive()) CursorTimer->start();

  // The fretboard follows the notes of this beat: its divisions start at
  // the frames its renderer gave them, the beat's length being the one it
  // was mixed with (the player mixes one beat ahead).
  FollowState& f = Follow;
  const int spb = f.NextSamplesPerBeat > 0 ? f.NextSamplesPerBeat : engine_.SamplesPerBeat;
  f.NextSamplesPerBeat = engine_.SamplesPerBeat;
  f.PlayedTiempoG = g.CurrentTiempoG;
  const int n = DivisionsOf(f.PlayedTiempoG);
  const double rate = engine_.Format.SampleRate > 0 ? engine_.Format.SampleRate : 44100.0;
  for (int d = 0; d < n; ++d)
    f.DivisionTimes[static_cast<size_t>(d)] = static_cast<float>(1000.0 * DivisionStartFrame(spb, n, d) / rate);
  f.DivisionIndex = 0;
  f.DivisionStart = TickCount();
  f.DivisionPaused = false;
  DivisionTick();
}

void GuitarPanel::ShowPlayedDivision(int d) {
  const DivisionG& div = Follow.PlayedTiempoG.division[d];
  for (int j = 0; j < kGuitarStrings; ++j) {
    QLabel* l = StringNoteLabels[static_cast<size_t>(j)];
    if (div.strength[j] == 0) {
      // A string without a note keeps its mark, but a beat starts without it.
      if (d == 0) l->hide();
      continue;
    }
    const FingerMark m = PlayedNoteMark(j, div.fret[j], guitar_.Capo, sound_.Tuning);
    l->setText(QString::fromLatin1(m.text.c_str()).trimmed());
    l->move(m.left, m.top);
    l->show();
    l->raise();
  }
}

void GuitarPanel::DivisionTick() {
  FollowState& f = Follow;
  if (!Shown || engine_.PlayState == 0) return;
  const int64_t now = TickCount();
  if (engine_.PlayState == 2) {
    // In pause the marks stand still: every look at the clock moves the
    // beat's start on by the time paused since the last one (the time after
    // the last look before the music goes on, at most 10 ms, counts as played).
    if (f.DivisionPaused) f.DivisionStart += static_cast<uint32_t>(now - f.PausedAt);
    f.PausedAt = now;
    f.DivisionPaused = true;
    DivisionTimer->start(10);
    return;
  }
  f.DivisionPaused = false;
  const int n = DivisionsOf(f.PlayedTiempoG);
  const float e = static_cast<float>(static_cast<uint32_t>(now - f.DivisionStart));
  while (f.DivisionIndex < n && e >= f.DivisionTimes[static_cast<size_t>(f.DivisionIndex)]) {
    ShowPlayedDivision(f.DivisionIndex);
    f.DivisionIndex += 1;
  }
  if (f.DivisionIndex < n) {
    const float wait = f.DivisionTimes[static_cast<size_t>(f.DivisionIndex)] - e;
    DivisionTimer->start(std::max(0, static_cast<int>(std::ceil(wait))));
  }
}

void GuitarPanel::CursorTick() {
  if (!Shown || engine_.PlayState == 0) {
    CursorTimer->stop();
    return;
  }
  const uint32_t now = TickCount();
  if (engine_.PlayState == 2) {
    // In pause the line stands still and goes on from there.
    if (!Follow.Paused) Follow.CursorOffset = Follow.CursorBeats;
    Follow.Paused = true;
    Follow.BeatStartTick = now;
    return;
  }
  Follow.Paused = false;
  const float msPerBeat = 60000.0f / std::max(Follow.Bpm, 1.0f);
  const float elapsed = static_cast<float>(now - static_cast<uint32_t>(Follow.BeatStartTick));
  Follow.CursorBeats = std::min(1.0f, elapsed / msPerBeat + Follow.CursorOffset);
  PlaceBeatMarker(static_cast<float>(guitar_.GuitarBeat - 1) + Follow.CursorBeats);
}

void GuitarPanel::AfterStop() {
  CursorTimer->stop();
  DivisionTimer->stop();
  Follow.NextSamplesPerBeat = 0;
  // The fretboard shows the chord again.
  ShowFingerMarks();
  if (!Shown || guitar_.GuitarBars.empty()) return;
  // The beat where the view stands, and the marker back at its left edge.
  ReadCursorBeat(guitar_);
  PlaceBeatMarker(static_cast<float>(guitar_.GuitarBeat - 1));
}
