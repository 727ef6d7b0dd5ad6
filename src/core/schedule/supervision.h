#pragma once

#include "core/base/clock.h"
#include "core/base/message_boxes.h"
#include "core/base/network.h"
#include "core/base/notifications.h"
#include "core/schedule/closing_plan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace skarpo::core::i18n {
class Catalog;
}

namespace skarpo::core::schedule {

// Once a second, on the clock reading the window shows: while the closing is armed, warns at the chosen lead
// and hangs up at the stop second, as `decide` says.
//
// A tick can come late (a busy machine, a slow probe). The tick therefore remembers the instant it saw last
// and acts on every second since then, as if each had been seen: a stop second that fell between two ticks
// still hangs up, once. A gap longer than a late tick explains (a suspend, the clock set forward) is a new
// start, as is a clock that went back: only the current second counts. So a laptop that slept across the stop
// time does not hang up the connection it finds on waking, and a time of day seen again never acts twice.
//
// The warning is the box (modal: ticks go on while it is open) and a desktop notice with two actions,
// "disconnect now" and "postpone". From the warning until the stop comes the warning is due, and the coming
// stop may be postponed (see `postponable`) up to MaxPostpones times; the stop coming, or a change of the
// plan, starts afresh. The notice goes when the box is answered, when the stop comes, when the plan changes
// and on `withdraw`.
class Supervision {
  public:
    // The notice's action keys.
    static constexpr char DisconnectAction[] = "disconnect-now";
    static constexpr char PostponeAction[] = "postpone";

    Supervision(const i18n::Catalog& catalog, core::Network& network, core::MessageBoxes& messages,
                core::Notifications& notifications);
    ~Supervision();
    Supervision(const Supervision&) = delete;
    Supervision& operator=(const Supervision&) = delete;

    // The instant `now` is seen, whatever the plan; while `plan` (postponement included) is armed, the
    // seconds since the one seen before act. The stop coming ends the postponement even while not armed. A
    // failing warning box throws; the second counts as seen all the same.
    void tick(const ClosingPlan& plan, bool online, const core::WallTime& now);

    // The plan as the user has it now: a plan other than the one warned of (postponement aside) starts
    // afresh.
    void follow(const ClosingPlan& plan);

    bool warningDue() const { return m_warned; }
    int postponesLeft() const { return MaxPostpones - m_postpones; }
    int postponedSeconds() const { return m_postpones * PostponeSeconds; }
    // Whether `plan`'s coming stop may be postponed now: a warning due, a postpone left, and the stop may
    // move.
    bool canPostpone(const ClosingPlan& plan) const;
    // Moves the coming stop of `plan` (postponement included) PostponeSeconds later and tells the notice;
    // false, with nothing changed, when it cannot be.
    bool postpone(const ClosingPlan& plan);
    // Takes the notice away (the program ends).
    void withdraw();

    // Set by the program: the notice's actions, for the program's own commands.
    std::function<void()> onDisconnectAsked;
    std::function<void()> onPostponeAsked;
    // Set by the program: whether a warning is due, or the postponement, changed.
    std::function<void()> onChanged;
    // Set by the program: a warning falls due (with the lead's minutes, before its box opens; also one given
    // again while the box is open); the stop came and the connection was asked to close.
    std::function<void(int minutesLeft)> onWarning;
    std::function<void()> onHangUp;

  private:
    void warn(const ClosingPlan& plan);
    void stopCame();
    void forget();
    // Shows `text` as the notice, in place of the one shown; the postpone action while `plan` may be
    // postponed.
    void notice(const std::string& text, const ClosingPlan& plan);
    void actionInvoked(core::Notifications::Handle handle, const std::string& key);
    void changed();

    const i18n::Catalog& m_catalog;
    core::Network& m_network;
    core::MessageBoxes& m_messages;
    core::Notifications& m_notifications;
    std::optional<std::int64_t> m_lastSeen;
    bool m_warningOpen = false;
    bool m_warned = false;
    int m_postpones = 0;
    // The plan warned of, without its postponement.
    ClosingPlan m_warnedPlan;
    std::optional<core::Notifications::Handle> m_notice;
};

} // namespace skarpo::core::schedule
