#pragma once

#include <string>
#include <string_view>

namespace skarpo::core {

// Texts are UTF-8 throughout the program.

// Equal without regard to case, for ASCII letters and the accented Latin letters (U+00C0 to U+00DE).
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Without leading and trailing blanks (spaces).
std::string trimBlanks(std::string_view text);

} // namespace skarpo::core
