#include "core/i18n/languages.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/failure_notice.h"
#include "core/i18n/language_file.h"

#include <exception>

namespace skarpo::core::i18n {

Languages::Languages(Catalog& catalog, const core::FileSystem& files, core::MessageBoxes& messages,
                     core::Reporter& reporter, std::string programFolder)
    : m_catalog(catalog), m_files(files), m_messages(messages), m_reporter(reporter),
      m_programFolder(std::move(programFolder)) {}

void Languages::readLanguageNames() {
    m_names.clear();
    m_loaded.reset();
    // Handled here, not by start-up: the program goes on in its built-in texts.
    attempt(m_reporter, Subsystem::Localisation, "reading the language names", [this] {
        const auto text = readLanguageFile(m_files, m_programFolder);
        if (!text)
            return;
        m_names = languageNames(*text);
        if (!m_names.empty() && !m_names.front().empty())
            load(0);
    });
}

void Languages::load(std::size_t index) {
    m_loaded = index;
    m_catalog.clear();
    // A language that cannot be read leaves the built-in texts.
    attempt(m_reporter, Subsystem::Localisation, "loading the language " + m_names[index], [&] {
        // Read afresh: the file may have changed since the names were read.
        const auto text = readLanguageFile(m_files, m_programFolder);
        if (!text)
            return;
        std::optional<std::string> next;
        if (index + 1 < m_names.size())
            next = m_names[index + 1];
        m_catalog.load(sectionEntries(*text, m_names[index], next));
    });
}

void Languages::loadLastNamed(const std::string& name) {
    // Loading every language of that name in turn would leave the last one loaded: loading that one alone
    // spares reading the file once per repeated name.
    for (std::size_t i = m_names.size(); i-- > 0;)
        if (m_names[i] == name) {
            load(i);
            return;
        }
}

void Languages::tick(std::optional<std::size_t> index) {
    m_ticked = index;
    if (onMenuChanged)
        onMenuChanged();
}

void Languages::menuFromNames() {
    m_menu = m_names.empty() ? std::vector<std::string>{BuiltInLanguage} : m_names;
    tick(m_names.empty() ? std::optional<std::size_t>(0) : std::nullopt);
}

void Languages::tickStored(const std::string& stored) {
    // The first entry whose caption is the stored name exactly, else the first entry.
    for (std::size_t i = 0; i < m_menu.size(); ++i)
        if (m_menu[i] == stored) {
            m_chosen = stored;
            tick(i);
            return;
        }
    tick(0);
}

void Languages::buildLanguageMenu() {
    menuFromNames();
    if (m_names.empty())
        return;
    tickStored(m_stored);
}

void Languages::loadChosenLanguage() {
    loadLastNamed(m_chosen);
}

void Languages::pickLanguage(std::size_t index) {
    const std::string name = m_menu.at(index);
    tick(index);
    std::optional<std::string> notRemembered;
    // The language changes all the same; it is only not remembered.
    attempt(
        m_reporter, Subsystem::Localisation, "remembering the language " + name,
        [&] {
            if (remember)
                remember(name);
        },
        [&](const std::exception& failure) {
            const auto* named = dynamic_cast<const Failure*>(&failure);
            notRemembered = named ? named->where() : std::string();
        });
    loadLastNamed(name);
    // A window that the new texts closed has nobody left to tell.
    const bool shown = !showTexts || showTexts();
    if (shown && notRemembered)
        tellFailure(m_catalog, m_messages, text::LanguageNotRemembered, *notRemembered,
                    core::MessageBoxes::Icon::Warning);
}

void Languages::languageMenuRecovery() {
    // Start-up has already failed; the menu stays as far as it got.
    attempt(m_reporter, Subsystem::Localisation, "rebuilding the language menu", [this] {
        menuFromNames();
        if (m_names.empty())
            return;
        tickStored(m_stored);
    });
}

} // namespace skarpo::core::i18n
