#pragma once

#include "core/settings/settings.h"

#include <string>
#include <vector>

// What the crash test's writer writes, generation after generation, and how the test recognises it: the
// program's nine settings, one write each, and its start-at-login entry.
namespace skarpo::test::crash {

inline const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& field : core::settings::settingsTable())
        all.emplace_back(field.key);
    return all;
}();

// Long, and full of what the format escapes, so that a partly written value cannot pass for a whole one.
inline std::string textFor(const std::string& name, long generation) {
    const std::string mark = "#" + std::to_string(generation) + "#";
    std::string text = mark + name + " \"quoted\", a=b; c # d\\e\nnext line ";
    for (int i = 0; i < 20; ++i)
        text += "Durée " + std::to_string(i) + mark;
    return text;
}

inline std::string programFor(long generation) {
    return "/opt/Skarpo \"" + std::to_string(generation) + "\"/$skarpo %u";
}

// The generation a whole text was written with; -1 when it is no text of the writer.
template <typename TextFor> long generationOf(const std::string& text, TextFor textFor) {
    const auto start = text.find_first_of("0123456789");
    if (start == std::string::npos)
        return -1;
    const long generation =
        std::stol(text.substr(start, text.find_first_not_of("0123456789", start) - start));
    return text == textFor(generation) ? generation : -1;
}

} // namespace skarpo::test::crash
