#include "core/settings/settings_store.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"

#include <utility>

namespace skarpo::core::settings {

namespace {

// The place a failure names, if it names one.
std::string whereOf(const std::exception& failure) {
    const auto* named = dynamic_cast<const Failure*>(&failure);
    return named ? named->where() : std::string();
}

SettingsStorage::Values defaultValues() {
    SettingsStorage::Values values;
    for (const SettingField& field : settingsTable())
        values.emplace(field.key, field.defaultText);
    return values;
}

} // namespace

SettingsStore::SettingsStore(SettingsStorage& storage, Autostart& autostart, core::Reporter& reporter)
    : m_storage(storage), m_autostart(autostart), m_reporter(reporter) {}

void SettingsStore::seedingFailed(const std::exception& failure) {
    m_seedingFailure = whereOf(failure);
}

SettingsStore::Loaded SettingsStore::loadAtStart() {
    Loaded loaded;
    SettingsStorage::Reading reading;
    // Storage that cannot be read holds nothing for start-up: the defaults serve, and it is left alone.
    if (!attempt(
            m_reporter, Subsystem::Settings, "completing the stored settings",
            [&] { reading = m_storage.read(); },
            [&](const std::exception& failure) { seedingFailed(failure); }))
        return loaded;

    SettingsStorage::Values missing;
    for (const SettingField& field : settingsTable()) {
        const auto stored = reading.values.find(std::string(field.key));
        if (stored == reading.values.end()) {
            missing.emplace(field.key, field.defaultText);
            continue;
        }
        // An empty text is a missing value that an earlier version may have left: nothing to read.
        if (stored->second.empty())
            continue;
        attempt(m_reporter, Subsystem::Settings,
                "loading the setting " + std::string(field.key) + " \"" + stored->second + "\"",
                [&] { field.read(loaded.settings, stored->second); });
    }
    if (const auto language = reading.values.find(std::string(LanguageKey)); language != reading.values.end())
        loaded.language = language->second;

    attempt(
        m_reporter, Subsystem::Settings, "completing the stored settings",
        [&] {
            // Completing storage that could be read only in part would rewrite it without the part that could
            // not: only the user's own save may do that.
            if (reading.incomplete)
                throw *reading.incomplete;
            if (!missing.empty() || reading.outdated)
                m_storage.write(missing);
        },
        [&](const std::exception& failure) { seedingFailed(failure); });
    return loaded;
}

std::optional<std::string> SettingsStore::takeSeedingFailure() {
    return std::exchange(m_seedingFailure, std::nullopt);
}

void SettingsStore::save(const Settings& settings, const std::string& programFile) {
    SettingsStorage::Values values;
    for (const SettingField& field : settingsTable())
        values.emplace(field.key, field.write(settings));
    m_storage.write(values);
    if (settings.startAtLogin)
        m_autostart.enable(programFile);
    else
        m_autostart.disable();
}

Settings SettingsStore::reset() {
    m_storage.write(defaultValues());
    m_autostart.disable();
    return Settings{};
}

void SettingsStore::rememberLanguage(const std::string& name) {
    m_storage.write({{std::string(LanguageKey), name}});
}

} // namespace skarpo::core::settings
