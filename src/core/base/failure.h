#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace skarpo::core {

// A step that failed. The program has no exceptions across its procedures: a handler that stops at its first
// failing step lets this (or any other std::exception) reach its own edge, where attempt() logs the reason
// and the handler keeps what it did before (see the handlers' comments).
class Failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // A failure about a place the user can look at, such as a file's path; the handler that tells the user
    // names it.
    Failure(const std::string& what, std::string where)
        : std::runtime_error(what), m_where(std::move(where)) {}

    // The place the failure concerns; empty when it names none.
    const std::string& where() const { return m_where; }

  private:
    std::string m_where;
};

} // namespace skarpo::core
