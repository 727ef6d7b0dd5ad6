#pragma once

#include <string>

namespace skarpo::core::settings {

// Whether the program starts when the user logs in. Each operation throws skarpo::core::Failure naming the
// entry's file when it cannot be done.
class Autostart {
  public:
    virtual ~Autostart() = default;

    virtual bool enabled() = 0;
    // Starts `programFile` at login from now on.
    virtual void enable(const std::string& programFile) = 0;
    virtual void disable() = 0;
};

} // namespace skarpo::core::settings
