#pragma once

#include "core/base/failure.h"
#include "core/base/tray.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// Records each call as "show <image> <tip>" or "hide"; `click` is the user activating the icon. The desktop
// has a notification area unless the test says otherwise.
class FakeTray : public core::Tray {
  public:
    void show(const std::string& image, const std::string& tip) override {
        if (failShow)
            throw core::Failure("no panel");
        calls.push_back("show " + image + " " + tip);
    }
    void hide() override { calls.push_back("hide"); }
    bool hasNotificationArea() const override { return area; }

    void click(Button button) {
        if (onActivated)
            onActivated(button);
    }
    // The desktop tells whether it has an area (its first answer, or a panel that comes or goes).
    void tellArea(bool present) {
        area = present;
        if (onNotificationAreaChanged)
            onNotificationAreaChanged();
    }

    std::vector<std::string> calls;
    bool area = true;
    // Showing the icon fails, as where no panel can take it.
    bool failShow = false;
};

} // namespace skarpo::fakes
