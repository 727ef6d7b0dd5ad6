#pragma once

#include "core/i18n/catalog.h"

#include <functional>

namespace skarpo::core::windows {

// The program's help and About windows, as the program asks for them. Both are modeless and one of each:
// asking again brings the open one forward. The window system makes them; each closes by its own buttons or
// close box.
class SecondaryWindows {
  public:
    virtual ~SecondaryWindows() = default;

    // Opens the help window over `catalog`, whose language it shows (the catalog outlives the window), or
    // brings the open one forward, which then shows the language in use.
    virtual void showHelp(const i18n::Catalog& catalog) = 0;
    // Opens the About window, or brings the open one forward.
    virtual void showAbout() = 0;
    // Closes the help window if it is open.
    virtual void closeHelp() = 0;
    // Whether the help or the About window is open.
    virtual bool anyOpen() const = 0;

    // Told after one of them has closed (anyOpen tells what is left); the closed window goes after the event
    // that closed it.
    std::function<void()> onClosed;
};

} // namespace skarpo::core::windows
