#include "core/i18n/languages.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/failure_notice.h"
#include "core/i18n/language_file.h"
#include "core/i18n/window_texts.h"
#include "core/settings/settings_store.h"
#include "core/shell/main_window.h"

#include <exception>
#include <optional>

namespace skarpo::core::i18n {

namespace {

constexpr char LanguageValue[] = "Langu";

} // namespace

Languages::Languages(shell::MainWindow& form, Catalog& catalog, core::Registry& registry,
                     const core::FileSystem& files, core::MessageBoxes& messages, core::Reporter& reporter,
                     std::string programFolder)
    : m_form(form), m_catalog(catalog), m_registry(registry), m_files(files), m_messages(messages),
      m_reporter(reporter), m_programFolder(std::move(programFolder)) {}

void Languages::readLanguageNames() {
    m_form.languageNames.clear();
    // Handled here, not by start-up: the names read so far stay.
    attempt(m_reporter, Subsystem::Localisation, "reading the language names", [this] {
        const auto text = readLanguageFile(m_files, m_programFolder);
        if (!text)
            return;
        for (const std::string& name : languageNames(*text))
            m_form.languageNames.addItem(name);
        if (m_form.languageNames.listCount() > 0 && !m_form.languageNames.list(0).empty())
            m_form.languageNames.select(0);
    });
}

void Languages::loadSelectedLanguage() {
    m_form.catalogEntries.clear();
    const int i = m_form.languageNames.listIndex();
    if (i < 0)
        return;
    // The entries appended so far stay in the catalog.
    attempt(m_reporter, Subsystem::Localisation, "loading the language " + m_form.languageNames.list(i), [&] {
        const auto text = readLanguageFile(m_files, m_programFolder);
        if (!text)
            return;
        std::optional<std::string> next;
        if (i + 1 < m_form.languageNames.listCount())
            next = m_form.languageNames.list(i + 1);
        for (const std::string& entry : sectionEntries(*text, m_form.languageNames.list(i), next))
            m_form.catalogEntries.addItem(entry);
    });
}

void Languages::captionsFromList() {
    for (int i = 0; i < m_form.languageNames.listCount(); ++i) {
        if (!m_form.languageEntries.exists(i))
            m_form.languageEntries.load(i, m_form.languageNames.list(i));
        m_form.languageEntries[i].setCaption(m_form.languageNames.list(i));
    }
    for (int i = 0; i < m_form.languageEntries.count(); ++i)
        m_form.languageEntries[i].setChecked(false);
}

void Languages::tickStored(const std::string& stored) {
    // Entry 0 carries the tick unless an entry's caption equals the stored name exactly.
    for (int i = 0; i < m_form.languageEntries.count(); ++i) {
        if (m_form.languageEntries[i].caption() == stored) {
            m_chosen = stored;
            m_form.languageEntries[0].setChecked(false);
            m_form.languageEntries[i].setChecked(true);
            return;
        }
        m_form.languageEntries[0].setChecked(true);
    }
}

void Languages::singleFrenchEntry() {
    m_form.languageEntries[0].setCaption(BuiltInLanguage);
    m_form.languageEntries[0].setChecked(true);
}

void Languages::buildLanguageMenu() {
    if (m_form.languageNames.listCount() == 0) {
        singleFrenchEntry();
        return;
    }
    captionsFromList();
    // The key path is still the settings key, where loading the settings left it.
    tickStored(m_registry.readValue(LanguageValue));
}

void Languages::selectNamesEqualTo(const std::string& name) {
    // Every name equal to it is selected in turn, and each selection loads its language over the one before:
    // only the last selection leaves a trace. Selecting just that one spares reading the file once per name
    // when a file repeats a name many times.
    for (int i = m_form.languageNames.listCount() - 1; i >= 0; --i)
        if (m_form.languageNames.list(i) == name) {
            m_form.languageNames.select(i);
            return;
        }
}

void Languages::selectChosenLanguage() {
    selectNamesEqualTo(m_chosen);
}

void Languages::pickLanguage(int index) {
    for (int i = 0; i < m_form.languageEntries.count(); ++i)
        m_form.languageEntries[i].setChecked(false);
    m_form.languageEntries[index].setChecked(true);
    const std::string caption = m_form.languageEntries[index].caption();
    std::optional<std::string> notRemembered;
    // The language changes all the same; it is only not remembered.
    attempt(
        m_reporter, Subsystem::Localisation, "remembering the language " + caption,
        [&] {
            m_registry.setKeyPath(settings::SettingsStore::SettingsKey);
            m_registry.writeValue(LanguageValue, caption);
        },
        [&](const std::exception& failure) {
            const auto* named = dynamic_cast<const Failure*>(&failure);
            notRemembered = named ? named->where() : std::string();
        });
    selectNamesEqualTo(caption);
    // A window that the new texts closed has nobody left to tell.
    if (applyMainWindowTexts() && notRemembered)
        tellFailure(m_catalog, m_messages, text::LanguageNotRemembered, *notRemembered,
                    core::MessageBoxes::Icon::Warning);
}

void Languages::languageMenuRecovery() {
    // Start-up has already failed; the menu stays as far as it got.
    attempt(m_reporter, Subsystem::Localisation, "rebuilding the language menu", [this] {
        if (m_form.languageNames.listCount() == 0) {
            singleFrenchEntry();
            return;
        }
        captionsFromList();
        // A failed read counts as no stored language.
        std::string stored;
        attempt(m_reporter, Subsystem::Localisation, "reading the stored language",
                [&] { stored = m_registry.readValue(LanguageValue); });
        tickStored(stored);
    });
}

bool Languages::applyMainWindowTexts() {
    return applyWindowTexts(m_catalog, mainWindowTargets(m_form), m_messages, m_reporter, m_form);
}

} // namespace skarpo::core::i18n
