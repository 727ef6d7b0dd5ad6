#include "linux/settings_file.h"

#include "core/base/failure.h"
#include "core/settings/settings_store.h"

#include <QByteArrayView>
#include <QDir>
#include <QLatin1String>
#include <QStringDecoder>
#include <QVariant>

#include <algorithm>
#include <array>

namespace skarpo::linux {

using core::Failure;

namespace {

using core::settings::SettingsStore;

const QString settingsFileName = QStringLiteral("skarpo.conf");

// Stored names begin with '%' only as "%25" or "%2F" (see storedName), so these cannot clash with a value.
// A key with neither values nor subkeys, which an INI file cannot otherwise hold:
const QString emptyKeyMarker = QStringLiteral("%empty");
// The registry's unnamed value:
const QString defaultValueName = QStringLiteral("%default");

struct Root {
    QLatin1String name;
    QLatin1String shortName;
};

constexpr std::array roots{
    Root{QLatin1String("HKEY_CLASSES_ROOT"), QLatin1String("HKCR")},
    Root{QLatin1String("HKEY_CURRENT_USER"), QLatin1String("HKCU")},
    Root{QLatin1String("HKEY_LOCAL_MACHINE"), QLatin1String("HKLM")},
    Root{QLatin1String("HKEY_USERS"), QLatin1String("HKU")},
    Root{QLatin1String("HKEY_CURRENT_CONFIG"), QLatin1String("HKCC")},
};

// The failures of these name `file`, the settings file: the user may look at what it holds.
QString fromUtf8(const std::string& text, const QString& file) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError())
        throw Failure("not a UTF-8 text: " + text, file.toStdString());
    return result;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList splitPath(const QString& path) {
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// The parts of the key a full path names, the root spelled in full.
QStringList keyOf(const std::string& path, const QString& file) {
    QStringList parts = splitPath(fromUtf8(path, file));
    if (parts.isEmpty())
        throw Failure("no key path is set", file.toStdString());
    for (const Root& root : roots) {
        if (sameName(parts[0], root.name) || sameName(parts[0], root.shortName)) {
            parts[0] = root.name;
            return parts;
        }
    }
    throw Failure("unknown root key in " + path, file.toStdString());
}

// The settings store's start-at-login entry, which the autostart entry stands for.
bool isAutostartValue(const QStringList& key, const QString& name) {
    static const QStringList runKey = keyOf(SettingsStore::RunKey, {});
    return sameName(name, QString::fromUtf8(SettingsStore::RunValue)) &&
           std::equal(key.begin(), key.end(), runKey.begin(), runKey.end(), sameName);
}

// The name of a group or key as QSettings holds it: '/' would split it into groups, and '%' is escaped so
// that the escaping stays reversible and the reserved names above cannot come out of it.
QString storedName(const QString& name) {
    if (name.isEmpty())
        return defaultValueName;
    QString stored = name;
    stored.replace(u'%', QStringLiteral("%25"));
    stored.replace(u'/', QStringLiteral("%2F"));
    return stored;
}

QStringList childGroups(QSettings& settings, const QString& group) {
    if (group.isEmpty())
        return settings.childGroups();
    settings.beginGroup(group);
    QStringList groups = settings.childGroups();
    settings.endGroup();
    return groups;
}

QStringList childKeys(QSettings& settings, const QString& group) {
    settings.beginGroup(group);
    QStringList keys = settings.childKeys();
    settings.endGroup();
    return keys;
}

struct Group {
    QString path;
    bool exists = true;
};

// The group of a key, each part spelled as it is already stored when a part equal to it without regard to
// case exists.
Group groupOf(QSettings& settings, const QStringList& key) {
    Group group;
    for (const QString& part : key) {
        QString spelled = storedName(part);
        if (group.exists) {
            const QStringList existing = childGroups(settings, group.path);
            const auto it = std::find_if(existing.begin(), existing.end(),
                                         [&](const QString& stored) { return sameName(stored, spelled); });
            if (it != existing.end())
                spelled = *it;
            else
                group.exists = false;
        }
        group.path = group.path.isEmpty() ? spelled : group.path + u'/' + spelled;
    }
    return group;
}

// The QSettings key of a stored value, if the value exists.
std::optional<QString> valueKey(QSettings& settings, const Group& group, const QString& name) {
    if (!group.exists)
        return std::nullopt;
    const QString wanted = storedName(name);
    for (const QString& key : childKeys(settings, group.path)) {
        if (key != emptyKeyMarker && sameName(key, wanted))
            return group.path + u'/' + key;
    }
    return std::nullopt;
}

QString textOf(const QVariant& value) {
    // An unquoted text with commas, as one might type it by hand, comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// The group and its parents have content now: their empty-key markers go.
void dropMarkers(QSettings& settings, const QString& group) {
    QString prefix;
    for (const QString& part : group.split(u'/', Qt::SkipEmptyParts)) {
        prefix = prefix.isEmpty() ? part : prefix + u'/' + part;
        settings.remove(prefix + u'/' + emptyKeyMarker);
    }
}

} // namespace

SettingsFile::SettingsFile(const QString& settingsFolder, const QString& autostartFolder)
    : m_file(QDir(settingsFolder).filePath(settingsFileName)), m_autostart(autostartFolder) {}

std::optional<QString> SettingsFile::storedValue(const QStringList& key, const QString& name) {
    std::optional<QString> value;
    m_file.read([&](QSettings& settings) {
        if (const auto stored = valueKey(settings, groupOf(settings, key), name))
            value = textOf(settings.value(*stored));
    });
    return value;
}

std::string SettingsFile::readValue(const std::string& name) {
    const QStringList key = keyOf(m_keyPath, m_file.path());
    const QString valueName = fromUtf8(name, m_file.path());
    if (isAutostartValue(key, valueName))
        return m_autostart.program().toStdString();
    return storedValue(key, valueName).value_or(QString()).toStdString();
}

void SettingsFile::writeValue(const std::string& name, const std::string& data) {
    const QStringList key = keyOf(m_keyPath, m_file.path());
    const QString valueName = fromUtf8(name, m_file.path());
    const QString text = fromUtf8(data, m_file.path());
    if (isAutostartValue(key, valueName)) {
        if (text.isEmpty())
            m_autostart.disable();
        else
            m_autostart.enable(text);
        return;
    }
    m_file.modify([&](QSettings& settings) {
        const Group group = groupOf(settings, key);
        settings.setValue(
            valueKey(settings, group, valueName).value_or(group.path + u'/' + storedName(valueName)), text);
        dropMarkers(settings, group.path);
        return true;
    });
}

bool SettingsFile::valueExists(const std::string& name) {
    const QStringList key = keyOf(m_keyPath, m_file.path());
    const QString valueName = fromUtf8(name, m_file.path());
    if (isAutostartValue(key, valueName))
        return m_autostart.exists();
    return storedValue(key, valueName).has_value();
}

void SettingsFile::createKey(const std::string& name) {
    const QStringList key = keyOf(m_keyPath, m_file.path()) + splitPath(fromUtf8(name, m_file.path()));
    if (keyExists(key))
        return;
    m_file.modify([&](QSettings& settings) {
        const Group group = groupOf(settings, key);
        if (group.exists)
            return false;
        dropMarkers(settings, group.path.left(group.path.lastIndexOf(u'/')));
        settings.setValue(group.path + u'/' + emptyKeyMarker, QString());
        return true;
    });
}

bool SettingsFile::keyExists(const QStringList& key) {
    if (key.size() == 1)
        return true;
    bool exists = false;
    m_file.read([&](QSettings& settings) { exists = groupOf(settings, key).exists; });
    return exists;
}

std::unique_ptr<SettingsFile> makeUserSettingsFile() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return std::make_unique<SettingsFile>(configHome + QStringLiteral("/skarpo"),
                                          configHome + QStringLiteral("/autostart"));
}

} // namespace skarpo::linux
