#pragma once

#include "core/base/system_information.h"

#include <string>

namespace skarpo::fakes {

// The system-information tool's command line and folder as set; counts the reads of the folder.
class FakeSystemInformation : public core::SystemInformation {
  public:
    std::string commandLine() override { return command; }
    std::string toolFolder() override {
        ++folderReads;
        return folder;
    }

    std::string command;
    std::string folder;
    int folderReads = 0;
};

} // namespace skarpo::fakes
