#pragma once

#include "qt/view_scale.h"

#include <QFont>

namespace skarpo::core {
class Clock;
}

namespace skarpo::qt {

class ActivationTracker;

// What every window view of the program shares, set up once: the screen's scale, the windows' font, the clock
// that dates the status bars, and the bookkeeping of activations between the program's windows.
struct ViewContext {
    ViewScale scale;
    QFont font;
    core::Clock& clock;
    ActivationTracker& activation;
};

// The font the windows' places were laid out for: the application's font at 8-point dialog size.
QFont windowFont();

} // namespace skarpo::qt
