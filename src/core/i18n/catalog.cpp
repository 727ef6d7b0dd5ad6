#include "core/i18n/catalog.h"

#include "core/i18n/builtin_texts.h"

namespace skarpo::core::i18n {

Catalog::Catalog(controls::ListBox& entries, controls::TextBox& result)
    : m_entries(entries), m_result(result) {}

void Catalog::entrySelected() {
    m_result.setText({});
    const std::string& entry = m_entries.list(m_entries.listIndex());
    const auto equals = entry.find('=');
    if (equals != std::string::npos)
        m_result.setText(entry.substr(equals + 1));
}

bool Catalog::carries(const std::string& entry, const std::string& code) {
    return entry.size() >= 4 && entry.compare(0, 4, code) == 0;
}

std::string Catalog::select(int index) {
    m_entries.select(index);
    return m_result.text();
}

std::string Catalog::lookup(const std::string& code, const std::string& fallback) {
    std::string text = fallback;
    for (int i = 0; i < m_entries.listCount(); ++i)
        if (carries(m_entries.list(i), code))
            text = select(i);
    return text;
}

std::pair<std::string, std::string> Catalog::lookupPair(const std::string& code1,
                                                        const std::string& fallback1,
                                                        const std::string& code2,
                                                        const std::string& fallback2) {
    std::pair<std::string, std::string> texts{fallback1, fallback2};
    for (int i = 0; i < m_entries.listCount(); ++i) {
        if (carries(m_entries.list(i), code1))
            texts.first = select(i);
        if (carries(m_entries.list(i), code2))
            texts.second = select(i);
    }
    return texts;
}

void Catalog::showLookup(const std::string& code, const std::string& fallback,
                         const std::function<void(const std::string&)>& write) {
    write(fallback);
    for (int i = 0; i < m_entries.listCount(); ++i)
        if (carries(m_entries.list(i), code))
            write(select(i));
}

std::string Catalog::lookup(std::string_view code) {
    return lookup(std::string(code), builtInText(code));
}

std::pair<std::string, std::string> Catalog::lookupPair(std::string_view code1, std::string_view code2) {
    return lookupPair(std::string(code1), builtInText(code1), std::string(code2), builtInText(code2));
}

void Catalog::showLookup(std::string_view code, const std::function<void(const std::string&)>& write) {
    showLookup(std::string(code), builtInText(code), write);
}

void Catalog::applyTexts(const std::vector<Target>& targets) {
    for (int i = 0; i < m_entries.listCount(); ++i)
        for (const Target& target : targets)
            if (carries(m_entries.list(i), target.code())) {
                target.write(select(i));
            }
}

} // namespace skarpo::core::i18n
