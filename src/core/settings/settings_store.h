#pragma once

#include "core/base/reporter.h"
#include "core/settings/autostart.h"
#include "core/settings/settings.h"
#include "core/settings/settings_storage.h"

#include <optional>
#include <string>

namespace skarpo::core::settings {

// The user's settings in their storage and the start-at-login entry: loading and completing them at start,
// saving, resetting, and remembering the chosen language. Persistence only: asking the user and telling of a
// failure are the caller's.
class SettingsStore {
  public:
    SettingsStore(SettingsStorage& storage, Autostart& autostart, core::Reporter& reporter);

    struct Loaded {
        Settings settings;
        // The chosen language's name; empty when none is stored.
        std::string language;
    };

    // Start-up: reads the storage once. A value that cannot be used keeps its default (logged); a missing
    // value is written back with its default, in one write that never replaces a stored value. When the
    // storage cannot be read, or only in part, or that write fails, start-up goes on with what could be read
    // and the defaults, the storage is left as it is, and seedingFailure() keeps where it failed (logged).
    Loaded loadAtStart();
    // Where completing the stored settings failed at start, until it is taken: the user is told once.
    std::optional<std::string> takeSeedingFailure();

    // The nine settings in one write, then the start-at-login entry, on to start `programFile` or off.
    void save(const Settings& settings, const std::string& programFile);
    // The nine defaults in one write, then the start-at-login entry off; gives the defaults.
    Settings reset();
    void rememberLanguage(const std::string& name);

  private:
    void seedingFailed(const std::exception& failure);

    SettingsStorage& m_storage;
    Autostart& m_autostart;
    core::Reporter& m_reporter;
    std::optional<std::string> m_seedingFailure;
};

} // namespace skarpo::core::settings
