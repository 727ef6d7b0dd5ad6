#include "core/windows/about_window.h"
#include "core/windows/help_window.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_system_information.h"
#include "qt/window_view.h"
#include "support/view_context.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

using namespace skarpo;

namespace {

TEST(SecondaryWindowViews, AboutLinksAreBlueClickableAndTheWindowIsCentred) {
    fakes::FakeReporter reporter;
    fakes::FakeDesktop desktop;
    fakes::FakeSystemInformation systemInformation;
    fakes::FakeMessageBoxes messages;
    core::windows::AboutWindow about(desktop, systemInformation, messages, reporter);
    about.load();
    test::TestViewContext context;
    qt::WindowView view(about, context);
    about.show();

    auto* link = qobject_cast<QLabel*>(view.widgetFor(about.webLink));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->font().underline());
    const QPointF inside(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, inside, link->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, link->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &press);
    QApplication::sendEvent(link, &release);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"https://www.skarpo.example/"});

    EXPECT_EQ(view.widgetFor(about.separatorLight)->height(), 2);
    EXPECT_EQ(view.widgetFor(about.separatorShadow)->height(), 1);
    EXPECT_EQ(view.widget()->windowTitle(), "Skarpo");
    const QRect screen = view.widget()->screen()->availableGeometry();
    // Placed before the window system adds its frame: centred to within the frame's width.
    EXPECT_LE((view.widget()->geometry().center() - screen.center()).manhattanLength(), 8);
}

// Activation applies the texts when it comes from the program (the first one after showing, a hand-over from
// another of its windows, or one the program asked for), not when the user comes back from another program.
TEST(SecondaryWindowViews, HelpTextsFollowActivationFromTheProgramOnly) {
    fakes::FakeReporter reporter;
    core::i18n::Catalog catalog;
    fakes::FakeMessageBoxes messages;
    core::windows::HelpWindow help(catalog, messages, reporter);
    core::windows::HelpWindow other(catalog, messages, reporter);
    test::TestViewContext context;
    qt::WindowView view(help, context);
    qt::WindowView otherView(other, context);
    auto language = [&](const std::string& close) { catalog.load({"C152=" + close}); };
    auto send = [](QWidget* widget, QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
    };

    language("Close");
    help.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.widget()->isActiveWindow());
    EXPECT_EQ(help.closeButton.caption(), "Close") << "the first activation after showing";

    language("Schliessen");
    send(view.widget(), QEvent::WindowDeactivate);
    context.pass(std::chrono::milliseconds(500)); // whatever came between took as long as a hand-over may
    send(view.widget(), QEvent::WindowActivate);
    EXPECT_EQ(help.closeButton.caption(), "Close") << "back from another program";

    send(otherView.widget(), QEvent::WindowDeactivate);
    context.pass(std::chrono::milliseconds(499));
    send(view.widget(), QEvent::WindowActivate);
    EXPECT_EQ(help.closeButton.caption(), "Schliessen") << "handed over from another window of the program";

    // Another program takes the activation; a minute later the program asks for the help window again.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.widget()->isActiveWindow());
    language("Fermer!");
    context.pass(std::chrono::minutes(1));
    help.bringToFront();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.widget()->isActiveWindow());
    EXPECT_EQ(help.closeButton.caption(), "Fermer!") << "asked for by the program";
}

} // namespace
