#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace skarpo::core {

// The program's subsystems, each with a channel of its own in the log.
enum class Subsystem { Shell, Schedule, Connection, Settings, Localisation, Windows };

// The program's log, for failures that a handler caught and lived with: what went wrong and why, for the
// journal or the terminal. What the user must know is shown in a message box besides.
class Reporter {
  public:
    virtual ~Reporter() = default;

    virtual void warning(Subsystem subsystem, const std::string& text) = 0;

    // "<doing> failed: <reason>", the reason being the failure's own text.
    void failed(Subsystem subsystem, std::string_view doing, const std::exception& reason) {
        warning(subsystem, std::string(doing) + " failed: " + reason.what());
    }
};

} // namespace skarpo::core
