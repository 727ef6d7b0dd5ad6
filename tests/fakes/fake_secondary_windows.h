#pragma once

#include "core/windows/secondary_windows.h"

#include <string>
#include <vector>

namespace skarpo::fakes {

// Records what the program asks of its help and About windows: "help", "about" (each an opening or a bringing
// forward) and "close help", in order. The test closes a window as the user would with `close`.
class FakeSecondaryWindows : public core::windows::SecondaryWindows {
  public:
    void showHelp(const core::i18n::Catalog& catalog) override {
        requests.push_back("help");
        helpOpen = true;
        helpCatalog = &catalog;
    }
    void showAbout() override {
        requests.push_back("about");
        aboutOpen = true;
    }
    void closeHelp() override {
        requests.push_back("close help");
        close(helpOpen);
    }
    bool anyOpen() const override { return helpOpen || aboutOpen; }

    // Closes the window whose flag this is, if open, and tells the program.
    void close(bool& open) {
        if (!open)
            return;
        open = false;
        if (onClosed)
            onClosed();
    }

    std::vector<std::string> requests;
    bool helpOpen = false;
    bool aboutOpen = false;
    // The catalog the help window was last given.
    const core::i18n::Catalog* helpCatalog = nullptr;
};

} // namespace skarpo::fakes
