#pragma once

#include "core/base/file_system.h"
#include "core/base/message_boxes.h"
#include "core/base/registry.h"
#include "core/base/reporter.h"
#include "core/i18n/catalog.h"

#include <string>

namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::i18n {

// The languages of the language file: their names in the hidden list languageNames, the language menu
// `languageEntries`, the choice remembered in the registry value "Langu", loading a language into the
// catalog, and the main window's texts. The three places that show the language in use (languageNames's
// selection, the ticked menu entry, "Langu") are kept in line here.
class Languages {
  public:
    Languages(shell::MainWindow& form, Catalog& catalog, core::Registry& registry,
              const core::FileSystem& files, core::MessageBoxes& messages, core::Reporter& reporter,
              std::string programFolder);

    // Reads the language names into languageNames and selects the first, which loads it. A missing or
    // unreadable file leaves languageNames and the catalog empty.
    void readLanguageNames();
    // languageNames's click handler: loads the selected language's entries into the catalog, read afresh from
    // the file.
    void loadSelectedLanguage();
    // Start-up: one menu entry per language, the stored language ticked and chosen. Registry failures reach
    // the caller (start-up's own failure handler).
    void buildLanguageMenu();
    // Start-up: selects the chosen language in languageNames, which loads it.
    void selectChosenLanguage();
    // The user picks a language in the menu: tick, remember, load, show. When the choice cannot be remembered
    // the language changes all the same, and the user is told, in the new language, that it will not be
    // remembered and where it could not be written.
    void pickLanguage(int index);
    // After a failed start-up: the language menu as far as languageNames allows; no language is loaded. Never
    // fails.
    void languageMenuRecovery();

    // The current language's texts into the main window. On a failure the message is shown and the main
    // window closes; gives false then.
    bool applyMainWindowTexts();

  private:
    void captionsFromList();
    void tickStored(const std::string& stored);
    void singleFrenchEntry();
    void selectNamesEqualTo(const std::string& name);

    shell::MainWindow& m_form;
    Catalog& m_catalog;
    core::Registry& m_registry;
    const core::FileSystem& m_files;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    std::string m_programFolder;
    std::string m_chosen;
};

} // namespace skarpo::core::i18n
