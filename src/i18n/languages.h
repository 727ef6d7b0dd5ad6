#pragma once

#include "i18n/catalog.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/registry.h"

#include <string>
#include <vector>

namespace skarpo::shell {
class Form1;
}

namespace skarpo::i18n {

// The languages of the language file beside the program: the names in the hidden list List1, the language
// menu, the choice remembered in "Langu", loading a language into the catalog, and the main window's texts.
class Languages {
public:
    Languages(shell::Form1& form, Catalog& catalog, platform::Registry& sReg, const platform::FileSystem& files,
              platform::MessageBoxes& messages, std::string programFolder);

    // Reads the language names into List1 and loads the first language.
    void lecture();
    // List1's click handler: loads the selected language into the catalog.
    void valeur();
    // Start-up: one menu entry per language, the stored language ticked and chosen.
    void buildLanguageMenu();
    // Start-up: selects the chosen language in List1, which loads it.
    void selectChosenLanguage();
    // The user picks a language in the menu.
    void langue_Click(int index);
    // After a failed start-up: the language menu as far as it can be rebuilt; no language is loaded.
    void languageMenuRecovery();

    // The current language's texts into the main window. On a failure the texts already written stay, a
    // message says so and the main window closes; gives false then.
    bool langues();
    // The same scan and failure handling over any targets (the main window's are `targets()`).
    bool applyTexts(const std::vector<Catalog::Target>& targets);
    std::vector<Catalog::Target> targets();

    // The name of the language chosen at start-up; empty when none matched.
    const std::string& chosen() const { return m_chosen; }

private:
    void captionsFromList();
    void tickStored(const std::string& stored);
    void selectNamesEqualTo(const std::string& name);

    shell::Form1& m_form;
    Catalog& m_catalog;
    platform::Registry& m_reg;
    const platform::FileSystem& m_files;
    platform::MessageBoxes& m_messages;
    std::string m_programFolder;
    std::string m_chosen;
};

} // namespace skarpo::i18n
