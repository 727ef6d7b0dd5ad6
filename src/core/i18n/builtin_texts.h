#pragma once

#include <array>
#include <string>
#include <string_view>

namespace skarpo::core::i18n {

// The program's own texts: French, shown for every code that the current language does not give. The windows'
// design texts and the callers' fallbacks are these texts; the French section of the shipped language file
// repeats them, so that choosing French changes nothing.
struct BuiltInText {
    std::string_view code;
    std::string_view text;
};

extern const std::array<BuiltInText, 56> BuiltInTexts;

// The built-in text of a code; empty for a code the program does not use.
std::string builtInText(std::string_view code);

} // namespace skarpo::core::i18n
