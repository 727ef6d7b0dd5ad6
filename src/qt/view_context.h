#pragma once

#include "qt/view_scale.h"

#include <QFont>

namespace skarpo::core {
class Clock;
class Reporter;
} // namespace skarpo::core

namespace skarpo::qt {

class ActivationTracker;

// What every window view of the program shares, set up once: the screen's scale, the windows' font, the clock
// that dates the status bars, the bookkeeping of activations between the program's windows, and where the
// failures of the handlers the views call are logged.
struct ViewContext {
    ViewScale scale;
    QFont font;
    core::Clock& clock;
    ActivationTracker& activation;
    core::Reporter& reporter;
};

// The font the windows' places were laid out for: the application's font at 8-point dialog size.
QFont windowFont();

} // namespace skarpo::qt
