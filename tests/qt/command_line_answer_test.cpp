#include "qt/command_line_answer.h"

#include <gtest/gtest.h>

namespace {

using skarpo::qt::answerCommandLine;

QStringList words(std::initializer_list<const char*> arguments) {
    QStringList list{QStringLiteral("skarpo")};
    for (const char* argument : arguments)
        list << QString::fromUtf8(argument);
    return list;
}

// Command lines the program starts with: none of ours, Qt's own options with their values (QApplication
// reads them), in their one- and two-dash forms; a session manager restarting the program passes -session.
TEST(CommandLineAnswer, StartsWithoutOptionsAndWithQtsOwn) {
    const std::vector<QStringList> starting = {
        words({}),
        words({"-platform", "offscreen"}),
        words({"--platform", "offscreen", "-style=fusion"}),
        words({"-session", "1234abcd_5678"}),
        words({"-reverse", "-qwindowgeometry", "640x480+0+0", "-display", ":1"}),
    };
    for (const QStringList& arguments : starting)
        EXPECT_FALSE(answerCommandLine(arguments, QStringLiteral("1.1.0")).has_value())
            << arguments.join(u' ').toStdString();
}

TEST(CommandLineAnswer, OwnOptionsWinOverQtsAndHelpOverVersion) {
    const auto version = answerCommandLine(words({"-platform", "xcb", "--version"}), QStringLiteral("1.1.0"));
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->exitCode, 0);
    EXPECT_EQ(version->standardOutput, QStringLiteral("skarpo 1.1.0\n"));

    const auto help = answerCommandLine(words({"--version", "--help"}), QStringLiteral("1.1.0"));
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->exitCode, 0);
    EXPECT_TRUE(help->standardOutput.contains(QStringLiteral("-v, --version")));
    // Qt's options are accepted but are not the program's to explain.
    EXPECT_FALSE(help->standardOutput.contains(QStringLiteral("platform")));
    EXPECT_TRUE(help->standardError.isEmpty());
}

TEST(CommandLineAnswer, ARefusalGoesToStandardErrorWithStatusTwo) {
    for (const QStringList& arguments : {words({"--frobnicate"}), words({"now"}), words({"-platform"})}) {
        const auto answer = answerCommandLine(arguments, QStringLiteral("1.1.0"));
        ASSERT_TRUE(answer.has_value()) << arguments.join(u' ').toStdString();
        EXPECT_EQ(answer->exitCode, 2);
        EXPECT_TRUE(answer->standardOutput.isEmpty());
        EXPECT_TRUE(answer->standardError.startsWith(QStringLiteral("skarpo: ")));
        EXPECT_TRUE(answer->standardError.contains(QStringLiteral("Usage: ")));
    }
}

} // namespace
