#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"

#include <gtest/gtest.h>

using skarpo::core::i18n::builtInText;
using skarpo::core::i18n::Catalog;
namespace text = skarpo::core::i18n::text;
using namespace skarpo::core::controls;

namespace {

class CatalogTest : public ::testing::Test {
  protected:
    CatalogTest() {
        list.onClick = [this] { catalog.entrySelected(); };
    }

    void fill(std::initializer_list<const char*> entries) {
        for (const char* e : entries)
            list.addItem(e);
    }

    ListBox list{"catalogEntries", {}};
    TextBox result{"lookupResult", {}, ""};
    Catalog catalog{list, result};
};

TEST_F(CatalogTest, LookupFollowsTheEntryRules) {
    struct Case {
        const char* name;
        std::vector<const char*> entries;
        std::string expected;
    };
    const std::string builtIn = builtInText("C131");
    ASSERT_EQ(builtIn, "Voulez vous vraiment quitter ?");
    const std::vector<Case> cases = {
        {"empty catalog gives the built-in text", {}, builtIn},
        {"plain entry", {"C131=Really quit?"}, "Really quit?"},
        {"the later of two entries wins", {"C131=first", "C120=other", "C131=second"}, "second"},
        {"no '=' gives the empty text", {"C131 no equals sign"}, ""},
        {"'=' at the end gives the empty text", {"C131="}, ""},
        {"more characters before '=' still match", {"C1310=five", "C131 =blank"}, "blank"},
        {"further '=' belong to the text", {"C131=a=b"}, "a=b"},
        {"blanks after '=' are kept", {"C131=  spaced "}, "  spaced "},
        {"lower case matches nothing", {"c131=lower"}, builtIn},
        {"a leading blank matches nothing", {" C131=blank"}, builtIn},
        {"a short entry matches nothing", {"C13", "C1"}, builtIn},
        {"an entry without a code is skipped", {"[English]", "remark", "C131=x"}, "x"},
    };
    for (const Case& c : cases) {
        list.clear();
        for (const char* e : c.entries)
            list.addItem(e);
        EXPECT_EQ(catalog.lookup(text::QuitQuestion), c.expected) << c.name;
    }
}

TEST_F(CatalogTest, MatchLeavesTheLastMatchSelectedAndNoMatchTouchesNothing) {
    fill({"C125=on", "C126=off", "C125=online"});
    EXPECT_EQ(catalog.lookup("C125"), "online");
    EXPECT_EQ(list.listIndex(), 2);
    EXPECT_EQ(result.text(), "online");

    EXPECT_EQ(catalog.lookup("C999"), "") << "a code the program does not use has no built-in text";
    EXPECT_EQ(list.listIndex(), 2);
    EXPECT_EQ(result.text(), "online");
}

TEST_F(CatalogTest, TwoCodesInOneScanFollowTheRulesEach) {
    fill({"C127=question", "C128=title", "C127=", "C999=x"});
    const auto [question, title] = catalog.lookupPair(text::SaveQuestion, text::SaveTitle);
    EXPECT_EQ(question, "");
    EXPECT_EQ(title, "title");
    const auto [before, after] = catalog.lookupPair(text::WarningBefore, text::WarningAfter);
    EXPECT_EQ(before + "5" + after, "La connection Internet se coupera dans 5 minutes");
}

TEST_F(CatalogTest, ShowLookupWritesTheBuiltInTextFirstThenEachMatch) {
    fill({"C115=On", "C116=Off", "C115=Active"});
    std::vector<std::string> writes;
    catalog.showLookup(text::ClosingActive, [&](const std::string& t) { writes.push_back(t); });
    EXPECT_EQ(writes, (std::vector<std::string>{"Actif", "On", "Active"}));
}

TEST_F(CatalogTest, ApplyTextsWritesOnlyTheCodesTheCatalogCarries) {
    fill({"C100=Start at login", "C104=", "C100=Start with the session"});
    std::string check1 = "Demarrage", frame = "Paramètres", label = "min. avant";
    int panelCodeReads = 0;
    catalog.applyTexts({
        {skarpo::core::i18n::code("C100"), [&](const std::string& t) { check1 = t; }},
        {skarpo::core::i18n::code("C104"), [&](const std::string& t) { frame = t; }},
        {skarpo::core::i18n::code("C105"), [&](const std::string& t) { label = t; }},
        {[&] {
             ++panelCodeReads;
             return std::string("C116");
         },
         [](const std::string&) { FAIL() << "no entry carries C116"; }},
    });
    EXPECT_EQ(check1, "Start with the session");
    EXPECT_EQ(frame, "");
    EXPECT_EQ(label, "min. avant");
    EXPECT_EQ(panelCodeReads, 3) << "a dynamic code is read once for every entry";
}

} // namespace
