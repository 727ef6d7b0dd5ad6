// The help and About windows on real widgets: one of each, placed, let go when closed; the About window's
// links and keys; the help window's texts following activations from the program only; what a screen reader
// is told; and every text shown whole in each shipped language.
#include "core/i18n/language_file.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_system_information.h"
#include "qt/qt_secondary_windows.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace skarpo;
using Page = core::windows::Help::Page;

namespace {

// The windows over fakes, with a steady clock that only the test moves.
struct Windows {
    fakes::FakeReporter reporter;
    fakes::FakeDesktop desktop;
    fakes::FakeSystemInformation systemInformation;
    fakes::FakeMessageBoxes messages;
    core::i18n::Catalog catalog;
    qt::ActivationTracker::Clock::time_point now{};
    qt::QtSecondaryWindows windows{messages,
                                   reporter,
                                   desktop,
                                   systemInformation,
                                   std::chrono::milliseconds(500),
                                   [this] { return now; }};
    int closings = 0;

    Windows() {
        windows.onClosed = [this] { ++closings; };
    }
};

template <typename T> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void leftClick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
}

// Let the windows closed meanwhile go.
void letGo() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SecondaryWindows, OneOfEachCentredAndLetGoOnceClosed) {
    Windows w;
    w.windows.showHelp(w.catalog);
    qt::HelpWindow* help = w.windows.help();
    ASSERT_NE(help, nullptr);
    help->help().showPage(Page::Buttons);
    w.windows.showHelp(w.catalog);
    EXPECT_EQ(w.windows.help(), help) << "asking again brings the open one forward";
    w.windows.showAbout();
    qt::AboutWindow* about = w.windows.about();
    ASSERT_NE(about, nullptr);
    w.windows.showAbout();
    EXPECT_EQ(w.windows.about(), about);
    for (QWidget* window : std::initializer_list<QWidget*>{help, about}) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "out of the task bar";
        // Placed before the window system adds its frame: centred to within the frame's width.
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 8);
    }
    EXPECT_EQ(help->windowTitle(), "Aide de Skarpo");
    EXPECT_EQ(about->windowTitle(), "Skarpo");

    const QPointer<QWidget> closedHelp(help);
    leftClick(child<QPushButton>(help, "closeButton"));
    EXPECT_EQ(w.windows.help(), nullptr);
    EXPECT_TRUE(w.windows.anyOpen());
    EXPECT_EQ(w.closings, 1);
    letGo();
    EXPECT_TRUE(closedHelp.isNull());

    // A new opening starts on the first page.
    w.windows.showHelp(w.catalog);
    EXPECT_EQ(w.windows.help()->help().page(), Page::General);
    w.windows.closeHelp();
    EXPECT_EQ(w.windows.help(), nullptr);
    leftClick(child<QPushButton>(about, "okButton"));
    EXPECT_FALSE(w.windows.anyOpen());
    EXPECT_EQ(w.closings, 3);
    letGo();
}

TEST(SecondaryWindows, AboutLinksButtonsAndKeys) {
    Windows w;
    w.windows.showAbout();
    qt::AboutWindow* about = w.windows.about();
    auto* link = child<QLabel>(about, "webLink");
    EXPECT_EQ(link->palette().color(QPalette::WindowText), link->palette().color(QPalette::Link));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->font().underline());
    leftClick(link);
    leftClick(child<QLabel>(about, "mailLink"));
    EXPECT_EQ(w.desktop.opened,
              (std::vector<std::string>{"https://www.skarpo.example/", "mailto:info@skarpo.example"}));
    leftClick(child<QPushButton>(about, "systemInformationButton"));
    ASSERT_EQ(w.messages.shown.size(), 1u) << "no tool";
    EXPECT_EQ(w.messages.shown[0].text, core::windows::About::NotAvailable);

    // Esc, then Enter, close it.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        w.windows.showAbout();
        QWidget* window = w.windows.about();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.windows.anyOpen(); })) << key;
    }
    letGo();
}

// Activation applies the texts when it comes from the program (the first one after showing, a hand-over from
// another of its windows, or one the program asked for), not when the user comes back from another program.
TEST(SecondaryWindows, HelpTextsFollowActivationFromTheProgramOnly) {
    Windows w;
    QWidget main; // another of the program's windows
    auto language = [&](const std::string& close) { w.catalog.load({"C152=" + close}); };
    auto send = [](QWidget* widget, QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
    };
    auto closeText = [&] {
        return child<QPushButton>(w.windows.help(), "closeButton")->text().toStdString();
    };

    language("Close");
    w.windows.showHelp(w.catalog);
    qt::HelpWindow* help = w.windows.help();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(closeText(), "Close") << "opened";

    language("Schliessen");
    send(help, QEvent::WindowDeactivate);
    w.now += std::chrono::milliseconds(500); // whatever came between took as long as a hand-over may
    send(help, QEvent::WindowActivate);
    EXPECT_EQ(closeText(), "Close") << "back from another program";

    send(&main, QEvent::WindowDeactivate);
    w.now += std::chrono::milliseconds(499);
    send(help, QEvent::WindowActivate);
    EXPECT_EQ(closeText(), "Schliessen") << "handed over from another window of the program";

    // Another program takes the activation; a minute later the program asks for the help window again.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    language("Fermer!");
    w.now += std::chrono::minutes(1);
    w.windows.showHelp(w.catalog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(closeText(), "Fermer!") << "asked for by the program";
    w.windows.closeHelp();
    letGo();
}

TEST(SecondaryWindows, HelpTextsThatFailCloseTheWindow) {
    Windows w;
    w.catalog.load({"C137=General"});
    w.windows.showHelp(w.catalog);
    w.windows.help()->help().onTextChanged = [](core::windows::Help::Part) {
        throw std::runtime_error("no");
    };
    w.windows.help()->help().applyTexts();
    EXPECT_EQ(w.windows.help(), nullptr);
    EXPECT_EQ(w.closings, 1);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Erreur dans le fichier de langages");
    letGo();
}

// A way of choosing the closing page's tab while the general page is shown.
struct TabPath {
    std::string name;
    std::function<void(Windows&, QTabBar*)> act;
};

void PrintTo(const TabPath& path, std::ostream* os) {
    *os << path.name;
}

class HelpTabs : public ::testing::TestWithParam<TabPath> {};

// Every way the user picks a tab (mouse, keys, wheel, accessibility action) reaches the help window's model
// once, and a page the program shows reaches the tabs without coming back as a second change: only the chosen
// page is seen.
TEST_P(HelpTabs, ReachTheHelpOnceAndShowOnlyTheirPage) {
    Windows w;
    w.windows.showHelp(w.catalog);
    qt::HelpWindow* help = w.windows.help();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->help().page(), Page::General);
    auto* tabs = child<QTabBar>(help, "tabs");
    int changes = 0;
    help->help().onPageChanged = [&changes, shown = help->help().onPageChanged] {
        ++changes;
        shown();
    };

    GetParam().act(w, tabs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 10000)) << "the page never changed";
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(help->help().page(), Page::Closing);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(child<QWidget>(help, "generalPage")->isVisible());
    EXPECT_TRUE(child<QWidget>(help, "closingPage")->isVisible());
    EXPECT_FALSE(child<QWidget>(help, "buttonsPage")->isVisible());
    w.windows.closeHelp();
    letGo();
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpTabs,
    ::testing::Values(TabPath{"Mouse",
                              [](Windows&, QTabBar* tabs) {
                                  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                              }},
                      TabPath{"KeyRight",
                              [](Windows&, QTabBar* tabs) {
                                  ASSERT_TRUE(QTest::qWaitForWindowActive(tabs->window()));
                                  tabs->setFocus(Qt::TabFocusReason);
                                  ASSERT_TRUE(tabs->hasFocus());
                                  QTest::keyClick(tabs, Qt::Key_Right);
                              }},
                      TabPath{"Wheel",
                              [](Windows&, QTabBar* tabs) {
                                  const QPointF at(4, tabs->height() / 2.0);
                                  QWheelEvent event(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                                  QApplication::sendEvent(tabs, &event);
                              }},
                      TabPath{"PressAction",
                              [](Windows&, QTabBar* tabs) {
                                  QAccessibleInterface* tab =
                                      QAccessible::queryAccessibleInterface(tabs)->child(1);
                                  ASSERT_NE(tab, nullptr);
                                  tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                              }},
                      TabPath{
                          "SetByProgram",
                          [](Windows& w, QTabBar*) { w.windows.help()->help().showPage(Page::Closing); }}),
    [](const ::testing::TestParamInfo<TabPath>& row) { return row.param.name; });

std::string accessibleName(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString();
}

// Each window is a frame named by its title; its controls have their roles and names; Tab goes from one input
// control to the next.
TEST(SecondaryWindows, AScreenReaderFindsRolesNamesAndTabOrder) {
    Windows w;
    w.windows.showHelp(w.catalog);
    w.windows.showAbout();
    qt::HelpWindow* help = w.windows.help();
    qt::AboutWindow* about = w.windows.about();
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        std::string name;
    };
    const Case cases[] = {
        {help, QAccessible::Window, "Aide de Skarpo"},
        {child<QTabBar>(help, "tabs"), QAccessible::PageTabList, ""},
        {child<QPushButton>(help, "closeButton"), QAccessible::Button, "Fermer"},
        {child<QLabel>(help, "generalHeading"), QAccessible::StaticText, "Paramètres généraux"},
        {about, QAccessible::Window, "Skarpo"},
        {child<QPushButton>(about, "okButton"), QAccessible::Button, "OK"},
        {child<QPushButton>(about, "systemInformationButton"), QAccessible::Button, "Infos système..."},
        {child<QLabel>(about, "webLink"), QAccessible::StaticText, "Site Web : https://www.skarpo.example/"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(iface, nullptr) << c.name;
        EXPECT_EQ(iface->role(), c.role) << c.name;
        if (!c.name.empty()) {
            EXPECT_EQ(accessibleName(c.widget), c.name);
        }
    }
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(child<QTabBar>(help, "tabs"));
    ASSERT_GE(tabs->childCount(), 3);
    EXPECT_EQ(tabs->child(2)->text(QAccessible::Name).toStdString(), "Boutons");

    auto focusChain = [](QWidget* first, int length) {
        std::vector<std::string> names;
        QWidget* next = first;
        for (int i = 0; i < length; ++i, next = next->nextInFocusChain()) {
            while (next->focusPolicy() == Qt::NoFocus || !next->isVisibleTo(next->window()))
                next = next->nextInFocusChain();
            names.push_back(next->objectName().toStdString());
        }
        return names;
    };
    EXPECT_EQ(focusChain(child<QTabBar>(help, "tabs"), 3),
              (std::vector<std::string>{"tabs", "closeButton", "tabs"}));
    EXPECT_EQ(focusChain(child<QPushButton>(about, "okButton"), 3),
              (std::vector<std::string>{"okButton", "systemInformationButton", "okButton"}));
    w.windows.closeHelp();
    about->close();
    letGo();
}

// The texts of each shipped language by code.
std::vector<std::vector<std::string>> shippedLanguages() {
    std::ifstream in(std::string(SKARPO_DATA_DIR) + "/" + core::i18n::LanguageFileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = core::i18n::decodeLanguageFile(bytes.str());
    const std::vector<std::string> names = core::i18n::languageNames(text);
    std::vector<std::vector<std::string>> languages;
    for (std::size_t i = 0; i < names.size(); ++i)
        languages.push_back(core::i18n::sectionEntries(
            text, names[i], i + 1 < names.size() ? std::optional<std::string>(names[i + 1]) : std::nullopt));
    return languages;
}

// Whether every label, button and tab bar shown in `window` got the room its text needs.
::testing::AssertionResult nothingCut(QWidget* window) {
    std::ostringstream cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() ||
            !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w)))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        const bool wraps = label && label->wordWrap();
        const QSize needed(wraps ? w->width() : w->sizeHint().width(),
                           wraps ? w->heightForWidth(w->width()) : w->sizeHint().height());
        if (needed.width() > w->width() || needed.height() > w->height())
            cut << ' ' << w->objectName().toStdString() << " needs " << needed.width() << 'x'
                << needed.height() << ", has " << w->width() << 'x' << w->height() << ';';
    }
    if (cut.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cut.str();
}

// Every text of the help window in each shipped language, and of the About window, is shown whole, with the
// desktop's font and with one half as large again; run once more at 144 dpi.
class SecondaryWindowTexts : public ::testing::TestWithParam<double> {};

TEST_P(SecondaryWindowTexts, AreShownWhole) {
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSizeF(font.pointSizeF() * GetParam());
    QApplication::setFont(font);
    const auto languages = shippedLanguages();
    ASSERT_EQ(languages.size(), 6u);
    for (const auto& entries : languages) {
        SCOPED_TRACE(entries.front());
        Windows w;
        w.catalog.load(entries);
        w.windows.showHelp(w.catalog);
        qt::HelpWindow* help = w.windows.help();
        for (Page page : {Page::General, Page::Closing, Page::Buttons}) {
            help->help().showPage(page);
            QCoreApplication::processEvents();
            EXPECT_TRUE(nothingCut(help)) << static_cast<int>(page);
        }
        w.windows.closeHelp();
        letGo();
    }
    Windows w;
    w.windows.showAbout();
    QCoreApplication::processEvents();
    EXPECT_TRUE(nothingCut(w.windows.about()));
    w.windows.about()->close();
    letGo();
    QApplication::setFont(before);
}

INSTANTIATE_TEST_SUITE_P(Fonts, SecondaryWindowTexts, ::testing::Values(1.0, 1.5),
                         [](const ::testing::TestParamInfo<double>& row) {
                             return row.param == 1.0 ? std::string("DesktopFont")
                                                     : std::string("FontTimes1_5");
                         });

} // namespace
