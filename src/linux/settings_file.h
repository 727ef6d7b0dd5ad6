#pragma once

#include "core/base/registry.h"
#include "linux/autostart_entry.h"
#include "linux/ini_file.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace skarpo::linux {

// The registry component over files of the user's own configuration folder.
//
// Keys and their text values live in one INI file, skarpo.conf, one QSettings group per key: the key
// "HKEY_LOCAL_MACHINE\software\Skarpo" is the group HKEY_LOCAL_MACHINE/software/Skarpo. Every root maps to
// this per-user file: a machine-wide store would need administrator rights for every save. Key and value
// names are matched without regard to case, as the registry does, and keep the spelling they were first
// stored with.
//
// The settings store's start-at-login entry (SettingsStore::RunValue under SettingsStore::RunKey) is the XDG
// autostart entry skarpo.desktop instead; other values of the Run key are kept in the INI file like any other
// and start nothing.
//
// Texts and names are UTF-8; the file holds text values only. Reads of a value or key that does not exist
// give the empty text. Every write has reached the disk when it returns. Throws skarpo::core::Failure when
// the key path is empty or has an unknown root, when a text is not UTF-8, and when a write cannot be made; a
// failure of writeValue or createKey names the file it concerns (Failure::where): the settings file, or the
// autostart entry for the Run key's value.
class SettingsFile final : public core::Registry {
  public:
    // `settingsFolder` holds skarpo.conf; `autostartFolder` receives the start-at-login entry.
    SettingsFile(const QString& settingsFolder, const QString& autostartFolder);

    void setKeyPath(const std::string& path) override { m_keyPath = path; }
    std::string keyPath() const override { return m_keyPath; }
    std::string readValue(const std::string& name) override;
    // Creates the key when it does not exist.
    void writeValue(const std::string& name, const std::string& data) override;
    bool valueExists(const std::string& name) override;
    void createKey(const std::string& name) override;
    // Fails when the settings file is a folder, cannot be read, or holds lines QSettings cannot read.
    void checkReadable() override { m_file.checkReadable(); }

  private:
    bool keyExists(const QStringList& key);
    std::optional<QString> storedValue(const QStringList& key, const QString& name);

    IniFile m_file;
    AutostartEntry m_autostart;
    std::string m_keyPath;
};

// The registry over $XDG_CONFIG_HOME (when it is an absolute path, else ~/.config): the settings in
// skarpo/skarpo.conf, the start-at-login entry in autostart/.
std::unique_ptr<SettingsFile> makeUserSettingsFile();

} // namespace skarpo::linux
