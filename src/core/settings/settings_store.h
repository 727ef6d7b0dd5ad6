#pragma once

#include "core/base/message_boxes.h"
#include "core/base/registry.h"
#include "core/base/reporter.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::settings {

// The user's settings: one text value per setting under the program's key, the controls of the main window
// holding the working copy. Seeding, loading (`load`), saving and resetting.
class SettingsStore {
  public:
    static constexpr char SoftwareKey[] = "HKEY_LOCAL_MACHINE\\software";
    static constexpr char SettingsKey[] = "HKEY_LOCAL_MACHINE\\software\\Skarpo";
    static constexpr char RunKey[] = "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\run";
    static constexpr char RunValue[] = "Skarpo";

    // One setting: the name of its value under the settings key, the text it is seeded and reset with, how
    // loading puts a stored text into its control (throwing skarpo::core::Failure on a text it cannot use),
    // and the text saving writes for the control.
    struct Setting {
        const char* name;
        const char* defaultText;
        void (*load)(shell::MainWindow& form, const std::string& text);
        std::string (*save)(const shell::MainWindow& form);
    };
    // The nine settings, in the order every operation handles them.
    static const std::array<Setting, 9> Settings;

    SettingsStore(shell::MainWindow& form, core::Registry& registry, i18n::Catalog& catalog,
                  core::MessageBoxes& messages, core::Reporter& reporter);

    // Writes every missing value with its default; never overwrites one. When that fails (a settings file
    // that cannot be read, a folder in its place, a folder that cannot be written), start-up goes on: the
    // controls take the defaults, the loading that follows puts over them what can be read, and the file is
    // not touched. The failure is logged and kept for tellSeedingFailure.
    void seed();
    // Start-up, once the chosen language is loaded: tells the user, once, that seeding failed and where.
    void tellSeedingFailure();
    // Loads the stored values into the controls, raising their handlers. A value that cannot be read or used
    // is skipped (and logged); its control keeps what it held.
    void load();
    // Save, after the user's confirmation. A failure stops it there and is told with the file's path.
    void save();
    // Back to the defaults, after the user's confirmation, then load them. A failure stops it there, without
    // loading, and is told with the file's path.
    void reset();

    // Reading the stored texts as the controls need them; each fails on a text it cannot read.
    static int readWholeNumber(const std::string& text);
    // A stored check box: 0 or 1.
    static int readCheckState(const std::string& text);
    // "True" or "False" in any case, or a number: 0 is false, any other number true.
    static bool readBoolean(const std::string& text);

  private:
    void loadDefaults();
    bool confirm(std::string_view textCode, std::string_view titleCode);
    // Says that saving or resetting failed, and where.
    void tell(std::string_view textCode, const std::exception& failure);

    shell::MainWindow& m_form;
    core::Registry& m_registry;
    i18n::Catalog& m_catalog;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    // Where seeding failed, until the user is told.
    std::optional<std::string> m_seedingFailure;
};

} // namespace skarpo::core::settings
