// The tracks panel of the professional window ("Pistas"): the pattern grid
// as it draws there (a muted or silent track's sound grey, the beat cells as
// rhythm notation while "Partitura" is checked), the 16 tracks' pan and
// volume sliders with the theme shown, and their mute and solo buttons
// (the guitar's too). The panel owns these widgets' behaviour; the pattern
// grid's editing is the formulas panel's, which it draws with. The basic
// window has none of it: its tracks have no pan, volume, mute or solo.
#pragma once

#include <QRect>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "rhythm/editor_state.h"
#include "rhythm/records.h"

class FormulasPanel;
class QCheckBox;
class QPainter;
class QPushButton;
class QSlider;
class Transport;
struct EngineState;
struct RhythmTables;

class TracksPanel {
 public:
  // What the panel asks of the window it serves.
  struct WindowSide {
    std::function<bool()> english;
    std::function<void()> changed;  // an edit of the set (Cambios)
    std::function<const std::vector<std::string>&()> soundList;
    std::function<int()> themeShown;  // the theme row selected - 1, whose pans and volumes the sliders edit
  };

  TracksPanel(RhythmTables& rhythm, const EngineState& engine, Transport& deck, GuardFlags& guards,
              FormulasPanel& formulas, WindowSide side);
  TracksPanel(const TracksPanel&) = delete;
  TracksPanel& operator=(const TracksPanel&) = delete;

  // The theme's pans and volumes into the sliders and the transport; their
  // handlers store nothing meanwhile.
  void LoadTheme(const Tema& th);
  // A slider moved by the user: every track's pan (or volume) into the
  // theme shown and the transport, each slider's hint its value.
  void TakePans();
  void TakeVolumes();
  // A mute or solo button clicked: every button's state into the transport,
  // and all of them shown as the transport holds them.
  void TakeMutes();
  void TakeSolos();
  void ShowMuteSolo();
  // The mute and solo buttons of tracks a and b exchanged (a track move).
  void SwapMuteSolo(int a, int b);
  // A cell of the pattern grid drawn over the grid's own drawing.
  void DrawPatternCell(QPainter* p, int col, int row, const QRect& rect);

  // The widgets, under the names the window has always given them.
  std::array<QSlider*, 16> TBPan{};            // TBPan1..TBPan16
  std::array<QSlider*, 16> TBVol{};            // TBVol1..TBVol16
  std::array<QPushButton*, 17> MuteButtons{};  // Mute1..Mute16, MuteG
  std::array<QPushButton*, 17> SoloButtons{};  // Solo1..Solo16, SoloG
  QCheckBox* LasNotas = nullptr;               // "Partitura"

 private:
  RhythmTables& rhythm_;
  const EngineState& engine_;
  Transport& deck_;
  GuardFlags& g_;
  FormulasPanel& formulas_;
  WindowSide side_;
};
