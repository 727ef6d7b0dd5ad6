#pragma once

#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/i18n/catalog.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace skarpo::core::windows {

// The help window's behaviour: the settings and the main window's picture buttons explained on three pages
// under tabs, in the language in use. Its texts follow the main window's catalog each time the window becomes
// the program's active window. A new one is made for every opening, so each opening starts from the built-in
// texts on the first page.
class Help {
  public:
    static constexpr char Caption[] = "Aide de Skarpo";

    // The pages, in the order of their tabs.
    enum class Page { General, Closing, Buttons };

    // The places that show a coded text.
    enum class Part {
        GeneralTab,
        ClosingTab,
        ButtonsTab,
        // The general page.
        Introduction,
        GeneralHeading,
        StartAtLoginHelp,
        HideAtStartHelp,
        ClosingOffHelp,
        WarnBeforeStopHelp,
        // The closing page.
        ClosingHeading,
        FixedTimeHeading,
        FixedTimeHelp,
        FixedTimeHowTo,
        DurationHeading,
        DurationHelp,
        DurationHowTo,
        // The buttons page, each beside the image of its button.
        SaveHelp,
        ResetHelp,
        HideHelp,
        CloseButton,
    };
    static constexpr std::size_t PartCount = static_cast<std::size_t>(Part::CloseButton) + 1;

    // Where each code's text goes, in the order the texts are written.
    struct Target {
        const char* code;
        std::vector<Part> parts;
    };
    static const std::vector<Target>& targets();

    Help(const i18n::Catalog& catalog, core::MessageBoxes& messages, core::Reporter& reporter);
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    const std::string& text(Part part) const { return m_texts[static_cast<std::size_t>(part)]; }
    Page page() const { return m_page; }

    // The window became the program's active window.
    void activated();
    // The current language's texts into the window, as for the main window: a code the language does not give
    // keeps its text. On a failure the texts already written stay, a message says so and the window closes
    // (`onClose`); false then.
    bool applyTexts();
    // The user chose the tab of `page`: only that page is seen.
    void showPage(Page page);

    // Told of each text written, after it is written; a throw stops the writing there.
    std::function<void(Part)> onTextChanged;
    // Told when another page is shown.
    std::function<void()> onPageChanged;
    // The window must close: its texts could not be shown.
    std::function<void()> onClose;

  private:
    const i18n::Catalog& m_catalog;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    std::array<std::string, PartCount> m_texts;
    Page m_page = Page::General;
};

} // namespace skarpo::core::windows
