// The bare floor: a plain window with a few labels and check boxes, a tray icon, a clock timer and a
// supervision timer of one second each that write a label, and nothing else. Beside the floor of Skarpo's own
// shape (idle_reference.cpp) it shows what Qt costs before any of the widgets Skarpo's window has.

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    auto* layout = new QVBoxLayout(&window);
    for (const char* text : {"First option", "Second option", "Third option"})
        layout->addWidget(new QCheckBox(QString::fromLatin1(text), &window));
    layout->addWidget(new QLabel(QStringLiteral("Time"), &window));
    auto* clock = new QLabel(&window);
    layout->addWidget(clock);
    layout->addWidget(new QLabel(QStringLiteral("State"), &window));
    auto* state = new QLabel(&window);
    layout->addWidget(state);
    window.show();

    // An icon of plain pixels, as Skarpo's are: a style's standard icon would go through the icon theme and
    // load an SVG renderer, which Skarpo does not.
    QPixmap image(22, 22);
    image.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(image)};
    tray.setToolTip(QStringLiteral("Reference"));
    tray.show();

    QTimer clockTimer;
    QObject::connect(&clockTimer, &QTimer::timeout,
                     [clock] { clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    clockTimer.start(1000);
    QTimer supervision;
    int ticks = 0;
    QObject::connect(&supervision, &QTimer::timeout, [state, &ticks] { state->setNum(++ticks); });
    supervision.start(1000);
    return QApplication::exec();
}
