#pragma once

#include "core/base/registry_values.h"
#include "linux/settings_file.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace skarpo::linux {

// Registry values, read only, from the settings file of the registry component, as text values (type 1)
// stored with their closing NUL: the file holds nothing else.
//
// One key is answered here rather than from the file: "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared
// Tools\MSINFO", whose value "PATH" is the command line of the desktop's system-information tool given by
// `systemInformation` (see systemInformationCommand); the key does not exist when that gives nothing.
class SettingsFileValues final : public core::RegistryValues {
  public:
    // `store` is a registry component of its own over the settings file, so that reading here never moves
    // the key path of the program's component.
    SettingsFileValues(std::unique_ptr<SettingsFile> store, std::function<std::string()> systemInformation);

    long openKey(std::uint32_t root, const std::string& keyName, Key& key) override;
    long queryValue(Key key, const std::string& valueName, std::uint32_t& type,
                    std::span<std::uint8_t> buffer, std::uint32_t& size) override;
    void closeKey(Key key) override;

  private:
    struct OpenKey {
        std::string path;
        // Set for the system-information key: its one value's text.
        std::optional<std::string> systemInformation;
    };

    std::unique_ptr<SettingsFile> m_store;
    std::function<std::string()> m_systemInformation;
    std::map<Key, OpenKey> m_open;
    Key m_lastKey = 0;
};

} // namespace skarpo::linux
