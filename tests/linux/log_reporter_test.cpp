// The log on the Qt side: each subsystem's warnings in a category of its own, which logging rules can
// silence.

#include "linux/log_reporter.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

namespace skarpo::linux {

using core::Subsystem;
namespace {

// One log line as the handler saw it: its type, its category name (empty when the context gives
// none) and its text.
struct Message {
    QtMsgType type;
    std::string category;
    std::string text;
};

// Points at the running fixture's vector, and is null outside a test; capture writes through it,
// so it has to be set before the handler is installed.
std::vector<Message>* captured = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    captured->push_back({type, context.category ? context.category : "", text.toStdString()});
}

class LogReporterTest : public ::testing::Test {
  protected:
    // captured is set before the handler goes in, so the first message already has somewhere to
    // go.
    LogReporterTest() {
        captured = &messages;
        m_previous = qInstallMessageHandler(capture);
    }
    // Puts back the previous handler and clears every filter rule, so one test's rules do not
    // silence categories in the next; captured is cleared only after the handler that writes
    // through it is gone.
    ~LogReporterTest() override {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules({});
        captured = nullptr;
    }

    std::vector<Message> messages;
    LogReporter reporter;

  private:
    QtMessageHandler m_previous;
};

TEST_F(LogReporterTest, EachSubsystemWarnsInItsOwnCategory) {
    const std::vector<std::pair<Subsystem, std::string>> subsystems = {
        {Subsystem::Shell, "skarpo.shell"},           {Subsystem::Schedule, "skarpo.schedule"},
        {Subsystem::Connection, "skarpo.connection"}, {Subsystem::Settings, "skarpo.settings"},
        {Subsystem::Localisation, "skarpo.i18n"},     {Subsystem::Windows, "skarpo.windows"},
    };
    // The warnings go out in table order, so message i is the one sent for subsystems[i].
    for (const auto& [subsystem, category] : subsystems)
        reporter.warning(subsystem, "text of " + category);
    ASSERT_EQ(messages.size(), subsystems.size());
    for (std::size_t i = 0; i < subsystems.size(); ++i) {
        EXPECT_EQ(messages[i].type, QtWarningMsg);
        EXPECT_EQ(messages[i].category, subsystems[i].second);
        EXPECT_EQ(messages[i].text, "text of " + subsystems[i].second) << "no quotes added";
    }

    // failed joins the action, " failed: " and the exception's what() text into one warning.
    reporter.failed(Subsystem::Settings, "saving the settings", std::runtime_error("the disk is full"));
    EXPECT_EQ(messages.back().text, "saving the settings failed: the disk is full");
}

TEST_F(LogReporterTest, RulesTurnOneSubsystemOff) {
    // Qt's rule syntax is category.type=false: only warnings of skarpo.settings are turned off,
    // and skarpo.i18n still gets through.
    QLoggingCategory::setFilterRules("skarpo.settings.warning=false");
    reporter.warning(Subsystem::Settings, "silenced");
    reporter.warning(Subsystem::Localisation, "kept");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "kept");
}

} // namespace
} // namespace skarpo::linux
