/*
 * Checks TimeOfDay: parsing and writing the strict hh:mm:ss form, and sums and differences that
 * keep their plain seconds while their text folds into one day. It also checks ordering by those
 * seconds.
 */
#include "core/base/time_of_day.h"

#include <gtest/gtest.h>

using skarpo::core::TimeOfDay;

namespace {

// Parses or fails the current test, returning a default TimeOfDay so the test goes on to report
// more.
TimeOfDay t(const char* text) {
    const auto parsed = TimeOfDay::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(TimeOfDay());
}

TEST(TimeOfDay, ParsesAndWritesTheTwentyFourHourForm) {
    EXPECT_EQ(t("00:00:00").seconds(), 0);
    EXPECT_EQ(t("23:59:59").seconds(), 86399);
    EXPECT_EQ(t("7:05:09").text(), "07:05:09");
    EXPECT_EQ(TimeOfDay::fromHms(13, 4, 5).text(), "13:04:05");
}

TEST(TimeOfDay, RefusesWhatIsNoTimeOfDay) {
    // Each refused text breaks one rule: a field out of range, a missing or extra field, spaces, a
    // sign, letters or another separator.
    for (const char* bad : {"", "24:00:00", "12:60:00", "12:00:60", "12:00", "12:00:00 ", " 1:00:00",
                            "1:2:3:4", "aa:bb:cc", "123:00:00", "-1:00:00", "12.00.00"})
        EXPECT_FALSE(TimeOfDay::parse(bad).has_value()) << '"' << bad << '"';
}

TEST(TimeOfDay, SumDropsTheWholeDayInItsText) {
    struct Case {
        const char *a, *b, *text;
    };
    for (const Case& c :
         {Case{"23:30:00", "01:00:00", "00:30:00"}, Case{"10:00:00", "04:00:00", "14:00:00"},
          Case{"23:59:59", "00:00:01", "00:00:00"}, Case{"22:15:00", "01:00:00", "23:15:00"}}) {
        const TimeOfDay sum = t(c.a) + t(c.b);
        EXPECT_EQ(sum.text(), c.text) << c.a << " + " << c.b;
    }
    // The sum itself is the plain sum: it lies past the base day.
    EXPECT_FALSE((t("23:30:00") + t("01:00:00")).isTimeOfDay());
}

TEST(TimeOfDay, DifferenceIsSignedAndItsTextIsTheDistance) {
    const TimeOfDay before = t("22:59:00") - t("23:00:00");
    const TimeOfDay after = t("23:01:00") - t("23:00:00");
    EXPECT_EQ(before.seconds(), -60);
    EXPECT_EQ(after.seconds(), 60);
    EXPECT_EQ(before.text(), "00:01:00");
    EXPECT_EQ(after.text(), "00:01:00");
    EXPECT_EQ((t("23:57:00") - t("00:02:00")).text(), "23:55:00");
}

// Times compare by their plain seconds, so 00:30:00 sorts before 23:00:00.
TEST(TimeOfDay, ComparesWithoutWrappingAtMidnight) {
    EXPECT_LT(t("00:30:00"), t("23:00:00"));
    EXPECT_LE(t("23:00:00"), t("23:00:00"));
    EXPECT_GT(t("23:00:01"), t("23:00:00"));
}

} // namespace
