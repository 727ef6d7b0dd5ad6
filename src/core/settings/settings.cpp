#include "core/settings/settings.h"

#include "core/base/failure.h"
#include "core/base/text.h"
#include "core/settings/durations.h"

#include <charconv>
#include <cmath>

namespace skarpo::core::settings {

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool readCheck(const std::string& text) {
    return readCheckState(text) == 1;
}
std::string checkText(bool checked) {
    return checked ? "1" : "0";
}

int readWarningLead(const std::string& text) {
    // The list offers 1 to 10 minutes; no other lead would ever warn.
    const int minutes = readWholeNumber(text);
    if (minutes < 1 || minutes > 10)
        throw Failure("not a warning lead of 1 to 10 minutes: " + text);
    return minutes;
}

// Each mode's key stands for one option button: true chooses that mode, false leaves no mode if it was the
// one chosen.
void readMode(ClosingMode& mode, ClosingMode own, const std::string& text) {
    if (readBoolean(text))
        mode = own;
    else if (mode == own)
        mode = ClosingMode::None;
}
std::string modeText(ClosingMode mode, ClosingMode own) {
    return mode == own ? "True" : "False";
}

// Stored as "2 heures": matched without regard to case.
int readDuration(const std::string& text) {
    for (const Duration& duration : Durations)
        if (core::equalsIgnoringCase(duration.stored, text))
            return duration.minutes;
    throw Failure("no such duration: " + text);
}
std::string durationText(int minutes) {
    const Duration* duration = durationOf(minutes);
    if (!duration)
        throw Failure("no duration of " + std::to_string(minutes) + " minutes");
    return std::string(duration->stored);
}

TimeOfDay readTime(const std::string& text) {
    const auto time = TimeOfDay::parse(core::trimBlanks(text));
    if (!time)
        throw Failure("not a time: " + text);
    return *time;
}

// Check boxes are stored as 0 or 1, the modes as "True" or "False"; their defaults are numbers all the same.
constinit const std::array<SettingField, 9> Table{{
    {"Demarrage", "0", [](Settings& s, const std::string& t) { s.startAtLogin = readCheck(t); },
     [](const Settings& s) { return checkText(s.startAtLogin); }},
    {"Reduite", "0", [](Settings& s, const std::string& t) { s.hideAtStart = readCheck(t); },
     [](const Settings& s) { return checkText(s.hideAtStart); }},
    {"Actif", "0", [](Settings& s, const std::string& t) { s.closingOff = readCheck(t); },
     [](const Settings& s) { return checkText(s.closingOff); }},
    {"Prevenir", "1", [](Settings& s, const std::string& t) { s.warnBeforeStop = readCheck(t); },
     [](const Settings& s) { return checkText(s.warnBeforeStop); }},
    {"Fois", "5", [](Settings& s, const std::string& t) { s.warningLead = readWarningLead(t); },
     [](const Settings& s) { return std::to_string(s.warningLead); }},
    {"Heure", "1", [](Settings& s, const std::string& t) { readMode(s.mode, ClosingMode::FixedTime, t); },
     [](const Settings& s) { return modeText(s.mode, ClosingMode::FixedTime); }},
    {"Durée", "0", [](Settings& s, const std::string& t) { readMode(s.mode, ClosingMode::Duration, t); },
     [](const Settings& s) { return modeText(s.mode, ClosingMode::Duration); }},
    {"Temps", "2 Heures", [](Settings& s, const std::string& t) { s.durationMinutes = readDuration(t); },
     [](const Settings& s) { return durationText(s.durationMinutes); }},
    {"HeureArret", "00:00:00", [](Settings& s, const std::string& t) { s.stopTime = readTime(t); },
     [](const Settings& s) { return s.stopTime.text(); }},
}};

} // namespace

const std::array<SettingField, 9>& settingsTable() {
    return Table;
}

int readWholeNumber(const std::string& text) {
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

int readCheckState(const std::string& text) {
    // Saving writes 0 or 1. A grayed box (2) would show a state that the program never acts on.
    const int value = readWholeNumber(text);
    if (value != 0 && value != 1)
        throw Failure("not a check box state: " + text);
    return value;
}

bool readBoolean(const std::string& text) {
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

} // namespace skarpo::core::settings
