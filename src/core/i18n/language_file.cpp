/*
 * Finds, reads and decodes the language file, then splits its text into fields to list the
 * language sections and the entries of one section. readLanguageFile tries each candidate path in
 * turn and returns the first file it reads, converting it from Windows-1252 when the bytes are not
 * valid UTF-8. FieldReader cuts the text at commas and line ends; languageNames and sectionEntries
 * walk those fields, and a field starting with '[' counts as a section header.
 */
#include "core/i18n/language_file.h"

#include "core/base/failure.h"

#include <array>

namespace skarpo::core::i18n {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        // These ranges follow UTF-8: 0xC0 and 0xC1 could only start overlong two-byte forms, and
        // leads above 0xF4 would go past U+10FFFF. For 'é' as C3 A9, the lead gives length 2 and
        // cp 3, and the next byte makes (3 << 6) | 0x29 = 0xE9.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07u;
        } else {
            return false;
        }
        if (s.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

namespace {

// Windows-1252 from 0x80 to 0x9F; its five unassigned bytes stand for the C1 controls of the same value, as
// the system's own conversion does. 0xA0 to 0xFF are Latin-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t cp) {
    // Only one- to three-byte forms are needed, because callers pass either a byte or a Cp1252High
    // entry, and both are below 0x10000.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A header's name: the field without its first character and its last one. The text is UTF-8, so the last
// character may take several bytes.
std::string headerName(const std::string& field) {
    // Callers pass a field of at least two bytes. For '[Fé' as 5B 46 C3 A9, end steps back over A9
    // to C3 and the name is 'F'; for '[English]' the name is 'English'.
    std::size_t end = field.size() - 1;
    while (end > 1 && (static_cast<unsigned char>(field[end]) & 0xC0u) == 0x80u)
        --end;
    return field.substr(1, end - 1);
}

} // namespace

std::vector<std::string> languageFilePaths(const std::string& programFolder) {
    std::vector<std::string> paths;
    std::string folder = programFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    paths.push_back(folder + LanguageFileName);

    // An installed program lies in <prefix>/bin and its data in <prefix>/share/skarpo.
    const auto last = folder.find_last_not_of('/');
    if (last != std::string::npos) {
        const auto start = folder.rfind('/', last);
        const std::string_view name = std::string_view(folder).substr(start + 1, last - start);
        // For '/opt/x/bin/', start is 6 and name is 'bin', so '/opt/x/share/skarpo/' is tried
        // second. 'bin/' has no slash before it and gives only the first path.
        if (start != std::string::npos && name == "bin")
            paths.push_back(folder.substr(0, start) + "/share/skarpo/" + LanguageFileName);
    }
    return paths;
}

std::string decodeLanguageFile(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        // The ByteOrderMark is stripped only from text that is already valid UTF-8; on the
        // Windows-1252 path every byte is converted like any other.
        if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
            bytes.remove_prefix(ByteOrderMark.size());
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F go through Cp1252High, and every other byte becomes the code point of
        // the same value, so 0xE9 turns into C3 A9.
        if (b >= 0x80 && b <= 0x9F)
            appendUtf8(text, Cp1252High[b - 0x80]);
        else
            appendUtf8(text, b);
    }
    return text;
}

std::optional<std::string> readLanguageFile(const core::FileSystem& files, const std::string& programFolder) {
    using Status = core::FileSystem::Status;
    std::optional<std::string> refused;
    for (const std::string& path : languageFilePaths(programFolder)) {
        auto contents = files.readFile(path, MaxLanguageFileBytes);
        if (contents.status == Status::Ok)
            return decodeLanguageFile(contents.bytes);
        // Only the first unreadable or oversized path is remembered, and any later path that reads
        // fine still wins. Other statuses leave no trace.
        if (!refused && contents.status == Status::Unreadable)
            refused = "the language file " + path + " cannot be read";
        if (!refused && contents.status == Status::TooLarge)
            refused = "the language file " + path + " is too large to be one";
    }
    // The built-in texts serve all the same; a file that is there but unusable is a fault worth a word.
    if (refused)
        throw core::Failure(*refused);
    return std::nullopt;
}

bool FieldReader::atLineEnd() const {
    // m_text[m_pos] is read without a bounds check, so m_pos must lie inside the text.
    return m_text[m_pos] == '\n' || m_text[m_pos] == '\r';
}

void FieldReader::skipTerminator() {
    if (m_pos >= m_text.size())
        return;
    const char c = m_text[m_pos++];
    if (c == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n')
        ++m_pos;
}

std::optional<std::string> FieldReader::next() {
    if (m_pos >= m_text.size())
        return std::nullopt;
    while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
        ++m_pos;

    std::string field;
    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
        const std::size_t start = m_pos + 1;
        const std::size_t close = m_text.find('"', start);
        if (close == std::string_view::npos) {
            m_pos = m_text.size();
            // Without a closing quote, the field is the rest of the text, line breaks and commas
            // included.
            return std::string(m_text.substr(start));
        }
        field = m_text.substr(start, close - start);
        // Anything after the closing quote up to the next separator is dropped, and a quote cannot
        // be escaped inside a field. For '"a,b" x,c' the fields are 'a,b' and then 'c'.
        m_pos = m_text.find_first_of(",\r\n", close + 1);
    } else {
        const std::size_t start = m_pos;
        m_pos = m_text.find_first_of(",\r\n", start);
        std::string_view piece =
            m_text.substr(start, m_pos == std::string_view::npos ? m_pos : m_pos - start);
        while (!piece.empty() && isBlank(piece.back()))
            piece.remove_suffix(1);
        field = piece;
    }
    if (m_pos == std::string_view::npos)
        m_pos = m_text.size();
    skipTerminator();
    return field;
}

std::vector<std::string> languageNames(std::string_view text) {
    std::vector<std::string> names;
    FieldReader reader(text);
    // A blank line comes back as an empty field and is skipped, like any field that does not start
    // with '['.
    while (auto field = reader.next()) {
        if (field->empty() || field->front() != '[')
            continue;
        if (field->size() == 1)
            break;
        if (names.size() == MaxLanguages)
            break;
        names.push_back(headerName(*field));
    }
    return names;
}

std::vector<std::string> sectionEntries(std::string_view text, std::string_view name,
                                        const std::optional<std::string>& next) {
    std::vector<std::string> entries;
    FieldReader reader(text);
    const std::string header = "[" + std::string(name) + "]";
    std::optional<std::string> field;
    // Skips to the first field that equals '[name]' exactly; if there is none, the section is
    // empty.
    while ((field = reader.next()) && *field != header) {
    }
    if (!field)
        return entries;
    const std::optional<std::string> end =
        next ? std::optional<std::string>("[" + *next + "]") : std::nullopt;
    while ((field = reader.next())) {
        // Only the header built from `next` ends the section. Without `next`, collection runs to
        // the end of the text or to MaxEntries, and any other header field is kept as an entry.
        if ((end && *field == *end) || entries.size() == MaxEntries)
            break;
        if (!field->empty())
            entries.push_back(std::move(*field));
    }
    return entries;
}

} // namespace skarpo::core::i18n
