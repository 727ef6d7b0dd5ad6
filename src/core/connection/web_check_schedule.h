#pragma once

#include <chrono>
#include <optional>

namespace skarpo::core::connection {

// When the web check runs, and which of its answers stand. Plain bookkeeping: the caller passes the time
// (a steady clock) and runs the rounds.
//
// - A change of the link or of the primary connection asks for a round `settle` after it (a connection
//   coming up passes through several states within a second; changes meanwhile join that round). The first
//   change, at start, gives the first round.
// - Then one round at most every `whileReached` while the last round reached a site, every
//   `whileNotReached` while it did not, counted from the start of the previous round.
// - Never two rounds in flight: a round due meanwhile starts when the one in flight ends.
// - No round while the check is not needed (a modem connection is trusted as it is; nothing to check with no
//   connection; NetworkManager's own check answering).
// - An answer stands for the link it was found on: a change drops it, and a round that straddles a change
//   gives no answer. Without an answer the caller goes by the system's word.
class WebCheckSchedule {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Intervals {
        std::chrono::milliseconds settle{1000};
        std::chrono::milliseconds whileReached{60000};
        std::chrono::milliseconds whileNotReached{10000};
    };

    explicit WebCheckSchedule(Intervals intervals);
    WebCheckSchedule() : WebCheckSchedule(Intervals{}) {}

    // The link or the primary connection changed (or became known, at start); `needed` says whether the web
    // check answers for it.
    void linkChanged(TimePoint now, bool needed);

    bool due(TimePoint now) const;
    // When the next round falls due; nothing while one is in flight or none is needed.
    std::optional<TimePoint> nextDue() const;

    void roundStarted(TimePoint now);
    // Whether the round's answer stands (it may not, see above).
    bool roundFinished(bool reached);

    bool inFlight() const { return m_inFlight; }
    // The latest answer for the current link; nothing before the first one.
    std::optional<bool> answer() const { return m_answer; }

  private:
    Intervals m_intervals;
    bool m_needed = false;
    bool m_inFlight = false;
    unsigned m_link = 0;                  // counts the changes
    unsigned m_roundLink = 0;             // the link the round in flight started on
    std::optional<TimePoint> m_changedAt; // a change still waiting for its round
    std::optional<TimePoint> m_lastStart;
    bool m_lastReached = false;
    std::optional<bool> m_answer;
};

} // namespace skarpo::core::connection
