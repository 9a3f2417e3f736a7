#include "engine/window/transport_panel.h"

#include <QString>

#include "engine/window/transport_steps.h"
#include "rhythm/editor_logic.h"

bool TransportPanel::ShowBeat(const BeatCue& cue) const { return LightBeatLabel(w_.beatLabels, cue); }

void TransportPanel::ShowTempo() const {
  if (w_.tempo && deck_) w_.tempo->setText(QString::fromLatin1(deck_->State().BpmText));
}

void TransportPanel::ShowCompasCounter(bool english) const {
  if (deck_) ShowCompasCounter(deck_->CounterShown(), english);
}

void TransportPanel::ShowCompasCounter(const CompasShown& shown, bool english) const {
  if (!w_.counter || !deck_) return;
  const EngineState& E = deck_->State();
  w_.counter->setText(QString::fromStdString(
      CompasCounterText(shown.compas, E.CompasCount, E.ThemeParts, shown.partsLeft, true, english)));
}

void TransportPanel::ColourClock(bool theme) const {
  SetLampColour(w_.clock, theme ? rules_.themeClock : rules_.formulaClock);
}

void TransportPanel::StartClock() const {
  if (w_.clockTimer) w_.clockTimer->start();
}

void TransportPanel::TickClock() const {
  if (!deck_ || !w_.clock || deck_->IsPaused()) return;  // a pause adds nothing
  w_.clock->setText(QString::fromStdString(ElapsedTimeText(deck_->Elapsed())));
}

void TransportPanel::Down(QPushButton* button) const {
  if (rules_.buttonsStayDown && button) button->setChecked(true);
}

void TransportPanel::ShowStopped() const {
  Down(w_.stopFormula);
  Down(w_.stopTheme);
  SetLampColour(w_.clock, "silver");
  if (!deck_ || !w_.clockTimer) return;
  const auto& halves = deck_->Output().Halves();
  const bool nothingQueued = !halves[0].Queued() && !halves[1].Queued();
  if (!deck_->OutputOpen()) {
    if (rules_.stopClockWhenNothingQueued && w_.clockTimer->isActive()) TickClock();
    w_.clockTimer->stop();
  } else if (rules_.stopClockWhenNothingQueued && nothingQueued && w_.clockTimer->isActive()) {
    TickClock();
    w_.clockTimer->stop();
  }
}

void TransportPanel::LastBufferPlayed() const {
  if (rules_.lastBufferTicksClock) TickClock();
  if (w_.clockTimer) w_.clockTimer->stop();
}

int TransportPanel::PauseOrResume() const {
  if (!deck_) return 0;
  const int found = deck_->State().PlayState;
  if (found == 1) {
    deck_->Pause();
    if (w_.clock) w_.clock->setText(QString::fromStdString(ElapsedTimeText(deck_->State().ElapsedMs)));
  } else if (found == 2) {
    deck_->Resume();
    Down(w_.playTheme);
  } else {
    Down(w_.stopTheme);
  }
  return found;
}
