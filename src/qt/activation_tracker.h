#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace skarpo::qt {

// What one window knows of its own activations.
struct WindowActivation {
    // No activation since the window was shown.
    bool first = true;
    // The program asked for the window to be activated: the activation that follows counts as coming from the
    // program, wherever the focus was.
    bool requested = false;
};

// Tells whether a window of the program became active because of the program (the first activation after
// showing, one the program asked for, one handed over from another of its windows) or because the user came
// back from another program. A hand-over arrives right after one of the program's windows lost the
// activation; coming back from another program arrives later than `handOver`.
class ActivationTracker {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ActivationTracker(std::chrono::milliseconds handOver,
                               std::function<Clock::time_point()> now = &Clock::now);

    // One of the program's windows lost the activation.
    void windowDeactivated();
    // `window` became active: whether that came from the program. Its first and requested marks are used up.
    bool fromProgram(WindowActivation& window);

  private:
    std::chrono::milliseconds m_handOver;
    std::function<Clock::time_point()> m_now;
    std::optional<Clock::time_point> m_lastDeactivation;
};

} // namespace skarpo::qt
