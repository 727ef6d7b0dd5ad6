#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarpo::core::i18n {

// The texts of the language in use, by code. Each entry "Cnnn=text" of the language's section gives the code
// of its first four characters, compared exactly, the text after its first "=" (the empty text without one);
// when entries repeat a code, the last one wins. Codes that no entry gives are the built-in French texts.
class Catalog {
  public:
    // The length of a code: "C100".
    static constexpr std::size_t CodeLength = 4;

    // The language in use becomes the one of these entries, in file order; none: the built-in texts alone.
    void load(const std::vector<std::string>& entries);
    void clear() { m_texts.clear(); }

    // The text that the language in use gives `code`; none when it gives none.
    std::optional<std::string> find(std::string_view code) const;
    // The text of `code` in the language in use, else its built-in text.
    std::string text(std::string_view code) const;

    // Every code the language in use gives, with its text.
    const std::map<std::string, std::string, std::less<>>& texts() const { return m_texts; }

  private:
    std::map<std::string, std::string, std::less<>> m_texts;
};

} // namespace skarpo::core::i18n
