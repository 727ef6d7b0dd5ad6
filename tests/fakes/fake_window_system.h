#pragma once

#include "platform/controls/window.h"
#include "platform/window_system.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// Records what the program asks of the window system and of each window's host.
class FakeWindowSystem : public platform::WindowSystem, public platform::WindowHost {
public:
    void present(platform::Window& window) override {
        presented.push_back(window.name());
        window.setHost(this);
    }
    void quit() override { ++quits; }

    void bringToFront() override { requests.push_back("front"); }
    void popupMenu(platform::MenuItem& menu) override { requests.push_back("popup " + menu.name()); }
    void repaint() override { requests.push_back("repaint"); }

    std::vector<std::string> presented;
    std::vector<std::string> requests;
    int quits = 0;
};

} // namespace skarpo::fakes
