#pragma once

#include "core/controls/controls.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skarpo::core::i18n {

// The text catalog of the language in use: the entries "Cnnn=text" of the language file, in file order, held
// by a hidden list box, with the text of the last selected entry in a hidden text box. A lookup is a full
// scan in which the last entry carrying the code wins; a match leaves that entry selected.
class Catalog {
  public:
    Catalog(controls::ListBox& entries, controls::TextBox& result);

    // The list's click handler: the selected entry's text (after its first "=") goes to the result slot.
    void entrySelected();

    // The text of `code` in the current language: the text of the last entry carrying it, else its built-in
    // text. A match leaves that entry selected.
    std::string lookup(std::string_view code);
    // Two texts in one scan: each entry is tested against the first code, then the second.
    std::pair<std::string, std::string> lookupPair(std::string_view code1, std::string_view code2);
    // For a shown text that must read the built-in text first: writes it, then each matching entry's text
    // over it.
    void showLookup(std::string_view code, const std::function<void(const std::string&)>& write);

    // As above with a fallback of the caller's instead of the built-in text.
    std::string lookup(const std::string& code, const std::string& fallback);
    // Two texts in one scan: each entry is tested against the first code, then the second.
    std::pair<std::string, std::string> lookupPair(const std::string& code1, const std::string& fallback1,
                                                   const std::string& code2, const std::string& fallback2);
    // For a shown text that must read the fallback first: writes it, then each matching entry's text over it.
    void showLookup(const std::string& code, const std::string& fallback,
                    const std::function<void(const std::string&)>& write);

    // Where a window puts the text of one code. `code` is read again for every entry.
    struct Target {
        std::function<std::string()> code;
        std::function<void(const std::string&)> write;
    };
    // One scan of the catalog: each entry is tested against the targets' codes in order, and a match writes
    // the entry's text into that target. Codes that no entry carries leave their targets untouched.
    void applyTexts(const std::vector<Target>& targets);

  private:
    // Whether the entry's first four characters are the code, compared exactly.
    static bool carries(const std::string& entry, const std::string& code);
    std::string select(int index);

    controls::ListBox& m_entries;
    controls::TextBox& m_result;
};

// The codes, for a target that never changes its code.
inline std::function<std::string()> code(std::string c) {
    return [c = std::move(c)] { return c; };
}

} // namespace skarpo::core::i18n
