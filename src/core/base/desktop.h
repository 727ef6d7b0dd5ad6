#pragma once

#include <string>
#include <vector>

namespace skarpo::core {

// The desktop's programs: opening an address with the user's handler for it, and starting another program.
class Desktop {
  public:
    virtual ~Desktop() = default;
    // Hands a web address or a "mailto:" address to the desktop's handler for it; whether it was handed over.
    virtual bool openUrl(const std::string& url) = 0;
    // Starts `program` (a path, or a name looked up on PATH) as a new process of its own, with exactly these
    // arguments and no shell in between; whether it started.
    virtual bool startProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

} // namespace skarpo::core
