#pragma once

#include "core/base/reporter.h"

#include <exception>
#include <string_view>
#include <utility>

namespace skarpo::core {

// The one way a handler lives with a failure: runs `step`; if it throws, the reason goes to the log under
// `subsystem` as "<doing> failed: <reason>", `onFailure` (if given) sees the failure, and the caller goes on
// with what was done before the throw. Returns whether the step ran to its end.
template <typename Step, typename OnFailure>
bool attempt(Reporter& reporter, Subsystem subsystem, std::string_view doing, Step&& step,
             OnFailure&& onFailure) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception& failure) {
        reporter.failed(subsystem, doing, failure);
        std::forward<OnFailure>(onFailure)(failure);
        return false;
    }
}

template <typename Step>
bool attempt(Reporter& reporter, Subsystem subsystem, std::string_view doing, Step&& step) {
    return attempt(reporter, subsystem, doing, std::forward<Step>(step), [](const std::exception&) {});
}

} // namespace skarpo::core
