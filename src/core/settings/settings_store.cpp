#include "core/settings/settings_store.h"

#include "core/base/failure.h"
#include "core/base/text.h"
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

SettingsStore::SettingsStore(shell::MainWindow& form, core::Registry& sReg, i18n::Catalog& catalog,
                             core::MessageBoxes& messages, core::Reporter& reporter)
    : m_form(form), m_reg(sReg), m_catalog(catalog), m_messages(messages), m_reporter(reporter) {}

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

void SettingsStore::load(int index, const std::string& text) {
    switch (index) {
    case 0:
        m_form.Check1.setValue(readCheckState(text));
        break;
    case 1:
        m_form.Check2.setValue(readCheckState(text));
        break;
    case 2:
        m_form.Check4.setValue(readCheckState(text));
        break;
    case 3:
        m_form.Check3.setValue(readCheckState(text));
        break;
    case 4:
        m_form.Combo2.setText(text);
        break;
    case 5:
        m_form.Option1.setValue(readBoolean(text));
        break;
    case 6:
        m_form.Option2.setValue(readBoolean(text));
        break;
    case 7:
        m_form.Combo1.setText(text);
        break;
    case 8: {
        const auto time = TimeOfDay::parse(core::trimBlanks(text));
        if (!time)
            throw Failure("not a time: " + text);
        m_form.DT1.setValue(*time);
        break;
    }
    default:
        break;
    }
}

std::string SettingsStore::stateText(int index) const {
    auto word = [](bool set) { return std::string(set ? "True" : "False"); };
    switch (index) {
    case 0:
        return std::to_string(m_form.Check1.value());
    case 1:
        return std::to_string(m_form.Check2.value());
    case 2:
        return std::to_string(m_form.Check4.value());
    case 3:
        return std::to_string(m_form.Check3.value());
    case 4:
        return m_form.Combo2.text();
    case 5:
        return word(m_form.Option1.isSet());
    case 6:
        return word(m_form.Option2.isSet());
    case 7:
        return m_form.Combo1.text();
    case 8:
        return m_form.DT1.value().text();
    default:
        return {};
    }
}

void SettingsStore::seed() {
    try {
        m_reg.setKeyPath(SoftwareKey);
        m_form.Label8.setCaption("Skarpo");
        m_reg.createKey(core::trimBlanks(m_form.Label8.caption()));
        m_reg.setKeyPath(SettingsKey);
        for (const Setting& s : Settings)
            if (!m_reg.valueExists(s.name))
                m_reg.writeValue(s.name, s.defaultText);
    } catch (const Failure& failure) {
        // A settings file that cannot be read reads as holding nothing: starting on the controls' design
        // state, or giving up on start-up, would both leave the user without the defaults.
        m_reporter.failed(core::Subsystem::Settings, "completing the stored settings", failure);
        m_seedingFailure = failure.where();
        loadDefaults();
    }
}

void SettingsStore::tellSeedingFailure() {
    if (!m_seedingFailure)
        return;
    const std::string where = *std::exchange(m_seedingFailure, std::nullopt);
    i18n::tellFailure(m_catalog, m_messages, "C155", where, core::MbExclamation);
}

void SettingsStore::loadDefaults() {
    for (int i = 0; i < static_cast<int>(std::size(Settings)); ++i) {
        try {
            load(i, Settings[i].defaultText);
        } catch (const Failure& failure) {
            m_reporter.failed(core::Subsystem::Settings,
                              std::string("loading the default of ") + Settings[i].name, failure);
        }
    }
}

void SettingsStore::parametre() {
    // Each value is a step of its own: a failing one is skipped and loading goes on.
    try {
        m_reg.setKeyPath(SettingsKey);
    } catch (const Failure& failure) {
        m_reporter.failed(core::Subsystem::Settings, "opening the stored settings", failure);
    }
    for (int i = 0; i < static_cast<int>(std::size(Settings)); ++i) {
        const std::string name = Settings[i].name;
        std::optional<std::string> text;
        try {
            text = m_reg.readValue(name);
            load(i, *text);
        } catch (const Failure& failure) {
            // A missing value reads as the empty text, as all of them do at the first loading of a first
            // start: that is no fault.
            if (!text)
                m_reporter.failed(core::Subsystem::Settings, "reading the setting " + name, failure);
            else if (!text->empty())
                m_reporter.failed(core::Subsystem::Settings,
                                  "loading the setting " + name + " \"" + *text + "\"", failure);
        }
    }
}

bool SettingsStore::confirm(const char* textCode, const char* text, const char* titleCode,
                            const char* title) {
    const auto [question, caption] = m_catalog.LookupText(textCode, text, titleCode, title);
    return m_messages.show(question, caption, core::MbQuestion | core::MbOkCancel) == core::MessageAnswer::Ok;
}

void SettingsStore::failed(const char* doing, const Failure& failure, const char* textCode) {
    m_reporter.failed(core::Subsystem::Settings, doing, failure);
    i18n::tellFailure(m_catalog, m_messages, textCode, failure.where(), core::MbCritical);
}

void SettingsStore::Command1_Click() {
    try {
        if (!confirm("C127", "Voulez vous enregistrer vos paramètres ?", "C128",
                     "Enregistrer les paramètres"))
            return;
        m_reg.setKeyPath(SettingsKey);
        for (int i = 0; i < static_cast<int>(std::size(Settings)); ++i)
            m_reg.writeValue(Settings[i].name, stateText(i));
        m_reg.setKeyPath(RunKey);
        m_reg.writeValue(RunValue, m_form.Check1.value() == 1 ? m_form.Label9.caption() : std::string());
    } catch (const Failure& failure) {
        // Saving stops at its first failing step; what was written stays written, and each write is whole.
        failed("saving the settings", failure, "C153");
    }
}

void SettingsStore::Command2_Click() {
    try {
        if (!confirm("C129", "Voulez vous supprimer vos paramètres ?", "C130", "Supprimer les paramètres"))
            return;
        m_reg.setKeyPath(SettingsKey);
        for (const Setting& s : Settings)
            m_reg.writeValue(s.name, s.defaultText);
        m_reg.setKeyPath(RunKey);
        m_reg.writeValue(RunValue, {});
        parametre();
    } catch (const Failure& failure) {
        // Resetting stops at its first failing step and then does not reload.
        failed("resetting the settings", failure, "C154");
    }
}

} // namespace skarpo::core::settings
