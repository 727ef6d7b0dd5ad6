#pragma once

#include <stdexcept>
#include <string>

namespace skarpo {

// A step that failed. The program has no exceptions across its procedures: a handler that stops at its first
// failing step catches this at its own boundary and keeps what it did before (see the handlers' comments).
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace skarpo
