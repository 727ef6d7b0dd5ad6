#pragma once

#include <cstdint>

namespace skarpo::core::app {

// What of the main window changed, for its view to show again.
enum class Change : std::uint8_t {
    Window = 1,        // shown, minimised, hidden or closed
    Settings = 2,      // the settings being edited
    Look = 4,          // enabled parts, the rows shown, the countdown and the duration's stop time
    Panels = 8,        // the status panels
    Texts = 16,        // the language's texts
    LanguageMenu = 32, // the languages and the one ticked
    Closing = 64,      // the coming stop moved, a warning fell due or passed, the postpones left
};
using Changes = std::uint8_t;
inline constexpr Changes Everything = 127;

constexpr bool has(Changes changes, Change change) {
    return (changes & static_cast<Changes>(change)) != 0;
}

// The main window's view, as the application sees it. Every call comes on the program's thread.
class MainWindowView {
  public:
    virtual ~MainWindowView() = default;

    // Read the application's state again for what changed.
    virtual void changed(Changes what) = 0;
    // Raise and activate the window.
    virtual void bringToFront() = 0;
    // Open the icon's pop-up menu at the pointer and return once it has closed. The application may have
    // closed the window meanwhile (the menu's "Quitter").
    virtual void popUpTrayMenu() = 0;
};

} // namespace skarpo::core::app
