#include "core/base/failure.h"
#include "fakes/fake_reporter.h"
#include "qt/qt_tray.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace skarpo;
using Button = core::Tray::Button;

// The program's images live in the Qt library's resources, which a program must load, as main() does.
static void loadImages() {
    Q_INIT_RESOURCE(icons);
}

namespace {

// Tests run without a desktop (offscreen): say it has a notification area.
bool hostThere() {
    return true;
}

// The icon the tray shows, as the desktop sees it.
QSystemTrayIcon* iconOf(const qt::QtTray& tray) {
    return tray.findChild<QSystemTrayIcon*>();
}

TEST(QtTrayTest, RoundTrip) {
    loadImages();
    fakes::FakeReporter reporter;
    qt::QtTray tray(reporter, hostThere);
    std::vector<Button> clicks;
    tray.onActivated = [&](Button button) { clicks.push_back(button); };
    tray.show("skarpo", "Skarpo");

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
    EXPECT_FALSE(icon->isVisible());
    tray.hide();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(reporter.lines.empty());
}

TEST(QtTrayTest, AFailingClickIsLoggedAndGoesNoFurther) {
    fakes::FakeReporter reporter;
    qt::QtTray tray(reporter, hostThere);
    tray.onActivated = [](Button) { throw core::Failure("no window to bring forward"); };
    tray.show("skarpo", "Skarpo");
    ASSERT_NE(iconOf(tray), nullptr);
    emit iconOf(tray)->activated(QSystemTrayIcon::Trigger);
    ASSERT_EQ(reporter.lines.size(), 1u);
    EXPECT_EQ(reporter.lines[0].subsystem, core::Subsystem::Shell);
    EXPECT_EQ(reporter.lines[0].text,
              "answering a click on the notification icon failed: no window to bring forward");
}

TEST(QtTrayTest, NoIconWhereTheDesktopCannotShowOne) {
    loadImages();
    fakes::FakeReporter reporter;
    bool hostPossible = false;
    qt::QtTray tray(reporter, [&] { return hostPossible; });
    tray.onActivated = [](Button) { FAIL() << "no icon to click"; };
    tray.show("skarpo", "Skarpo");
    EXPECT_EQ(iconOf(tray), nullptr);
    tray.hide();
    EXPECT_TRUE(reporter.lines.empty()) << "no failure: many desktops have no notification area";

    // Asked again where the desktop now can: the icon is made.
    hostPossible = true;
    tray.show("skarpo", "Skarpo");
    ASSERT_NE(iconOf(tray), nullptr);
    EXPECT_TRUE(iconOf(tray)->isVisible());
}

} // namespace
