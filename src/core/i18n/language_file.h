#pragma once

#include "core/base/file_system.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarpo::core::i18n {

// The language file: sections headed "[name]", each followed by the entries "Cnnn=text" of that language,
// read as a stream of comma- and line-separated fields.
inline constexpr char LanguageFileName[] = "skarpolanguage.ini";
// A language file is a few tens of kilobytes; a file past this size is not one and is not read.
inline constexpr std::size_t MaxLanguageFileBytes = 16u * 1024u * 1024u;
// One menu entry per language: a menu of more entries than this could not be used, and building it would hold
// the program for minutes. Names past this many are not read.
inline constexpr std::size_t MaxLanguages = 1000;
// A language has 64 entries; a section of more than this many is not a language, and loading it would only
// cost time and memory. Entries past this many are not loaded.
inline constexpr std::size_t MaxEntries = 100'000;

// Where the language file is looked for, in order: the program's folder (joined with "/" unless it ends with
// one); then, for a program installed in a "bin" folder, "../share/skarpo/" beside that folder.
std::vector<std::string> languageFilePaths(const std::string& programFolder);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The file's text as UTF-8: the bytes as they are when they are valid UTF-8 (without a leading byte-order
// mark), else the bytes read as Windows-1252.
std::string decodeLanguageFile(std::string_view bytes);

// The decoded text of the first place in languageFilePaths() that holds a readable file; none when no place
// holds a file. Throws skarpo::core::Failure when no place holds a readable file but one holds a file that
// cannot be read or is too large. The file is read afresh at every call.
std::optional<std::string> readLanguageFile(const core::FileSystem& files, const std::string& programFolder);

// Splits a text into fields:
// - a field ends at a comma or at the end of a line (LF, CR LF or a lone CR); an empty line gives an empty
// field;
// - spaces and tabs before a field are skipped, and after an unquoted field they are dropped;
// - a field that begins with a double quote runs to the next double quote, commas and line ends included, and
//   the quotes are not part of it; without a closing quote it runs to the end of the text; whatever follows
//   the closing quote on its line up to the next comma is dropped;
// - the end of the text ends the reading (a comma or line end right before it gives no further field).
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : m_text(text) {}
    // The next field; none once the text is used up.
    std::optional<std::string> next();

  private:
    bool atLineEnd() const;
    void skipTerminator();

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The names of the section headers (fields that begin with "["), in file order: each header without its first
// and its last character, whatever that last character is. A field that is a lone "[" ends the list there;
// the list holds at most MaxLanguages names.
std::vector<std::string> languageNames(std::string_view text);

// The non-empty fields that follow the first field equal to "[name]", up to the first later field equal to
// "[next]" or, without a next name, to the end of the text; at most MaxEntries of them. Nothing when the
// header is not found.
std::vector<std::string> sectionEntries(std::string_view text, std::string_view name,
                                        const std::optional<std::string>& next);

} // namespace skarpo::core::i18n
