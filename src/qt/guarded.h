#pragma once

#include "core/base/failure.h"

namespace skarpo::qt {

// A user action reaches the model's handler; a failing handler must not escape into the event loop.
template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (const core::Failure&) {
    }
}

} // namespace skarpo::qt
