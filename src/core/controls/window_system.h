#pragma once

namespace skarpo::core::controls {

class Window;

// What the program asks of the window system as a whole.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;
    // Gives a window model its on-screen view; the view goes when the model closes.
    virtual void present(Window& window) = 0;
    // Ends the program once the current event is handled.
    virtual void quit() = 0;
};

} // namespace skarpo::core::controls
