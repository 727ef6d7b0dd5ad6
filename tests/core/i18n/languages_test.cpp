/*
 * Checks the language feature end to end through FakeProgram, which wires the application to fake
 * files, settings, message boxes, tray and clock. At start-up the application reads the language
 * file, fills the menu from its headers, and ticks and loads the stored language. Picking an entry
 * stores it, ticks it, loads it and shows its texts. Each test builds its own FakeProgram, sets
 * the file and the stored choice before start(), and then inspects the menu, the ticked entry, the
 * catalog and the texts shown. Further tests cover failing writes of the choice, a start-up
 * failure after the names are read, junk file contents and the built-in texts.
 */
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/language_file.h"
#include "support/fake_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

using namespace skarpo;
using Box = core::MessageBoxes;
using namespace std::string_literals;
using test::FakeProgram;
using Strings = std::vector<std::string>;
using Texts = std::map<std::string, std::string, std::less<>>;

namespace {

// Three sections; the English one holds a quoted entry, so its comma stays inside the C122 text
// instead of ending the field.
const std::string ThreeLanguages =
    "[Français]\nC100=Démarrer\nC113=Langue\n"
    "[English]\nC100=Start at login\nC113=Language\nC117=Connect now\n"
    "\"C122=Save, now\"\n"
    "[Deutsch]\nC100=Beim Anmelden starten\nC113=Sprache\nC117=Jetzt verbinden\n";

TEST(LanguageChoice, WithoutAnyLanguageTheMenuHoldsFrenchAlone) {
    struct Case {
        const char* name;
        std::function<void(FakeProgram&)> setUp;
    };
    // Each case leaves the file without a usable header: none at all, a folder in its place, no
    // "[" line, or a lone "[" that ends the names before any are read.
    const std::vector<Case> cases = {
        {"no file", [](auto&) {}},
        {"a folder in its place", [](auto& w) { w.files.folders.insert(w.languageFilePath()); }},
        {"a file without any header", [](auto& w) { w.languageFile("C100=Start\nC113=Language\n"); }},
        {"a lone '[' before the first header", [](auto& w) { w.languageFile("[\n[English]\nC100=Start\n"); }},
    };
    for (const Case& c : cases) {
        FakeProgram w;
        c.setUp(w);
        w.storedLanguage("English");
        w.start();
        EXPECT_TRUE(w.app.startupCompleted()) << c.name;
        EXPECT_EQ(w.menu(), Strings{"Français"}) << c.name;
        // Even with "English" stored, the single French entry is the one ticked, and the catalog
        // stays empty, so all texts are built-in.
        EXPECT_EQ(w.ticked(), std::vector<int>{0}) << c.name;
        EXPECT_TRUE(w.catalog().empty()) << c.name;
        EXPECT_EQ(w.app.text("C100"), "Démarrage à l'ouverture de session") << c.name;

        // Picking the one entry only remembers it.
        w.pick(0);
        // langu() reads the stored setting; the French name is written although nothing is loaded.
        EXPECT_EQ(w.langu(), "Français") << c.name;
        EXPECT_TRUE(w.catalog().empty()) << c.name;
        EXPECT_EQ(w.app.text("C113"), "Langue") << c.name;
        EXPECT_TRUE(w.messages.shown.empty()) << c.name;
    }
}

TEST(LanguageChoice, TheStoredNameChoosesTheLanguageByExactComparison) {
    struct Case {
        const char* stored; // nullptr: never stored
        int ticked;
        const char* languageCaption;
    };
    // An unknown name, a different case or a trailing blank all match nothing, so the first entry,
    // French, is ticked and loaded; never storing a name does the same.
    const std::vector<Case> cases = {
        {nullptr, 0, "Langue"},   {"English", 1, "Language"}, {"Deutsch", 2, "Sprache"},
        {"Klingon", 0, "Langue"}, {"english", 0, "Langue"},   {"English ", 0, "Langue"},
    };
    for (const Case& c : cases) {
        FakeProgram w;
        w.languageFile(ThreeLanguages);
        if (c.stored)
            w.storedLanguage(c.stored);
        w.start();
        const std::string name = c.stored ? c.stored : "<none>";
        EXPECT_EQ(w.menu(), (Strings{"Français", "English", "Deutsch"})) << name;
        EXPECT_EQ(w.ticked(), std::vector<int>{c.ticked}) << name;
        EXPECT_EQ(w.app.text("C113"), c.languageCaption) << name;
        // Start-up never writes the choice: a name that matches nothing stays stored as it was.
        EXPECT_EQ(w.langu(), c.stored ? c.stored : "<missing>") << name;
        // wroteLangu tells whether start-up wrote the setting at all; it never does, whether or
        // not the stored name matched.
        EXPECT_FALSE(w.wroteLangu()) << name;
    }
}

TEST(LanguageChoice, AProgramInTheRootFolderReadsTheFileThere) {
    FakeProgram w({.folder = "/"});
    w.files.files["/skarpolanguage.ini"] = "[English]\nC113=Language\n";
    w.start();
    // The program sits in the root folder, so the first path read has no doubled slash.
    EXPECT_EQ(w.files.reads.front(), "/skarpolanguage.ini");
    EXPECT_EQ(w.menu(), Strings{"English"});
    EXPECT_EQ(w.app.text("C113"), "Language");
}

TEST(LanguageChoice, AnInstalledProgramFindsTheFileInItsDataFolder) {
    FakeProgram w({.folder = "/usr/local/bin"});
    // Nothing lies beside the program in /usr/local/bin, so the file is taken from the data
    // folder, the second place searched.
    w.files.files["/usr/local/share/skarpo/skarpolanguage.ini"] = "[English]\nC113=Language\n";
    w.start();
    EXPECT_EQ(w.menu(), Strings{"English"});
    EXPECT_EQ(w.app.text("C113"), "Language");
}

TEST(LanguageChoice, HeadersDecideTheNamesAndWhereEachSectionEnds) {
    const std::string design = "Démarrage à l'ouverture de session";
    struct Case {
        const char* name;
        const char* file;
        const char* stored;
        Strings menu;
        int ticked;
        Texts catalog;
        std::string check1;
    };
    // Worked cases: with a lone "[", only A is named, and with no next name its section runs to
    // the end, where C100=b overrides C100=a. "[B)" still names B, but no "[B]" header exists, so
    // B loads nothing and C100 keeps its built-in text.
    const std::vector<Case> cases = {
        {"entries before the first header are never loaded",
         "C100=Before\n[English]\nC113=Language\n",
         "",
         {"English"},
         0,
         {{"C113", "Language"}},
         design},
        {"a header may follow a comma; the last section runs to the end",
         "[A]\nC100=a,[B]\nC100=b\nC113=bb",
         "B",
         {"A", "B"},
         1,
         {{"C100", "b"}, {"C113", "bb"}},
         "b"},
        {"a lone '[' ends the names, so the one language found runs to the end",
         "[A]\nC100=a\n[\n[B]\nC100=b\n",
         "",
         {"A"},
         0,
         {{"C100", "b"}},
         "b"},
        {"a header that does not end with ']' names a language that cannot be loaded",
         "[A]\nC100=a\n[B)\nC100=b\n",
         "B",
         {"A", "B"},
         1,
         {},
         design},
        {"an empty first name", "[]\nC100=nameless\n[A]\nC100=a\n", "A", {"", "A"}, 1, {{"C100", "a"}}, "a"},
        // The last "A" is selected last: loaded from the first "[A]", and with no next name to the end.
        {"a name given twice",
         "[A]\nC100=first\n[B]\nC100=b\n[A]\nC100=second\n",
         "A",
         {"A", "B", "A"},
         0,
         {{"C100", "second"}},
         "second"},
    };
    for (const Case& c : cases) {
        FakeProgram w;
        w.languageFile(c.file);
        w.storedLanguage(c.stored);
        w.start();
        EXPECT_EQ(w.menu(), c.menu) << c.name;
        EXPECT_EQ(w.ticked(), std::vector<int>{c.ticked}) << c.name;
        EXPECT_EQ(w.catalog(), c.catalog) << c.name;
        EXPECT_EQ(w.app.text("C100"), c.check1) << c.name;
    }
}

TEST(LanguageChoice, TheSectionBeforeABrokenHeaderRunsToTheEndOfTheFile) {
    FakeProgram w;
    w.languageFile("[A]\nC100=a\n[B)\nC100=b\n");
    w.start();
    // A's next name B has no "[B]" header, so A's section runs on to the end and the later C100=b
    // overrides C100=a.
    EXPECT_EQ(w.catalog(), (Texts{{"C100", "b"}}));
    EXPECT_EQ(w.app.text("C100"), "b");
}

TEST(LanguageChoice, PickingALanguageRemembersTicksLoadsAndShowsIt) {
    FakeProgram w;
    w.languageFile(ThreeLanguages);
    w.start();
    w.pick(2);
    EXPECT_EQ(w.langu(), "Deutsch");
    EXPECT_EQ(w.ticked(), std::vector<int>{2});
    // The catalog holds exactly German's three codes; nothing from the French or English sections
    // remains.
    EXPECT_EQ(w.catalog(),
              (Texts{{"C100", "Beim Anmelden starten"}, {"C113", "Sprache"}, {"C117", "Jetzt verbinden"}}));
    EXPECT_EQ(w.app.text("C100"), "Beim Anmelden starten");
    EXPECT_EQ(w.app.text("C117"), "Jetzt verbinden");
    EXPECT_EQ(w.app.text("C117"), "Jetzt verbinden");

    // Back to English: C122 shows its quoted text with the comma inside.
    w.pick(1);
    EXPECT_EQ(w.ticked(), std::vector<int>{1});
    EXPECT_EQ(w.app.text("C122"), "Save, now");

    // The next start shows the language picked last.
    FakeProgram next;
    next.languageFile(ThreeLanguages);
    // Copying the settings carries the remembered choice over to a new program, as a later start
    // would find it.
    next.settings.values = w.settings.values;
    next.start();
    EXPECT_EQ(next.ticked(), std::vector<int>{1});
    EXPECT_EQ(next.app.text("C100"), "Start at login");
}

TEST(LanguageChoice, TargetsOfCodesTheNewLanguageLacksKeepThePreviousTexts) {
    FakeProgram w;
    w.languageFile("[Full]\nC100=full 1\nC101=full 2\nC113=Full\n[Partial]\nC100=partial 1\n");
    w.start();
    w.pick(1);
    EXPECT_EQ(w.app.text("C100"), "partial 1");
    // Partial has no C101 or C113, so those targets keep what Full wrote.
    EXPECT_EQ(w.app.text("C101"), "full 2");
    EXPECT_EQ(w.app.text("C113"), "Full");
}

TEST(LanguageChoice, AnEntryWithACodeButNoEqualsSignEmptiesItsTargets) {
    FakeProgram w;
    w.languageFile("[A]\nC113\nC117 no text\nC100=x\n");
    w.start();
    // "C113" and "C117 no text" carry a code but no equals sign, so each gives an empty text, and
    // that empty text is written.
    EXPECT_EQ(w.app.text("C113"), "");
    EXPECT_EQ(w.app.text("C117"), "");
    EXPECT_EQ(w.app.text("C117"), "");
    EXPECT_EQ(w.app.text("C100"), "x");
}

// The list shows each duration by its code's text; the choice, and what saving stores, stay.
TEST(LanguageChoice, TheDurationListFollowsTheLanguageAndKeepsItsChoice) {
    FakeProgram w;
    w.languageFile("[A]\nC159=one hour\nC161=two hours\n[B]\nC161=zwei Stunden\n");
    w.start();
    // Reads the shown text of each duration's code, in the order of Durations.
    const auto entries = [&w] {
        Strings texts;
        for (const auto& d : core::settings::Durations)
            texts.push_back(w.app.text(d.code));
        return texts;
    };
    EXPECT_EQ(entries(), (Strings{"30 minutes", "45 minutes", "one hour", "1 heure 30", "two hours",
                                  "2 heures 30", "3 heures", "4 heures"}));
    // 120 minutes, taken from the stored setting.
    EXPECT_EQ(w.app.settings().durationMinutes, 120) << "the stored \"2 Heures\"";

    // The stop time is taken before the clock moves and ticks; because it is still the same after
    // the language switch, the switch neither re-chose the duration nor recomputed its stop.
    const std::string stop = w.app.durationStopTime();
    w.clock.advance(60);
    w.app.clockTick();
    w.pick(1);
    EXPECT_EQ(w.app.text("C161"), "zwei Stunden");
    EXPECT_EQ(w.app.text("C159"), "one hour") << "a code the language lacks keeps its text";
    EXPECT_EQ(w.app.durationStopTime(), stop) << "new words are no new choice";
    w.app.save();
    // Saving stores the built-in French text of the chosen entry, whatever language the list
    // shows.
    EXPECT_EQ(w.settings.value("Temps"), "2 heures");
}

TEST(LanguageChoice, AChoiceThatCannotBeWrittenStillChangesTheLanguageAndSaysItWillNotBeRemembered) {
    FakeProgram w;
    w.languageFile("[Français]\nC113=Langue\n"
                   "[English]\nC100=Start at login\n\"C156=Not remembered, as it could not be saved to:\"\n"
                   "[Deutsch]\nC100=Beim Anmelden starten\n");
    w.start();
    // The pattern makes every write of the Langu setting fail, whichever name is written.
    w.settings.failOn = "write Langu=*";

    // Told in the new language; a language without the text tells it in French.
    w.pick(2);
    // Start-up never wrote the setting and each write now fails, so it is still missing.
    EXPECT_EQ(w.langu(), "<missing>");
    EXPECT_EQ(w.ticked(), std::vector<int>{2});
    EXPECT_EQ(w.app.text("C100"), "Beim Anmelden starten");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    // German lacks C156, so the box uses the built-in text, followed by a line with the settings'
    // location.
    EXPECT_EQ(w.messages.shown[0].text, core::i18n::builtInText("C156") + "\n" + w.settings.where);
    EXPECT_EQ(w.messages.shown[0].title, "Skarpo");
    EXPECT_EQ(w.messages.shown[0].buttons, Box::Buttons::Ok);
    EXPECT_EQ(w.messages.shown[0].icon, Box::Icon::Warning);

    w.pick(1);
    EXPECT_EQ(w.ticked(), std::vector<int>{1});
    EXPECT_EQ(w.app.text("C100"), "Start at login");
    ASSERT_EQ(w.messages.shown.size(), 2u);
    // English gives C156, so this time the warning comes in the new language.
    EXPECT_EQ(w.messages.shown[1].text, "Not remembered, as it could not be saved to:\n" + w.settings.where);
    EXPECT_EQ(w.reporter.of(core::Subsystem::Localisation),
              (Strings{"remembering the language Deutsch failed: failing on purpose: write Langu=Deutsch",
                       "remembering the language English failed: failing on purpose: write Langu=English"}));

    // A choice that is written is not spoken of.
    w.settings.failOn.clear();
    w.pick(0);
    EXPECT_EQ(w.langu(), "Français");
    // The write succeeds, so no third box appears.
    EXPECT_EQ(w.messages.shown.size(), 2u);
}

// Panel 1 shows C115 or C116, depending on the closing-off switch; section B gives only C116, so
// after the pick only the "off" text changes.
TEST(WindowTexts, StatusPanelOneFollowsTheInactiveSwitchInTheLanguage) {
    FakeProgram w;
    w.languageFile("[A]\nC115=On\nC116=Off\n[B]\nC116=Aus\n");
    w.start();
    EXPECT_EQ(w.app.panel(1), "On");
    w.app.setClosingOff(true);
    EXPECT_EQ(w.app.panel(1), "Off");
    w.pick(1);
    EXPECT_EQ(w.app.panel(1), "Aus");
    w.app.setClosingOff(false);
    EXPECT_EQ(w.app.panel(1), "On") << "a code the language lacks keeps its text";
}

TEST(StartupFailure, AFailureAfterTheNamesRebuildsTheMenuFromThem) {
    FakeProgram w;
    w.languageFile(ThreeLanguages);
    w.storedLanguage("English");
    // The first step that can fail once the names are read: the icon, where no panel can take it.
    w.tray.failShow = true;
    w.start();
    EXPECT_FALSE(w.app.startupCompleted());
    EXPECT_EQ(w.menu(), (Strings{"Français", "English", "Deutsch"}));
    // The menu is rebuilt from the names read before the icon failed.
    EXPECT_EQ(w.ticked(), std::vector<int>{1}) << "the stored language, as start-up read it";
    // The chosen language, loaded and shown before the failure, stays.
    EXPECT_EQ(w.app.text("C100"), "Start at login");
}

TEST(LanguageFileInput, AnyFileGivesWhatTheFieldRulesGive) {
    // A fixed seed makes the junk the same on every run, so a failure can be replayed.
    std::mt19937 random(20261215);
    std::string junk = "[A]\n";
    for (int i = 0; i < 200'000; ++i)
        junk += static_cast<char>(random() & 0xFF);
    struct Case {
        const char* name;
        std::string file;
        std::optional<std::string> check1; // none: not known beforehand
    };
    const std::vector<Case> cases = {
        {"binary junk", junk, std::nullopt},
        {"a NUL byte", "[A]\nC100=a\0b\n"s, "a\0b"s},
        {"no line end at the end", "[A]\nC100=end", "end"},
        {"an unterminated quote", "[A]\n\"C100=x,\ny", "x,\ny"},
        // Were the lone CR not a line end, C101's text would hold the C100 entry.
        {"CR LF and lone CR", "[A]\r\nC101=b\rC100=a\r\n", "a"},
        {"Windows-1252",
         "[Fran\xE7"
         "ais]\r\nC100=D\xE9marrer\r\n",
         "Démarrer"},
    };
    for (const Case& c : cases) {
        FakeProgram w;
        w.languageFile(c.file);
        w.start();
        EXPECT_TRUE(w.app.startupCompleted()) << c.name;
        EXPECT_EQ(w.ticked().size(), 1u) << c.name;
        // Whatever bytes the file held, every text that reaches the catalog must be valid UTF-8.
        for (const auto& [code, text] : w.catalog())
            EXPECT_TRUE(core::i18n::isValidUtf8(text)) << c.name;
        if (c.check1) {
            EXPECT_EQ(w.app.text("C100"), *c.check1) << c.name;
        }
    }

    FakeProgram longLine;
    // A ten-million-character line followed by another entry: the long text arrives whole, and the
    // next line is not swallowed.
    longLine.languageFile("[A]\nC100=" + std::string(10'000'000, 'x') + "\nC113=after\n");
    longLine.start();
    EXPECT_EQ(longLine.app.text("C100").size(), 10'000'000u);
    EXPECT_EQ(longLine.app.text("C113"), "after");
}

TEST(BuiltInTexts, AreWhatTheProgramShowsWithoutALanguageFile) {
    FakeProgram w;
    w.start();
    w.messages.answer = Box::Answer::Cancel;
    w.app.quit();
    w.app.save();
    w.app.reset();
    w.app.setClosingOff(true);
    // quit, save and reset show one box each, in that order, and each box is paired below with the
    // codes of its text and title.
    ASSERT_EQ(w.messages.shown.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> boxes = {
        {"C131", "C132"}, {"C127", "C128"}, {"C129", "C130"}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(w.messages.shown[i].text, core::i18n::builtInText(boxes[i].first));
        EXPECT_EQ(w.messages.shown[i].title, core::i18n::builtInText(boxes[i].second));
    }
    // With the closing-off switch on and no file, panel 1 shows the built-in C116.
    EXPECT_EQ(w.app.panel(1), core::i18n::builtInText("C116"));

    // In French the duration list shows what the settings file stores.
    for (const auto& d : core::settings::Durations)
        EXPECT_EQ(core::i18n::builtInText(d.code), d.stored) << d.code;
}

} // namespace
