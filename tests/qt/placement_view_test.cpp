#include "core/i18n/builtin_texts.h"
#include "core/i18n/language_file.h"
#include "core/shell/main_window.h"
#include "linux/system_clock.h"
#include "qt/window_view.h"
#include "support/view_context.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

using namespace skarpo;

namespace {

// A run with QT_SCALE_FACTOR or SKARPO_TEST_SCREENS set checks that the screens are what it was started for.
void expectTheScreensAsked() {
    if (const QByteArray factor = qgetenv("QT_SCALE_FACTOR"); !factor.isEmpty()) {
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), factor.toDouble());
    }
    if (const QByteArray count = qgetenv("SKARPO_TEST_SCREENS"); !count.isEmpty()) {
        ASSERT_EQ(QGuiApplication::screens().size(), count.toInt());
    }
}

// The main window opens centred on the screen that holds the pointer, wherever the pointer is on it.
TEST(WindowPlacement, MainWindowOpensCentredOnTheScreenThatHoldsThePointer) {
    expectTheScreensAsked();
    for (QScreen* screen : QGuiApplication::screens()) {
        QCursor::setPos(screen->geometry().topLeft() + QPoint(10, 10));
        ASSERT_EQ(QGuiApplication::screenAt(QCursor::pos()), screen) << "the pointer did not move";
        core::shell::MainWindow form;
        test::TestViewContext context;
        qt::WindowView view(form, context);
        form.show();
        EXPECT_EQ(view.widget()->screen(), screen) << screen->name().toStdString();
        // Placed before the window system adds its frame: centred to within the frame's width.
        const QRect available = screen->availableGeometry();
        EXPECT_LE((view.widget()->geometry().center() - available.center()).manhattanLength(), 8)
            << screen->name().toStdString();
    }
}

std::string shippedLanguageFile() {
    std::ifstream in(std::string(SKARPO_DATA_DIR) + "/" + core::i18n::LanguageFileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return core::i18n::decodeLanguageFile(bytes.str());
}

// The texts of each shipped language by code: the status panels' words (C115, C116, C125, C126), the
// durations (C157 to C164), and the rest.
std::vector<std::map<std::string, std::string>> shippedTexts() {
    const std::string text = shippedLanguageFile();
    const std::vector<std::string> names = core::i18n::languageNames(text);
    std::vector<std::map<std::string, std::string>> languages;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto& words = languages.emplace_back();
        const auto next = i + 1 < names.size() ? std::optional<std::string>(names[i + 1]) : std::nullopt;
        for (const std::string& entry : core::i18n::sectionEntries(text, names[i], next))
            words[entry.substr(0, 4)] = entry.substr(5);
    }
    return languages;
}

// The text fits in the room the label gives it: inside its frame and margins, after the indent on its left
// (without an indent of its own, a framed label indents by half an "x").
::testing::AssertionResult fits(const QLabel& panel, const QString& text) {
    const QFontMetrics metrics = panel.fontMetrics();
    const int indent = panel.indent() >= 0      ? panel.indent()
                       : panel.frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                                                : 0;
    const int needed = metrics.horizontalAdvance(text);
    const int room = panel.contentsRect().width() - 2 * panel.margin() - indent;
    if (needed <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << panel.objectName().toStdString() << " cuts \"" << text.toStdString() << "\": " << needed
           << " px in " << room << " px";
}

// Every panel shows its whole text: the words of each shipped language, and the date and the time as the
// locales of those languages (and the C locale, "16 Dec 2026") write them. Run at 96 dpi, and at 144 dpi
// through QT_SCALE_FACTOR=1.5.
TEST(StatusBarPanels, ShowTheirWholeTextInTheShippedLanguagesAndTheirLocales) {
    expectTheScreensAsked();
    const auto languages = shippedTexts();
    ASSERT_EQ(languages.size(), 6u);
    const QLocale before;
    linux::SystemClock clock;
    for (const char* name :
         {"C", "fr_FR", "fr_CA", "en_US", "en_GB", "de_DE", "es_ES", "it_IT", "pt_PT", "pt_BR"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        core::shell::MainWindow form;
        test::TestViewContext context(std::nullopt, &clock);
        qt::WindowView view(form, context);
        form.show();
        auto* bar = qobject_cast<QStatusBar*>(view.widgetFor(form.statusBar));
        ASSERT_NE(bar, nullptr);
        std::vector<QLabel*> panels;
        for (int i = 1; i <= 4; ++i)
            panels.push_back(bar->findChild<QLabel*>(QStringLiteral("statusBar.panel%1").arg(i)));
        ASSERT_EQ(panels.size(), 4u);

        for (const auto& words : languages) {
            for (const char* active : {"C115", "C116"}) {
                for (const char* link : {"C125", "C126"}) {
                    for (const int hour : {0, 9, 12, 23}) {
                        form.statusBar.setPanelText(1, words.at(active));
                        form.statusBar.setPanelText(2, words.at(link));
                        form.statusBar.setPanelText(
                            4, clock.timeText({0, core::TimeOfDay::fromHms(hour, 59, 58)}));
                        for (QLabel* panel : panels)
                            EXPECT_TRUE(fits(*panel, panel->text())) << words.at("C104");
                        int right = 0;
                        for (QLabel* panel : panels) {
                            EXPECT_GT(panel->x(), right) << panel->objectName().toStdString() << " overlaps";
                            right = panel->geometry().right();
                        }
                        EXPECT_LT(right, bar->width()) << "the last panel goes past the bar";
                    }
                }
            }
        }
        for (int month = 1; month <= 12; ++month) {
            for (const int day : {1, 16, 28}) {
                const QString date = locale.toString(QDate(2026, month, day), QLocale::ShortFormat);
                EXPECT_TRUE(fits(*panels[2], date));
            }
        }
    }
    QLocale::setDefault(before);
}

// A panel's texts are measured again when its font changes, not only when its texts do.
TEST(StatusBarPanels, MakeRoomForALargerFontAtTheNextRefresh) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.show();
    auto* bar = qobject_cast<QStatusBar*>(view.widgetFor(form.statusBar));
    ASSERT_NE(bar, nullptr);
    auto* date = bar->findChild<QLabel*>(QStringLiteral("statusBar.panel3"));
    ASSERT_NE(date, nullptr);
    form.statusBar.setPanelText(4, "t 12:00:00");
    ASSERT_TRUE(fits(*date, date->text()));
    const int before = date->width();

    QFont larger = bar->font();
    larger.setPointSizeF(larger.pointSizeF() * 3);
    bar->setFont(larger);
    form.statusBar.setPanelText(4, "t 12:00:01");
    EXPECT_GT(date->width(), before);
    EXPECT_TRUE(fits(*date, date->text()));
}

// The duration list was laid out for its French entries: no language of the shipped file needs more room than
// the widest of them, at 96 and at 144 dpi.
TEST(DurationList, NoShippedEntryIsWiderThanTheWidestFrenchOne) {
    expectTheScreensAsked();
    const auto languages = shippedTexts();
    ASSERT_EQ(languages.size(), 6u);
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.show();
    const QFontMetrics metrics = view.widgetFor(form.duration)->fontMetrics();
    auto width = [&metrics](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
    };
    int french = 0;
    for (const auto& d : core::shell::MainWindow::DurationChoices)
        french = std::max(french, width(core::i18n::builtInText(d.code)));
    for (const auto& texts : languages)
        for (const auto& d : core::shell::MainWindow::DurationChoices) {
            const std::string& entry = texts.at(std::string(d.code));
            EXPECT_LE(width(entry), french) << texts.at("C104") << ": \"" << entry << "\"";
        }
}

} // namespace
