#include "core/shell/main_window.h"
#include "qt/window_view.h"
#include "support/view_context.h"

#include <gtest/gtest.h>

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
    form.Check4.onClick = [&] { ++clicks; };

    widget<QCheckBox>(view, form.Check4)->click();
    EXPECT_EQ(form.Check4.value(), 1);
    EXPECT_EQ(clicks, 1);

    form.Combo1.addItem("1 heure");
    form.Combo1.addItem("2 heures");
    int comboClicks = 0;
    form.Combo1.onClick = [&] { ++comboClicks; };
    emit widget<QComboBox>(view, form.Combo1)->activated(1);
    EXPECT_EQ(form.Combo1.text(), "2 heures");
    EXPECT_EQ(comboClicks, 1);

    widget<QTimeEdit>(view, form.DT1)->setTime(QTime(23, 0, 5));
    EXPECT_EQ(form.DT1.value().text(), "23:00:05");
}

// A handler that fails, whatever the error, stops there: the event loop and the other controls go on.
TEST(WindowView, AFailingHandlerStopsThereAndTheWindowGoesOn) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.Check4.onClick = [] { throw std::out_of_range("index out of range"); };
    int clicks = 0;
    form.Check3.onClick = [&] { ++clicks; };

    widget<QCheckBox>(view, form.Check4)->click();
    EXPECT_EQ(form.Check4.value(), 1) << "the value set before the handler ran stays";
    ASSERT_EQ(context.reporter.lines.size(), 1u);
    EXPECT_EQ(context.reporter.lines[0].subsystem, core::Subsystem::Windows);
    EXPECT_EQ(context.reporter.lines[0].text, "Check4 handler failed: index out of range");
    widget<QCheckBox>(view, form.Check3)->click();
    EXPECT_EQ(clicks, 1);
}

TEST(WindowView, ModelChangesShowAtOnce) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    auto* label3 = widget<QLabel>(view, form.Label3);
    auto* check3 = widget<QCheckBox>(view, form.Check3);

    form.Label3.setCaption("00:01:00");
    form.Check3.setValue(1);
    form.Combo1.setEnabled(false);
    form.StatusBar1.setPanelText(2, "Connecté");
    form.action.setCaption("Actions!");
    QCoreApplication::processEvents(); // menus are rebuilt once the event loop runs

    EXPECT_EQ(label3->text(), "00:01:00");
    EXPECT_TRUE(check3->isChecked());
    EXPECT_FALSE(view.widgetFor(form.Combo1)->isEnabled());
    EXPECT_EQ(view.widget()->findChild<QLabel*>("StatusBar1.panel2")->text(), "Connecté");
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
        EXPECT_EQ(view.widget()->findChild<QWidget*>("Frame1")->parentWidget()->size(), c.client);
        EXPECT_EQ(view.widgetFor(form.Frame1)->geometry(), c.frame);
        EXPECT_EQ(view.widgetFor(form.Check4)->parentWidget(), view.widgetFor(form.Frame1));
        EXPECT_EQ(view.widgetFor(form.Check4)->pos(), c.checkInFrame);
        EXPECT_FALSE(view.widgetFor(form.List2)->isVisibleTo(view.widget()));
        EXPECT_FALSE(view.widgetFor(form.DT2)->isVisibleTo(view.widget()));
        EXPECT_TRUE(view.widgetFor(form.DT1)->isVisibleTo(view.widget()));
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
    auto* panel = view.widget()->findChild<QLabel*>("StatusBar1.panel3");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), "d 2026-12-15");

    context.clock.advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->text() == "d 2026-12-16"; }, 3000)) << "by its own timer";

    context.clock.advance(86400);
    form.StatusBar1.setPanelText(4, "t 00:00:01");
    EXPECT_EQ(panel->text(), "d 2026-12-17") << "at any change of the bar";
}

} // namespace

// A tick that waits in a message box's event loop must not hold back the ticks after it.
TEST(WindowView, TimerTicksGoOnWhileATickWaitsInANestedEventLoop) {
    core::shell::MainWindow form;
    form.Timer1.setInterval(20);
    test::TestViewContext context;
    qt::WindowView view(form, context);
    int ticks = 0;
    int ticksWhileWaiting = 0;
    QEventLoop done;
    form.Timer1.onTick = [&] {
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
