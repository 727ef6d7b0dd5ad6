#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarpo::core {

// A command line split into its program and arguments, the way a POSIX shell splits words, but with no
// expansion, no redirection and no command separators: "$HOME", "*", ";", "|" and "`" are plain characters.
// Blanks (space, tab) separate words; '...' quotes literally; inside "..." a backslash escapes '"', '\', '$'
// and '`' and is kept before anything else; outside quotes a backslash escapes the next character. Gives
// nothing for an unterminated quote or a trailing backslash.
std::optional<std::vector<std::string>> splitCommandLine(std::string_view line);

// One argument quoted so that splitCommandLine gives it back unchanged.
std::string quoteArgument(std::string_view argument);

} // namespace skarpo::core
