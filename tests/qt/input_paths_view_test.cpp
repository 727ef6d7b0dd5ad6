// Every way a user changes a control (mouse, keyboard, wheel, accessibility action) reaches the model exactly
// once, and a value the program sets reaches the widget without coming back as a second change.
#include "core/i18n/catalog.h"
#include "core/shell/main_window.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"
#include "qt/help_window.h"
#include "qt/window_view.h"
#include "support/view_context.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QWheelEvent>

#include <functional>
#include <string>

using namespace skarpo;

namespace {

// The main window and the help window, shown, with a count of how often the control under test told its
// model's handler (or, for the time picker, which has none, its model's value) of a change.
struct Views {
    test::TestViewContext context;
    fakes::FakeReporter reporter;
    core::shell::MainWindow form;
    // Members are built in declaration order, so form and context exist before view, and catalog,
    // messages, reporter and activation exist before help, which takes them all.
    qt::WindowView view{form, context};
    core::i18n::Catalog catalog;
    fakes::FakeMessageBoxes messages;
    qt::ActivationTracker activation{std::chrono::milliseconds(500)};
    qt::HelpWindow help{catalog, messages, reporter, activation};
    // Raised by the wrappers that prepare installs; the test asks for exactly 1 after one input.
    int handled = 0;

    Views() {
        // Three entries with index 0 give the comboBox kinds their start: entry 0 shown, entry 1
        // one step down. This setListIndex runs before any handler is wrapped, so it is never
        // counted.
        for (const char* entry : {"30 minutes", "1 heure", "2 heures"})
            form.duration.addItem(entry);
        form.duration.setListIndex(0);
        // Both windows are shown so that mouse, key and accessibility input can reach their
        // widgets.
        form.show();
        help.show();
    }
    void count(core::controls::ClickHandler& handler) {
        // The old handler is copied into the lambda before the assignment replaces it, so the
        // previous reaction still runs after the count; an empty handler gives only the count.
        // Wrapping the same handler twice would count each change twice.
        handler = [this, inner = handler] {
            ++handled;
            if (inner)
                inner();
        };
    }
    // The control's window takes the activation and the control the keyboard focus.
    static void focus(QWidget* w) {
        w->window()->activateWindow();
        // Activation is asynchronous, so it is awaited before focus is set; a failed ASSERT here
        // returns from focus only, and the caller goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }
};

void wheel(QWidget* w, int angle) {
    // x 4 at mid-height lies inside the widget; the same point mapped to the screen is the event's
    // global position.
    const QPointF at(4, w->height() / 2.0);
    // Only the vertical angle is set: in Qt's units 120 is one wheel notch, negative rolls down
    // and positive up; there is no pixel delta and no scroll phase.
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the widget has handled the wheel before this returns.
    QApplication::sendEvent(w, &event);
}

void accessibleAction(QObject* object, const QString& action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    // If the action is not offered, the failure message lists the names that are.
    ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action))
        << iface->actionInterface()->actionNames().join(",").toStdString();
    iface->actionInterface()->doAction(action);
}

// A control kind: where its widget is, and the state it must be in after the user's (or program's) change.
struct Kind {
    // Called after the Views exist and before the action, so the count is in place when the input
    // arrives.
    std::function<QWidget*(Views&)> prepare; // counts the handler, returns the widget
    std::function<void(Views&)> expectChanged;
};

Kind checkBox() {
    return {[](Views& v) {
                v.count(v.form.closingOff.onClick);
                return v.view.widgetFor(v.form.closingOff);
            },
            [](Views& v) {
                EXPECT_EQ(v.form.closingOff.value(), 1);
                EXPECT_TRUE(qobject_cast<QCheckBox*>(v.view.widgetFor(v.form.closingOff))->isChecked());
            }};
}

// durationMode chosen while fixedTimeMode is set; `reclick`: fixedTimeMode chosen again.
Kind optionButton(bool reclick = false) {
    return {[reclick](Views& v) {
                // With reclick the already-set fixedTimeMode is clicked: the states stay as at the
                // start, yet its handler must still run once.
                v.count(reclick ? v.form.fixedTimeMode.onClick : v.form.durationMode.onClick);
                return v.view.widgetFor(reclick ? v.form.fixedTimeMode : v.form.durationMode);
            },
            [reclick](Views& v) {
                EXPECT_EQ(v.form.fixedTimeMode.isSet(), reclick);
                EXPECT_EQ(v.form.durationMode.isSet(), !reclick);
                EXPECT_EQ(qobject_cast<QRadioButton*>(v.view.widgetFor(v.form.fixedTimeMode))->isChecked(),
                          reclick);
                EXPECT_EQ(qobject_cast<QRadioButton*>(v.view.widgetFor(v.form.durationMode))->isChecked(),
                          !reclick);
            }};
}

// Entry 1 chosen while entry 0 is shown; `repick`: entry 0 chosen again.
Kind comboBox(bool repick = false) {
    // repick changes only the index expected, not which handler is counted: pickFromList(0)
    // expects 0, every other combo row expects 1.
    return {[](Views& v) {
                v.count(v.form.duration.onClick);
                return v.view.widgetFor(v.form.duration);
            },
            [repick](Views& v) {
                const int expected = repick ? 0 : 1;
                EXPECT_EQ(v.form.duration.listIndex(), expected);
                EXPECT_EQ(qobject_cast<QComboBox*>(v.view.widgetFor(v.form.duration))->currentIndex(),
                          expected);
            }};
}

// Tab 2 chosen while tab 1 is shown: its page, and only it, is seen. Each change of page counts.
Kind tabStrip() {
    return {[](Views& v) {
                auto& help = v.help.help();
                // The same copy-then-replace as count, for the help window's page handler; the
                // previous handler is called after the count.
                help.onPageChanged = [&v, shown = help.onPageChanged] {
                    ++v.handled;
                    shown();
                };
                // The strip is found by object name; a null result fails the ASSERT in the test.
                return v.help.findChild<QTabBar*>("tabs");
            },
            [](Views& v) {
                EXPECT_EQ(v.help.help().page(), core::windows::Help::Page::Closing);
                // Tab index 1 is the Closing page; the three visibility checks catch a switch that
                // shows the new page without hiding the old one.
                EXPECT_EQ(v.help.findChild<QTabBar*>("tabs")->currentIndex(), 1);
                EXPECT_FALSE(v.help.findChild<QWidget*>("generalPage")->isVisible());
                EXPECT_TRUE(v.help.findChild<QWidget*>("closingPage")->isVisible());
                EXPECT_FALSE(v.help.findChild<QWidget*>("buttonsPage")->isVisible());
            }};
}

// The picker has no handler: each change of its model's value counts.
Kind timePicker() {
    return {[](Views& v) {
                // Counts each notice from the value's change stream, so a widget update that
                // echoed back would add a second.
                v.form.stopTime.changes().subscribe([&v] { ++v.handled; });
                return v.view.widgetFor(v.form.stopTime);
            },
            [](Views& v) {
                const int s = v.form.stopTime.value().seconds();
                EXPECT_NE(s, 0);
                EXPECT_EQ(qobject_cast<QTimeEdit*>(v.view.widgetFor(v.form.stopTime))->time(),
                          QTime(s / 3600, s / 60 % 60, s % 60));
            }};
}

struct InputPath {
    std::string name;
    Kind kind;
    // Receives the widget that prepare returned; some rows ignore it and act on the model or on
    // another widget.
    std::function<void(Views&, QWidget*)> act;
};

// gtest prints a parameter with this instead of its raw bytes in failure messages.
void PrintTo(const InputPath& path, std::ostream* os) {
    *os << path.name;
}

class InputPaths : public ::testing::TestWithParam<InputPath> {};

TEST_P(InputPaths, ReachTheModelOnce) {
    const InputPath& path = GetParam();
    Views v;
    ASSERT_EQ(v.help.help().page(), core::windows::Help::Page::General);
    ASSERT_TRUE(v.form.fixedTimeMode.isSet());
    // prepare runs after the preconditions, so the start state checked above is the one the kind's
    // expectations assume.
    QWidget* w = path.kind.prepare(v);
    ASSERT_NE(w, nullptr);

    path.act(v, w);
    // A pick from the pop-up list may finish in the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.handled > 0; }, 10000)) << "the model was never told";
    // Lets any late second notice arrive before counting, so a doubled change shows as 2 rather
    // than passing.
    QCoreApplication::processEvents();
    EXPECT_EQ(v.handled, 1);
    path.kind.expectChanged(v);
}

const auto click = [](Views&, QWidget* w) {
    // A press and release at x 6, mid-height, near the left end of the widget.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
};
const auto space = [](Views&, QWidget* w) {
    // The key goes to the focused control, as a user's would.
    Views::focus(w);
    QTest::keyClick(w, Qt::Key_Space);
};
const auto toggleAction = [](Views&, QWidget* w) {
    accessibleAction(w, QAccessibleActionInterface::toggleAction());
};
auto key(Qt::Key k) {
    return [k](Views&, QWidget* w) {
        Views::focus(w);
        QTest::keyClick(w, k);
    };
}
auto wheelBy(int angle) {
    return [angle](Views&, QWidget* w) { wheel(w, angle); };
}
// Opens the list, moves `downs` entries down in it and takes the entry with Enter.
auto pickFromList(int downs) {
    return [downs](Views&, QWidget* w) {
        // Assumes w is a combo box; only the comboBox kind is paired with this act.
        auto* combo = qobject_cast<QComboBox*>(w);
        combo->showPopup();
        // Waits until the pop-up list is on screen before any key is sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(combo->view(), Qt::Key_Down);
        // Return takes the highlighted entry; with downs 0 that is the entry already shown, which
        // must still count once.
        QTest::keyClick(combo->view(), Qt::Key_Return);
    };
}
auto clickTab(int index) {
    return [index](Views&, QWidget* w) {
        // Clicks the middle of that tab's own rectangle, so the index, not a fixed point, picks
        // the tab.
        QTest::mouseClick(w, Qt::LeftButton, {}, qobject_cast<QTabBar*>(w)->tabRect(index).center());
    };
}

// Each row's name becomes its test name, so names must be unique and use only letters, digits and
// underscores. SetByProgram rows still expect exactly one count: the program's change counts once,
// and the widget's update must not add another.
INSTANTIATE_TEST_SUITE_P(
    ControlKinds, InputPaths,
    ::testing::Values(
        InputPath{"CheckBoxMouse", checkBox(), click}, InputPath{"CheckBoxSpace", checkBox(), space},
        InputPath{"CheckBoxToggleAction", checkBox(), toggleAction},
        InputPath{"CheckBoxSetByProgram", checkBox(),
                  [](Views& v, QWidget*) { v.form.closingOff.setValue(1); }},

        InputPath{"OptionMouse", optionButton(), click}, InputPath{"OptionSpace", optionButton(), space},
        InputPath{"OptionArrowFromTheSetOne", optionButton(),
                  [](Views& v, QWidget*) { key(Qt::Key_Down)(v, v.view.widgetFor(v.form.fixedTimeMode)); }},
        InputPath{"OptionToggleAction", optionButton(), toggleAction},
        InputPath{"OptionSetByProgram", optionButton(),
                  [](Views& v, QWidget*) { v.form.durationMode.setValue(true); }},
        InputPath{"OptionMouseOnTheSetOne", optionButton(true), click},

        InputPath{"ComboListPick", comboBox(), pickFromList(1)},
        InputPath{"ComboListRepickOfTheShownEntry", comboBox(true), pickFromList(0)},
        InputPath{"ComboKeyDown", comboBox(), key(Qt::Key_Down)},
        InputPath{"ComboWheel", comboBox(), wheelBy(-120)},
        InputPath{"ComboSetByProgram", comboBox(),
                  [](Views& v, QWidget*) { v.form.duration.setListIndex(1); }},

        InputPath{"TabMouse", tabStrip(), clickTab(1)},
        InputPath{"TabKeyRight", tabStrip(), key(Qt::Key_Right)},
        InputPath{"TabWheel", tabStrip(), wheelBy(-120)},
        InputPath{"TabPressAction", tabStrip(),
                  [](Views&, QWidget* w) {
                      // The tab bar's accessible child 1 stands for the second tab; pressing it is
                      // the accessibility path to tab 1.
                      QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(w)->child(1);
                      ASSERT_NE(tab, nullptr);
                      tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                  }},
        InputPath{"TabSetByProgram", tabStrip(),
                  [](Views& v, QWidget*) { v.help.help().showPage(core::windows::Help::Page::Closing); }},

        InputPath{"TimeKeyUp", timePicker(), key(Qt::Key_Up)},
        InputPath{"TimeWheel", timePicker(), wheelBy(120)},
        InputPath{"TimeAccessibleTextReplaced", timePicker(),
                  [](Views&, QWidget* w) {
                      QAccessibleEditableTextInterface* text =
                          QAccessible::queryAccessibleInterface(w)->editableTextInterface();
                      ASSERT_NE(text, nullptr);
                      // Replaces eight characters from the start with an eight-character time;
                      // traced as at 214, 01:02:03 is 3723 seconds.
                      text->replaceText(0, 8, QStringLiteral("01:02:03"));
                  }},
        InputPath{"TimeSetByProgram", timePicker(),
                  [](Views& v, QWidget*) { v.form.stopTime.setValue(core::TimeOfDay::fromHms(1, 0, 0)); }}),
    [](const ::testing::TestParamInfo<InputPath>& row) { return row.param.name; });

} // namespace
