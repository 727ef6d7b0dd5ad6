#include "qt/single_instance.h"

#include "support/event_loop.h"
#include "support/private_bus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>

#include <chrono>
#include <memory>
#include <ostream>

using namespace skarpo;
using qt::ProgramBusObject;
using qt::SingleInstance;
using Claim = SingleInstance::Claim;
using namespace std::chrono_literals;

namespace {

// What the programs said in the log, category skarpo.instance.
QStringList instanceLog;

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        instanceLog.clear();
        m_previousHandler =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QLatin1String(context.category) == QLatin1String("skarpo.instance"))
                    instanceLog << text;
            });
    }
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    // A program on a connection of its own to the private session bus. The programs of a test take turns on
    // this thread: a start's claim runs the events that let the running program answer it.
    struct Program {
        Program(const QString& address, const QString& name, std::chrono::milliseconds deadline)
            : connectionName(name), instance(std::make_unique<SingleInstance>(
                                        QDBusConnection::connectToBus(address, name), deadline)) {}
        ~Program() { end(); }
        // Leaves the bus, as a program that ends.
        void end() {
            if (!instance)
                return;
            instance.reset();
            QDBusConnection::disconnectFromBus(connectionName);
        }
        QString uniqueName() const { return QDBusConnection(connectionName).baseService(); }

        QString connectionName;
        std::unique_ptr<SingleInstance> instance;
        Claim claim = Claim::OwnProgram;
        int requests = 0;
    };
    // A start whose main window is there (or not: it then gives way) whenever a later start asks.
    std::unique_ptr<Program> start(std::chrono::milliseconds deadline = 10s) {
        auto program =
            std::make_unique<Program>(bus.address(), QStringLiteral("program%1").arg(++m_started), deadline);
        program->claim = program->instance->claim();
        return program;
    }
    void answer(Program& program, bool hasWindow) {
        program.instance->answerLaterStarts([&program, hasWindow] {
            ++program.requests;
            return hasWindow;
        });
    }
    Claim laterStart() { return start()->claim; }

    QString owner() { return bus.owner(SingleInstance::Name); }

    // Show as a script calls it, by the name.
    QDBusPendingCall callShow() {
        return bus.control().asyncCall(
            QDBusMessage::createMethodCall(SingleInstance::Name, ProgramBusObject::Path,
                                           ProgramBusObject::Interface, QStringLiteral("Show")),
            10000);
    }
    // A call to `program`'s connection and back. Its messages keep their order: what it had sent before
    // the answer has reached the test's connection, and what was sent to it before the call has reached it.
    void roundTrip(const Program& program) {
        const QDBusMessage ping =
            bus.control().call(QDBusMessage::createMethodCall(program.uniqueName(), QStringLiteral("/"),
                                                              QStringLiteral("org.freedesktop.DBus.Peer"),
                                                              QStringLiteral("Ping")),
                               QDBus::Block, 10000);
        ASSERT_EQ(ping.type(), QDBusMessage::ReplyMessage) << ping.errorMessage().toStdString();
    }

    test::PrivateBus bus;

  private:
    QtMessageHandler m_previousHandler = nullptr;
    int m_started = 0;
};

TEST_F(SingleInstanceTest, ALaterStartShowsTheRunningProgramAndLeaves) {
    const auto running = start();
    EXPECT_EQ(running->claim, Claim::OwnProgram);
    EXPECT_EQ(owner(), running->uniqueName());
    answer(*running, true);

    EXPECT_EQ(laterStart(), Claim::RunningProgramShown);
    EXPECT_EQ(laterStart(), Claim::RunningProgramShown);
    EXPECT_EQ(running->requests, 2);
    EXPECT_EQ(owner(), running->uniqueName()) << "a start that left took the name";

    // The method as a script finds it: a boolean from org.skarpo.Skarpo1.Show on /org/skarpo/Skarpo.
    QDBusPendingCall asked = callShow();
    ASSERT_TRUE(test::waitUntil([&asked] { return asked.isFinished(); }));
    ASSERT_FALSE(asked.isError()) << asked.error().message().toStdString();
    EXPECT_EQ(asked.reply().signature(), QStringLiteral("b"));
    EXPECT_TRUE(asked.reply().arguments().value(0).toBool());
    EXPECT_EQ(running->requests, 3);
    EXPECT_TRUE(instanceLog.isEmpty()) << instanceLog.join('\n').toStdString();
}

// A later start that comes while the running program is still starting (it owns the name, its window is not
// made yet) waits for its answer instead of being told that there is no window.
TEST_F(SingleInstanceTest, ARequestWhileTheProgramStartsIsAnsweredOnceItCan) {
    const auto running = start();
    ASSERT_EQ(running->claim, Claim::OwnProgram);
    QDBusPendingCall asked = callShow();
    roundTrip(*running); // the call is among the program's events
    QCoreApplication::processEvents();
    roundTrip(*running); // an answer it gave would be back
    EXPECT_FALSE(asked.isFinished()) << "answered before the program could show a window";

    answer(*running, true);
    ASSERT_TRUE(test::waitUntil([&asked] { return asked.isFinished(); }));
    ASSERT_FALSE(asked.isError()) << asked.error().message().toStdString();
    EXPECT_TRUE(asked.reply().arguments().value(0).toBool());
    EXPECT_EQ(running->requests, 1);
    EXPECT_EQ(owner(), running->uniqueName());
}

// The running program's main window is closed (the About window keeps it alive): it gives way, the later
// start owns the name and answers the starts after it, also once the old program has ended.
TEST_F(SingleInstanceTest, AProgramWithoutItsMainWindowGivesWayToTheLaterStart) {
    const auto old = start();
    ASSERT_EQ(old->claim, Claim::OwnProgram);
    answer(*old, false);

    const auto fresh = start();
    EXPECT_EQ(fresh->claim, Claim::OwnProgram);
    EXPECT_EQ(old->requests, 1);
    EXPECT_EQ(owner(), fresh->uniqueName());
    answer(*fresh, true);

    EXPECT_EQ(laterStart(), Claim::RunningProgramShown);
    old->end();
    EXPECT_EQ(laterStart(), Claim::RunningProgramShown);
    EXPECT_EQ(old->requests, 1);
    EXPECT_EQ(fresh->requests, 2);
    EXPECT_EQ(owner(), fresh->uniqueName());
    EXPECT_TRUE(instanceLog.isEmpty()) << instanceLog.join('\n').toStdString();
}

// Another owner of the name that does not answer as the program does: the start goes on as a program of its
// own, says why once, and stays queued for the name, which it owns once that owner has left.
struct StrangeOwner {
    const char* what;
    // The Show method dbusmock adds (code run for each call); none for an owner that never answers.
    const char* showMethod;
    const char* outSignature;
    std::chrono::milliseconds deadline;
    const char* said;
};

void PrintTo(const StrangeOwner& owner, std::ostream* out) {
    *out << owner.what;
}

class StrangeOwnerTest : public SingleInstanceTest, public ::testing::WithParamInterface<StrangeOwner> {};

TEST_P(StrangeOwnerTest, DoesNotKeepTheStartFromRunning) {
    const StrangeOwner& strange = GetParam();
    if (strange.showMethod == nullptr) {
        bus.startSilentOwner(SingleInstance::Name);
    } else {
        bus.startMock(SingleInstance::Name, ProgramBusObject::Path, ProgramBusObject::Interface);
        QDBusMessage add = QDBusMessage::createMethodCall(SingleInstance::Name, ProgramBusObject::Path,
                                                          QStringLiteral("org.freedesktop.DBus.Mock"),
                                                          QStringLiteral("AddMethod"));
        add << ProgramBusObject::Interface << QStringLiteral("Show") << QString()
            << QString::fromLatin1(strange.outSignature) << QString::fromLatin1(strange.showMethod);
        const QDBusMessage added = bus.control().call(add, QDBus::Block, 10000);
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    }
    const QString strangeOwner = owner();

    const auto later = start(strange.deadline);
    EXPECT_EQ(later->claim, Claim::OwnProgram);
    ASSERT_EQ(instanceLog.size(), 1) << instanceLog.join('\n').toStdString();
    EXPECT_TRUE(instanceLog[0].contains(QLatin1String(strange.said))) << instanceLog[0].toStdString();
    EXPECT_TRUE(instanceLog[0].contains(strangeOwner)) << instanceLog[0].toStdString();
    answer(*later, true);

    bus.stopOwner();
    EXPECT_EQ(owner(), later->uniqueName());
    EXPECT_EQ(laterStart(), Claim::RunningProgramShown);
    EXPECT_EQ(later->requests, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, StrangeOwnerTest,
    ::testing::Values(
        // The program's own deadline: the bus must answer the calls before Show within it.
        StrangeOwner{"silent", nullptr, "", SingleInstance::DefaultDeadline, "did not answer within 2000 ms"},
        StrangeOwner{"text", "ret = 'shown'", "s", 10s, "answered 's' instead of a boolean"},
        StrangeOwner{"nothing", "", "", 10s, "answered '' instead of a boolean"},
        StrangeOwner{"error", "raise dbus.exceptions.DBusException('busy', name='org.example.Busy')", "", 10s,
                     "answered org.example.Busy: busy"}),
    [](const ::testing::TestParamInfo<StrangeOwner>& row) { return row.param.what; });

TEST_F(SingleInstanceTest, WithoutASessionBusTheProgramRunsOnItsOwnAndSaysSoOnce) {
    SingleInstance alone(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                       QStringLiteral("no-bus")));
    EXPECT_EQ(alone.claim(), Claim::OwnProgram);
    ASSERT_EQ(instanceLog.size(), 1) << instanceLog.join('\n').toStdString();
    EXPECT_TRUE(instanceLog[0].startsWith(QLatin1String("no session bus"))) << instanceLog[0].toStdString();
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

} // namespace
