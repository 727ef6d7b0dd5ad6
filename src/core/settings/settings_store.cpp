#include "core/settings/settings_store.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/base/text.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/i18n/failure_notice.h"
#include "core/shell/main_window.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace skarpo::core::settings {

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

SettingsStore::SettingsStore(shell::MainWindow& form, core::Registry& registry, i18n::Catalog& catalog,
                             core::MessageBoxes& messages, core::Reporter& reporter)
    : m_form(form), m_registry(registry), m_catalog(catalog), m_messages(messages), m_reporter(reporter) {}

int SettingsStore::readWholeNumber(const std::string& text) {
    const std::string trimmed = core::trimBlanks(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw Failure("not a whole number: " + text);
    return value;
}

int SettingsStore::readCheckState(const std::string& text) {
    // Saving writes 0 or 1. A grayed box (2) would show a state that the program never acts on.
    const int value = readWholeNumber(text);
    if (value != 0 && value != 1)
        throw Failure("not a check box state: " + text);
    return value;
}

bool SettingsStore::readBoolean(const std::string& text) {
    const std::string trimmed = core::trimBlanks(text);
    const std::string word = lower(trimmed);
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    // Any number: 0 is false, every other one true, whether whole or not ("0.5", "1e0", "-0.0").
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    const bool number =
        first != last && end == last && (error == std::errc() || error == std::errc::result_out_of_range);
    // from_chars also reads "inf" and "nan", which are no numbers a user would store.
    if (!number || (error == std::errc() && !std::isfinite(value)))
        throw Failure("not a Boolean: " + text);
    // Out of range is too large or too small to hold, and so not 0 either.
    return error == std::errc::result_out_of_range || value != 0;
}

namespace {

using shell::MainWindow;

void loadCheck(controls::CheckBox& box, const std::string& text) {
    box.setValue(SettingsStore::readCheckState(text));
}
std::string checkText(const controls::CheckBox& box) {
    return std::to_string(box.value());
}
void loadOption(controls::OptionButton& button, const std::string& text) {
    button.setValue(SettingsStore::readBoolean(text));
}
std::string optionText(const controls::OptionButton& button) {
    return button.isSet() ? "True" : "False";
}
void loadTime(controls::TimePicker& picker, const std::string& text) {
    const auto time = TimeOfDay::parse(core::trimBlanks(text));
    if (!time)
        throw Failure("not a time: " + text);
    picker.setValue(*time);
}

// The duration list shows its entries in the language in use; the stored text is the French one.
void loadDuration(controls::ComboBox& list, const std::string& text) {
    const auto& choices = MainWindow::DurationChoices;
    for (std::size_t i = 0; i < std::size(choices); ++i)
        if (core::equalsIgnoringCase(choices[i].stored, text)) {
            list.setListIndex(static_cast<int>(i));
            return;
        }
    throw Failure("no such entry");
}
std::string durationText(const MainWindow& window) {
    const MainWindow::DurationChoice* chosen = window.chosenDuration();
    return chosen ? std::string(chosen->stored) : std::string();
}

// The place a failure names, if it names one.
std::string whereOf(const std::exception& failure) {
    const auto* named = dynamic_cast<const Failure*>(&failure);
    return named ? named->where() : std::string();
}

} // namespace

// The value names are the settings file's; the controls hold the working copy. Check boxes are stored as
// numbers, option buttons as "True" or "False"; their defaults are numbers all the same.
constinit const std::array<SettingsStore::Setting, 9> SettingsStore::Settings{{
    {"Demarrage", "0", [](MainWindow& w, const std::string& t) { loadCheck(w.startAtLogin, t); },
     [](const MainWindow& w) { return checkText(w.startAtLogin); }},
    {"Reduite", "0", [](MainWindow& w, const std::string& t) { loadCheck(w.hideAtStart, t); },
     [](const MainWindow& w) { return checkText(w.hideAtStart); }},
    {"Actif", "0", [](MainWindow& w, const std::string& t) { loadCheck(w.closingOff, t); },
     [](const MainWindow& w) { return checkText(w.closingOff); }},
    {"Prevenir", "1", [](MainWindow& w, const std::string& t) { loadCheck(w.warnBeforeStop, t); },
     [](const MainWindow& w) { return checkText(w.warnBeforeStop); }},
    {"Fois", "5", [](MainWindow& w, const std::string& t) { w.warningLead.setText(t); },
     [](const MainWindow& w) { return w.warningLead.text(); }},
    {"Heure", "1", [](MainWindow& w, const std::string& t) { loadOption(w.fixedTimeMode, t); },
     [](const MainWindow& w) { return optionText(w.fixedTimeMode); }},
    {"Durée", "0", [](MainWindow& w, const std::string& t) { loadOption(w.durationMode, t); },
     [](const MainWindow& w) { return optionText(w.durationMode); }},
    // Stored as "2 heures": loading matches without regard to case.
    {"Temps", "2 Heures", [](MainWindow& w, const std::string& t) { loadDuration(w.duration, t); },
     [](const MainWindow& w) { return durationText(w); }},
    {"HeureArret", "00:00:00", [](MainWindow& w, const std::string& t) { loadTime(w.stopTime, t); },
     [](const MainWindow& w) { return w.stopTime.value().text(); }},
}};

void SettingsStore::seed() {
    core::attempt(
        m_reporter, core::Subsystem::Settings, "completing the stored settings",
        [&] {
            // Completing a file that cannot be read in full would rewrite it without the part that could not
            // be read: only the user's own save may do that.
            m_registry.checkReadable();
            m_registry.setKeyPath(SoftwareKey);
            m_form.settingsKeyName.setCaption("Skarpo");
            m_registry.createKey(core::trimBlanks(m_form.settingsKeyName.caption()));
            m_registry.setKeyPath(SettingsKey);
            for (const Setting& setting : Settings)
                if (!m_registry.valueExists(setting.name))
                    m_registry.writeValue(setting.name, setting.defaultText);
        },
        [&](const std::exception& failure) {
            // A settings file that cannot be read reads as holding nothing: starting on the controls' design
            // state, or giving up on start-up, would both leave the user without the defaults.
            m_seedingFailure = whereOf(failure);
            loadDefaults();
        });
}

void SettingsStore::tellSeedingFailure() {
    if (!m_seedingFailure)
        return;
    const std::string where = *std::exchange(m_seedingFailure, std::nullopt);
    i18n::tellFailure(m_catalog, m_messages, i18n::text::SettingsUnreadable, where,
                      core::MessageBoxes::Icon::Warning);
}

void SettingsStore::loadDefaults() {
    for (const Setting& setting : Settings)
        core::attempt(m_reporter, core::Subsystem::Settings,
                      std::string("loading the default of ") + setting.name,
                      [&] { setting.load(m_form, setting.defaultText); });
}

void SettingsStore::load() {
    // Each value is a step of its own: a failing one is skipped and loading goes on.
    core::attempt(m_reporter, core::Subsystem::Settings, "opening the stored settings",
                  [&] { m_registry.setKeyPath(SettingsKey); });
    for (const Setting& setting : Settings) {
        std::string text;
        if (!core::attempt(m_reporter, core::Subsystem::Settings,
                           std::string("reading the setting ") + setting.name,
                           [&] { text = m_registry.readValue(setting.name); }))
            continue;
        // A missing value reads as the empty text, as all of them do at the first loading of a first start:
        // there is nothing to load, and that is no fault.
        if (text.empty())
            continue;
        core::attempt(m_reporter, core::Subsystem::Settings,
                      std::string("loading the setting ") + setting.name + " \"" + text + "\"",
                      [&] { setting.load(m_form, text); });
    }
}

bool SettingsStore::confirm(std::string_view textCode, std::string_view titleCode) {
    return m_messages.ask(m_catalog.text(textCode), m_catalog.text(titleCode),
                          core::MessageBoxes::Buttons::OkCancel,
                          core::MessageBoxes::Icon::Question) == core::MessageBoxes::Answer::Ok;
}

void SettingsStore::tell(std::string_view textCode, const std::exception& failure) {
    i18n::tellFailure(m_catalog, m_messages, textCode, whereOf(failure), core::MessageBoxes::Icon::Stop);
}

void SettingsStore::save() {
    // Saving stops at its first failing step; what was written stays written, and each write is whole.
    core::attempt(
        m_reporter, core::Subsystem::Settings, "saving the settings",
        [&] {
            if (!confirm(i18n::text::SaveQuestion, i18n::text::SaveTitle))
                return;
            m_registry.setKeyPath(SettingsKey);
            for (const Setting& setting : Settings)
                m_registry.writeValue(setting.name, setting.save(m_form));
            m_registry.setKeyPath(RunKey);
            m_registry.writeValue(RunValue, m_form.startAtLogin.value() == 1 ? m_form.executablePath.caption()
                                                                             : std::string());
        },
        [&](const std::exception& failure) { tell(i18n::text::SaveFailed, failure); });
}

void SettingsStore::reset() {
    // Resetting stops at its first failing step and then does not reload.
    core::attempt(
        m_reporter, core::Subsystem::Settings, "resetting the settings",
        [&] {
            if (!confirm(i18n::text::ResetQuestion, i18n::text::ResetTitle))
                return;
            m_registry.setKeyPath(SettingsKey);
            for (const Setting& setting : Settings)
                m_registry.writeValue(setting.name, setting.defaultText);
            m_registry.setKeyPath(RunKey);
            m_registry.writeValue(RunValue, {});
            load();
        },
        [&](const std::exception& failure) { tell(i18n::text::ResetFailed, failure); });
}

} // namespace skarpo::core::settings
