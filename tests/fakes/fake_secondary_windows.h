#pragma once

#include "core/windows/secondary_windows.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// The help and About windows as open flags; records "help", "about" (an opening, or bringing the open one
// forward) and "close help". `close` is the user closing one.
class FakeSecondaryWindows : public core::windows::SecondaryWindows {
  public:
    void openHelp() override {
        calls.push_back("help");
        help = true;
    }
    void openAbout() override {
        calls.push_back("about");
        about = true;
    }
    void closeHelp() override {
        calls.push_back("close help");
        close(help);
    }
    bool anyOpen() const override { return help || about; }

    void close(bool& window) {
        if (!window)
            return;
        window = false;
        if (onClosed)
            onClosed();
    }

    bool help = false;
    bool about = false;
    std::vector<std::string> calls;
};

} // namespace skarpo::fakes
