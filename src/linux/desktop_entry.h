#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace skarpo::linux {

// A desktop entry file, edited line by line so that keys and groups this program does not manage are written
// back as they were (desktop entry editors must not drop fields they do not know).
class DesktopEntry {
  public:
    // A file with an empty [Desktop Entry] group.
    DesktopEntry();

    // nullopt when the bytes are not a desktop entry: not UTF-8, a line that is neither a group, a key=value
    // pair, a comment nor blank, an entry before the first group, or no [Desktop Entry] group.
    static std::optional<DesktopEntry> parse(const QByteArray& bytes);
    QByteArray toBytes() const;

    // Values of the [Desktop Entry] group as they stand in the file, escapes included.
    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void remove(const QString& key);

  private:
    struct Line {
        QString text;
        QString group; // the group the line belongs to
        QString key;   // empty unless the line is a key=value pair
    };
    std::vector<Line> m_lines;
};

// The Exec value, as written in the file, that starts `program` with no arguments: the path quoted and every
// quote, backtick, dollar sign and backslash escaped, '%' doubled, then string-escaped.
QString execValueForProgram(const QString& program);

// The arguments of an Exec value as written in the file, quoting and "%%" undone; nullopt when it is not
// well formed.
std::optional<QStringList> splitExecValue(const QString& value);

} // namespace skarpo::linux
