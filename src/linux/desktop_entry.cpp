/*
 * Holds a desktop entry as its text lines, each tagged with its group and, for key lines, its key.
 * Comments, blank lines and other groups are kept word for word, so toBytes gives back the file
 * with only the edited lines changed. value, setValue and remove act on the "Desktop Entry" group
 * alone and work on the raw text after the '='. execValueForProgram quotes a program path in two
 * layers, the Exec argument quoting and then the string escapes, and splitExecValue undoes them in
 * the opposite order.
 */
#include "linux/desktop_entry.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

namespace skarpo::linux {

namespace {

const QString mainGroup = QStringLiteral("Desktop Entry");

// The escapes of string values: the character, and the letter that follows the backslash for it.
constexpr std::array<std::pair<char16_t, char16_t>, 4> stringEscapes{
    {{u'\\', u'\\'}, {u'\n', u'n'}, {u'\t', u't'}, {u'\r', u'r'}}};

// Characters that must be escaped with a backslash inside a quoted Exec argument.
bool escapedInQuotes(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    return text.mid(start);
}

} // namespace

DesktopEntry::DesktopEntry() {
    // parse clears this line and keeps only what the file holds.
    m_lines.push_back({"[" + mainGroup + "]", mainGroup, {}});
}

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // Bytes that are not valid UTF-8 reject the file rather than being read with replacement
    // characters.
    if (decoder.hasError())
        return std::nullopt;

    DesktopEntry entry;
    entry.m_lines.clear();
    QStringList lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and ""; dropping the last keeps toBytes, which ends each line
    // with '\n', from adding a blank line.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    QString group;
    bool seenMain = false;
    for (QString line : lines) {
        // CRLF files are accepted, but they are rewritten with LF endings.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Lines before any header get the empty group, so the main-group lookups never see them.
        Line parsed{line, group, {}};
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
            // Blank lines and comments are kept as they stand.
        } else if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                return std::nullopt;
            // "[Desktop Entry]" gives "Desktop Entry".
            group = trimmed.mid(1, trimmed.size() - 2);
            parsed.group = group;
            seenMain = seenMain || group == mainGroup;
        } else {
            const auto equals = line.indexOf(u'=');
            // A key before any header, or a line with neither '=' nor '[', rejects the whole file.
            if (equals < 0 || group.isEmpty())
                return std::nullopt;
            // "Name[fr]" stays one whole key, so a localized key never matches "Name".
            parsed.key = line.left(equals).trimmed();
            if (parsed.key.isEmpty())
                return std::nullopt;
        }
        entry.m_lines.push_back(parsed);
    }
    if (!seenMain)
        return std::nullopt;
    return entry;
}

QByteArray DesktopEntry::toBytes() const {
    QString text;
    for (const Line& line : m_lines)
        text += line.text + u'\n';
    return text.toUtf8();
}

std::optional<QString> DesktopEntry::value(const QString& key) const {
    for (const Line& line : m_lines) {
        if (line.group == mainGroup && line.key == key)
            return withoutLeadingBlanks(line.text.mid(line.text.indexOf(u'=') + 1));
    }
    return std::nullopt;
}

void DesktopEntry::setValue(const QString& key, const QString& value) {
    // The value is stored as given; callers escape it themselves, as execValueForProgram does.
    const QString text = key + u'=' + value;
    auto insertAt = m_lines.end();
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
        if (it->group != mainGroup)
            continue;
        if (it->key == key) {
            it->text = text;
            return;
        }
        // After the group's last entry or header, so that blank lines that separate groups stay in place.
        if (!it->key.isEmpty() || it->text.trimmed().startsWith(u'['))
            insertAt = it + 1;
    }
    m_lines.insert(insertAt, Line{text, mainGroup, key});
}

void DesktopEntry::remove(const QString& key) {
    // Every line with the key goes, duplicates included.
    std::erase_if(m_lines, [&](const Line& line) { return line.group == mainGroup && line.key == key; });
}

namespace {

// The escapes of values of type string: \s \n \t \r and \\ (others are left as they stand, for the Exec
// quoting to undo).
QString escapeDesktopString(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto escape = std::find_if(stringEscapes.begin(), stringEscapes.end(),
                                         [&](const auto& pair) { return pair.first == text[i]; });
        if (escape != stringEscapes.end()) {
            out += u'\\';
            out += QChar(escape->second);
        } else if (text[i] == u' ' && i == 0) {
            // Only a blank in the first position needs \s; later blanks stay as they are.
            out += u"\\s"; // a leading blank would be taken for the blank after the '='
        } else {
            out += text[i];
        }
    }
    return out;
}

QString unescapeDesktopString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept as it stands.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[i + 1];
        const auto escape = std::find_if(stringEscapes.begin(), stringEscapes.end(),
                                         [&](const auto& pair) { return pair.second == next; });
        if (escape != stringEscapes.end()) {
            out += QChar(escape->first);
            ++i;
        } else if (next == u's') {
            out += u' ';
            ++i;
        } else {
            out += value[i]; // not a string escape: left for the Exec quoting to undo
        }
    }
    return out;
}

} // namespace

QString execValueForProgram(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        // For /opt/a$b this gives "/opt/a\$b"; the string escape then doubles the backslash, so
        // Exec holds "/opt/a\\$b" in quotes.
        if (escapedInQuotes(c))
            quoted += u'\\';
        quoted += c;
        // A single '%' would start a field code, so a literal one is written as "%%" and turned
        // back at the end of splitExecValue.
        if (c == u'%')
            quoted += u'%';
    }
    quoted += u'"';
    return escapeDesktopString(quoted);
}

std::optional<QStringList> splitExecValue(const QString& value) {
    const QString line = unescapeDesktopString(value);
    QStringList arguments;
    qsizetype i = 0;
    while (true) {
        // Only spaces separate arguments; a tab becomes part of an argument.
        while (i < line.size() && line[i] == u' ')
            ++i;
        if (i == line.size())
            break;
        QString argument;
        if (line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const QChar c = line[i++];
                if (c == u'"') {
                    closed = true;
                    break;
                }
                if (c == u'\\') {
                    // Inside quotes a backslash may stand only before '"', '`', '$' or '\';
                    // anything else rejects the value.
                    if (i == line.size() || !escapedInQuotes(line[i]))
                        return std::nullopt;
                    argument += line[i++];
                } else {
                    argument += c;
                }
            }
            // A closing quote must be followed by a blank or the end, so "a"b is rejected.
            if (!closed || (i < line.size() && line[i] != u' '))
                return std::nullopt;
        } else {
            while (i < line.size() && line[i] != u' ') {
                // A quote inside an unquoted argument rejects the value.
                if (line[i] == u'"')
                    return std::nullopt;
                argument += line[i++];
            }
        }
        // "%%" becomes "%"; other field codes such as %u stay in the argument as they are.
        arguments.append(argument.replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    return arguments;
}

} // namespace skarpo::linux
