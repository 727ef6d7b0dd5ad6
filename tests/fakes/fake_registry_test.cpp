/*
 * Tests that FakeRegistry records every call in order, including the calls it fails. A call
 * matched by failOn or failWhen throws Failure and changes neither values nor key path. With
 * stores off, writes and new keys are dropped, so reads find nothing and no key exists.
 */
#include "fakes/fake_registry.h"

#include <gtest/gtest.h>

namespace skarpo::fakes {
namespace {

const std::string settingsKey = "HKEY_LOCAL_MACHINE\\software\\Skarpo";

TEST(FakeRegistryTest, RecordsCallsAndFailsTheOnesItIsToldTo) {
    FakeRegistry registry;
    registry.keys[settingsKey]["Fois"] = "5";
    registry.failOn = "WriteValue Heure=True";
    // failWhen matches a call on its own, alongside the exact failOn text.
    registry.failWhen = [](const std::string& call) { return call == "ReadValue Langu"; };

    registry.setKeyPath("HKEY_LOCAL_MACHINE\\software");
    registry.createKey("Skarpo");
    registry.setKeyPath(settingsKey);
    EXPECT_EQ(registry.readValue("Fois"), "5");
    EXPECT_EQ(registry.readValue("Temps"), "");
    registry.writeValue("Heure", "1");
    // This write throws, so Heure keeps the "1" written just before, as the stored-value check
    // confirms.
    EXPECT_THROW(registry.writeValue("Heure", "True"), core::Failure);
    EXPECT_THROW(registry.readValue("Langu"), core::Failure);
    EXPECT_TRUE(registry.valueExists("Heure"));
    EXPECT_FALSE(registry.valueExists("Langu"));

    EXPECT_EQ(registry.value(settingsKey, "Heure"), "1");
    EXPECT_EQ(registry.value(settingsKey, "Langu"), "<missing>");
    // The two failing calls appear in the list in their place, since each call is recorded before
    // it can throw.
    EXPECT_EQ(registry.calls,
              (std::vector<std::string>{"KeyPath HKEY_LOCAL_MACHINE\\software", "CreateKey Skarpo",
                                        "KeyPath " + settingsKey, "ReadValue Fois", "ReadValue Temps",
                                        "WriteValue Heure=1", "WriteValue Heure=True", "ReadValue Langu",
                                        "ValueExists Heure", "ValueExists Langu"}));

    registry.failOn = "KeyPath HKEY_LOCAL_MACHINE\\software";
    EXPECT_THROW(registry.setKeyPath("HKEY_LOCAL_MACHINE\\software"), core::Failure);
    // The failing setKeyPath leaves the earlier path in place.
    EXPECT_EQ(registry.keyPath(), settingsKey);
}

TEST(FakeRegistryTest, WithoutStoringWritesAreRecordedAndNothingIsEverFound) {
    FakeRegistry registry;
    registry.stores = false;
    registry.setKeyPath(settingsKey);
    registry.createKey("Run");
    registry.writeValue("Fois", "5");
    EXPECT_EQ(registry.readValue("Fois"), "");
    EXPECT_FALSE(registry.valueExists("Fois"));
    // Even createKey added no key, because stores is off.
    EXPECT_TRUE(registry.keys.empty());
    EXPECT_EQ(registry.calls,
              (std::vector<std::string>{"KeyPath " + settingsKey, "CreateKey Run", "WriteValue Fois=5",
                                        "ReadValue Fois", "ValueExists Fois"}));
}

} // namespace
} // namespace skarpo::fakes
