#pragma once

#include "fakes/fake_clock.h"
#include "fakes/fake_reporter.h"
#include "qt/activation_tracker.h"
#include "qt/view_context.h"

#include <QGuiApplication>

#include <chrono>
#include <optional>

namespace skarpo::test {

// What the window views of a test share: the primary screen's scale unless the test gives one, the windows'
// font, a fake wall clock unless the test gives another, an activation tracker (500 ms hand-over) on a
// steady clock that only the test moves, and a fake log for the failures of the handlers.
class TestViewContext {
  public:
    explicit TestViewContext(std::optional<qt::ViewScale> scale = std::nullopt,
                             core::Clock* wallClock = nullptr)
        : m_context{scale.value_or(qt::ViewScale::ofScreen(QGuiApplication::primaryScreen())),
                    qt::windowFont(), wallClock ? *wallClock : clock, activation, reporter} {}
    TestViewContext(const TestViewContext&) = delete;
    TestViewContext& operator=(const TestViewContext&) = delete;

    operator const qt::ViewContext&() const { return m_context; }

    // Time passes on the steady clock.
    void pass(std::chrono::milliseconds time) { m_steadyNow += time; }

    fakes::FakeClock clock;
    qt::ActivationTracker activation{std::chrono::milliseconds(500), [this] { return m_steadyNow; }};
    fakes::FakeReporter reporter;

  private:
    qt::ActivationTracker::Clock::time_point m_steadyNow{};
    qt::ViewContext m_context;
};

} // namespace skarpo::test
