/*
 * Checks the language file shipped in the data folder against the built-in French texts and then
 * runs it through a fake program. The fixture reads the file's bytes, decodes them to text and
 * lists its language sections, and each test walks those sections entry by entry. The start-up
 * tests put the same bytes on a fake disk, store a language choice and compare menus, texts and
 * panels. The parameterised duration test runs once per language, so every translation of the
 * duration list is checked, along with the French form written back to the settings.
 */
#include "core/i18n/builtin_texts.h"
#include "core/i18n/language_file.h"
#include "fakes/fake_file_system.h"
#include "support/fake_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

using namespace skarpo;
using test::FakeProgram;
using Strings = std::vector<std::string>;

namespace {

const std::string DataFolder = SKARPO_DATA_DIR;

// Reads the file whole in binary mode, so its bytes reach the decoder unchanged; a file that fails
// to open streams nothing and gives an empty string, which the first test stops on.
std::string shippedBytes() {
    std::ifstream in(DataFolder + "/" + core::i18n::LanguageFileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ShippedFile : public ::testing::Test {
  protected:
    // Members initialise in declaration order, and each of these three is built from the one above
    // it, so they must stay in this order.
    const std::string bytes = shippedBytes();
    const std::string text = core::i18n::decodeLanguageFile(bytes);
    const Strings names = core::i18n::languageNames(text);

    // Entries of section i run from its name to the next language's name; the last section has no
    // next name and reads to the end of the text.
    Strings section(std::size_t i) const {
        return core::i18n::sectionEntries(
            text, names[i], i + 1 < names.size() ? std::optional<std::string>(names[i + 1]) : std::nullopt);
    }
};

// The order matters: the menu lists languages in file order and the index of the ticked entry
// follows it.
TEST_F(ShippedFile, HoldsSixLanguagesFrenchFirst) {
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(core::i18n::isValidUtf8(bytes));
    EXPECT_EQ(names, (Strings{"Français", "English", "Deutsch", "Español", "Italiano", "Português"}));
}

TEST_F(ShippedFile, EveryLanguageGivesEveryCodeOnceAndNothingElse) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::map<std::string, int> seen;
        for (const std::string& entry : section(i)) {
            // Each entry is a four-character code, an equals sign, then the text, as in C100=Start
            // at login.
            EXPECT_EQ(entry.substr(4, 1), "=") << names[i] << ": " << entry;
            ++seen[entry.substr(0, 4)];
        }
        // A missing code reads as 0 here, since operator[] inserts it, so this catches missing and
        // repeated codes and the size check below catches codes that are not built in.
        for (const auto& builtIn : core::i18n::BuiltInTexts)
            EXPECT_EQ(seen[std::string(builtIn.code)], 1) << names[i] << " " << builtIn.code;
        EXPECT_EQ(seen.size(), core::i18n::BuiltInTexts.size()) << names[i];
    }
}

// French must match the built-in table in order as well as in content, so it can stand in for the
// built-in texts.
TEST_F(ShippedFile, FrenchIsTheBuiltInTexts) {
    Strings expected;
    for (const auto& builtIn : core::i18n::BuiltInTexts)
        expected.push_back(std::string(builtIn.code) + "=" + std::string(builtIn.text));
    EXPECT_EQ(section(0), expected);
}

// The program runs on a Linux desktop: no text sends the user looking for Windows or its taskbar.
TEST_F(ShippedFile, NoTextNamesWindowsOrItsTaskbar) {
    const Strings wrong = {"windows",    "barre de tâche",  "barre des tâches",         "taskbar",
                           "taskleiste", "barra de tareas", "barra delle applicazioni", "barra de tarefas"};
    // Folds only ASCII A–Z, so accented letters are compared byte for byte as the list writes
    // them, already in lower case.
    auto lower = [](std::string words) {
        for (char& c : words)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return words;
    };
    auto check = [&](const std::string& where, const std::string& shown) {
        for (const std::string& word : wrong)
            EXPECT_EQ(lower(shown).find(word), std::string::npos) << where << ": " << shown;
    };
    for (std::size_t i = 0; i < names.size(); ++i)
        for (const std::string& entry : section(i))
            check(names[i], entry);
    // Built-in texts are checked too, since they are what the program shows without the file.
    for (const auto& builtIn : core::i18n::BuiltInTexts)
        check("built in", std::string(builtIn.text));
}

TEST_F(ShippedFile, EachLineIsOneWholeEntryWithTheBlanksItNeeds) {
    // A text that holds a comma is quoted, so that no line splits into several entries.
    std::istringstream lines(text);
    std::string line;
    int entries = 0;
    while (std::getline(lines, line)) {
        // Blank lines, lines starting with a semicolon and section headers are not entries.
        if (line.empty() || line.front() == ';' || line.front() == '[')
            continue;
        ++entries;
        core::i18n::FieldReader fields(line);
        // One field and no second one: an unquoted comma would make the reader return a second
        // field.
        EXPECT_TRUE(fields.next() && !fields.next()) << line;
        if (line.find(',') != std::string::npos) {
            EXPECT_TRUE(line.front() == '"' && line.back() == '"') << line;
        }
    }
    // Six languages, each giving every built-in code once, so this also rules out stray entries
    // outside the sections.
    EXPECT_EQ(entries, static_cast<int>(6 * core::i18n::BuiltInTexts.size()));

    // The warning reads C133, the number of minutes, then C134.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (const std::string& entry : section(i)) {
            // The trailing blank of C133 and the leading blank of C134 keep the number of minutes
            // from running into the words on either side.
            if (entry.rfind("C133=", 0) == 0) {
                EXPECT_EQ(entry.back(), ' ') << names[i];
            }
            if (entry.rfind("C134=", 0) == 0) {
                EXPECT_EQ(entry.at(5), ' ') << names[i];
            }
        }
}

// The shipped file goes onto a fake disk at the path the program reads, so start-up loads the real
// translations.
TEST(ShippedFileAtStartUp, AStoredEnglishShowsTheWindowInEnglish) {
    fakes::FakeFileSystem disk;
    disk.files[DataFolder + "/" + core::i18n::LanguageFileName] = shippedBytes();
    FakeProgram w({.folder = DataFolder, .files = &disk});
    w.storedLanguage("English");
    w.start();
    EXPECT_EQ(w.menu(), (Strings{"Français", "English", "Deutsch", "Español", "Italiano", "Português"}));
    // Index 1 is English's place in the menu above.
    EXPECT_EQ(w.ticked(), std::vector<int>{1});
    EXPECT_EQ(w.app.text("C100"), "Start at login");
    EXPECT_EQ(w.app.text("C104"), "Settings");
    EXPECT_EQ(w.app.text("C113"), "Language");
    EXPECT_EQ(w.app.text("C119"), "Quit");
    EXPECT_EQ(w.app.text("C123"), "Restore the default settings");
    EXPECT_EQ(w.app.panel(1), "Active");
    // The connection panel shows its state only after a supervision tick.
    w.app.supervisionTick();
    EXPECT_EQ(w.app.panel(2), "Disconnected");
}

// A program with no language file is the baseline; loading the shipped file with French chosen
// must give the same catalogue, texts and panels.
TEST(ShippedFileAtStartUp, FrenchChangesNothing) {
    fakes::FakeFileSystem disk;
    disk.files[DataFolder + "/" + core::i18n::LanguageFileName] = shippedBytes();
    FakeProgram plain;
    plain.start();
    FakeProgram french({.folder = DataFolder, .files = &disk});
    french.storedLanguage("Français");
    french.start();
    plain.app.supervisionTick();
    french.app.supervisionTick();
    // A tick on each program first, so both panel sets have been filled before they are compared.
    EXPECT_EQ(french.ticked(), std::vector<int>{0});
    ASSERT_EQ(french.catalog().size(), core::i18n::BuiltInTexts.size());
    for (const auto& builtIn : core::i18n::BuiltInTexts)
        EXPECT_EQ(french.app.text(builtIn.code), plain.app.text(builtIn.code)) << builtIn.code;
    for (int panel = 1; panel <= 4; ++panel)
        EXPECT_EQ(french.app.panel(panel), plain.app.panel(panel)) << panel;
}

// name is an ASCII spelling of the language, because gtest test names may hold only letters,
// digits and underscores.
struct LanguageCase {
    const char* name;
    const char* language;
};

// gtest prints a failing parameter through this, showing the case name instead of raw bytes.
void PrintTo(const LanguageCase& row, std::ostream* os) {
    *os << row.name;
}

class ShippedDurations : public ::testing::TestWithParam<LanguageCase> {};

// The duration list speaks the language in use, while the settings file keeps the French text, which either
// version of the program reads.
TEST_P(ShippedDurations, AreShownInTheLanguageAndStoredInFrench) {
    const std::string bytes = shippedBytes();
    const std::string text = core::i18n::decodeLanguageFile(bytes);
    const Strings names = core::i18n::languageNames(text);
    const auto at = std::find(names.begin(), names.end(), GetParam().language);
    ASSERT_NE(at, names.end());
    const auto next = at + 1 == names.end() ? std::nullopt : std::optional<std::string>(*(at + 1));
    std::map<std::string, std::string> texts;
    // Maps each code to the text after its equals sign, e.g. C100=Start at login gives C100 →
    // Start at login.
    for (const std::string& entry : core::i18n::sectionEntries(text, *at, next))
        texts[entry.substr(0, 4)] = entry.substr(5);

    fakes::FakeFileSystem disk;
    disk.files[DataFolder + "/" + core::i18n::LanguageFileName] = bytes;
    FakeProgram w({.folder = DataFolder, .files = &disk});
    w.settings.values = {
        {"Langu", GetParam().language}, {"Heure", "False"}, {"Durée", "True"}, {"Temps", "1 heure 30"}};
    w.start();
    Strings expected, shown;
    for (const auto& d : core::settings::Durations) {
        expected.push_back(texts.at(std::string(d.code)));
        shown.push_back(w.app.text(d.code));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(w.app.settings().durationMinutes, 90);
    // With a 90-minute duration ending at 11:30:00, the fake clock's start must read 10:00:00.
    EXPECT_EQ(w.app.durationStopTime(), "11:30:00");

    // Entry 6 of the duration list gives a stop three hours after 10:00:00, and the setting is
    // saved in its French form whatever language is shown.
    w.app.chooseDuration(6);
    EXPECT_EQ(w.app.durationStopTime(), "13:00:00");
    w.app.save();
    EXPECT_EQ(w.settings.value("Temps"), "3 heures");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ShippedDurations,
    ::testing::Values(LanguageCase{"Francais", "Français"}, LanguageCase{"English", "English"},
                      LanguageCase{"Deutsch", "Deutsch"}, LanguageCase{"Espanol", "Español"},
                      LanguageCase{"Italiano", "Italiano"}, LanguageCase{"Portugues", "Português"}),
    [](const ::testing::TestParamInfo<LanguageCase>& row) { return std::string(row.param.name); });

} // namespace
