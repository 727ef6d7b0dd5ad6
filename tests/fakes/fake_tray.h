#pragma once

#include "core/base/tray.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// Records each call as "show <image> <tip>" or "hide"; `click` is the user activating the icon.
class FakeTray : public core::Tray {
  public:
    void show(const std::string& image, const std::string& tip) override {
        calls.push_back("show " + image + " " + tip);
    }
    void hide() override { calls.push_back("hide"); }

    void click(Button button) {
        if (onActivated)
            onActivated(button);
    }

    std::vector<std::string> calls;
};

} // namespace skarpo::fakes
