#include "core/shell/main_window.h"
#include "qt/window_view.h"
#include "support/view_context.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace skarpo;

namespace {

template <typename W> W* widget(const qt::WindowView& view, const core::controls::Control& control) {
    auto* w = qobject_cast<W*>(view.widgetFor(control));
    EXPECT_NE(w, nullptr) << control.name();
    return w;
}

TEST(WindowView, UserActionsReachTheModelAndItsHandler) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    int clicks = 0;
    form.closingOff.onClick = [&] { ++clicks; };

    widget<QCheckBox>(view, form.closingOff)->click();
    EXPECT_EQ(form.closingOff.value(), 1);
    EXPECT_EQ(clicks, 1);

    form.duration.addItem("1 heure");
    form.duration.addItem("2 heures");
    int comboClicks = 0;
    form.duration.onClick = [&] { ++comboClicks; };
    emit widget<QComboBox>(view, form.duration)->activated(1);
    EXPECT_EQ(form.duration.text(), "2 heures");
    EXPECT_EQ(comboClicks, 1);

    widget<QTimeEdit>(view, form.stopTime)->setTime(QTime(23, 0, 5));
    EXPECT_EQ(form.stopTime.value().text(), "23:00:05");
}

// A hidden time editor is not set while hidden; shown, it holds the model's time, and the model's value is
// never changed back by it.
TEST(WindowView, AHiddenTimeEditorShowsTheModelsTimeOnceShown) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.show();
    form.stopTime.setVisible(false);
    auto* editor = widget<QTimeEdit>(view, form.stopTime);
    ASSERT_NE(editor, nullptr);
    form.stopTime.setValue(core::TimeOfDay::fromHms(7, 8, 9));
    form.stopTime.setValue(core::TimeOfDay::fromHms(21, 30, 45));
    form.stopTime.setVisible(true);
    EXPECT_TRUE(editor->isVisibleTo(view.widget()));
    EXPECT_EQ(editor->time(), QTime(21, 30, 45));
    EXPECT_EQ(form.stopTime.value().text(), "21:30:45");
    form.stopTime.setValue(core::TimeOfDay::fromHms(21, 30, 46));
    EXPECT_EQ(editor->time(), QTime(21, 30, 46)) << "while shown, at each change";
}

// A handler that fails, whatever the error, stops there: the event loop and the other controls go on.
TEST(WindowView, AFailingHandlerStopsThereAndTheWindowGoesOn) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.closingOff.onClick = [] { throw std::out_of_range("index out of range"); };
    int clicks = 0;
    form.warnBeforeStop.onClick = [&] { ++clicks; };

    widget<QCheckBox>(view, form.closingOff)->click();
    EXPECT_EQ(form.closingOff.value(), 1) << "the value set before the handler ran stays";
    ASSERT_EQ(context.reporter.lines.size(), 1u);
    EXPECT_EQ(context.reporter.lines[0].subsystem, core::Subsystem::Windows);
    EXPECT_EQ(context.reporter.lines[0].text, "closingOff handler failed: index out of range");
    widget<QCheckBox>(view, form.warnBeforeStop)->click();
    EXPECT_EQ(clicks, 1);
}

TEST(WindowView, ModelChangesShowAtOnce) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    auto* label3 = widget<QLabel>(view, form.countdown);
    auto* check3 = widget<QCheckBox>(view, form.warnBeforeStop);

    form.countdown.setCaption("00:01:00");
    form.warnBeforeStop.setValue(1);
    form.duration.setEnabled(false);
    form.statusBar.setPanelText(2, "Connecté");
    form.actionsMenu.setCaption("Actions!");
    QCoreApplication::processEvents(); // menus are rebuilt once the event loop runs

    EXPECT_EQ(label3->text(), "00:01:00");
    EXPECT_TRUE(check3->isChecked());
    EXPECT_FALSE(view.widgetFor(form.duration)->isEnabled());
    EXPECT_EQ(view.widget()->findChild<QLabel*>("statusBar.panel2")->text(), "Connecté");
    QStringList titles;
    for (QAction* a : view.widget()->findChild<QMenuBar*>()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Actions!", "Langue", "A Propos"}))
        << "the pop-up menu is never in the bar";
}

// Places are the model's twips at the screen's logical dots per inch: 15 twips a pixel at 96 dpi, 10 at 144.
TEST(WindowView, PlacesComeFromTwipsAtTheScreensDpiAndHiddenHoldersStayHidden) {
    struct Case {
        double dpi;
        QSize client;
        QRect frame;
        QPoint checkInFrame;
    };
    for (const Case& c : {Case{96, {376, 266}, {8, 8, 305, 225}, {8, 56}},
                          Case{144, {564, 399}, {12, 12, 458, 338}, {12, 84}}}) {
        SCOPED_TRACE(c.dpi);
        core::shell::MainWindow form;
        test::TestViewContext context{qt::ViewScale(c.dpi)};
        qt::WindowView view(form, context);
        form.show();
        EXPECT_TRUE(view.widget()->isVisible());
        EXPECT_EQ(view.widget()->findChild<QWidget*>("settingsFrame")->parentWidget()->size(), c.client);
        EXPECT_EQ(view.widgetFor(form.settingsFrame)->geometry(), c.frame);
        EXPECT_EQ(view.widgetFor(form.closingOff)->parentWidget(), view.widgetFor(form.settingsFrame));
        EXPECT_EQ(view.widgetFor(form.closingOff)->pos(), c.checkInFrame);
        EXPECT_TRUE(view.widgetFor(form.stopTime)->isVisibleTo(view.widget()));
        form.hide();
        EXPECT_FALSE(view.widget()->isVisible());
    }
}

// The date panel shows the clock's date, and the next one once the day has passed.
TEST(WindowView, DatePanelShowsTheClocksDateAndFollowsIt) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    context.clock.set(core::TimeOfDay::fromHms(23, 59, 59));
    qt::WindowView view(form, context);
    form.show();
    auto* panel = view.widget()->findChild<QLabel*>("statusBar.panel3");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), "d 2026-12-15");

    context.clock.advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->text() == "d 2026-12-16"; }, 10000))
        << "by its own timer";

    context.clock.advance(86400);
    form.statusBar.setPanelText(4, "t 00:00:01");
    EXPECT_EQ(panel->text(), "d 2026-12-17") << "at any change of the bar";
}

} // namespace

// A tick that waits in a message box's event loop must not hold back the ticks after it.
TEST(WindowView, TimerTicksGoOnWhileATickWaitsInANestedEventLoop) {
    core::shell::MainWindow form;
    form.supervisionTimer.setInterval(20);
    test::TestViewContext context;
    qt::WindowView view(form, context);
    int ticks = 0;
    int ticksWhileWaiting = 0;
    QEventLoop done;
    form.supervisionTimer.onTick = [&] {
        if (++ticks > 1)
            return;
        QEventLoop box;
        QTimer::singleShot(400, &box, &QEventLoop::quit);
        box.exec();
        ticksWhileWaiting = ticks - 1;
        done.quit();
    };
    view.startTimers();
    done.exec();
    EXPECT_GE(ticksWhileWaiting, 3);
}

// The window system may close the window while its pop-up menu is open (a window manager's close button): the
// view goes, the menu with it, and the call that opened the menu returns without touching either.
TEST(WindowView, TheViewMayGoWhileItsPopUpMenuIsOpen) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    auto view = std::make_unique<qt::WindowView>(form, context);
    bool wasOpen = false;
    QTimer closing;
    QObject::connect(&closing, &QTimer::timeout, [&] {
        if (!QApplication::activePopupWidget())
            return;
        wasOpen = true;
        closing.stop();
        view.reset();
    });
    closing.start(10);
    form.popupMenu(form.trayMenu);
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(view, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A window the program shows minimised waits in the task bar; shown again, it comes back as a window. The
// user's minimising reaches the model, which the view leaves as it is.
TEST(WindowView, TheProgramMinimisesAndRestoresTheWindow) {
    using State = core::controls::Window::State;
    core::shell::MainWindow form;
    form.hide();
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.showMinimised();
    EXPECT_TRUE(view.widget()->isVisible());
    EXPECT_TRUE(view.widget()->isMinimized());
    form.show();
    EXPECT_TRUE(view.widget()->isVisible());
    EXPECT_FALSE(view.widget()->isMinimized());

    view.widget()->showMinimized();
    EXPECT_EQ(form.state(), State::Minimised);
    EXPECT_TRUE(view.widget()->isVisible());
    form.show();
    EXPECT_FALSE(view.widget()->isMinimized());
    EXPECT_EQ(form.state(), State::Normal);
}
