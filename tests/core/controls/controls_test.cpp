/*
 * Checks the event rules of the controls: when a program-side set or a user action raises onClick,
 * which values each control refuses with Failure, and that a refused value leaves both the value
 * and the handlers untouched. CheckBox, OptionButton within an OptionGroup, ComboBox, MenuArray
 * over a MenuItem, and the change listeners of TimePicker each get their own test. Every test
 * builds fresh controls and records what its handlers see in local vectors or counters.
 */
#include "core/base/failure.h"
#include "core/controls/controls.h"

#include <gtest/gtest.h>

using namespace skarpo::core::controls;
using skarpo::core::Failure;

namespace {

TEST(CheckBox, ProgramSetValueRaisesTheClickOnceBeforeReturning) {
    CheckBox box("startAtLogin", {}, "caption");
    std::vector<int> seen;
    // The handler reads value(), so what it records proves the new value is already in place when
    // onClick runs.
    box.onClick = [&] { seen.push_back(box.value()); };

    box.setValue(1);
    EXPECT_EQ(seen, std::vector<int>{1}); // raised already, with the new value in place
    box.setValue(1);
    EXPECT_EQ(seen.size(), 1u) << "an unchanged value raises nothing";
    box.setValue(2);
    box.userClick(); // grayed -> checked
    box.userClick(); // checked -> cleared
    // Trace: 1 from the first setValue, 2 from setValue(2), then 1 and 0 from the two user clicks;
    // the repeated setValue(1) adds nothing.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
}

TEST(CheckBox, RefusesValuesOtherThanZeroOneTwo) {
    CheckBox box("startAtLogin", {}, "caption");
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    // The accepted range is the three states 0 cleared, 1 checked and 2 grayed, so 3 and -1 both
    // throw.
    EXPECT_THROW(box.setValue(3), Failure);
    EXPECT_THROW(box.setValue(-1), Failure);
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST(OptionButton, SettingTrueClearsTheOthersAndRaisesItsClick) {
    OptionGroup group;
    OptionButton a("fixedTimeMode", {}, "a", group);
    OptionButton b("durationMode", {}, "b", group);
    std::vector<std::string> clicks;
    // Each entry records the button and then both values as printed ints; a set button prints -1,
    // so "a -10" means a set and b clear.
    a.onClick = [&] { clicks.push_back("a " + std::to_string(a.value()) + std::to_string(b.value())); };
    b.onClick = [&] { clicks.push_back("b " + std::to_string(a.value()) + std::to_string(b.value())); };

    a.setValue(true);
    b.setValue(true);
    EXPECT_EQ(a.value(), OptionButton::False);
    EXPECT_EQ(b.value(), OptionButton::True);
    b.setValue(true); // set again: raised again
    b.setValue(false);
    // Only the three true sets appear: clearing a by setting b raises nothing for a, and
    // b.setValue(false) raises nothing either.
    EXPECT_EQ(clicks, (std::vector<std::string>{"a -10", "b 0-1", "b 0-1"}));
    EXPECT_FALSE(a.isSet());
    EXPECT_FALSE(b.isSet());
}

TEST(ComboBox, TextChoosesTheEntryWithoutRegardToCase) {
    ComboBox list("duration", {});
    for (const char* e : {"1 heure", "2 heures", "Été"})
        list.addItem(e);
    int clicks = 0;
    list.onClick = [&] { ++clicks; };

    list.setText("2 Heures");
    // "2 Heures" matches "2 heures" without regard to case; the list keeps and shows its own
    // spelling.
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_EQ(list.text(), "2 heures");
    // Case folding covers accented letters too, so "éTÉ" finds "Été".
    list.setText("éTÉ");
    EXPECT_EQ(list.text(), "Été");
    list.setText("été"); // the same entry again: no change, no click
    // Two clicks in all: one for "2 Heures" and one for "éTÉ".
    EXPECT_EQ(clicks, 2);
}

TEST(ComboBox, RefusesATextThatIsNoEntry) {
    ComboBox list("warningLead", {});
    list.addItem("1");
    list.addItem("10");
    list.setText("1");
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    for (const char* bad : {"12", "", " 1", "1 "})
        EXPECT_THROW(list.setText(bad), Failure) << bad;
    // There are only two items, so index 2 is out of range.
    EXPECT_THROW(list.setListIndex(2), Failure);
    EXPECT_EQ(list.text(), "1");
    EXPECT_EQ(clicks, 0);
}

TEST(ComboBox, EveryUserPickRaisesTheClickEvenOfTheChosenEntry) {
    ComboBox list("duration", {});
    list.addItem("30 minutes");
    list.addItem("1 heure");
    list.setListIndex(1);
    std::vector<int> seen;
    list.onClick = [&] { seen.push_back(list.listIndex()); };
    // Unlike setText, a user pick raises the click even when it leaves the index as it was.
    list.userPick(1);
    list.userPick(0);
    list.userPick(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 0}));
    EXPECT_THROW(list.userPick(-1), Failure) << "the user cannot choose nothing";
    EXPECT_THROW(list.userPick(2), Failure);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(MenuArray, GrowsBelowItsLastEntryAndPassesTheIndex) {
    MenuItem bar("bar", "");
    MenuItem& language = bar.add("language", "Langue");
    MenuArray languageEntries(language, "languageEntries");
    // Slot 0 takes an entry the menu did not hold yet; each later load inserts right after the
    // array's last entry, so "after", added to the menu between loads, ends up last.
    languageEntries.load(0, "essai");
    language.add("after", "stays last");
    languageEntries.load(1, "English");
    languageEntries.load(2, "Deutsch");
    // Loads must be consecutive: slot 4 would leave slot 3 empty, so it throws.
    EXPECT_THROW(languageEntries.load(4, "gap"), Failure);

    // Four items: essai, English, Deutsch, and "stays last" at index 3.
    ASSERT_EQ(language.count(), 4);
    EXPECT_EQ(language.item(1).caption(), "English");
    EXPECT_EQ(language.item(3).caption(), "stays last");
    std::vector<int> picked;
    languageEntries.onClick = [&](int index) { picked.push_back(index); };
    // The handler gets the array index, not the menu position: item(2) is Deutsch, array index 2,
    // and languageEntries[0] is essai.
    language.item(2).click();
    languageEntries[0].click();
    EXPECT_EQ(picked, (std::vector<int>{2, 0}));
}

TEST(Controls, ListenersHearChangesButNotUnchangedValues) {
    TimePicker picker("stopTime", {});
    int heard = 0;
    const int id = picker.changes().subscribe([&] { ++heard; });
    picker.setValue(skarpo::core::TimeOfDay::fromHms(23, 0, 0));
    picker.setValue(skarpo::core::TimeOfDay::fromHms(23, 0, 0));
    picker.setEnabled(false);
    EXPECT_THROW(picker.setValue(skarpo::core::TimeOfDay::fromSeconds(86400)), Failure);
    picker.changes().unsubscribe(id);
    picker.setVisible(false);
    // Two heard: the first setValue and setEnabled(false). The repeated value, the refused value
    // of 86400 seconds and setVisible after unsubscribing add nothing.
    EXPECT_EQ(heard, 2);
}

} // namespace
