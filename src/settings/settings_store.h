#pragma once

#include "platform/message_box.h"
#include "platform/registry.h"

#include <string>

namespace skarpo::i18n {
class Catalog;
}
namespace skarpo::shell {
class Form1;
}

namespace skarpo::settings {

// The user's settings: one text value per setting under the program's key, the controls of the main window
// holding the working copy. Seeding, loading (`parametre`), saving and resetting.
class SettingsStore {
public:
    static constexpr char SoftwareKey[] = "HKEY_LOCAL_MACHINE\\software";
    static constexpr char SettingsKey[] = "HKEY_LOCAL_MACHINE\\software\\Skarpo";
    static constexpr char RunKey[] = "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\run";
    static constexpr char RunValue[] = "Skarpo";

    // The nine settings, in the order every operation handles them, with their defaults.
    struct Setting {
        const char* name;
        const char* defaultText;
    };
    static constexpr Setting Settings[] = {
        {"Demarrage", "0"}, {"Reduite", "0"}, {"Actif", "0"},     {"Prevenir", "1"},          {"Fois", "5"},
        {"Heure", "1"},     {"Durée", "0"},   {"Temps", "2 Heures"}, {"HeureArret", "00:00:00"},
    };

    SettingsStore(shell::Form1& form, platform::Registry& sReg, i18n::Catalog& catalog,
                  platform::MessageBoxes& messages);

    // Writes every missing value with its default; never overwrites one. A failure goes to the caller.
    void seed();
    // Loads the stored values into the controls, raising their handlers. A value that cannot be read or used
    // is skipped; its control keeps what it held.
    void parametre();
    // Save, after the user's confirmation.
    void Command1_Click();
    // Back to the defaults, after the user's confirmation, then load them.
    void Command2_Click();

    // Reading the stored texts as the controls need them; each fails on a text it cannot read.
    static int readWholeNumber(const std::string& text);
    // A stored check box: 0 or 1.
    static int readCheckState(const std::string& text);
    // "True" or "False" in any case, or a number: 0 is false, any other number true.
    static bool readBoolean(const std::string& text);

private:
    void load(int index, const std::string& text);
    std::string stateText(int index) const;
    bool confirm(const char* textCode, const char* text, const char* titleCode, const char* title);

    shell::Form1& m_form;
    platform::Registry& m_reg;
    i18n::Catalog& m_catalog;
    platform::MessageBoxes& m_messages;
};

} // namespace skarpo::settings
