#pragma once

#include "core/base/file_system.h"
#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/i18n/catalog.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skarpo::core::i18n {

// The languages of the language file: their names, the language menu and its tick, the chosen language's name
// (given in at start, remembered through `remember` when the user picks one), and loading a language into the
// catalog. The menu shows the languages; the ticked entry, the language in the catalog and the remembered
// name are kept in line here.
class Languages {
  public:
    Languages(Catalog& catalog, const core::FileSystem& files, core::MessageBoxes& messages,
              core::Reporter& reporter, std::string programFolder);

    // The names of the file's sections, in file order.
    const std::vector<std::string>& names() const { return m_names; }
    // The language whose entries the catalog holds, an index into names(); none before the first one loads.
    std::optional<std::size_t> loaded() const { return m_loaded; }
    // The language menu: one caption per entry (the names, or the built-in language alone), and the entry
    // ticked. Empty until start-up builds it.
    const std::vector<std::string>& menu() const { return m_menu; }
    std::optional<std::size_t> ticked() const { return m_ticked; }

    // Told whenever menu() or ticked() change.
    std::function<void()> onMenuChanged;
    // Shows the catalog's texts in the main window; false when that failed and closed the window.
    std::function<bool()> showTexts;
    // Remembers the name of the language the user picked; throws skarpo::core::Failure, naming where it could
    // not be written, when it cannot.
    std::function<void(const std::string& name)> remember;

    // The name remembered from an earlier pick, as start-up read it; empty for none.
    void setStoredName(std::string name) { m_stored = std::move(name); }

    // Start-up: reads the names and loads the first language, unless its name is empty. A missing or
    // unreadable file leaves no names and the catalog as it is.
    void readLanguageNames();
    // Start-up: one menu entry per language, the stored language ticked and chosen.
    void buildLanguageMenu();
    // Start-up: loads the chosen language.
    void loadChosenLanguage();
    // The user picks a language in the menu: tick, remember, load, show. When the choice cannot be remembered
    // the language changes all the same, and the user is told, in the new language, that it will not be
    // remembered and where it could not be written.
    void pickLanguage(std::size_t index);
    // After a failed start-up: the language menu as far as the names allow; no language is loaded. Never
    // fails.
    void languageMenuRecovery();

  private:
    void load(std::size_t index);
    void loadLastNamed(const std::string& name);
    void menuFromNames();
    void tickStored(const std::string& stored);
    void tick(std::optional<std::size_t> index);

    Catalog& m_catalog;
    const core::FileSystem& m_files;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    std::string m_programFolder;
    std::vector<std::string> m_names;
    std::optional<std::size_t> m_loaded;
    std::vector<std::string> m_menu;
    std::optional<std::size_t> m_ticked;
    // The name given in by start-up.
    std::string m_stored;
    // The stored name, once start-up has found it in the menu.
    std::string m_chosen;
};

} // namespace skarpo::core::i18n
