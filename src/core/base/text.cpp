/*
 * Compares UTF-8 texts without regard to case, and trims spaces from text.
 */
#include "core/base/text.h"

#include <cstdint>

namespace skarpo::core {

namespace {

// Decodes one code point; malformed bytes stand for themselves.
char32_t next(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // Only two-byte sequences are decoded; longer ones are compared byte by byte, and their bytes
    // fall outside the folded ranges.
    if (b >= 0xC0 && b < 0xE0 && i + 1 < s.size() && (byte(i + 1) & 0xC0) == 0x80) {
        const char32_t c = static_cast<char32_t>(((b & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu));
        i += 2;
        return c;
    }
    ++i;
    return b;
}

char32_t fold(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
        if (fold(next(a, i)) != fold(next(b, j)))
            return false;
    // Both texts must be used up, so "abc" against "abcd" is unequal.
    return i == a.size() && j == b.size();
}

// Only spaces are trimmed, not tabs; text of spaces alone gives the empty text.
std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace skarpo::core
