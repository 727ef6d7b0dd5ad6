#pragma once

#include "core/controls/window.h"
#include "core/controls/window_system.h"

#include <memory>
#include <string>
#include <vector>

namespace skarpo::fakes {

// Records what the program asks of the window system and of each window's host. Bringing a window to the
// front activates it, as a window system does, unless `activateOnFront` is off.
class FakeWindowSystem : public core::controls::WindowSystem {
  public:
    void present(core::controls::Window& window) override {
        presented.push_back(window.name());
        m_hosts.push_back(std::make_unique<Host>(*this, window));
        window.setHost(m_hosts.back().get());
    }
    void quit() override { ++quits; }

    std::vector<std::string> presented;
    // "front <window>", "popup <menu>", "repaint <window>", in order.
    std::vector<std::string> requests;
    int quits = 0;
    bool activateOnFront = true;

  private:
    class Host : public core::controls::WindowHost {
      public:
        Host(FakeWindowSystem& system, core::controls::Window& window) : m_system(system), m_window(window) {}
        void bringToFront() override {
            m_system.requests.push_back("front " + m_window.name());
            if (m_system.activateOnFront && m_window.onActivate)
                m_window.onActivate();
        }
        void popupMenu(core::controls::MenuItem& menu) override {
            m_system.requests.push_back("popup " + menu.name());
        }
        void repaint() override { m_system.requests.push_back("repaint " + m_window.name()); }

      private:
        FakeWindowSystem& m_system;
        core::controls::Window& m_window;
    };
    std::vector<std::unique_ptr<Host>> m_hosts;
};

} // namespace skarpo::fakes
