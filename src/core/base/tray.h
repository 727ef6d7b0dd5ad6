#pragma once

#include <functional>
#include <string>

namespace skarpo::core {

// The program's icon in the notification area.
class Tray {
  public:
    // How the user activated the icon.
    enum class Button { Left, Right, Double, Middle };

    virtual ~Tray() = default;

    // Shows the icon (an image of the program's own, by name) with this tip; when shown already, takes the
    // new image and tip.
    virtual void show(const std::string& image, const std::string& tip) = 0;
    // Takes the icon away; nothing when it is not shown.
    virtual void hide() = 0;

    // Set by the program; the tray calls it on the window's thread for each activation of the shown icon.
    std::function<void(Button)> onActivated;
};

} // namespace skarpo::core
