#pragma once

#include <functional>
#include <string>

namespace skarpo::core {

// The program's icon in the notification area, and whether the desktop has such an area to show it in.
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

    // Whether the desktop has a notification area now, where a shown icon is seen. The desktop may answer
    // after start-up; until it has, an area is taken to be there.
    virtual bool hasNotificationArea() const = 0;

    // Set by the program; the tray calls it on the window's thread for each activation of the shown icon.
    std::function<void(Button)> onActivated;
    // Set by the program; the tray calls it on the window's thread when it learns something of the area: the
    // desktop's first answer, an area that appears (a panel started after the program) or goes.
    std::function<void()> onNotificationAreaChanged;
};

} // namespace skarpo::core
