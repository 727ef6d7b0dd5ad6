#pragma once

#include "core/settings/settings_storage.h"
#include "linux/ini_file.h"

#include <QString>

namespace skarpo::linux {

// The settings in the INI file skarpo.conf of the user's configuration folder: one group, [Skarpo], one key
// per setting, names and texts in UTF-8 as written ("Durée=True").
//
// A file of the earlier layout, which kept the values in a group "<root>/software/Skarpo" with escaped names
// ("software\Skarpo\Dur%E9e=0" in the section of a registry root), reads the same; the next write brings its
// values over into [Skarpo], drops the old groups and keeps the file as it was beside it
// (skarpo.conf.old-layout-<digest>). Setting keys are matched without regard to case, as that layout's were.
class SettingsFile final : public core::settings::SettingsStorage {
  public:
    explicit SettingsFile(const QString& folder);

    const QString& path() const { return m_file.path(); }

    Reading read() override;
    void write(const Values& values) override;

  private:
    IniFile m_file;
};

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config: the settings go in skarpo/, the
// start-at-login entry in autostart/.
QString userConfigHome();

} // namespace skarpo::linux
