// The settings store over the fake storage and start-at-login entry: one read at start, completing what is
// missing in one write, and saving, resetting and the language each in one write.
#include "core/base/failure.h"
#include "core/settings/settings_store.h"
#include "fakes/fake_autostart.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_settings_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skarpo::core::settings {
namespace {

using Calls = std::vector<std::string>;

// The one write a first start makes: every key but the language with its default text, the keys
// sorted, in a single call as the fake records it. The duration is written as 2 Heures here;
// durations are matched without regard to case when read, so it loads as the same default as the 2
// heures that saving writes.
const std::string seededAll =
    "write Actif=0 Demarrage=0 Durée=0 Fois=5 Heure=1 HeureArret=00:00:00 Prevenir=1 "
    "Reduite=0 Temps=2 Heures";

// Each test gets fresh fakes and a store built on them; the fakes are declared first, so they are
// constructed before the store and outlive it.
class SettingsStoreOnFakes : public ::testing::Test {
  protected:
    fakes::FakeSettingsStorage storage;
    fakes::FakeAutostart autostart;
    fakes::FakeReporter reporter;
    SettingsStore store{storage, autostart, reporter};
};

TEST_F(SettingsStoreOnFakes, AFirstStartReadsOnceAndWritesEveryDefaultButTheLanguageInOneWrite) {
    const SettingsStore::Loaded loaded = store.loadAtStart();
    // One read, then one write of all nine defaults; the language is not among them, so a first
    // start reads it as empty.
    EXPECT_EQ(storage.calls, (Calls{"read", seededAll}));
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(loaded.language, "");
    // Nothing to take when completing the store worked.
    EXPECT_EQ(store.takeSeedingFailure(), std::nullopt);
    EXPECT_TRUE(reporter.lines.empty());
}

TEST_F(SettingsStoreOnFakes, StartUpCompletesOnlyWhatIsMissingAndReadsAWholeStoreOnce) {
    // Texts that do not read as settings, and an empty one, still count as present. Fois, Actif,
    // HeureArret and Temps are therefore not written, and the write holds only the five keys left
    // of the nine.
    storage.values = {
        {"Fois", "douze"}, {"Actif", "oui"}, {"HeureArret", "25:99"}, {"Temps", ""}, {"Langu", "English"}};
    const SettingsStore::Loaded loaded = store.loadAtStart();
    EXPECT_EQ(loaded.language, "English");
    EXPECT_EQ(storage.calls, (Calls{"read", "write Demarrage=0 Durée=0 Heure=1 Prevenir=1 Reduite=0"}))
        << "a stored value is never replaced, an empty one neither";
    EXPECT_EQ(storage.value("Fois"), "douze");

    storage.calls.clear();
    // A second start over a store that is now complete only reads.
    store.loadAtStart();
    EXPECT_EQ(storage.calls, Calls{"read"});

    // Kept in a form the storage no longer writes: written back, even with nothing missing.
    storage.calls.clear();
    // With outdated set, loading writes once more although every key is there; the fake records
    // that call as a bare write.
    storage.outdated = true;
    store.loadAtStart();
    EXPECT_EQ(storage.calls, (Calls{"read", "write"}));
}

// Storage that cannot be read, read only in part, or written: start-up goes on with what could be read and
// the defaults, writes nothing more, and keeps where it failed for the user to be told once.
TEST_F(SettingsStoreOnFakes, StartUpThatCannotCompleteTheStoreGoesOnAndKeepsWhereOnce) {
    struct Case {
        const char* name;
        std::string failOn;
        bool incomplete;
        Calls calls;
        std::string log;
    };
    // Prevenir, Temps and Durée are stored in every case. When the read works, the completing
    // write holds the six keys left of the nine, and the language is not one of them.
    const std::vector<Case> cases = {
        {"nothing can be read",
         "read",
         false,
         {"read"},
         "completing the stored settings failed: failing on purpose: read"},
        {"read in part", "", true, {"read"}, "completing the stored settings failed: cannot be read in full"},
        {"the completing write fails",
         "write*",
         false,
         {"read", "write Actif=0 Demarrage=0 Fois=5 Heure=1 "
                  "HeureArret=00:00:00 Reduite=0"},
         "completing the stored settings failed: failing on purpose: write Actif=0 Demarrage=0 Fois=5 "
         "Heure=1 "
         "HeureArret=00:00:00 Reduite=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh storage, reporter and store per case, so neither a failure nor a taken seeding
        // failure carries into the next case; only the fixture's autostart is shared.
        fakes::FakeSettingsStorage storage;
        fakes::FakeReporter reporter;
        SettingsStore store(storage, autostart, reporter);
        storage.values = {{"Prevenir", "0"}, {"Temps", "4 heures"}, {"Durée", "1"}, {"Langu", "English"}};
        storage.failOn = c.failOn;
        // The read then returns its values but reports that not all came; no completing write
        // follows.
        if (c.incomplete)
            storage.incomplete = Failure("cannot be read in full", storage.where);

        const SettingsStore::Loaded loaded = store.loadAtStart();
        EXPECT_EQ(storage.calls, c.calls);
        Settings expected;
        // When the read works, the stored texts apply: Prevenir 0 turns the warning off, 4 heures
        // is 240 minutes and Durée 1 gives the duration mode. A failed read leaves every default.
        if (c.failOn != "read") {
            expected.warnBeforeStop = false;
            expected.durationMinutes = 240;
            expected.mode = ClosingMode::Duration;
        }
        EXPECT_EQ(loaded.settings, expected);
        EXPECT_EQ(loaded.language, c.failOn == "read" ? "" : "English");
        EXPECT_EQ(reporter.of(Subsystem::Settings), Calls{c.log});
        // The kept failure names the storage's where, and taking it clears it, so the user is told
        // once.
        EXPECT_EQ(store.takeSeedingFailure(), storage.where);
        EXPECT_EQ(store.takeSeedingFailure(), std::nullopt) << "taken once";
    }
}

TEST_F(SettingsStoreOnFakes, SavingWritesTheNineValuesInOneWriteThenTheStartAtLoginEntry) {
    Settings settings;
    settings.startAtLogin = true;
    settings.warningLead = 10;
    settings.mode = ClosingMode::Duration;
    store.save(settings, "/opt/my apps/skarpo");
    // Nine values, the modes as the words True and False, are written first; the start-at-login
    // entry is then enabled with the path as given, space included.
    EXPECT_EQ(storage.calls, (Calls{"write Actif=0 Demarrage=1 Durée=True Fois=10 Heure=False "
                                    "HeureArret=00:00:00 Prevenir=1 Reduite=0 Temps=2 heures"}));
    EXPECT_EQ(autostart.calls, Calls{"enable /opt/my apps/skarpo"});

    settings.startAtLogin = false;
    store.save(settings, "/opt/my apps/skarpo");
    // Turning start at login off disables the entry, and Demarrage is written as 0.
    EXPECT_EQ(autostart.calls.back(), "disable");
    EXPECT_EQ(storage.value("Demarrage"), "0");
}

TEST_F(SettingsStoreOnFakes, ResettingWritesTheDefaultsTurnsStartAtLoginOffAndLeavesTheLanguage) {
    storage.values = {{"Langu", "English"}, {"Fois", "9"}};
    autostart.program = "/opt/skarpo/skarpo";
    // Reset returns the defaults and writes the same nine texts as a first start, with no read:
    // Fois 9 becomes 5, while Langu keeps English because it is not among them.
    EXPECT_EQ(store.reset(), Settings{});
    EXPECT_EQ(storage.calls, Calls{seededAll});
    EXPECT_EQ(storage.value("Langu"), "English");
    EXPECT_FALSE(autostart.enabled());

    // The language goes in a write of its own key alone.
    store.rememberLanguage("Deutsch");
    EXPECT_EQ(storage.calls.back(), "write Langu=Deutsch");
}

// Each operation stops at its failing write, which names its file; what was written before stays.
TEST_F(SettingsStoreOnFakes, AFailingWriteStopsTheOperationAndNamesItsFile) {
    // Runs the call and gives the where of the Failure it throws, or a marker text when it throws
    // nothing.
    const auto where = [](const auto& call) {
        try {
            call();
        } catch (const Failure& failure) {
            return failure.where();
        }
        return std::string("<no failure>");
    };
    Settings settings;
    settings.startAtLogin = true;
    settings.warningLead = 9;

    // Every write fails: none of the three operations stores a value, and save never reaches the
    // start-at-login entry.
    storage.failOn = "write*";
    EXPECT_EQ(where([&] { store.save(settings, "/opt/skarpo/skarpo"); }), storage.where);
    EXPECT_EQ(where([&] { store.reset(); }), storage.where);
    EXPECT_EQ(where([&] { store.rememberLanguage("English"); }), storage.where);
    EXPECT_TRUE(autostart.calls.empty()) << "the entry waits for the values";
    EXPECT_TRUE(storage.values.empty());

    storage.failOn.clear();
    // Now only the entry fails. Save's values are already written, so Fois holds 9, and reset
    // likewise writes its defaults before failing on the entry, leaving Fois 5.
    autostart.fails = true;
    EXPECT_EQ(where([&] { store.save(settings, "/opt/skarpo/skarpo"); }), autostart.where);
    EXPECT_EQ(storage.value("Fois"), "9") << "the values before it are saved";
    EXPECT_EQ(where([&] { store.reset(); }), autostart.where);
    EXPECT_EQ(storage.value("Fois"), "5");
}

} // namespace
} // namespace skarpo::core::settings
