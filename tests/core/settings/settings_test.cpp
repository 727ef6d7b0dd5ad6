// The settings table: what each stored text reads as, and what each setting writes.
#include "core/base/failure.h"
#include "core/settings/settings_store.h"
#include "fakes/fake_autostart.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_settings_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace skarpo::core::settings {
namespace {

using Values = SettingsStorage::Values;

// The settings start-up produced and the lines the reporter logged under Settings.
struct Loading {
    Settings settings;
    std::vector<std::string> log;
};

// What start-up makes of these stored values.
Loading load(const Values& values) {
    // Fresh fakes for each call, so the given values load as a first start would over exactly
    // them.
    fakes::FakeSettingsStorage storage;
    fakes::FakeAutostart autostart;
    fakes::FakeReporter reporter;
    storage.values = values;
    SettingsStore store(storage, autostart, reporter);
    Loading loading{store.loadAtStart().settings, reporter.of(Subsystem::Settings)};
    return loading;
}

// One table case, whose name serves both as its test name and as its printed form.
struct ReadCase {
    const char* name;
    Values stored;
    // The defaults changed as the stored texts should change them.
    std::function<void(Settings&)> expected;
    // How many stored texts are refused (each logged, its setting keeping the default).
    std::size_t refused = 0;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsTableReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsTableReads, StoredTextsBecomeSettings) {
    const ReadCase& c = GetParam();
    Settings expected;
    // The expected settings are the defaults changed by the case's function, so a case states only
    // what it changes.
    c.expected(expected);
    const Loading loading = load(c.stored);
    EXPECT_EQ(loading.settings, expected);
    // Each refused text is logged once, and on a mismatch the whole log is printed.
    EXPECT_EQ(loading.log.size(), c.refused) << ::testing::PrintToString(loading.log);
}

// For cases whose stored texts leave every default as it is.
const auto same = [](Settings&) {};

// The last argument turns each case's name into its test name. Both modes True give the duration
// and both False give none. A mode text that is no Boolean is logged and leaves the mode as the
// other key made it, so Heure False with Durée refused gives none. An empty text counts as
// missing: it is not logged and keeps the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTableReads,
    ::testing::Values(
        ReadCase{"TheDefaultTextsAreTheDefaults",
                 {{"Demarrage", "0"},
                  {"Reduite", "0"},
                  {"Actif", "0"},
                  {"Prevenir", "1"},
                  {"Fois", "5"},
                  {"Heure", "1"},
                  {"Durée", "0"},
                  {"Temps", "2 Heures"},
                  {"HeureArret", "00:00:00"}},
                 same},
        ReadCase{"CheckBoxesTakeZeroAndOne",
                 {{"Demarrage", "1"}, {"Reduite", " +1 "}, {"Actif", "1"}, {"Prevenir", "0"}},
                 [](Settings& s) {
                     // The text " +1 " reads as 1, so spaces and a plus sign around a check state
                     // are accepted.
                     s.startAtLogin = s.hideAtStart = s.closingOff = true;
                     // Prevenir 0 clears the warning, whose default is on.
                     s.warnBeforeStop = false;
                 }},
        ReadCase{"ACheckBoxOtherThanZeroOrOneIsRefusedGrayedToo",
                 {{"Demarrage", "2"}, {"Reduite", "-1"}, {"Actif", "true"}, {"Prevenir", "x"}},
                 same,
                 4},
        ReadCase{"TheLeadTakesOneToTen", {{"Fois", "10"}}, [](Settings& s) { s.warningLead = 10; }},
        ReadCase{"ALeadOutsideOneToTenIsRefused", {{"Fois", "11"}}, same, 1},
        ReadCase{"ALeadOfZeroIsRefused", {{"Fois", "0"}}, same, 1},
        ReadCase{"ALeadThatIsNoWholeNumberIsRefused", {{"Fois", "douze"}}, same, 1},
        ReadCase{"BothModesTrueGiveTheDuration",
                 {{"Heure", "True"}, {"Durée", "True"}},
                 [](Settings& s) { s.mode = ClosingMode::Duration; }},
        ReadCase{"BothModesFalseGiveNone",
                 {{"Heure", "False"}, {"Durée", "False"}},
                 [](Settings& s) { s.mode = ClosingMode::None; }},
        ReadCase{"TheFixedTimeFromTheSavedWordsInAnyCase", {{"Heure", "tRUE"}, {"Durée", "fALSE"}}, same},
        ReadCase{"TheDurationFromNumbersThatAreNotWhole",
                 {{"Heure", "0.0"}, {"Durée", "1e0"}},
                 [](Settings& s) { s.mode = ClosingMode::Duration; }},
        ReadCase{"AModeTextThatIsNoBooleanLeavesTheModeAsTheOtherKeyMadeIt",
                 {{"Heure", "False"}, {"Durée", "oui"}},
                 [](Settings& s) { s.mode = ClosingMode::None; },
                 1},
        ReadCase{"ADurationMatchesItsTextWithoutRegardToCase",
                 {{"Temps", "4 HEURES"}},
                 [](Settings& s) { s.durationMinutes = 240; }},
        ReadCase{"ADurationThatIsNoEntryIsRefused", {{"Temps", "1h"}}, same, 1},
        ReadCase{"AStopTime",
                 {{"HeureArret", "18:45:30"}},
                 [](Settings& s) { s.stopTime = TimeOfDay::fromHms(18, 45, 30); }},
        ReadCase{"AStopTimeThatIsNoTimeIsRefused", {{"HeureArret", "25:00:00"}}, same, 1},
        ReadCase{"AnEmptyTextIsAMissingValueAndNotLogged", {{"Temps", ""}, {"Fois", ""}}, same}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// What the controls' settings are written as, and read back as the same settings.
TEST(SettingsTable, WritesWhatReadsBackAsTheSameSettings) {
    // Every field moved off its default, with 90 minutes to check the written duration text of 1
    // heure 30.
    Settings duration;
    duration.startAtLogin = duration.closingOff = true;
    duration.warnBeforeStop = false;
    duration.warningLead = 10;
    duration.mode = ClosingMode::Duration;
    duration.durationMinutes = 90;
    duration.stopTime = TimeOfDay::fromHms(7, 5, 9);
    Settings none;
    none.mode = ClosingMode::None;
    // Each field's write, keyed by its key, must load back to the same settings, for the default,
    // duration and none cases.
    for (const Settings& settings : {Settings{}, duration, none}) {
        Values written;
        for (const SettingField& field : settingsTable())
            written.emplace(field.key, field.write(settings));
        EXPECT_EQ(load(written).settings, settings);
    }
    Values written;
    for (const SettingField& field : settingsTable())
        written.emplace(field.key, field.write(duration));
    // Check boxes are written as 0 or 1, the modes as True and False, the lead as its number and
    // the stop time as hh:mm:ss.
    EXPECT_EQ(written, (Values{{"Demarrage", "1"},
                               {"Reduite", "0"},
                               {"Actif", "1"},
                               {"Prevenir", "0"},
                               {"Fois", "10"},
                               {"Heure", "False"},
                               {"Durée", "True"},
                               {"Temps", "1 heure 30"},
                               {"HeureArret", "07:05:09"}}));
}

// What loading makes of a stored text: a check box takes 0 or 1 only; an option button takes the Boolean
// words or any number, 0 being false. Anything else is refused.
TEST(SettingsReading, CheckBoxesTakeZeroOrOneOptionButtonsAnyNumber) {
    // Wraps the reader so that a refusal, thrown as a Failure, compares as nullopt.
    const auto checkState = [](const std::string& text) -> std::optional<int> {
        try {
            return readCheckState(text);
        } catch (const Failure&) {
            return std::nullopt;
        }
    };
    const auto boolean = [](const std::string& text) -> std::optional<bool> {
        try {
            return readBoolean(text);
        } catch (const Failure&) {
            return std::nullopt;
        }
    };
    constexpr std::nullopt_t refused = std::nullopt;
    // Only 0 and 1 are taken, with surrounding spaces and a plus sign allowed; 2, -1, 1.0, true
    // and the empty text are refused.
    const std::vector<std::pair<std::string, std::optional<int>>> checkBoxes = {
        {"0", 0},       {"1", 1},         {" +1 ", 1},       {"2", refused}, {"-1", refused},
        {"3", refused}, {"1.0", refused}, {"true", refused}, {"", refused},
    };
    for (const auto& [text, expected] : checkBoxes)
        EXPECT_EQ(checkState(text), expected) << '"' << text << '"';
    // The Boolean words are taken in any case, and so is any decimal number, nonzero being true;
    // 0e7, -0 and 0.0 are zero and read false. 1e400 and 1e-400 both read true, while nan, inf,
    // trailing text, a lone sign and the empty text are refused.
    const std::vector<std::pair<std::string, std::optional<bool>>> optionButtons = {
        {"True", true},   {"fALSE", false},  {"1", true},      {"0", false},   {"-1", true},
        {"0.5", true},    {"1e0", true},     {" 0.0 ", false}, {"-0", false},  {"+2.5", true},
        {"1e400", true},  {"1e-400", true},  {".5", true},     {"0e7", false}, {"nan", refused},
        {"inf", refused}, {"1.5x", refused}, {"oui", refused}, {"", refused},  {"+", refused},
    };
    for (const auto& [text, expected] : optionButtons)
        EXPECT_EQ(boolean(text), expected) << '"' << text << '"';
}

} // namespace
} // namespace skarpo::core::settings
