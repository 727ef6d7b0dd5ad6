#pragma once

#include "core/base/desktop.h"

namespace skarpo::qt {

// The desktop through Qt: addresses go to the desktop's handler (xdg-open, or the portal in a sandbox),
// programs are started detached with QProcess, which runs them directly, never through a shell.
class QtDesktop final : public core::Desktop {
  public:
    bool openUrl(const std::string& url) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override;
};

} // namespace skarpo::qt
