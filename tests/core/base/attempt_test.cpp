/*
 * Checks attempt, which runs a step under a subsystem and a label. When the step throws, the work
 * it did before stays, the exception goes to the given handler, the reporter gets one line
 * "<label> failed: <reason>" for that subsystem, and the call returns false. A step that returns
 * runs once, logs nothing and yields true.
 */
#include "core/base/attempt.h"
#include "fakes/fake_reporter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace skarpo::core {
namespace {

TEST(Attempt, AFailureStopsTheStepIsLoggedWithItsReasonAndKeepsWhatWasDone) {
    fakes::FakeReporter reporter;
    std::vector<std::string> done;
    std::string seen;
    const bool ran = attempt(
        reporter, Subsystem::Settings, "Saving the settings",
        [&] {
            done.push_back("first value");
            throw std::runtime_error("disk full");
        },
        [&](const std::exception& failure) { seen = failure.what(); });
    EXPECT_FALSE(ran);
    EXPECT_EQ(done, std::vector<std::string>{"first value"});
    EXPECT_EQ(seen, "disk full");
    EXPECT_EQ(reporter.of(Subsystem::Settings),
              std::vector<std::string>{"Saving the settings failed: disk full"});
}

TEST(Attempt, AStepThatEndsLogsNothing) {
    fakes::FakeReporter reporter;
    int runs = 0;
    EXPECT_TRUE(attempt(reporter, Subsystem::Shell, "Showing the window", [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(reporter.lines.empty());
}

} // namespace
} // namespace skarpo::core
