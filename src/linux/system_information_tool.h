#pragma once

#include "core/base/system_information.h"

#include <QString>

#include <string>

namespace skarpo::linux {

// The desktop's system-information tool: the first of a short list of such tools found in the folders of a
// PATH value.
class SystemInformationTool final : public core::SystemInformation {
  public:
    // Only absolute folders of `searchPath` are searched, so that a relative entry cannot pick a program from
    // the current folder.
    explicit SystemInformationTool(QString searchPath);

    std::string toolPath() override;

  private:
    QString m_searchPath;
};

} // namespace skarpo::linux
