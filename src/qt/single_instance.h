#pragma once

#include "qt/program_bus_object.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QDeadlineTimer;

namespace skarpo::qt {

// One running program per user: the program owns its name on the session bus, which only the user's own
// processes may join, and a later start asks the owner to show itself and then leaves.
//
// A running program that has no window left to show (its main window closed, another of its windows still
// open) gives way: it lets go of the name before it answers, and the later start, queued for the name, owns
// it and goes on as a program of its own. An owner that does not answer in time, or answers something else,
// does not keep a start from running: it goes on as a program of its own and says why in the log.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    static inline const QString Name = QStringLiteral("org.skarpo.Skarpo");
    static constexpr std::chrono::milliseconds DefaultDeadline{2000};

    enum class Claim {
        RunningProgramShown, // the program already running showed its window: this start leaves
        OwnProgram,          // this start is the program (it owns the name, or runs on its own)
    };

    // `bus` is the session bus; one that is not connected makes the program run on its own.
    explicit SingleInstance(QDBusConnection bus, std::chrono::milliseconds deadline = DefaultDeadline);

    // Takes the name, or asks its owner to show itself; waits at most the deadline in all, before any window
    // exists.
    Claim claim();

    // Answers the later starts from now on: `showMainWindow` shows the window and returns true, or returns
    // false when there is none to show, which makes this program give way.
    void answerLaterStarts(std::function<bool()> showMainWindow);

    // The program's object on the bus, for the scripts it serves.
    ProgramBusObject& busObject() { return m_object; }

  private:
    Claim claimWithin(const QDeadlineTimer& deadline);
    // The answer to a call, or nothing when the deadline passed first.
    std::optional<QDBusMessage> answer(const QDBusMessage& call, const QDeadlineTimer& deadline);
    std::optional<QDBusMessage> askBus(const QString& method, const QVariantList& arguments,
                                       const QDeadlineTimer& deadline);
    // Says why this start runs as a program of its own.
    Claim onItsOwn(const QString& why) const;
    void giveWay();

    QDBusConnection m_bus;
    std::chrono::milliseconds m_deadline;
    ProgramBusObject m_object;
};

} // namespace skarpo::qt
