// The transport's lamps both editions' windows paint alike: a label's text
// colour as a lamp and the beat labels of a step. The transport's window
// logic itself (play, stop, the tempo sliders, following the player) is the
// TransportPanel's (engine/window/transport_panel.h).
#pragma once

#include <QLabel>
#include <array>

#include "engine/sequencer.h"

// A label's text colour as a lamp: the style is rebuilt only when the colour
// changes (eleven beat labels go grey at every beat). The colour stays in
// the label's "lampColour" property. A null label is left alone.
void SetLampColour(QLabel* label, const char* colour);

// The beat labels of a step: every label but the one the beat lights goes
// grey; that one turns red on an accented beat, lime on the others. False
// when the step lit no label.
bool LightBeatLabel(const std::array<QLabel*, 12>& labels, const BeatCue& cue);
