#include "core/windows/help.h"

#include "core/i18n/builtin_texts.h"
#include "core/i18n/window_texts.h"

namespace skarpo::core::windows {

const std::vector<Help::Target>& Help::targets() {
    static const std::vector<Target> table = {
        // The closing tab follows C106 with the fixed-time heading, not C145 with the page's heading.
        {"C106", {Part::FixedTimeHeading, Part::ClosingTab}},
        {"C109", {Part::DurationHeading}},
        {"C136", {Part::Introduction}},
        {"C137", {Part::GeneralHeading, Part::GeneralTab}},
        {"C138", {Part::StartAtLoginHelp}},
        {"C139", {Part::HideAtStartHelp}},
        {"C140", {Part::ClosingOffHelp}},
        {"C141", {Part::WarnBeforeStopHelp}},
        {"C143", {Part::FixedTimeHelp}},
        {"C144", {Part::FixedTimeHowTo}},
        {"C145", {Part::ClosingHeading}},
        {"C146", {Part::DurationHelp}},
        {"C147", {Part::DurationHowTo}},
        {"C148", {Part::ButtonsTab}},
        {"C149", {Part::SaveHelp}},
        {"C150", {Part::ResetHelp}},
        {"C151", {Part::HideHelp}},
        {"C152", {Part::CloseButton}},
    };
    return table;
}

Help::Help(const i18n::Catalog& catalog, core::MessageBoxes& messages, core::Reporter& reporter)
    : m_catalog(catalog), m_messages(messages), m_reporter(reporter) {
    // Before any language, the built-in texts; the closing tab starts as its page's heading.
    for (const Target& target : targets())
        for (Part part : target.parts)
            m_texts[static_cast<std::size_t>(part)] = i18n::builtInText(target.code);
    m_texts[static_cast<std::size_t>(Part::ClosingTab)] = i18n::builtInText("C145");
}

void Help::activated() {
    applyTexts();
}

bool Help::applyTexts() {
    std::vector<i18n::WindowText> writes;
    for (const Target& target : targets())
        writes.push_back({target.code, [this, &target](const std::string& text) {
                              for (Part part : target.parts) {
                                  m_texts[static_cast<std::size_t>(part)] = text;
                                  if (onTextChanged)
                                      onTextChanged(part);
                              }
                          }});
    // A copy: the window, and this object with it, may go while the failure's box is open.
    const std::function<void()> close = [close = onClose] {
        if (close)
            close();
    };
    return i18n::applyWindowTexts(m_catalog, writes, m_messages, m_reporter, "helpWindow", close);
}

void Help::showPage(Page page) {
    if (page == m_page)
        return;
    m_page = page;
    if (onPageChanged)
        onPageChanged();
}

} // namespace skarpo::core::windows
