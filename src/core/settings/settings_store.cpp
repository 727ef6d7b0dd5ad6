#include "core/settings/settings_store.h"

#include "core/base/failure.h"
#include "core/base/text.h"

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

} // namespace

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

} // namespace skarpo::core::settings
