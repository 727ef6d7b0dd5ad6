#pragma once

#include "core/base/system_information.h"

#include <string>

namespace skarpo::fakes {

// The system-information tool's path as set.
class FakeSystemInformation : public core::SystemInformation {
  public:
    std::string toolPath() override { return tool; }

    std::string tool;
};

} // namespace skarpo::fakes
