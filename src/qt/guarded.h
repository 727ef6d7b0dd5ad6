#pragma once

#include "core/base/attempt.h"

#include <string>
#include <utility>

namespace skarpo::qt {

// A user action reaches the model's handler; a failing handler stops there, its reason logged as the failure
// of `control`'s handler, and never escapes into the event loop.
template <typename F> void guarded(core::Reporter& reporter, const std::string& control, F&& f) {
    core::attempt(reporter, core::Subsystem::Windows, control + " handler", std::forward<F>(f));
}

} // namespace skarpo::qt
