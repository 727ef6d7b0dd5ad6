#pragma once

#include "core/base/reporter.h"
#include "core/base/system_information.h"
#include "linux/settings_file.h"

#include <QString>

#include <memory>
#include <string>

namespace skarpo::linux {

// The desktop's system-information tool: the first of a short list of such tools found in the folders of a
// PATH value, and the folder that the settings file may name for the tool's file (a value that nothing but
// the user writes).
class SystemInformationTool final : public core::SystemInformation {
  public:
    // `settings` is a settings file of its own, so that reading here never moves the key path of the
    // program's. Only absolute folders of `searchPath` are searched, so that a relative entry cannot pick a
    // program from the current folder. A settings file that cannot be read is logged to `reporter`.
    SystemInformationTool(std::unique_ptr<SettingsFile> settings, QString searchPath,
                          core::Reporter& reporter);

    // The tool's path quoted as a command line.
    std::string commandLine() override;
    std::string toolFolder() override;

  private:
    std::unique_ptr<SettingsFile> m_settings;
    QString m_searchPath;
    core::Reporter& m_reporter;
};

} // namespace skarpo::linux
