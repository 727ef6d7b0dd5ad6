#pragma once

#include <string>

namespace skarpo::core::settings {

// Where the settings live in the registry, and how their stored texts read.
class SettingsStore {
  public:
    static constexpr char SoftwareKey[] = "HKEY_LOCAL_MACHINE\\software";
    static constexpr char SettingsKey[] = "HKEY_LOCAL_MACHINE\\software\\Skarpo";
    static constexpr char RunKey[] = "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\run";
    static constexpr char RunValue[] = "Skarpo";

    // Reading the stored texts; each fails on a text it cannot read.
    static int readWholeNumber(const std::string& text);
    // A stored check box: 0 or 1.
    static int readCheckState(const std::string& text);
    // "True" or "False" in any case, or a number: 0 is false, any other number true.
    static bool readBoolean(const std::string& text);
};

} // namespace skarpo::core::settings
