/*
 * Tests the help window of a fully started fake program. The tests cover its design state, the
 * match between its design texts and the built-in texts, which page each tab click shows,
 * reopening after a close, how catalog texts apply on each activation, and a text write that
 * fails. The fixture's setCatalog sets the texts that the next activation writes, so each test
 * calls it before openHelp or onActivate. The windows, messages, form and program members of the
 * fixture record what the program did.
 */
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "support/fake_program.h"

#include <vector>

using namespace skarpo;
using Box = core::MessageBoxes;

namespace {

// The whole program, started; the help and About windows open through the main window's menus.
class HelpWindow : public ::testing::Test, public test::FakeProgram {
  protected:
    // Each test starts with the program already running at the fake time 21:00:00, so the main
    // window and its menus exist before the help window is opened.
    HelpWindow() : FakeProgram({.clock = t("21:00:00"), .folder = "/usr/bin"}) { start(); }
};

// Numbers the pages 1 to 3 in tab order and returns those now visible. For example, if only the
// closing page is visible, the result is {2}.
std::vector<int> visiblePages(const core::windows::HelpWindow& help) {
    std::vector<int> pages;
    int number = 0;
    for (const auto* page : {&help.generalPage, &help.closingPage, &help.buttonsPage}) {
        ++number;
        if (page->visible())
            pages.push_back(number);
    }
    return pages;
}

TEST_F(HelpWindow, OpensInItsDesignState) {
    core::windows::HelpWindow& help = openHelp();
    EXPECT_EQ(help.caption(), "Aide de Skarpo");
    EXPECT_TRUE(help.visible());
    EXPECT_FALSE(help.showInTaskbar);
    EXPECT_FALSE(help.minimiseButton);
    EXPECT_TRUE(help.centred);
    EXPECT_EQ(help.tabs.selected(), 1);
    EXPECT_EQ(help.tabs.caption(1), "Paramètres généraux");
    EXPECT_EQ(help.tabs.caption(2), "Paramètres de fermeture");
    EXPECT_EQ(help.tabs.caption(3), "Boutons");
    // Right after opening, all three pages are visible at once, so which one the user sees depends
    // only on their stacking order.
    EXPECT_EQ(visiblePages(help), (std::vector<int>{1, 2, 3})) << "stacked, page 1 on top";
    EXPECT_EQ(help.closeButton.caption(), "Fermer");

    // Each label sits on its page with its font; the pages stack with generalPage created last, on top.
    struct Case {
        const core::controls::Label& label;
        const core::controls::Control& page;
        bool bold;
        bool underline;
    };
    // Each row names a label, the page it must sit on, and whether it must be bold or underlined.
    const Case cases[] = {
        {help.introduction, help.generalPage, false, false},
        {help.generalHeading, help.generalPage, true, true},
        {help.warnBeforeStopHelp, help.generalPage, false, false},
        {help.closingHeading, help.closingPage, true, true},
        {help.fixedTimeHeading, help.closingPage, false, true},
        {help.durationHeading, help.closingPage, false, true},
        {help.durationHowTo, help.closingPage, false, false},
        {help.saveHelp, help.buttonsPage, false, false},
        {help.hideHelp, help.buttonsPage, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.label.container(), &c.page) << c.label.name();
        EXPECT_EQ(c.label.bold, c.bold) << c.label.name();
        EXPECT_EQ(c.label.underline, c.underline) << c.label.name();
    }
    const auto& controls = help.controls();
    // Finds a control's place in the window's control list, so that comparing two results with
    // EXPECT_LT checks which control was added first.
    auto at = [&](const core::controls::Control& c) {
        return std::find(controls.begin(), controls.end(), &c);
    };
    EXPECT_LT(at(help.tabs), at(help.buttonsPage));
    // The closing page comes before the general page, so the general page is added later and is
    // the one on top.
    EXPECT_LT(at(help.closingPage), at(help.generalPage));
    EXPECT_EQ(help.resetImage.image(), "reset");
    EXPECT_EQ(help.resetImage.container(), &help.buttonsPage);
}

// Without a language the window speaks its design texts; they must be the built-in texts, which the French
// section of the language file repeats, so that choosing French changes nothing.
TEST_F(HelpWindow, DesignTextsAreTheBuiltInTexts) {
    core::windows::HelpWindow& help = openHelp();
    // Collects the same captions in a fixed order, so comparing two results finds any single text
    // that changed.
    auto shown = [&help] {
        // Not tab 2: it takes C106 ("Fermeture à heure fixe"), while its design text is C145's.
        std::vector<std::string> texts{help.tabs.caption(1), help.tabs.caption(3),
                                       help.closeButton.caption()};
        for (const core::controls::Label* label :
             {&help.introduction, &help.generalHeading, &help.startAtLoginHelp, &help.hideAtStartHelp,
              &help.closingOffHelp, &help.warnBeforeStopHelp, &help.closingHeading, &help.fixedTimeHeading,
              &help.fixedTimeHelp, &help.fixedTimeHowTo, &help.durationHeading, &help.durationHelp,
              &help.durationHowTo, &help.saveHelp, &help.resetHelp, &help.hideHelp})
            texts.push_back(label->caption());
        return texts;
    };
    const std::vector<std::string> design = shown();
    // Overwrites every text target with the built-in text for its code. Any design text that
    // differs from its built-in text would make the second collection differ from the first.
    for (const core::i18n::WindowText& target : help.textTargets())
        target.write(core::i18n::builtInText(target.code));
    EXPECT_EQ(shown(), design);
}

TEST_F(HelpWindow, OnlyThePageOfTheSelectedTabIsSeenAfterAnyClicks) {
    core::windows::HelpWindow& help = openHelp();
    // The window stays open across sequences, so each one starts from the previous tab. Only the
    // last click counts: {3, 2, 2, 1, 1} leaves only page 1 visible.
    for (const std::vector<int>& clicks :
         {std::vector<int>{2}, {3}, {1}, {3, 3}, {2, 1, 3}, {3, 2, 2, 1, 1}, {1, 3, 2}}) {
        for (int tab : clicks)
            help.tabs.select(tab);
        EXPECT_EQ(visiblePages(help), std::vector<int>{clicks.back()});
    }
}

TEST_F(HelpWindow, ReopensOnTabOneWithItsDesignTexts) {
    setCatalog({"C137=General"});
    core::windows::HelpWindow& first = openHelp();
    EXPECT_EQ(first.generalHeading.caption(), "General");
    first.tabs.select(3);
    // The catalog is emptied before closing, so the reopened window has nothing to apply.
    setCatalog({});
    first.closeButton.click();
    // Closing disposes the window, and the program no longer holds a help window.
    EXPECT_EQ(program.help(), nullptr);
    EXPECT_EQ(windows.disposed.size(), 1u);

    core::windows::HelpWindow& second = openHelp();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.tabs.selected(), 1);
    EXPECT_EQ(visiblePages(second), (std::vector<int>{1, 2, 3}));
    // Without catalog entries, the new window shows design texts instead of the first window's
    // "General".
    EXPECT_EQ(second.generalHeading.caption(), "Paramètres généraux")
        << "the empty catalog keeps the design texts";
    EXPECT_EQ(second.tabs.caption(1), "Paramètres généraux");
}

TEST_F(HelpWindow, ActivationAppliesTheCatalogTexts) {
    // The entries test the parsing. "C148" without '=' gives an empty text. The second "C109"
    // replaces the first. Lower case or a leading blank matches nothing. "C1365" still sets the
    // introduction. Only the first '=' splits "C140=a=b".
    setCatalog({"C106=Fixed time", "C145=Closing settings", "C137=General", "C152=Close", "C148",
                "C109=Duration", "C109=Duration!", "c136=lower case matches nothing", " C138=nor a blank",
                "C1365=fifth digit", "C140=a=b"});
    core::windows::HelpWindow& help = openHelp();
    EXPECT_EQ(help.fixedTimeHeading.caption(), "Fixed time");
    EXPECT_EQ(help.tabs.caption(2), "Fixed time") << "tab 2 follows C106, not C145";
    EXPECT_EQ(help.closingHeading.caption(), "Closing settings");
    EXPECT_EQ(help.generalHeading.caption(), "General");
    EXPECT_EQ(help.tabs.caption(1), "General");
    EXPECT_EQ(help.closeButton.caption(), "Close");
    EXPECT_EQ(help.tabs.caption(3), "") << "a code without '=' gives the empty text";
    EXPECT_EQ(help.durationHeading.caption(), "Duration!") << "the last entry wins";
    EXPECT_EQ(help.introduction.caption(), "fifth digit");
    EXPECT_EQ(help.startAtLoginHelp.caption().rfind("- Démarrage", 0), 0u) << "unchanged";
    EXPECT_EQ(help.closingOffHelp.caption(), "a=b");
    EXPECT_EQ(help.caption(), "Aide de Skarpo");

    // A language picked meanwhile shows when the window is next activated; codes it lacks keep their text.
    setCatalog({"C106=Heure fixe"});
    EXPECT_EQ(help.fixedTimeHeading.caption(), "Fixed time");
    help.onActivate(); // coming back from the main window
    EXPECT_EQ(help.fixedTimeHeading.caption(), "Heure fixe");
    // C137 is missing from the new catalog, so the general heading keeps the earlier "General".
    EXPECT_EQ(help.generalHeading.caption(), "General");

    // Asking for help again brings the same window forward and activates it again.
    setCatalog({"C152=Schliessen"});
    // Asking again from the tray reuses the open window instead of creating one, and activates it
    // so the new catalog applies.
    form.trayHelp.click();
    EXPECT_EQ(program.help(), &help);
    EXPECT_EQ(help.closeButton.caption(), "Schliessen");
    // Each window was presented once, but the help window was brought forward twice: once when
    // opened and once here.
    EXPECT_EQ(windows.presented, (std::vector<std::string>{"mainWindow", "helpWindow"}));
    EXPECT_EQ(std::count(windows.requests.begin(), windows.requests.end(), "front helpWindow"), 2);
}

TEST_F(HelpWindow, AFailingWriteKeepsWhatWasWrittenSaysSoAndCloses) {
    setCatalog({"C136=Introduction", "C137=General", "C152=Close"});
    // The window is shown, then its view fails to show the general heading when the texts come.
    windows.activateOnFront = false;
    form.showHelp.click();
    windows.activateOnFront = true;
    // Any change to the general heading's caption now throws, as a view that cannot show it would.
    program.help()->generalHeading.changes().subscribe([] { throw core::Failure("cannot show it"); });
    // The texts are written one by one. The introduction is written before the general heading
    // fails, and the close button, written later, keeps its design text "Fermer".
    program.help()->onActivate();
    ASSERT_EQ(windows.disposed.size(), 1u);
    // The disposed window is still held by the fake, so its captions can be read after the close.
    const auto& help = dynamic_cast<const core::windows::HelpWindow&>(*windows.disposed[0]);
    EXPECT_EQ(help.introduction.caption(), "Introduction");
    EXPECT_EQ(help.closeButton.caption(), "Fermer");
    ASSERT_EQ(messages.shown.size(), 1u);
    // The error box uses built-in French texts, an OK button and no icon.
    EXPECT_EQ(messages.shown[0].text, "Erreur dans le fichier de langages");
    EXPECT_EQ(messages.shown[0].title, "Skarpo");
    EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::Ok);
    EXPECT_EQ(messages.shown[0].icon, Box::Icon::None);
    EXPECT_TRUE(help.closed());
    EXPECT_EQ(program.help(), nullptr);
    // Only the help window closes; the main window stays open and the program does not quit.
    EXPECT_FALSE(form.closed()) << "the main window is not affected";
    EXPECT_EQ(windows.quits, 0);
}

} // namespace
