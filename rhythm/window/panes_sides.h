// The part of the formulas and themes panels' window sides (FormulasPanel::
// WindowSide, ThemesPanel::WindowSide) that both main windows give alike:
// the language, the dialogs, the change mark, the sound list, the theme
// grid and its selection, the tempo sliders and the compás counter. Each
// window adds its own hooks to what these return. Templates over the window
// class, whose part they use is stated by the concept PanesSideWindow.
//
// Included only by the windows' handler files.
#pragma once

#include <QLineEdit>
#include <QSlider>
#include <QString>
#include <concepts>
#include <string>
#include <vector>

#include "engine/transport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/string_grid.h"
#include "rhythm/window/formulas_panel.h"
#include "rhythm/window/themes_panel.h"

namespace panes_sides {

// What the shared part of the sides calls back in a window.
template <class Form>
concept PanesSideWindow = requires(Form& f, int n) {
  { f.English } -> std::convertible_to<bool>;
  { *f.dialogs } -> std::convertible_to<Dialogs&>;
  f.Cambios();
  f.ShowModifiedMark();
  f.ShowCompasCounter();
  f.LayoutPatternGrid(n);
  f.SGTemasSelectCell(n, n);
  { f.SoundList } -> std::convertible_to<const std::vector<std::string>&>;
  { f.SGTemas } -> std::convertible_to<StringGrid*>;
  { f.TB1 } -> std::convertible_to<QSlider*>;  // the theme tempo
  { f.TB2 } -> std::convertible_to<QSlider*>;  // the formula tempo
  { f.Edit1 } -> std::convertible_to<QLineEdit*>;  // the typed formula tempo
};

// The formulas panel's side as both windows give it, but the rows of the
// theme grid written again and the window's own hooks.
template <PanesSideWindow Form>
FormulasPanel::WindowSide FormulasSideOf(Form& w) {
  FormulasPanel::WindowSide side;
  side.english = [&w] { return w.English; };
  side.dialogs = [&w]() -> Dialogs& { return *w.dialogs; };
  side.changed = [&w] { w.Cambios(); };
  side.modifiedMark = [&w] { w.ShowModifiedMark(); };
  side.soundList = [&w]() -> const std::vector<std::string>& { return w.SoundList; };
  side.themesGrid = [&w] { return static_cast<StringGrid*>(w.SGTemas); };
  side.formulaTempo = [&w] {
    const int bpm = SliderBpm(w.TB2->value());
    w.Edit1->setText(QString::number(bpm));
    return bpm;
  };
  side.selectThemeAgain = [&w] { w.SGTemasSelectCell(w.SGTemas->Col(), w.SGTemas->Row()); };
  side.layoutPatternGrid = [&w](int beats) { w.LayoutPatternGrid(beats); };
  return side;
}

// The themes panel's side as both windows give it, but the window's own hooks.
template <PanesSideWindow Form>
ThemesPanel::WindowSide ThemesSideOf(Form& w) {
  ThemesPanel::WindowSide side;
  side.english = [&w] { return w.English; };
  side.dialogs = [&w]() -> Dialogs& { return *w.dialogs; };
  side.changed = [&w] { w.Cambios(); };
  side.themeTempoSlider = [&w] { return static_cast<QSlider*>(w.TB1); };
  side.showCompasCounter = [&w] { w.ShowCompasCounter(); };
  side.selectTheme = [&w](int row) { w.SGTemasSelectCell(w.SGTemas->Col(), row); };
  return side;
}

}  // namespace panes_sides
