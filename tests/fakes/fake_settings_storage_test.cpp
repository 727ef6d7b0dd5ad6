// The settings fakes keep the contracts the store relies on: a write merges into what is stored, and a
// failing call changes nothing.
#include "fakes/fake_autostart.h"
#include "fakes/fake_settings_storage.h"

#include <gtest/gtest.h>

namespace skarpo::fakes {
namespace {

TEST(FakeSettingsStorage, WritesMergeAndAFailingWriteChangesNothing) {
    FakeSettingsStorage storage;
    storage.values = {{"Fois", "5"}, {"Langu", "English"}};
    storage.write({{"Fois", "7"}, {"Temps", "1 heure"}});
    EXPECT_EQ(storage.read().values, (core::settings::SettingsStorage::Values{
                                         {"Fois", "7"}, {"Langu", "English"}, {"Temps", "1 heure"}}));

    storage.failOn = "write Fois*";
    EXPECT_THROW(storage.write({{"Fois", "9"}}), core::Failure);
    EXPECT_EQ(storage.value("Fois"), "7");
    EXPECT_EQ(storage.calls,
              (std::vector<std::string>{"write Fois=7 Temps=1 heure", "read", "write Fois=9"}));
}

TEST(FakeAutostart, AFailingCallChangesNothing) {
    FakeAutostart autostart;
    autostart.enable("/opt/skarpo/skarpo");
    EXPECT_TRUE(autostart.enabled());
    autostart.fails = true;
    EXPECT_THROW(autostart.disable(), core::Failure);
    EXPECT_EQ(autostart.program, "/opt/skarpo/skarpo");
}

} // namespace
} // namespace skarpo::fakes
