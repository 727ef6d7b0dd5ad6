/*
 * Checks Catalog, which holds a language's texts by code and falls back to built-in texts, and
 * applyWindowTexts, which writes those texts into a window's targets. The parameterised rules show
 * how an entry matches. It must begin with the exact four characters of the code, and its text is
 * whatever follows the first equals sign, or empty when there is none. A later matching entry
 * overrides an earlier one. The AppliedTexts fixture feeds three targets through applyWindowTexts,
 * using fake message boxes and a fake reporter, and counts the calls to the close callback.
 */
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/i18n/window_texts.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace skarpo;
using core::i18n::Catalog;
namespace text = core::i18n::text;
using Strings = std::vector<std::string>;

namespace {

struct EntryCase {
    const char* name;
    Strings entries;
    std::optional<std::string> quitQuestion; // none: the language does not give it
};

void PrintTo(const EntryCase& row, std::ostream* os) {
    *os << row.name;
}

class CatalogEntries : public ::testing::TestWithParam<EntryCase> {};

// find gives the language's own text and nullopt when it has none; text adds the built-in fallback
// on top.
TEST_P(CatalogEntries, GiveTheTextOfTheLastEntryCarryingTheCodeElseTheBuiltInText) {
    Catalog catalog;
    catalog.load(GetParam().entries);
    EXPECT_EQ(catalog.find(text::QuitQuestion), GetParam().quitQuestion);
    EXPECT_EQ(catalog.text(text::QuitQuestion),
              GetParam().quitQuestion.value_or("Voulez vous vraiment quitter ?"));
}

// In MoreCharactersBeforeTheEqualsSignStillMatch, both "C1310" and "C131 " begin with "C131", so
// both match and the later one gives "blank". In NoEqualsSignGivesTheEmptyText, the code alone
// still matches, with an empty text.
INSTANTIATE_TEST_SUITE_P(
    Rules, CatalogEntries,
    ::testing::Values(
        EntryCase{"NoEntry", {}, std::nullopt},
        EntryCase{"PlainEntry", {"C131=Really quit?"}, "Really quit?"},
        EntryCase{"TheLaterOfTwoWins", {"C131=first", "C120=other", "C131=second"}, "second"},
        EntryCase{"NoEqualsSignGivesTheEmptyText", {"C131 no equals sign"}, ""},
        EntryCase{"EqualsSignAtTheEndGivesTheEmptyText", {"C131="}, ""},
        EntryCase{"MoreCharactersBeforeTheEqualsSignStillMatch", {"C1310=five", "C131 =blank"}, "blank"},
        EntryCase{"FurtherEqualsSignsBelongToTheText", {"C131=a=b"}, "a=b"},
        EntryCase{"BlanksAfterTheEqualsSignAreKept", {"C131=  spaced "}, "  spaced "},
        EntryCase{"LowerCaseMatchesNothing", {"c131=lower"}, std::nullopt},
        EntryCase{"ALeadingBlankMatchesNothing", {" C131=blank"}, std::nullopt},
        EntryCase{"ShortEntriesMatchNothing", {"C13", "C1"}, std::nullopt},
        EntryCase{"EntriesWithoutACodeAreSkipped", {"[English]", "remark", "C131=x"}, "x"}),
    [](const ::testing::TestParamInfo<EntryCase>& row) { return std::string(row.param.name); });

// load replaces the catalog rather than adding to it: after the second load C125 is back to its
// built-in text, and clear empties the catalog entirely.
TEST(Catalog, ALoadedLanguageReplacesTheOneBefore) {
    Catalog catalog;
    catalog.load({"C125=Online", "C126=Offline"});
    catalog.load({"C126=Getrennt"});
    EXPECT_EQ(catalog.text(text::Online), "Connecté");
    EXPECT_EQ(catalog.text(text::Offline), "Getrennt");
    catalog.clear();
    EXPECT_EQ(catalog.text(text::Offline), "Déconnecté");
    EXPECT_TRUE(catalog.texts().empty());
}

// A code outside the program's own set gives the empty string rather than a failure.
TEST(Catalog, ACodeTheProgramDoesNotUseHasNoBuiltInText) {
    Catalog catalog;
    EXPECT_EQ(catalog.text("C999"), "");
    EXPECT_EQ(catalog.text("C142"), "") << "the one gap in the program's codes";
}

// A window of three texts, written through applyWindowTexts.
class AppliedTexts : public ::testing::Test {
  protected:
    // Each target pairs a code with a writer into one of the fixture's strings, so a test can see
    // which targets were written.
    std::vector<core::i18n::WindowText> targets() {
        return {{"C100", [this](const std::string& t) { check = t; }},
                {"C104", [this](const std::string& t) { frame = t; }},
                {"C105", [this](const std::string& t) { label = t; }}};
    }
    // Returns false when a write failed; the lambda passed last is the close-window callback,
    // counted in closings.
    bool apply(const std::vector<core::i18n::WindowText>& targets) {
        return core::i18n::applyWindowTexts(catalog, targets, messages, reporter, "someWindow",
                                            [this] { ++closings; });
    }

    Catalog catalog;
    fakes::FakeMessageBoxes messages;
    fakes::FakeReporter reporter;
    int closings = 0;
    // Start values stand for what the window showed before, so a target that is left alone keeps
    // them.
    std::string check = "Démarrage", frame = "Paramètres", label = "min. avant";
};

TEST_F(AppliedTexts, WriteTheCodesTheLanguageGivesAndLeaveTheOthersAsTheyAre) {
    // "C104=" gives an empty text, which is still written; C105 is absent, so its target keeps its
    // text; the second C100 overrides the first.
    catalog.load({"C100=Start at login", "C104=", "C100=Start with the session"});
    EXPECT_TRUE(apply(targets()));
    EXPECT_EQ(check, "Start with the session");
    EXPECT_EQ(frame, "");
    EXPECT_EQ(label, "min. avant");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(closings, 0);
}

TEST_F(AppliedTexts, AFailedWriteStopsThereSaysSoAndClosesTheWindow) {
    catalog.load({"C100=a", "C104=b", "C105=c"});
    auto failing = targets();
    // The second target throws, after the first is already written and before the third is
    // reached.
    failing[1].write = [](const std::string&) { throw core::Failure("no such control"); };
    EXPECT_FALSE(apply(failing));
    EXPECT_EQ(check, "a");
    EXPECT_EQ(label, "min. avant") << "the targets after the failure are left as they were";
    ASSERT_EQ(messages.shown.size(), 1u);
    // The box shows the built-in error text under the program's name, with an OK button and no
    // icon.
    EXPECT_EQ(messages.shown[0].text, "Erreur dans le fichier de langages");
    EXPECT_EQ(messages.shown[0].title, "Skarpo");
    EXPECT_EQ(messages.shown[0].buttons, core::MessageBoxes::Buttons::Ok);
    EXPECT_EQ(messages.shown[0].icon, core::MessageBoxes::Icon::None);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(reporter.of(core::Subsystem::Localisation),
              Strings{"applying the texts of someWindow failed: no such control"});
}

} // namespace
