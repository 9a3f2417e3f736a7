#include "engine/window/transport_panel.h"

#include <QLineEdit>
#include <QSlider>
#include <QString>
#include <algorithm>

#include "engine/mixer.h"
#include "engine/sound_messages.h"
#include "engine/window/transport_steps.h"
#include "platform/files/text.h"
#include "rhythm/editor_logic.h"
#include "rhythm/records.h"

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
  if (!deck_) return;
  // The output is looked at on every tick, paused too: a device that goes
  // during a pause is said at once, not when the user resumes.
  if (deck_->WatchOutput()) return;
  if (!w_.clock || deck_->IsPaused()) return;  // a pause adds nothing
  w_.clock->setText(QString::fromStdString(ElapsedTimeText(deck_->Elapsed())));
}

void TransportPanel::Down(QPushButton* button) const {
  if (rules_.buttonsStayDown && button) button->setChecked(true);
}

void TransportPanel::ShowStopped(bool wasTheme) const {
  FocusLog();
  Log("Stop");
  if (side_.showPlaying) side_.showPlaying(false, wasTheme);
  if (wasTheme && deck_ && side_.entryAfterStop && side_.selectedEntry) {
    const int row = rules_.stopShowsFirstEntry ? 1 : deck_->State().EntryRow;
    if (side_.selectedEntry() != row) side_.entryAfterStop(row);
  }
  if (side_.afterStop) side_.afterStop();
  StopClock();
}

// The clock turns silver; the elapsed time stops with the next finished
// buffer (LastBufferPlayed), or here when none will come.
void TransportPanel::StopClock() const {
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

void TransportPanel::Log(const QString& line) const {
  if (side_.log) side_.log(line);
}

void TransportPanel::FocusLog() const {
  if (side_.focusLog) side_.focusLog();
}

void TransportPanel::BeatStep() const {
  if (side_.beatMixed) side_.beatMixed();
  if (side_.startBeatStep) side_.startBeatStep();
}

bool TransportPanel::RefusedWithoutOutput() const {
  if (!deck_ || deck_->OutputOpen()) return false;
  const std::string systemText = side_.outputError ? side_.outputError() : std::string();
  Log(QString::fromUtf8(SoundOutputMissingMessage(English(), systemText).c_str()));
  return true;
}

void TransportPanel::PlayTheme() const {
  if (!deck_ || !rhythm_) return;
  if (deck_->IsPaused()) {
    PauseOrResume();
    return;
  }
  if ((side_.busy && side_.busy()) || RefusedWithoutOutput()) return;
  if (rules_.focusBeforeChecks) FocusLog();
  deck_->SelectTheme(side_.selectedTheme ? side_.selectedTheme() : -1);
  const int theme = rhythm_->CurrentTema;
  const int themes = rules_.onlyCountedThemes ? std::clamp(rhythm_->TemaCount, 0, kMaxTemas) : kMaxTemas;
  if (theme < 0 || theme >= themes) return;
  const Tema& th = rhythm_->Temas[static_cast<size_t>(theme)];
  // Already playing, or nothing to play: the running playback is left alone.
  if (th.entryCount == 0 || (side_.shownEntries ? side_.shownEntries() : 0) == 0 || deck_->IsPlaying()) return;
  if (!rules_.focusBeforeChecks) FocusLog();
  const float bpm = side_.themeTempo ? side_.themeTempo(theme)
                    : w_.themeTempo  ? static_cast<float>(SliderBpm(w_.themeTempo->value()))
                                     : 120.0f;
  // The theme's sequence from its record, from the entry the user selected.
  const EngineState& E = deck_->State();
  ColourClock(true);
  const int selected = side_.selectedEntry ? side_.selectedEntry() : 1;
  deck_->PlayTheme(theme, selected, bpm, [&] {
    if (E.EntryRow != selected && side_.showEntryRow) side_.showEntryRow(E.EntryRow);
    if (side_.normaliseTheme) side_.normaliseTheme(theme);
    if (side_.showPlaying) side_.showPlaying(true, true);
  });
  ShowCompasCounter(English());
  ShowTempo();
  Log("Play " + (side_.themeTitle ? side_.themeTitle() : QString()));
  StartClock();
  BeatStep();
}

void TransportPanel::PlayFormula() const {
  if (!deck_ || !rhythm_) return;
  if (rules_.focusBeforeChecks) FocusLog();
  const float bpm = w_.formulaTempo ? static_cast<float>(SliderBpm(w_.formulaTempo->value())) : 120.0f;
  if (deck_->IsPaused()) {
    if (rules_.formulaResumesAtItsTempo) deck_->SetBpm(bpm);
    PauseOrResume();
    return;
  }
  // A sequence that plays goes on as it is: both its halves are on the device.
  if (deck_->IsPlaying() || (side_.busy && side_.busy()) || RefusedWithoutOutput()) return;
  const int f = side_.selectedFormula ? side_.selectedFormula() : -1;
  if (f < 0 || f >= std::clamp(rhythm_->FormulaCount, 0, kMaxFormulas)) return;
  if (!rules_.focusBeforeChecks) FocusLog();
  if (rules_.logFormulaPlay) Log("Play " + (side_.formulaTitle ? side_.formulaTitle() : QString()));
  // The player's start: a silent compás, then the first beat queued.
  ColourClock(false);
  deck_->PlayFormula(f, bpm);
  BeatStep();
  StartClock();
  if (side_.showPlaying) side_.showPlaying(true, false);
}

void TransportPanel::Stop() const {
  if (!deck_) return;
  const bool wasTheme = deck_->ThemePlays();
  deck_->Stop(true);
  ShowStopped(wasTheme);
}

bool TransportPanel::FollowBeat(const BeatCue& cue) const {
  if (!deck_) return true;
  if (side_.shownSequence && side_.paintRows) {
    if (const std::optional<RowsToShow> rows = RowToShow(cue, deck_->Plan(), side_.shownSequence())) {
      side_.paintRows(*rows);
    }
  }
  if (const std::optional<CompasShown> shown = CompasToShow(cue)) ShowCompasCounter(*shown, English());
  if (cue.stopped) {
    ShowStopped(true);
    return false;
  }
  return true;
}

int TransportPanel::FormulaTempoMoved() const {
  if (!deck_ || !w_.formulaTempo) return 0;
  const int bpm = SliderBpm(w_.formulaTempo->value());
  if (w_.typedTempo && w_.typedTempo->text() != QString::number(bpm)) w_.typedTempo->setText(QString::number(bpm));
  deck_->SetTempo(bpm);
  // The tempo label shows the new tempo at once, in the form the beats
  // write it (while playing, the next beat writes it again from the engine).
  if (w_.tempo) w_.tempo->setText(QString::fromStdString(TempoText(bpm)));
  const int row = side_.selectedFormula ? side_.selectedFormula() : -1;
  return rhythm_ && row >= 0 && row < kMaxFormulas ? rhythm_->Formulas[static_cast<size_t>(row)].Beats() : 0;
}

int TransportPanel::ThemeTempoMoved() const {
  if (!deck_ || !w_.themeTempo) return 120;
  const int pos = w_.themeTempo->value();
  const int bpm = SliderBpm(pos);
  if (w_.formulaTempo && w_.formulaTempo->value() != pos) w_.formulaTempo->setValue(pos);
  if (w_.tempo) w_.tempo->setText(QString::fromStdString(TempoText(bpm)));
  deck_->SetMsPerBeat(bpm);
  return bpm;
}

int TransportPanel::BeginWavExport() const {
  if (!deck_ || !rhythm_) return -1;
  Stop();
  deck_->RewindOutput();
  deck_->SelectTheme(side_.selectedTheme ? side_.selectedTheme() : -1);
  return rhythm_->CurrentTema;
}

FileDialogRequest TransportPanel::WavExportRequest(const QString& folder, const QString& tempoText) const {
  FileDialogRequest req;
  req.title = Tr("Exportar WAV", "Export WAV");
  req.initialDir = folder;
  req.filter = "WAV|*.wav";
  const QString theme = side_.themeName ? side_.themeName() : QString();
  req.defaultName = L1(DefaultExportName(ToL1(theme), ToL1(tempoText),
                                         deck_ ? deck_->State().Controls.ClickPatternCode : '0'));
  return req;
}

void TransportPanel::TellWavExport(const std::string& path, const WavExportResult& r) const {
  const auto tell = [&](const QString& text) {
    if (side_.message) side_.message(text);
  };
  if (r.ok) {
    Log(English() ? "File : " + FromFs(path) + " saved" : "Archivo : " + FromFs(path) + " guardado");
  } else if (rules_.tellTooLongExport && r.tooLong) {
    tell(Tr("El tema es demasiado largo para un archivo WAV (4 GB):\r\n",
            "The song is too long for a WAV file (4 GB):\r\n") +
         FromFs(path));
  } else {
    tell(Tr("No se puede guardar el archivo:\r\n", "I cannot save the file:\r\n") + FromFs(r.error));
  }
}
