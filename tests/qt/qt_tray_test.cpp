#include "core/base/failure.h"
#include "fakes/fake_reporter.h"
#include "qt/qt_tray.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QDBusConnection>

#include <optional>
#include <vector>

using namespace skarpo;
using Button = core::Tray::Button;

// The program's images live in the Qt library's resources, which a program must load, as main() does.
static void loadImages() {
    Q_INIT_RESOURCE(icons);
}

namespace {

// Tests run offscreen without a session bus: the desktop is as the test says, an X desktop whose tray is
// there or not.
qt::QtTray::XEmbed xTray(const bool& there) {
    return {true, [&there] { return there; }};
}

QDBusConnection noBus() {
    return QDBusConnection(QString());
}

// The icon the tray shows, as the desktop sees it.
QSystemTrayIcon* iconOf(const qt::QtTray& tray) {
    return tray.findChild<QSystemTrayIcon*>();
}

TEST(QtTrayTest, RoundTrip) {
    loadImages();
    fakes::FakeReporter reporter;
    const bool there = true;
    qt::QtTray tray(reporter, "Skarpo", noBus(), xTray(there));
    std::vector<Button> clicks;
    tray.onActivated = [&](Button button) { clicks.push_back(button); };
    tray.show("skarpo", "Skarpo");
    EXPECT_TRUE(tray.hasNotificationArea());

    QSystemTrayIcon* icon = iconOf(tray);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->toolTip(), "Skarpo");
    EXPECT_FALSE(icon->icon().isNull()) << "the program's own image";
    EXPECT_EQ(icon->contextMenu(), nullptr) << "a right click opens nothing of the tray's own";

    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        std::optional<Button> reported;
    };
    const Case cases[] = {
        {QSystemTrayIcon::Trigger, Button::Left},       {QSystemTrayIcon::Context, Button::Right},
        {QSystemTrayIcon::DoubleClick, Button::Double}, {QSystemTrayIcon::MiddleClick, Button::Middle},
        {QSystemTrayIcon::Unknown, std::nullopt},
    };
    for (const Case& c : cases) {
        clicks.clear();
        emit icon->activated(c.reason);
        EXPECT_EQ(clicks, c.reported ? std::vector<Button>{*c.reported} : std::vector<Button>{})
            << static_cast<int>(c.reason);
    }

    tray.show("skarpo", "Skarpo, again");
    EXPECT_EQ(iconOf(tray), icon) << "one icon, with the new tip";
    EXPECT_EQ(icon->toolTip(), "Skarpo, again");
    tray.hide();
    EXPECT_EQ(iconOf(tray), nullptr);
    tray.hide();
    EXPECT_TRUE(reporter.lines.empty());
}

TEST(QtTrayTest, AFailingClickIsLoggedAndGoesNoFurther) {
    fakes::FakeReporter reporter;
    const bool there = true;
    qt::QtTray tray(reporter, "Skarpo", noBus(), xTray(there));
    tray.onActivated = [](Button) { throw core::Failure("no window to bring forward"); };
    tray.show("skarpo", "Skarpo");
    ASSERT_NE(iconOf(tray), nullptr);
    emit iconOf(tray)->activated(QSystemTrayIcon::Trigger);
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_EQ(reporter.lines[0].subsystem, core::Subsystem::Shell);
    EXPECT_EQ(reporter.lines[0].text,
              "answering a click on the notification icon failed: no window to bring forward");
}

// The icon's click runs the pop-up menu's loop, in which the window may close and take the icon away: the
// icon that is reporting the click stays until the click's answer returns.
TEST(QtTrayTest, TheIconTakenAwayDuringItsOwnClickGoesOnceTheClickIsAnswered) {
    loadImages();
    fakes::FakeReporter reporter;
    const bool there = true;
    qt::QtTray tray(reporter, "Skarpo", noBus(), xTray(there));
    QSystemTrayIcon* during = nullptr;
    tray.onActivated = [&](Button) {
        tray.hide();
        tray.onActivated = nullptr;
        during = iconOf(tray);
    };
    tray.show("skarpo", "Skarpo");
    emit iconOf(tray)->activated(QSystemTrayIcon::Trigger);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(iconOf(tray), nullptr);
}

// Without a session bus, the desktop has an area only where X has a tray; none at all elsewhere (Wayland
// without a panel's watcher), which is no failure.
TEST(QtTrayTest, WithoutABusTheAreaIsXsTrayIfAny) {
    loadImages();
    fakes::FakeReporter reporter;
    bool there = false;
    qt::QtTray tray(reporter, "Skarpo", noBus(), xTray(there));
    int told = 0;
    tray.onNotificationAreaChanged = [&] { ++told; };
    tray.show("skarpo", "Skarpo");
    EXPECT_FALSE(tray.hasNotificationArea());
    ASSERT_TRUE(test::waitUntil([&] { return told == 1; })) << "the desktop's answer, from the event loop";
    EXPECT_NE(iconOf(tray), nullptr) << "made at once: Qt embeds it when a tray starts";
    there = true;
    EXPECT_TRUE(tray.hasNotificationArea());

    qt::QtTray nowhere(reporter, "Skarpo", noBus(), {false, [] { return false; }});
    nowhere.show("skarpo", "Skarpo");
    EXPECT_FALSE(nowhere.hasNotificationArea());
    EXPECT_EQ(iconOf(nowhere), nullptr);
    EXPECT_TRUE(reporter.lines.empty()) << "no failure: many desktops have no notification area";
}

} // namespace
