#pragma once

#include <functional>

namespace skarpo::core::windows {

// The help and About windows, as the program opens them: modeless, one of each; asking again brings the open
// one forward.
class SecondaryWindows {
  public:
    virtual ~SecondaryWindows() = default;

    virtual void openHelp() = 0;
    virtual void openAbout() = 0;
    virtual void closeHelp() = 0;
    // Whether the help or the About window is open.
    virtual bool anyOpen() const = 0;

    // Set by the program; called once one of them has closed.
    std::function<void()> onClosed;
};

} // namespace skarpo::core::windows
