#include "linux/settings_file.h"

#include "core/base/failure.h"
#include "core/settings/settings.h"
#include "linux/atomic_file.h"

#include <QDir>
#include <QStringDecoder>

#include <optional>

namespace skarpo::linux {

using core::Failure;

namespace {

const QString settingsFileName = QStringLiteral("skarpo.conf");
const QString group = QStringLiteral("Skarpo");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The keys the program reads, each with its own spelling.
QStringList knownKeys() {
    QStringList keys;
    for (const auto& field : core::settings::settingsTable())
        keys << QString::fromUtf8(field.key.data(), static_cast<qsizetype>(field.key.size()));
    const std::string_view language = core::settings::LanguageKey;
    keys << QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()));
    return keys;
}

// The program's spelling of a stored key, if it is one of its keys.
std::optional<QString> knownKey(const QString& stored) {
    static const QStringList keys = knownKeys();
    for (const QString& key : keys)
        if (sameName(key, stored))
            return key;
    return std::nullopt;
}

QStringList childGroups(QSettings& settings, const QString& path) {
    settings.beginGroup(path);
    QStringList groups = settings.childGroups();
    settings.endGroup();
    return groups;
}

std::optional<QString> childNamed(const QStringList& children, const QString& name) {
    for (const QString& child : children)
        if (sameName(child, name))
            return child;
    return std::nullopt;
}

// The earlier layout: a top group per registry root, the values under "<root>/software/Skarpo". The roots
// are any top group but the program's own.
struct OldGroups {
    QStringList roots;
    QStringList valueGroups;
};

OldGroups oldGroups(QSettings& settings) {
    OldGroups old;
    for (const QString& root : settings.childGroups()) {
        if (root == group)
            continue;
        const auto software = childNamed(childGroups(settings, root), QStringLiteral("software"));
        if (!software)
            continue;
        const QString path = root + u'/' + *software;
        if (const auto skarpo = childNamed(childGroups(settings, path), group)) {
            old.roots << root;
            old.valueGroups << path + u'/' + *skarpo;
        }
    }
    return old;
}

QString textOf(const QVariant& value) {
    // An unquoted text with commas, as one might type it by hand, comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// The program's values in a group, by their own spelling; the first spelling found wins.
void collect(QSettings& settings, const QString& path, QMap<QString, QString>& values) {
    settings.beginGroup(path);
    for (const QString& stored : settings.childKeys())
        if (const auto key = knownKey(stored); key && !values.contains(*key))
            values.insert(*key, textOf(settings.value(stored)));
    settings.endGroup();
}

// Every value the program reads, those of [Skarpo] before those of the earlier layout.
QMap<QString, QString> valuesOf(QSettings& settings, const OldGroups& old) {
    QMap<QString, QString> values;
    collect(settings, group, values);
    for (const QString& path : old.valueGroups)
        collect(settings, path, values);
    return values;
}

// The stored key of [Skarpo] that stands for `key`, whatever its case.
QString storedKey(QSettings& settings, const QString& key) {
    settings.beginGroup(group);
    const auto stored = childNamed(settings.childKeys(), key);
    settings.endGroup();
    return group + u'/' + stored.value_or(key);
}

QString fromUtf8(const std::string& text, const QString& file) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError())
        throw Failure("not a UTF-8 text: " + text, file.toStdString());
    return result;
}

} // namespace

SettingsFile::SettingsFile(const QString& folder) : m_file(QDir(folder).filePath(settingsFileName)) {}

SettingsFile::Reading SettingsFile::read() {
    Reading reading;
    const bool whole = m_file.read([&](QSettings& settings) {
        const OldGroups old = oldGroups(settings);
        reading.outdated = !old.roots.isEmpty();
        const QMap<QString, QString> values = valuesOf(settings, old);
        for (auto it = values.begin(); it != values.end(); ++it)
            reading.values.emplace(it.key().toStdString(), it.value().toStdString());
    });
    if (!whole)
        reading.incomplete = Failure("the settings file " + m_file.path().toStdString() +
                                         " cannot be read in full; it is left as it is",
                                     m_file.path().toStdString());
    return reading;
}

void SettingsFile::write(const Values& values) {
    QMap<QString, QString> texts;
    for (const auto& [key, text] : values)
        texts.insert(fromUtf8(key, m_file.path()), fromUtf8(text, m_file.path()));
    m_file.modify([&](QSettings& settings, const QByteArray& before) {
        const OldGroups old = oldGroups(settings);
        if (!old.roots.isEmpty()) {
            // Brought over once: the values the new group lacks, then the old groups go, the file as it was
            // kept beside it.
            keepCopy(m_file.path(), QStringLiteral("old-layout"), before);
            const QMap<QString, QString> kept = valuesOf(settings, old);
            for (const QString& root : old.roots)
                settings.remove(root);
            for (auto it = kept.begin(); it != kept.end(); ++it)
                settings.setValue(storedKey(settings, it.key()), it.value());
        }
        for (auto it = texts.begin(); it != texts.end(); ++it)
            settings.setValue(storedKey(settings, it.key()), it.value());
        return !old.roots.isEmpty() || !texts.isEmpty();
    });
}

QString userConfigHome() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome;
}

} // namespace skarpo::linux
