/*
 * Tests the tray's StatusNotifierItem on a private session bus, where a fake panel watcher on its
 * own connection answers RegisterStatusNotifierItem by recording the service name the item gives.
 * The fixture builds the tray on a connection named "program", records each activated button in
 * clicks and each report of the notification area in areas, and turns the event loop through
 * waitUntil until the bus has delivered. One test starts the panel after the tray and reads the
 * item's properties and click methods over the bus. The other ends and restarts the watcher and
 * hides and shows the tray, checking which item names stay owned.
 */
#include "fakes/fake_reporter.h"
#include "qt/qt_tray.h"
#include "qt/status_notifier_item.h"
#include "support/event_loop.h"
#include "support/private_bus.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>

#include <memory>
#include <vector>

using namespace skarpo;
using Button = core::Tray::Button;

// The program's images live in the Qt library's resources, which a program must load, as main() does.
static void loadImages() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function sits at file
    // scope before the anonymous namespace.
    Q_INIT_RESOURCE(icons);
}

namespace {

const QString Watcher = qt::StatusNotifierItem::WatcherService;
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// A panel's StatusNotifierItem watcher, on a connection of its own: it records the items that register.
class FakeWatcher : public QDBusVirtualObject {
  public:
    // The counter is shared by every watcher, so a second watcher in one test opens a new
    // connection instead of getting an earlier one back by its name from connectToBus.
    explicit FakeWatcher(const QString& address) : m_name(QStringLiteral("panel-%1").arg(++s_panels)) {
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, m_name));
        m_bus->registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), this);
        // The tray looks for the watcher under this well-known name; if another connection already
        // holds it, construction throws rather than leave a test without a panel.
        if (!m_bus->registerService(Watcher))
            throw std::runtime_error("cannot take the watcher's name");
    }
    ~FakeWatcher() override {
        // The name is released first, so the item sees the watcher leave the bus before the object
        // and the connection go.
        m_bus->unregisterService(Watcher);
        m_bus->unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_name);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Any other member returns false and is left to Qt's own handling.
        if (message.member() != QLatin1String("RegisterStatusNotifierItem"))
            return false;
        // The first argument is the service name the item registered under; the empty reply lets
        // the item's call finish.
        registered.push_back(message.arguments().value(0).toString());
        connection.send(message.createReply());
        return true;
    }

    std::vector<QString> registered;

  private:
    static inline int s_panels = 0;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_bus;
};

// The program's tray on a private session bus, as X without a tray would have it (no XEmbed), so that the
// only icon is the item.
class StatusNotifierItemTest : public ::testing::Test {
  protected:
    // Members start in declaration order, so bus exists before program connects to its address,
    // and reporter exists before tray takes it.
    StatusNotifierItemTest()
        : program(QDBusConnection::connectToBus(bus.address(), QStringLiteral("program"))),
          tray(reporter, QStringLiteral("Skarpo"), program, {false, [] { return false; }}) {
        loadImages();
        tray.onActivated = [this](Button button) { clicks.push_back(button); };
        tray.onNotificationAreaChanged = [this] { areas.push_back(tray.hasNotificationArea()); };
    }
    // Without this, the next test's connectToBus under the same name would hand back this
    // connection to a bus that has gone.
    ~StatusNotifierItemTest() override { QDBusConnection::disconnectFromBus(QStringLiteral("program")); }

    // A call to the program's item, answered while the event loop turns (the item lives on this thread).
    QDBusMessage ask(const QString& service, const QString& interface, const QString& method,
                     const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"), interface, method);
        message.setArguments(arguments);
        // The call is asynchronous so that waitUntil can turn the loop on which the item, living
        // on this thread, answers it.
        QDBusPendingCall call = bus.control().asyncCall(message, 5000);
        EXPECT_TRUE(test::waitUntil([&] { return call.isFinished(); }));
        return call.reply();
    }
    QVariant property(const QString& service, const QString& name) {
        const QDBusMessage reply = ask(service, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"), {ItemInterface, name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // Get answers with a QDBusVariant; structured values inside it arrive as a QDBusArgument,
        // which the tests stream into ItemToolTip or ItemImages.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    bool owned(const QString& service) { return bus.control().interface()->isServiceRegistered(service); }
    QString registeredWith(FakeWatcher& watcher) {
        EXPECT_TRUE(test::waitUntil([&] { return !watcher.registered.empty(); })) << "no item registered";
        // The last entry is the latest registration, which is the one a re-registering item gives.
        return watcher.registered.empty() ? QString() : watcher.registered.back();
    }

    test::PrivateBus bus;
    QDBusConnection program;
    fakes::FakeReporter reporter;
    qt::QtTray tray;
    std::vector<Button> clicks;
    std::vector<bool> areas;
};

// The panel starts after the program (a session's start): the item registers with it once it comes, and
// carries the program's name, tip and image; the host's requests reach the program as clicks.
TEST_F(StatusNotifierItemTest, APanelThatStartsLaterGetsTheItem) {
    tray.show("skarpo", "Skarpo");
    // The first report comes once the bus has told the tray that no watcher owns the name.
    ASSERT_TRUE(test::waitUntil([&] { return areas.size() == 1; })) << "the bus's first answer";
    EXPECT_EQ(areas, std::vector<bool>{false});
    EXPECT_FALSE(tray.hasNotificationArea());

    FakeWatcher panel(bus.address());
    const QString service = registeredWith(panel);
    EXPECT_TRUE(service.startsWith(QStringLiteral("org.kde.StatusNotifierItem-"))) << service.toStdString();
    EXPECT_EQ(areas, (std::vector<bool>{false, true}));
    EXPECT_TRUE(tray.hasNotificationArea());

    EXPECT_EQ(property(service, QStringLiteral("Id")).toString(), "Skarpo");
    EXPECT_EQ(property(service, QStringLiteral("Title")).toString(), "Skarpo");
    EXPECT_EQ(property(service, QStringLiteral("Status")).toString(), "Active");
    EXPECT_EQ(property(service, QStringLiteral("ItemIsMenu")).toBool(), false);
    qt::ItemToolTip tip;
    property(service, QStringLiteral("ToolTip")).value<QDBusArgument>() >> tip;
    EXPECT_EQ(tip.title, "Skarpo");
    qt::ItemImages images;
    property(service, QStringLiteral("IconPixmap")).value<QDBusArgument>() >> images;
    ASSERT_FALSE(images.empty());
    for (const qt::ItemImage& image : images)
        EXPECT_EQ(image.pixels.size(), qsizetype{image.width} * image.height * 4) << image.width;
    EXPECT_TRUE(std::any_of(images.front().pixels.begin(), images.front().pixels.end(), [](char byte) {
        return byte != 0;
    })) << "the program's image, not a blank";

    const struct {
        const char* method;
        Button button;
    } requests[] = {
        {"Activate", Button::Left}, {"ContextMenu", Button::Right}, {"SecondaryActivate", Button::Middle}};
    for (const auto& r : requests) {
        clicks.clear();
        // Each method takes an x and a y; the item must map Activate, ContextMenu and
        // SecondaryActivate to left, right and middle clicks.
        const QDBusMessage reply = ask(service, ItemInterface, QString::fromLatin1(r.method), {1200, 20});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << r.method;
        ASSERT_TRUE(test::waitUntil([&] { return !clicks.empty(); })) << r.method;
        EXPECT_EQ(clicks, std::vector<Button>{r.button}) << r.method;
    }
    EXPECT_TRUE(reporter.lines.empty());
}

// A panel that restarts, or goes: the icon follows its watcher, and a hidden icon leaves the bus.
TEST_F(StatusNotifierItemTest, TheItemFollowsTheWatcher) {
    auto panel = std::make_unique<FakeWatcher>(bus.address());
    tray.show("skarpo", "Skarpo");
    const QString first = registeredWith(*panel);
    EXPECT_TRUE(owned(first));
    ASSERT_FALSE(areas.empty());
    EXPECT_EQ(areas.back(), true);

    // Ending the panel must add exactly one report, and it must be false.
    const std::size_t told = areas.size();
    panel.reset();
    ASSERT_TRUE(test::waitUntil([&] { return areas.size() == told + 1; }));
    EXPECT_EQ(areas.back(), false);
    // Without a watcher the item gives up its service name, so first stops being owned.
    EXPECT_TRUE(test::waitUntil([&] { return !owned(first); })) << "no item without a watcher";

    panel = std::make_unique<FakeWatcher>(bus.address());
    const QString second = registeredWith(*panel);
    EXPECT_EQ(areas.back(), true);
    EXPECT_TRUE(owned(second));

    // Hiding releases the name; showing again registers a second time with the same panel, so
    // registered reaches 2.
    tray.hide();
    EXPECT_TRUE(test::waitUntil([&] { return !owned(second); }));
    tray.show("skarpo", "Skarpo");
    EXPECT_TRUE(test::waitUntil([&] { return panel->registered.size() == 2; })) << "shown again";
    EXPECT_TRUE(reporter.lines.empty());
}

} // namespace
