/*
 * Checks that qt::QtMessageBoxes shows a real modal QMessageBox with the text, title, buttons and
 * icon asked for, and turns the key pressed in it into an answer. Each case arms a timer before
 * asking, because ask does not return until the box is answered; the timer finds the open box,
 * records what it shows in a Seen, then presses the key.
 */
#include "qt/qt_message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace skarpo;
using Box = core::MessageBoxes;

namespace {

// What the user saw in the box.
struct Seen {
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses a key in the message box once it is open, noting what it shows.
void pressOnceOpen(Qt::Key key, Seen& seen) {
    // Rearms itself every 10 ms until a visible modal message box is active, so it copes with the
    // box opening after the first tick.
    QTimer::singleShot(10, [key, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return pressOnceOpen(key, seen);
        seen = {box->text(), box->windowTitle(), box->standardButtons(), box->icon()};
        QTest::keyClick(box, key);
    });
}

// Asks through a real QMessageBox and answers it with a key.
Box::Answer askAndPress(Box::Buttons buttons, Box::Icon icon, Qt::Key key, Seen& seen) {
    // Must come before ask, which blocks in the box's own loop until the timer's key closes it.
    pressOnceOpen(key, seen);
    qt::QtMessageBoxes messages;
    return messages.ask("Voulez vous vraiment quitter ?", "Quitter Skarpo", buttons, icon);
}

TEST(QtMessageBoxes, ShowTheButtonsAndIconAskedForAndGiveTheAnswer) {
    struct Case {
        Box::Buttons buttons;
        Box::Icon icon;
        Qt::Key key;
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon shownIcon;
        Box::Answer answer;
    };
    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    // An Ok-only box answers Ok even to Escape, and Box::Icon::Stop shows as
    // QMessageBox::Critical.
    const Case cases[] = {
        {Box::Buttons::OkCancel, Box::Icon::Question, Qt::Key_Return, okCancel, QMessageBox::Question,
         Box::Answer::Ok},
        {Box::Buttons::OkCancel, Box::Icon::Question, Qt::Key_Escape, okCancel, QMessageBox::Question,
         Box::Answer::Cancel},
        {Box::Buttons::Ok, Box::Icon::Stop, Qt::Key_Escape, QMessageBox::Ok, QMessageBox::Critical,
         Box::Answer::Ok},
        {Box::Buttons::Ok, Box::Icon::Warning, Qt::Key_Return, QMessageBox::Ok, QMessageBox::Warning,
         Box::Answer::Ok},
        {Box::Buttons::Ok, Box::Icon::None, Qt::Key_Escape, QMessageBox::Ok, QMessageBox::NoIcon,
         Box::Answer::Ok},
    };
    for (const Case& c : cases) {
        // The case's index, printed with each failure; the third case gives 2.
        const int row = static_cast<int>(&c - cases);
        Seen seen;
        EXPECT_EQ(askAndPress(c.buttons, c.icon, c.key, seen), c.answer) << row;
        EXPECT_EQ(seen.text, "Voulez vous vraiment quitter ?") << row;
        EXPECT_EQ(seen.title, "Quitter Skarpo") << row;
        EXPECT_EQ(seen.buttons, c.shown) << row;
        EXPECT_EQ(seen.icon, c.shownIcon) << row;
    }
}

} // namespace
