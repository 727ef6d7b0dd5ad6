/*
 * Maps the program's settings to and from named text values in the registry through one table that
 * pairs each value's name and default text with a parser and a writer. loadAtStart first fills in
 * defaults for missing values and then reads. read starts from default Settings and lets each
 * value that reads, is not empty and parses replace its field, logging every failure through
 * attempt. save and reset write the whole table in order and then the run-at-login value, and let
 * a failure propagate with earlier writes kept.
 */
#include "core/app/settings_persistence.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/base/text.h"
#include "core/settings/durations.h"
#include "core/settings/settings_store.h"

#include <array>

namespace skarpo::core::app {

using settings::ClosingMode;
using settings::Settings;
using settings::SettingsStore;

namespace {

// One stored setting: read parses the text into its field and throws to reject it; write gives the
// text that save stores.
struct Value {
    const char* name;
    const char* defaultText;
    void (*read)(Settings&, const std::string&);
    std::string (*write)(const Settings&);
};

bool check(const std::string& text) {
    return SettingsStore::readCheckState(text) == 1;
}
std::string checkText(bool on) {
    return on ? "1" : "0";
}

const std::array<Value, 9> Values{{
    {"Demarrage", "0", [](Settings& s, const std::string& t) { s.startAtLogin = check(t); },
     [](const Settings& s) { return checkText(s.startAtLogin); }},
    {"Reduite", "0", [](Settings& s, const std::string& t) { s.hideAtStart = check(t); },
     [](const Settings& s) { return checkText(s.hideAtStart); }},
    {"Actif", "0", [](Settings& s, const std::string& t) { s.closingOff = check(t); },
     [](const Settings& s) { return checkText(s.closingOff); }},
    {"Prevenir", "1", [](Settings& s, const std::string& t) { s.warnBeforeStop = check(t); },
     [](const Settings& s) { return checkText(s.warnBeforeStop); }},
    {"Fois", "5",
     [](Settings& s, const std::string& t) {
         const int minutes = SettingsStore::readWholeNumber(t);
         if (minutes < 1 || minutes > 10)
             throw Failure("not a warning lead: " + t);
         s.warningLead = minutes;
     },
     [](const Settings& s) { return std::to_string(s.warningLead); }},
    {"Heure", "1",
     [](Settings& s, const std::string& t) {
         // Heure and Durée share closingMode and are read in table order: each sets its own mode
         // when true and, when false, clears only its own. So "True" then "False" leaves
         // FixedTime, and two "True" values end in Duration.
         if (SettingsStore::readBoolean(t))
             s.closingMode = ClosingMode::FixedTime;
         else if (s.closingMode == ClosingMode::FixedTime)
             s.closingMode = ClosingMode::None;
     },
     [](const Settings& s) {
         return std::string(s.closingMode == ClosingMode::FixedTime ? "True" : "False");
     }},
    {"Durée", "0",
     [](Settings& s, const std::string& t) {
         if (SettingsStore::readBoolean(t))
             s.closingMode = ClosingMode::Duration;
         else if (s.closingMode == ClosingMode::Duration)
             s.closingMode = ClosingMode::None;
     },
     [](const Settings& s) {
         return std::string(s.closingMode == ClosingMode::Duration ? "True" : "False");
     }},
    {"Temps", "2 Heures",
     [](Settings& s, const std::string& t) {
         // Stored as the index of the choice whose stored text matches, ignoring case; an unknown
         // text throws and the default stays.
         for (std::size_t i = 0; i < settings::DurationChoices.size(); ++i)
             if (equalsIgnoringCase(settings::DurationChoices[i].stored, t)) {
                 s.duration = i;
                 return;
             }
         throw Failure("no such entry");
     },
     [](const Settings& s) { return std::string(settings::DurationChoices.at(s.duration).stored); }},
    {"HeureArret", "00:00:00",
     [](Settings& s, const std::string& t) {
         const auto time = TimeOfDay::parse(trimBlanks(t));
         if (!time)
             throw Failure("not a time: " + t);
         s.stopTime = *time;
     },
     [](const Settings& s) { return s.stopTime.text(); }},
}};

// The place a Failure names, else the empty text; loadAtStart keeps even an empty place, so
// takeSeedingFailure still reports the failure.
std::string whereOf(const std::exception& failure) {
    const auto* named = dynamic_cast<const Failure*>(&failure);
    return named ? named->where() : std::string();
}

} // namespace

SettingsPersistence::SettingsPersistence(core::Registry& registry, core::Reporter& reporter)
    : m_registry(registry), m_reporter(reporter) {}

Settings SettingsPersistence::loadAtStart() {
    attempt(
        m_reporter, Subsystem::Settings, "completing the stored settings",
        [&] {
            // Checked before any write, so that defaults are never added to a store only part of
            // which could be read.
            m_registry.checkReadable();
            m_registry.setKeyPath(SettingsStore::SoftwareKey);
            m_registry.createKey("Skarpo");
            m_registry.setKeyPath(SettingsStore::SettingsKey);
            // Only missing values get their default; values already stored stay as they are.
            for (const Value& value : Values)
                if (!m_registry.valueExists(value.name))
                    m_registry.writeValue(value.name, value.defaultText);
        },
        [&](const std::exception& failure) { m_seedingFailure = whereOf(failure); });
    // Read even after a seeding failure: each value is then read on its own and falls back to its
    // default.
    return read();
}

std::optional<std::string> SettingsPersistence::takeSeedingFailure() {
    // Gives the place once; later calls give nothing.
    return std::exchange(m_seedingFailure, std::nullopt);
}

Settings SettingsPersistence::read() {
    Settings settings;
    attempt(m_reporter, Subsystem::Settings, "opening the stored settings",
            [&] { m_registry.setKeyPath(SettingsStore::SettingsKey); });
    for (const Value& value : Values) {
        std::string text;
        // A value that cannot be read, or that reads empty because it is missing, leaves the
        // default in place.
        if (!attempt(m_reporter, Subsystem::Settings, std::string("reading the setting ") + value.name,
                     [&] { text = m_registry.readValue(value.name); }))
            continue;
        if (text.empty())
            continue;
        attempt(m_reporter, Subsystem::Settings,
                std::string("loading the setting ") + value.name + " \"" + text + "\"",
                [&] { value.read(settings, text); });
    }
    return settings;
}

void SettingsPersistence::save(const Settings& settings, const std::string& programFile) {
    m_registry.setKeyPath(SettingsStore::SettingsKey);
    for (const Value& value : Values)
        m_registry.writeValue(value.name, value.write(settings));
    // Holds the program's file when starting at login, else the empty text; it is written after
    // the settings, so a failure above leaves it as it was.
    m_registry.setKeyPath(SettingsStore::RunKey);
    m_registry.writeValue(SettingsStore::RunValue, settings.startAtLogin ? programFile : std::string());
}

Settings SettingsPersistence::reset() {
    m_registry.setKeyPath(SettingsStore::SettingsKey);
    for (const Value& value : Values)
        m_registry.writeValue(value.name, value.defaultText);
    m_registry.setKeyPath(SettingsStore::RunKey);
    m_registry.writeValue(SettingsStore::RunValue, {});
    // Read back so the result is what the defaults parse to.
    return read();
}

} // namespace skarpo::core::app
