// The main window as the user and assistive tools meet it: every input path reaches the application once,
// roles and names, placement, ticks that go on under a message box, and no text cut in any shipped language.
#include "core/i18n/language_file.h"
#include "qt/main_window.h"
#include "support/fake_program.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimeEdit>
#include <QWheelEvent>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

using namespace skarpo;
using Mode = core::settings::ClosingMode;

namespace {

// The program on fakes, started (after `setUp`), then its main window made, as the program does; counts what
// the window handed the application.
struct Shown : test::FakeProgram {
    std::unique_ptr<qt::MainWindow> made;
    qt::MainWindow& window;
    std::map<QString, int> handed;

    explicit Shown(Options options = {}, const std::function<void(test::FakeProgram&)>& setUp = {})
        : FakeProgram(std::move(options)),
          made((setUp ? setUp(*this) : void(), start(), std::make_unique<qt::MainWindow>(app, reporter))),
          window(*made) {
        QObject::connect(&window, &qt::MainWindow::handed,
                         [this](const QString& control) { ++handed[control]; });
    }
    template <typename T> T* find(const char* name) const {
        T* widget = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The control's window takes the activation and the control the keyboard focus.
    static void focus(QWidget* w) {
        w->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }
};

void wheel(QWidget* w, int angle) {
    const QPointF at(4, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

void accessibleAction(QObject* object, const QString& action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action))
        << iface->actionInterface()->actionNames().join(",").toStdString();
    iface->actionInterface()->doAction(action);
}

// A control: its object name, and what the application and the widget hold after the change under test.
struct Control {
    const char* name;
    std::function<void(Shown&)> expectChanged;
};

const Control closingOff{"closingOff", [](Shown& s) {
                             EXPECT_TRUE(s.app.settings().closingOff);
                             EXPECT_TRUE(s.find<QCheckBox>("closingOff")->isChecked());
                         }};
// durationMode chosen while fixedTimeMode is set.
const Control durationMode{"durationMode", [](Shown& s) {
                               EXPECT_EQ(s.app.settings().mode, Mode::Duration);
                               EXPECT_FALSE(s.find<QRadioButton>("fixedTimeMode")->isChecked());
                               EXPECT_TRUE(s.find<QRadioButton>("durationMode")->isChecked());
                           }};
// fixedTimeMode chosen again: the duration's stop is counted again all the same.
const Control fixedTimeMode{"fixedTimeMode", [](Shown& s) {
                                EXPECT_EQ(s.app.settings().mode, Mode::FixedTime);
                                EXPECT_TRUE(s.find<QRadioButton>("fixedTimeMode")->isChecked());
                            }};
// The entry after "2 heures", or "2 heures" again.
Control duration(std::size_t expected) {
    return {"duration", [expected](Shown& s) {
                EXPECT_EQ(s.app.settings().durationMinutes, core::settings::Durations[expected].minutes);
                EXPECT_EQ(s.find<QComboBox>("duration")->currentIndex(), static_cast<int>(expected));
            }};
}
const Control stopTime{"stopTime", [](Shown& s) {
                           const int seconds = s.app.settings().stopTime.seconds();
                           EXPECT_NE(seconds, 0);
                           EXPECT_EQ(s.find<QTimeEdit>("stopTime")->time(),
                                     QTime(seconds / 3600, seconds / 60 % 60, seconds % 60));
                       }};

struct InputPath {
    std::string name;
    Control control;
    std::function<void(Shown&, QWidget*)> act;
    // Times the window hands the change over: none for the program's own change.
    int handed = 1;
};

void PrintTo(const InputPath& path, std::ostream* os) {
    *os << path.name;
}

class InputPaths : public ::testing::TestWithParam<InputPath> {};

TEST_P(InputPaths, ReachTheApplicationOnce) {
    const InputPath& path = GetParam();
    Shown s;
    ASSERT_EQ(s.app.settings().mode, Mode::FixedTime);
    QWidget* w = s.find<QWidget>(path.control.name);
    ASSERT_NE(w, nullptr);
    w->setEnabled(true); // the duration list is disabled in the fixed-time mode; the path is what counts here

    path.act(s, w);
    const QString name = QLatin1String(path.control.name);
    if (path.handed > 0) {
        // A pick from the pop-up list may finish in the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.handed[name] > 0; }, 10000)) << "never handed over";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(s.handed[name], path.handed);
    path.control.expectChanged(s);
}

const auto click = [](Shown&, QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
};
const auto space = [](Shown&, QWidget* w) {
    Shown::focus(w);
    QTest::keyClick(w, Qt::Key_Space);
};
const auto toggleAction = [](Shown&, QWidget* w) {
    accessibleAction(w, QAccessibleActionInterface::toggleAction());
};
auto key(Qt::Key k) {
    return [k](Shown&, QWidget* w) {
        Shown::focus(w);
        QTest::keyClick(w, k);
    };
}
auto wheelBy(int angle) {
    return [angle](Shown&, QWidget* w) { wheel(w, angle); };
}
// Opens the list, moves `downs` entries down in it and takes the entry with Enter.
auto pickFromList(int downs) {
    return [downs](Shown&, QWidget* w) {
        auto* combo = qobject_cast<QComboBox*>(w);
        combo->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
    };
}
const std::size_t TwoHours = test::FakeProgram::durationIndex("2 heures");

INSTANTIATE_TEST_SUITE_P(
    MainWindow, InputPaths,
    ::testing::Values(
        InputPath{"CheckBoxMouse", closingOff, click}, InputPath{"CheckBoxSpace", closingOff, space},
        InputPath{"CheckBoxToggleAction", closingOff, toggleAction},
        InputPath{"CheckBoxSetByProgram", closingOff, [](Shown& s, QWidget*) { s.app.setClosingOff(true); },
                  0},

        InputPath{"OptionMouse", durationMode, click}, InputPath{"OptionSpace", durationMode, space},
        InputPath{"OptionArrowFromTheSetOne", durationMode,
                  [](Shown& s, QWidget*) { key(Qt::Key_Down)(s, s.find<QWidget>("fixedTimeMode")); }},
        InputPath{"OptionToggleAction", durationMode, toggleAction},
        InputPath{"OptionSetByProgram", durationMode,
                  [](Shown& s, QWidget*) { s.app.chooseClosingMode(Mode::Duration); }, 0},
        InputPath{"OptionMouseOnTheSetOne", fixedTimeMode, click},

        InputPath{"ComboListPick", duration(TwoHours + 1), pickFromList(1)},
        InputPath{"ComboListRepickOfTheShownEntry", duration(TwoHours), pickFromList(0)},
        InputPath{"ComboKeyDown", duration(TwoHours + 1), key(Qt::Key_Down)},
        InputPath{"ComboWheel", duration(TwoHours + 1), wheelBy(-120)},
        InputPath{"ComboSetByProgram", duration(TwoHours + 1),
                  [](Shown& s, QWidget*) { s.app.chooseDuration(TwoHours + 1); }, 0},

        InputPath{"TimeKeyUp", stopTime, key(Qt::Key_Up)}, InputPath{"TimeWheel", stopTime, wheelBy(120)},
        InputPath{"TimeAccessibleTextReplaced", stopTime,
                  [](Shown&, QWidget* w) {
                      QAccessibleEditableTextInterface* text =
                          QAccessible::queryAccessibleInterface(w)->editableTextInterface();
                      ASSERT_NE(text, nullptr);
                      text->replaceText(0, 8, QStringLiteral("01:02:03"));
                  }},
        InputPath{"TimeSetByProgram", stopTime,
                  [](Shown& s, QWidget*) { s.app.setStopTime(core::TimeOfDay::fromHms(1, 0, 0)); }, 0}),
    [](const ::testing::TestParamInfo<InputPath>& row) { return row.param.name; });

std::string name(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr);
    return iface ? iface->text(QAccessible::Name).toStdString() : std::string();
}

TEST(MainWindowAccessibility, AFrameNamedSkarpoWithRadioButtonsTheApplicationMayBothClear) {
    Shown s;
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&s.window);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(name(&s.window), "Skarpo");

    auto* fixed = s.find<QRadioButton>("fixedTimeMode");
    auto* byDuration = s.find<QRadioButton>("durationMode");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(byDuration)->role(), QAccessible::RadioButton);
    EXPECT_EQ(name(byDuration), "Fermeture à durée déterminée");
    s.app.chooseClosingMode(Mode::None);
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_FALSE(byDuration->isChecked());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(s.find<QCheckBox>("closingOff"))->role(),
              QAccessible::CheckBox);
}

TEST(MainWindowAccessibility, PictureButtonsAreNamedByTheirTipAndFieldsByTheirCaptionInTheLanguage) {
    Shown s;
    EXPECT_EQ(name(s.find<QPushButton>("saveButton")), "Enregistrer vos nouveaux paramètres");
    EXPECT_EQ(name(s.find<QPushButton>("resetButton")), "Enregistrer les paramètres par défaut");
    EXPECT_EQ(name(s.find<QPushButton>("hideButton")), "Masquer dans la zone de notification");
    EXPECT_EQ(name(s.find<QTimeEdit>("stopTime")), "Ferme à :") << "not the frame's title";

    Shown english({}, [](test::FakeProgram& p) {
        p.languageFile("[English]\nC107=Stop at:\nC110=Lasting:\nC124=Hide in the notification area\n");
    });
    EXPECT_EQ(name(english.find<QPushButton>("hideButton")), "Hide in the notification area");
    EXPECT_EQ(name(english.find<QTimeEdit>("stopTime")), "Stop at:");
    for (auto [field, caption] :
         {std::pair{"duration", "Lasting:"}, std::pair{"warningLead", "min. avant"}}) {
        std::vector<std::string> labels;
        for (const auto& relation : QAccessible::queryAccessibleInterface(english.find<QWidget>(field))
                                        ->relations(QAccessible::Label))
            labels.push_back(relation.first->text(QAccessible::Name).toStdString());
        EXPECT_NE(std::find(labels.begin(), labels.end(), caption), labels.end()) << field;
    }
}

// The main window opens centred on the screen that holds the pointer, wherever the pointer is on it.
TEST(WindowPlacement, MainWindowOpensCentredOnTheScreenThatHoldsThePointer) {
    if (const QByteArray count = qgetenv("SKARPO_TEST_SCREENS"); !count.isEmpty()) {
        ASSERT_EQ(QGuiApplication::screens().size(), count.toInt());
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        QCursor::setPos(screen->geometry().topLeft() + QPoint(10, 10));
        ASSERT_EQ(QGuiApplication::screenAt(QCursor::pos()), screen) << "the pointer did not move";
        Shown s;
        EXPECT_EQ(s.window.screen(), screen) << screen->name().toStdString();
        // Placed before the window system adds its frame: centred to within the frame's width.
        const QRect available = screen->availableGeometry();
        EXPECT_LE((s.window.geometry().center() - available.center()).manhattanLength(), 8)
            << screen->name().toStdString();
    }
}

// A window started minimised waits in the task bar; the user's minimising reaches the application.
TEST(MainWindowState, FollowsTheApplicationAndTellsItOfTheUsersMinimising) {
    Shown s;
    ASSERT_TRUE(s.window.isVisible());
    s.app.hideWindow();
    EXPECT_FALSE(s.window.isVisible());
    s.app.showWindow();
    EXPECT_TRUE(s.window.isVisible());

    using State = core::app::Application::WindowState;
    s.tray.area = false;
    s.window.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.app.windowState() == State::Minimised; }));
    s.app.showMainWindow();
    EXPECT_FALSE(s.window.isMinimized());

    s.tray.area = true;
    s.window.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.app.windowState() == State::Hidden; }));
    EXPECT_FALSE(s.window.isVisible());
}

// The warning box waits in its own event loop inside a supervision tick: the ticks after it still come, and
// the hang-up with them.
TEST(MainWindowTimers, TheHangUpComesWhileTheWarningBoxIsOpen) {
    Shown s({.clock = core::TimeOfDay::fromHms(22, 58, 59)});
    s.onLineThroughAModem();
    s.fixedTime("23:00:00", 1);
    bool hungUpWhileOpen = false;
    s.messages.whileOpen = [&] {
        s.clock.set(core::TimeOfDay::fromHms(23, 0, 0));
        hungUpWhileOpen = QTest::qWaitFor([&] { return s.network.hangUps > 0; }, 20000);
    };
    s.clock.set(core::TimeOfDay::fromHms(22, 59, 0));
    s.window.startTimers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.messages.shown.empty(); }, 20000)) << "no warning";
    EXPECT_TRUE(hungUpWhileOpen);
}

// The icon's pop-up menu offers the postpone only while it can be given: from the warning, while one is left.
TEST(MainWindowTrayMenu, OffersThePostponeWhileItCanBeGiven) {
    Shown s({.clock = core::TimeOfDay::fromHms(22, 54, 59)});
    s.onLineThroughAModem();
    s.fixedTime("23:00:00", 5);
    auto* postpone = s.find<QAction>("trayPostpone");
    ASSERT_NE(postpone, nullptr);
    EXPECT_EQ(postpone->text(), "Reporter la fermeture de 10 minutes");
    s.tickAt("22:54:59");
    EXPECT_FALSE(postpone->isVisible());
    s.tickAt("22:55:00");
    EXPECT_TRUE(postpone->isVisible());
    postpone->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.app.postponesLeft() == 2; }, 20000)) << "not postponed";
    EXPECT_EQ(s.app.comingStop(), core::TimeOfDay::fromHms(23, 10, 0));
    EXPECT_TRUE(postpone->isVisible());
    s.app.postpone();
    s.app.postpone();
    EXPECT_FALSE(postpone->isVisible());
}

std::string shippedLanguageFile() {
    std::ifstream in(std::string(SKARPO_DATA_DIR) + "/" + core::i18n::LanguageFileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Whether the widget got the room its contents need.
::testing::AssertionResult fits(const QWidget& w) {
    const QSize need = w.sizeHint();
    const QSize got = w.size();
    if (!w.isVisible() || (need.width() <= got.width() && need.height() <= got.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w.objectName().toStdString() << " needs " << need.width() << "x"
                                         << need.height() << ", got " << got.width() << "x" << got.height();
}

// Every caption, list entry and status panel shows whole in each shipped language, at the desktop's font and
// at one half as large again (and at 144 dpi in the run with QT_FONT_DPI=144).
TEST(MainWindowTexts, NothingIsCutInAnyShippedLanguage) {
    const std::string file = shippedLanguageFile();
    const std::vector<std::string> names = core::i18n::languageNames(core::i18n::decodeLanguageFile(file));
    ASSERT_EQ(names.size(), 6u);
    const QFont desktop = QApplication::font();
    for (const double scale : {1.0, 1.5}) {
        QFont font = desktop;
        font.setPointSizeF(desktop.pointSizeF() * scale);
        QApplication::setFont(font);
        for (const std::string& language : names) {
            SCOPED_TRACE(language + " at " + std::to_string(scale));
            Shown s({}, [&](test::FakeProgram& p) {
                p.languageFile(file);
                p.storedLanguage(language);
                p.onLineThroughAModem();
            });
            s.tickAt("23:59:58");
            // Each mode's row in turn, so that its texts are laid out too.
            for (const Mode mode : {Mode::FixedTime, Mode::Duration}) {
                s.app.chooseClosingMode(mode);
                s.app.supervisionTick();
                QCoreApplication::processEvents();
                ASSERT_TRUE(s.app.rows().countdown || s.app.rows().durationStop);
                for (QWidget* w : s.window.findChildren<QWidget*>())
                    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                        qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w) ||
                        qobject_cast<QTimeEdit*>(w))
                        EXPECT_TRUE(fits(*w));
            }
            auto* durations = s.find<QComboBox>("duration");
            for (int i = 0; i < durations->count(); ++i) {
                const int need = durations->fontMetrics().horizontalAdvance(durations->itemText(i));
                EXPECT_LE(need, durations->view()->sizeHintForColumn(0))
                    << durations->itemText(i).toStdString();
            }
        }
    }
    QApplication::setFont(desktop);
}

} // namespace
