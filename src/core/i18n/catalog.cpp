/*
 * Fills the current language's map from code to text using its section entries, and answers
 * lookups by falling back to the built-in French texts.
 */
#include "core/i18n/catalog.h"

#include "core/i18n/builtin_texts.h"

#include <utility>

namespace skarpo::core::i18n {

void Catalog::load(const std::vector<std::string>& entries) {
    m_texts.clear();
    for (const std::string& entry : entries) {
        if (entry.size() < CodeLength)
            continue;
        const auto equals = entry.find('=');
        // For 'C100 = Quit' the code is 'C100' and the text is ' Quit', with the blank kept;
        // 'C100' alone maps to the empty text.
        m_texts.insert_or_assign(entry.substr(0, CodeLength),
                                 equals == std::string::npos ? std::string() : entry.substr(equals + 1));
    }
}

std::optional<std::string> Catalog::find(std::string_view code) const {
    const auto it = m_texts.find(code);
    if (it == m_texts.end())
        return std::nullopt;
    return it->second;
}

std::string Catalog::text(std::string_view code) const {
    // A code that the language gives with an empty text yields that empty text, not the French
    // one.
    if (auto found = find(code))
        return std::move(*found);
    return builtInText(code);
}

} // namespace skarpo::core::i18n
