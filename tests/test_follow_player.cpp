// The rows the grids show of the player: a table of steps, each with the
// plan in play and what the sequence grid shows when the step comes.
#include <gtest/gtest.h>

#include "engine/follow.h"

namespace {

// Theme 2: entry 1 plays formula 0, entry 2 names no formula (a slot with
// no repetitions), entry 3 formula 4, entry 4 formula 7 (past the 6
// formulas there are); row 5 is the end row.
ThemePlan Plan() {
  ThemePlan p;
  p.tema = 2;
  p.formulaCount = 6;
  for (int f : {0, -1, 4, 7}) {
    PlanEntry e;
    e.formula = f;
    e.times = f < 0 ? 0 : 1;
    p.entries.push_back(e);
  }
  return p;
}

BeatCue CompasEnd(int row) {
  BeatCue c;
  c.compasEnded = true;
  c.row = row;
  return c;
}

TEST(FollowPlayer, RowToShowAfterEachStep) {
  const ThemePlan plan = Plan();
  BeatCue insideCompas = CompasEnd(3);
  insideCompas.compasEnded = false;
  BeatCue lastBeat = CompasEnd(1);
  lastBeat.stopped = true;
  const struct {
    const char* what;
    BeatCue cue;
    SequenceView view;
    std::optional<RowsToShow> rows;
  } cases[] = {
      {"the next entry, with its formula's row", CompasEnd(3), {2, 1, true}, RowsToShow{3, 5}},
      {"back to the first entry", CompasEnd(1), {2, 4, true}, RowsToShow{1, 1}},
      {"the entry already shown: the grid stays", CompasEnd(3), {2, 3, true}, std::nullopt},
      {"inside a compás nothing moves", insideCompas, {2, 1, true}, std::nullopt},
      {"a formula loop moves no entry row", CompasEnd(3), {2, 1, false}, std::nullopt},
      {"the grid shows another theme", CompasEnd(3), {1, 1, true}, std::nullopt},
      {"the grid shows no theme", CompasEnd(3), {-1, 1, true}, std::nullopt},
      {"a slot naming no formula leaves the formula grid", CompasEnd(2), {2, 1, true}, RowsToShow{2, 0}},
      {"a formula past the table leaves the formula grid", CompasEnd(4), {2, 1, true}, RowsToShow{4, 0}},
      {"the end row has no formula", CompasEnd(5), {2, 1, true}, RowsToShow{5, 0}},
      {"a row past the end row is not shown", CompasEnd(6), {2, 1, true}, std::nullopt},
      {"row 0 is the header", CompasEnd(0), {2, 1, true}, std::nullopt},
      {"the step that stops still shows where it ended", lastBeat, {2, 4, true}, RowsToShow{1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(RowToShow(c.cue, plan, c.view), c.rows) << c.what;
}

// The start, the stop and a command's selection show an entry row without
// a step: any row of the theme shown, the one selected too.
TEST(FollowPlayer, EntryRowsToShowWithoutAStep) {
  const ThemePlan plan = Plan();
  const struct {
    int row;
    SequenceView view;
    std::optional<RowsToShow> rows;
  } cases[] = {
      {1, {2, 1, false}, RowsToShow{1, 1}},  // selected already: shown again
      {3, {2, 1, true}, RowsToShow{3, 5}},
      {5, {2, 1, false}, RowsToShow{5, 0}},
      {3, {0, 1, false}, std::nullopt},
      {6, {2, 1, false}, std::nullopt},
      {-1, {2, 1, false}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryRowsToShow(plan, c.view, c.row), c.rows) << "row " << c.row;
  // An empty plan (no theme made yet) shows nothing.
  EXPECT_EQ(EntryRowsToShow(ThemePlan{}, SequenceView{-1, 1, false}, 1), std::nullopt);
}

}  // namespace

// The compás counter after a step: it changes when the first beat of a
// compás sounds, with that beat's compás and part; the step that ends a
// compás (its last beat sounding, the next compás's first beat mixed a
// buffer ahead, the sequencer already on the next compás or part) leaves it.
TEST(FollowPlayer, CompasToShowIsThatOfTheBeatThatSounds) {
  auto beat = [](int n, int compas, int partsLeft, bool theme = true) {
    BeatCue c;
    c.beat = n;
    c.beatCompas = compas;
    c.beatPartsLeft = partsLeft;
    c.beatTheme = theme;
    // What the sequencer has moved on to for the beat mixed ahead.
    c.compas = compas + 1;
    c.partsLeft = partsLeft > 1 ? partsLeft - 1 : partsLeft;
    return c;
  };
  BeatCue lastOfPass = beat(3, 3, 2);
  lastOfPass.compasEnded = true;  // the pass ends: the next beat is the ending's, in part 2
  BeatCue oneBeatCompasEnding = beat(1, 2, 1);
  oneBeatCompasEnding.compasEnded = true;
  BeatCue lastOfAll = beat(1, 3, 1);
  lastOfAll.compasEnded = true;
  lastOfAll.stopped = true;  // a compás of one beat, the last of the last part
  BeatCue loopWraps = beat(4, 1, 0, false);
  loopWraps.compasEnded = true;
  const struct {
    const char* what;
    BeatCue cue;
    std::optional<CompasShown> shown;
  } cases[] = {
      {"the first beat of a compás", beat(1, 2, 0), CompasShown{2, 0}},
      {"inside a compás", beat(2, 2, 0), std::nullopt},
      {"the last beat of a pass: the counter stays on it", lastOfPass, std::nullopt},
      {"the ending's first beat, in the next part", beat(1, 4, 1), CompasShown{4, 1}},
      {"an intro beat is counted 0", beat(1, 0, 2), CompasShown{0, 2}},
      {"a one-beat compás that ends as it sounds", oneBeatCompasEnding, CompasShown{2, 1}},
      {"the step that stops shows the beat that still plays", lastOfAll, CompasShown{3, 1}},
      {"a formula loop's first beat leaves the counter", beat(1, 1, 0, false), std::nullopt},
      {"a formula loop that starts again leaves it", loopWraps, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CompasToShow(c.cue), c.shown) << c.what;
}
