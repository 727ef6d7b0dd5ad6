#include "fakes/fake_reporter.h"
#include "qt/desktop_notifications.h"
#include "support/event_loop.h"
#include "support/private_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace skarpo;
using Handle = core::Notifications::Handle;

namespace {

const QString Mock = QStringLiteral("org.freedesktop.DBus.Mock");

// A value as sent, out of the variant that carried it back from the mock.
QVariant plain(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<QDBusVariant>() ? value.value<QDBusVariant>().variant()
                                                                   : value;
}

// The program's notices on a private session bus, with dbusmock's notification server on it (unless a test
// wants none).
class DesktopNotificationsTest : public ::testing::Test {
  protected:
    DesktopNotificationsTest()
        : program(QDBusConnection::connectToBus(bus.address(), QStringLiteral("program"))),
          notifications(reporter, program,
                        {QStringLiteral("Skarpo"), QStringLiteral("org.skarpo.Skarpo"),
                         QStringLiteral("org.skarpo.Skarpo")}) {
        notifications.onAction = [this](Handle handle, const std::string& key) {
            actions.emplace_back(handle, key);
        };
        notifications.onClosed = [this](Handle handle) { closed.push_back(handle); };
    }
    ~DesktopNotificationsTest() override { QDBusConnection::disconnectFromBus(QStringLiteral("program")); }

    QDBusMessage server(const QString& interface, const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            qt::DesktopNotifications::Service, qt::DesktopNotifications::Path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus.control().call(message, QDBus::Block, 10000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply;
    }
    // The arguments of each call of `method` the server received.
    QList<QVariantList> calls(const QString& method) {
        return test::mockCalls(bus.control(), qt::DesktopNotifications::Service,
                               qt::DesktopNotifications::Path, method);
    }
    // The calls of `method` once there are `count` of them.
    QList<QVariantList> waitForCalls(const QString& method, qsizetype count) {
        QList<QVariantList> seen;
        EXPECT_TRUE(test::waitUntil([&] { return (seen = calls(method)).size() >= count; }))
            << method.toStdString() << ": " << seen.size() << " calls";
        return seen;
    }
    void emitSignal(const QString& name, const QString& signature, const QVariantList& arguments) {
        server(Mock, QStringLiteral("EmitSignal"),
               {qt::DesktopNotifications::Service, name, signature, arguments});
    }

    test::PrivateBus bus;
    QDBusConnection program;
    fakes::FakeReporter reporter;
    qt::DesktopNotifications notifications;
    std::vector<std::pair<Handle, std::string>> actions;
    std::vector<Handle> closed;
};

TEST_F(DesktopNotificationsTest, AWarningReachesTheServerAsACriticalNoticeOfTheProgram) {
    bus.startNotificationServer();
    notifications.warn("Skarpo", "Closing in 5 minutes",
                       {{"disconnect-now", "Disconnect now"}, {"postpone", "Later"}});
    const QVariantList notify = waitForCalls(QStringLiteral("Notify"), 1).value(0);
    ASSERT_EQ(notify.size(), 8);
    EXPECT_EQ(notify[0].toString(), "Skarpo");
    EXPECT_EQ(notify[1].toUInt(), 0u);
    EXPECT_EQ(notify[2].toString(), "org.skarpo.Skarpo");
    EXPECT_EQ(notify[3].toString(), "Skarpo");
    EXPECT_EQ(notify[4].toString(), "Closing in 5 minutes");
    EXPECT_EQ(notify[5].toStringList(),
              (QStringList{"disconnect-now", "Disconnect now", "postpone", "Later"}));
    QVariantMap hints;
    notify[6].value<QDBusArgument>() >> hints;
    const QVariant urgency = plain(hints.value(QStringLiteral("urgency")));
    EXPECT_EQ(urgency.metaType(), QMetaType::fromType<uchar>()) << "a byte, as the protocol has it";
    EXPECT_EQ(urgency.toUInt(), 2u);
    EXPECT_EQ(plain(hints.value(QStringLiteral("desktop-entry"))).toString(), "org.skarpo.Skarpo");
    EXPECT_EQ(notify[7].toInt(), 0) << "never expires by itself";
    EXPECT_TRUE(notifications.serverPresent());
    EXPECT_TRUE(reporter.lines.empty());
}

// The server's signals name notices by its ids: only the program's own reach it, and a notice it withdrew
// is closed at the server without being told back.
TEST_F(DesktopNotificationsTest, ActionsAndClosingOfTheProgramsOwnNoticesOnly) {
    bus.startNotificationServer();
    const Handle first = notifications.warn("Skarpo", "one", {{"postpone", "Later"}});
    const Handle second = notifications.warn("Skarpo", "two", {{"postpone", "Later"}});
    waitForCalls(QStringLiteral("Notify"), 2);
    // Another program's notice: id 3.
    server(qt::DesktopNotifications::Service, QStringLiteral("Notify"),
           {QStringLiteral("other"), 0u, QString(), QStringLiteral("other"), QString(), QStringList(),
            QVariantMap(), -1});

    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {2u, QStringLiteral("postpone")});
    ASSERT_TRUE(test::waitUntil([&] { return !actions.empty(); }));
    EXPECT_EQ(actions.back(), std::pair(second, std::string("postpone")));
    actions.clear();
    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {3u, QStringLiteral("postpone")});
    emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {3u, 2u});
    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {1u, QStringLiteral("disconnect-now")});
    emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {1u, 2u});
    ASSERT_TRUE(test::waitUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(actions, (std::vector<std::pair<Handle, std::string>>{{first, "disconnect-now"}}));
    EXPECT_EQ(closed, std::vector<Handle>{first});

    // Withdrawn: the server closes it (and says so), the program is not told.
    notifications.withdraw(second);
    const QList<QVariantList> closes = waitForCalls(QStringLiteral("CloseNotification"), 1);
    EXPECT_EQ(closes.value(0).value(0).toUInt(), 2u);
    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {2u, QStringLiteral("postpone")});
    // A notice shown after it: its signal coming through shows that the withdrawn one's went by.
    const Handle third = notifications.warn("Skarpo", "three", {});
    waitForCalls(QStringLiteral("Notify"), 4);
    emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {4u, 2u});
    ASSERT_TRUE(test::waitUntil([&] { return closed.size() == 2; }));
    EXPECT_EQ(closed, (std::vector<Handle>{first, third}));
    EXPECT_EQ(actions.size(), 1u);
}

// A server that closes a notice at once (a desktop in do-not-disturb) may send the signal before its answer:
// the program learns of it all the same, once the answer names the id.
TEST_F(DesktopNotificationsTest, ANoticeClosedBeforeTheServersAnswerIsToldOnceItsIdIsKnown) {
    bus.startNotificationServer();
    server(Mock, QStringLiteral("AddMethod"),
           {qt::DesktopNotifications::Service, QStringLiteral("Notify"), QStringLiteral("susssasa{sv}i"),
            QStringLiteral("u"),
            QStringLiteral("ret = self.next_id\n"
                           "self.next_id += 1\n"
                           "self.EmitSignal('', 'NotificationClosed', 'uu', [ret, 1])")});
    const Handle notice = notifications.warn("Skarpo", "closed at once", {});
    ASSERT_TRUE(test::waitUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(closed, std::vector<Handle>{notice});
}

TEST_F(DesktopNotificationsTest, ANoticeWithdrawnBeforeTheServerAnsweredIsClosedOnceItsIdIsKnown) {
    bus.startNotificationServer();
    notifications.withdraw(notifications.warn("Skarpo", "gone at once", {}));
    const QList<QVariantList> closes = waitForCalls(QStringLiteral("CloseNotification"), 1);
    EXPECT_EQ(closes.value(0).value(0).toUInt(), 1u);
}

// Without a server the log says so once, not at each warning; a server that comes later is used.
TEST_F(DesktopNotificationsTest, NoServerIsToldOnceThenOneThatComesIsUsed) {
    notifications.warn("Skarpo", "one", {});
    ASSERT_TRUE(test::waitUntil([&] { return !notifications.serverPresent(); }));
    notifications.warn("Skarpo", "two", {});
    const Handle gone = notifications.warn("Skarpo", "three", {});
    notifications.withdraw(gone);
    bus.startNotificationServer();
    notifications.warn("Skarpo", "four", {});
    ASSERT_TRUE(test::waitUntil([&] { return notifications.serverPresent(); }));
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_EQ(reporter.lines[0].subsystem, core::Subsystem::Schedule);
    EXPECT_TRUE(
        reporter.lines[0].text.starts_with("no desktop notifications, the warning shows in its box only:"))
        << reporter.lines[0].text;
    const QList<QVariantList> notices = calls(QStringLiteral("Notify"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].value(4).toString(), "four");
}

} // namespace
