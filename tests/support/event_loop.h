#pragma once

// Turning Qt's event loop in tests: waiting for a sign that the code under test acted, and watching that the
// loop never stalls meanwhile.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace skarpo::test {

// Runs the event loop until `done` holds or `timeoutMs` passed; whether it holds. The default leaves room for
// a machine whose other cores are busy: a wait that succeeds returns at once all the same.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// A 10 ms timer that records how late it fired at worst: the longest the event loop was held.
class StallWatch {
  public:
    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_worst = std::max(m_worst, m_since.restart() - IntervalMs);
            ++m_fired;
        });
        m_since.start();
        m_timer.start(IntervalMs);
    }
    // The longest delay beyond the interval so far, in milliseconds.
    qint64 worstMs() const { return m_worst; }
    int fired() const { return m_fired; }

  private:
    static constexpr int IntervalMs = 10;
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_worst = 0;
    int m_fired = 0;
};

} // namespace skarpo::test
