/*
 * Tests core::windows::Help against a real catalog and fake message boxes and reporter. Texts
 * start from the built-in French table and change only when activated() or applyTexts() pulls the
 * catalog's current language in. Each part written is told through onTextChanged. A failure while
 * writing stops the remaining parts, shows the language-file error, reports to Localisation and
 * closes the window once. The window is held on the heap so one test can destroy it while the
 * error box is open.
 */
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/windows/help.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace skarpo;
using Help = core::windows::Help;
using Part = Help::Part;
using Page = Help::Page;
using Box = core::MessageBoxes;

namespace {

struct HelpFixture : ::testing::Test {
    core::i18n::Catalog catalog;
    fakes::FakeMessageBoxes messages;
    fakes::FakeReporter reporter;
    // On the heap, where a sanitizer sees a use after the window has gone.
    std::unique_ptr<Help> help = std::make_unique<Help>(catalog, messages, reporter);
    int closes = 0;

    HelpFixture() {
        // closes counts onClose calls, so tests can require exactly one close on failure and none
        // otherwise.
        help->onClose = [this] { ++closes; };
    }
    // This helper reads through the pointer, so it must not be called after help has been reset.
    const std::string& text(Part part) const { return help->text(part); }
};

using HelpWindow = HelpFixture;

TEST_F(HelpWindow, OpensOnTheFirstPageInTheBuiltInTexts) {
    EXPECT_EQ(help->page(), Page::General);
    EXPECT_EQ(text(Part::GeneralTab), "Paramètres généraux");
    EXPECT_EQ(text(Part::ClosingTab), "Paramètres de fermeture") << "its page's heading (C145) at first";
    EXPECT_EQ(text(Part::ButtonsTab), "Boutons");
    EXPECT_EQ(text(Part::CloseButton), "Fermer");
    EXPECT_EQ(text(Part::StartAtLoginHelp).rfind("- Démarrage", 0), 0u);

    // French from the language file is the built-in table again: choosing it changes nothing but the closing
    // tab, which follows C106 from then on.
    std::vector<std::string> french;
    // The built-in table is rebuilt as "code=text" lines, the format catalog.load takes.
    for (const auto& builtIn : core::i18n::BuiltInTexts)
        french.push_back(std::string(builtIn.code) + "=" + std::string(builtIn.text));
    std::vector<std::string> before;
    // Every part is snapshotted by index from 0 to PartCount - 1 before the language is applied.
    for (std::size_t part = 0; part < Help::PartCount; ++part)
        before.push_back(text(static_cast<Part>(part)));
    catalog.load(french);
    // Loading the catalog alone changes nothing; the texts move only on activation.
    help->activated();
    for (std::size_t part = 0; part < Help::PartCount; ++part) {
        if (static_cast<Part>(part) != Part::ClosingTab) {
            EXPECT_EQ(text(static_cast<Part>(part)), before[part]) << part;
        }
    }
    // C106 in the built-in table gives the closing tab "Fermeture à heure fixe", replacing the
    // C145 heading it showed before activation.
    EXPECT_EQ(text(Part::ClosingTab), "Fermeture à heure fixe");
}

TEST_F(HelpWindow, ShowsThePageOfTheChosenTabOnly) {
    int told = 0;
    help->onPageChanged = [&] { ++told; };
    // Worked count starting on General: the sequences change the page 1, 1, 1, 1, 3 and 2 times,
    // which totals 9. A repeated Buttons or Closing adds nothing.
    for (const std::vector<Page>& choices : {std::vector<Page>{Page::Closing},
                                             {Page::Buttons},
                                             {Page::General},
                                             {Page::Buttons, Page::Buttons},
                                             {Page::Closing, Page::General, Page::Buttons},
                                             {Page::Closing, Page::Closing, Page::General}}) {
        for (Page page : choices)
            help->showPage(page);
        EXPECT_EQ(help->page(), choices.back());
    }
    EXPECT_EQ(told, 9) << "once per change of page, never for the page already shown";
}

TEST_F(HelpWindow, ActivationAppliesTheLanguageInUse) {
    // Edge cases of the catalog: "C148" has no "=", so its text is empty. C109 is given twice, and
    // the last entry wins. Lowercase "c136" and " C138" with a leading blank match nothing.
    // "C1365" sets Introduction, the part C136 names. In "C140=a=b" everything after the first "="
    // is the text.
    catalog.load({"C106=Fixed time", "C145=Closing settings", "C137=General", "C152=Close", "C148",
                  "C109=Duration", "C109=Duration!", "c136=lower case matches nothing", " C138=nor a blank",
                  "C1365=fifth digit", "C140=a=b"});
    std::vector<Part> told;
    help->onTextChanged = [&](Part part) { told.push_back(part); };
    help->activated();
    EXPECT_EQ(text(Part::FixedTimeHeading), "Fixed time");
    EXPECT_EQ(text(Part::ClosingTab), "Fixed time") << "the closing tab follows C106, not C145";
    EXPECT_EQ(text(Part::ClosingHeading), "Closing settings");
    EXPECT_EQ(text(Part::GeneralHeading), "General");
    EXPECT_EQ(text(Part::GeneralTab), "General");
    EXPECT_EQ(text(Part::CloseButton), "Close");
    EXPECT_EQ(text(Part::ButtonsTab), "") << "a code without '=' gives the empty text";
    EXPECT_EQ(text(Part::DurationHeading), "Duration!") << "the last entry wins";
    EXPECT_EQ(text(Part::Introduction), "fifth digit");
    EXPECT_EQ(text(Part::StartAtLoginHelp).rfind("- Démarrage", 0), 0u) << "unchanged";
    EXPECT_EQ(text(Part::ClosingOffHelp), "a=b");
    EXPECT_EQ(told.front(), Part::FixedTimeHeading);
    // Worked: ten parts are written. C106 gives two (heading and closing tab) and C137 gives two
    // (heading and tab). C145, C152, C148, C109, C1365 and C140 give one each.
    EXPECT_EQ(told.size(), 10u) << "each part given a text is told once";

    // A language picked meanwhile shows at the next activation; codes it lacks keep their text.
    catalog.load({"C106=Heure fixe"});
    // Before the next activation, the newly loaded language has not reached the window.
    EXPECT_EQ(text(Part::FixedTimeHeading), "Fixed time");
    help->activated();
    EXPECT_EQ(text(Part::FixedTimeHeading), "Heure fixe");
    // C137 is missing from the new catalog, so GeneralHeading keeps its earlier text.
    EXPECT_EQ(text(Part::GeneralHeading), "General");
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(messages.shown.empty());
}

// The window fails to show the general heading: what was written stays, the rest is not written, the user is
// told and the window closes. The window may go while the box is open (the pop-up menu's "Quitter").
TEST_F(HelpWindow, AFailingWriteKeepsWhatWasWrittenSaysSoAndCloses) {
    // Introduction comes before the general heading and is written; GeneralTab and CloseButton
    // come after it and keep their built-in texts.
    catalog.load({"C136=Introduction", "C137=General", "C152=Close"});
    help->onTextChanged = [](Part part) {
        if (part == Part::GeneralHeading)
            throw core::Failure("cannot show it");
    };
    // The failure is run twice: once with the window kept, and once with it destroyed while the
    // error box is open.
    for (bool goneWhileTheBoxIsOpen : {false, true}) {
        SCOPED_TRACE(goneWhileTheBoxIsOpen);
        messages.shown.clear();
        reporter.lines.clear();
        closes = 0;
        if (goneWhileTheBoxIsOpen)
            messages.whileOpen = [this] { help.reset(); };
        // applyTexts returns false when writing a part throws.
        EXPECT_FALSE(help->applyTexts());
        // Texts can only be read while the window still exists.
        if (!goneWhileTheBoxIsOpen) {
            EXPECT_EQ(text(Part::Introduction), "Introduction");
            EXPECT_EQ(text(Part::GeneralTab), "Paramètres généraux") << "written after the failing part";
            EXPECT_EQ(text(Part::CloseButton), "Fermer");
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Erreur dans le fichier de langages");
        EXPECT_EQ(messages.shown[0].title, "Skarpo");
        EXPECT_EQ(messages.shown[0].buttons, Box::Buttons::Ok);
        EXPECT_EQ(messages.shown[0].icon, Box::Icon::None);
        EXPECT_EQ(reporter.of(core::Subsystem::Localisation),
                  std::vector<std::string>{"applying the texts of helpWindow failed: cannot show it"});
        // The close is told exactly once, even when the window was destroyed while the box was
        // open.
        EXPECT_EQ(closes, 1);
    }
}

} // namespace
