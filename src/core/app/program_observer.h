#pragma once

#include "core/app/main_window_view.h"

namespace skarpo::core::app {

// Someone outside the main window who follows the program (its object on the session bus): told what changed,
// as the main window's view is, and of what happens to the closing. Every call comes on the program's thread
// and must return at once.
class ProgramObserver {
  public:
    virtual ~ProgramObserver() = default;

    // Read the application's state again for what changed.
    virtual void changed(Changes what) = 0;
    // The warning fell due, `minutesLeft` before the stop; told before its box opens.
    virtual void warningDue(int minutesLeft) = 0;
    // The program asked the system to close the connection: at the stop, or as the user or a script asked.
    virtual void hungUp() = 0;
};

} // namespace skarpo::core::app
