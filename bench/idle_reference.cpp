// The floor Skarpo's figures are held against: a Qt program of Skarpo's shape doing Skarpo's once-a-second
// work while idle, nothing less and nothing more, so that what Qt itself costs for such a window does not
// count against Skarpo. Plain Qt, none of Skarpo's logic. Why each part is here:
//
// - The window: a QMainWindow titled with as many letters as Skarpo's, of a fixed size and centred, with
//   - a menu bar of three menus holding as many entries and separators as Skarpo's: the second lists the six
//     languages of Skarpo's language file, the first ticked;
//   - a group box with a grid of four check boxes, a combo box of ten entries, a sunken line, two radio
//     buttons, a time editor, a combo box of eight entries and the rows' labels, in the state Skarpo's
//     default settings give (the fixed-time row shown, the duration row disabled and its stop time hidden);
//   - a column of three push buttons with icons at 32 pixels and tool tips;
//   - a status bar of four framed panels: the closing's state, the connection's, the date and the time.
//   The captions are those of Skarpo's first language, so that text shaping and sizes are the same.
// - Icons: pixmaps filled in code at the sizes Skarpo builds in (the program's 16 to 128 pixels for the
//   window and the tray, the buttons' 32 to 96). Skarpo decodes PNGs of these sizes; that is its own cost.
// - A tray icon with a tool tip; a click on it pops up a menu of the entries of Skarpo's, the postpone one
//   hidden as Skarpo's is while no stop is near.
// - Two timers of one second, as Skarpo's clock and supervision timers. Idle, Skarpo's window changes one
//   text a second: the time panel (the date panel only when the date changes). Its countdown shows the time
//   left to the stop, which with the default stop time (midnight) has passed, so it stays at zero and is not
//   written again; the tray's tool tip and the title never change. The floor does the same: the clock
//   timer reads the time and the date and writes what changed, the supervision timer works out the
//   countdown and writes it only if it changed.
// - The labels that change every second have a fixed size, measured once with their widest digits, as
//   Skarpo's have: a label that may change size asks its layout to be redone at each new text.
// - The global thread pool lets its threads go after one second, as in Skarpo: Qt's painter fills the group
//   box's tall spans on it, and its threads would otherwise linger for 30 s, threads Skarpo does not have.
//
// Not here, being Skarpo's own work: NetworkManager, the web check, its D-Bus service and notices, the
// settings file and the language file.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// An icon of plain pixels with an alpha channel, as a decoded PNG gives, at each of `sizes`.
QIcon plainIcon(QColor colour, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// A label of a fixed size, as wide as `text` with every digit the font's widest.
void fixSize(QLabel* label, const QString& text) {
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (label->fontMetrics().horizontalAdvance(QLatin1Char(digit)) >
            label->fontMetrics().horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    QString sample = text;
    for (QChar& c : sample)
        if (c.isDigit())
            c = widest;
    label->setText(sample);
    label->setFixedSize(label->sizeHint());
    label->setText(text);
}

// A row's label keeps its room when hidden, so that the window keeps its size.
QLabel* rowLabel(const QString& text, QWidget* parent,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

QString timeText(const QTime& time) {
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s')))
        format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return locale.toString(time, format);
}

QString dateText(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

// The time left until `stop` today, none once it has passed.
QString countdownText(const QTime& stop, const QTime& now) {
    return QTime(0, 0).addSecs(std::max(now.secsTo(stop), 0)).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QThreadPool::globalInstance()->setExpiryTimeout(1000);
    QApplication::setApplicationName(QStringLiteral("plinth"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QIcon programIcon = plainIcon(Qt::darkBlue, {16, 22, 24, 32, 48, 64, 96, 128});
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plinth"));
    window.setWindowIcon(programIcon);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);

    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    auto* columns = new QHBoxLayout(client);

    auto* settings = new QGroupBox(QStringLiteral("Paramètres"), client);
    auto* grid = new QGridLayout(settings);
    constexpr int Whole = 4;
    int row = 0;
    for (const char* text :
         {"Démarrage à l'ouverture de session", "Démarrage en zone de notification", "Fermeture inactive"})
        grid->addWidget(new QCheckBox(QString::fromUtf8(text), settings), row++, 0, 1, Whole);
    auto* warn = new QCheckBox(QStringLiteral("Prévenir l'arrêt de la connection"), settings);
    warn->setChecked(true);
    auto* lead = new QComboBox(settings);
    for (int minutes = 1; minutes <= 10; ++minutes)
        lead->addItem(QString::number(minutes));
    lead->setCurrentIndex(4);
    auto* warning = new QHBoxLayout;
    warning->addWidget(warn, 1);
    warning->addWidget(lead);
    warning->addWidget(rowLabel(QStringLiteral("min. avant"), settings));
    grid->addLayout(warning, row++, 0, 1, Whole);
    auto* separator = new QFrame(settings);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, row++, 0, 1, Whole);

    const int indent = window.fontMetrics().horizontalAdvance(QStringLiteral("xx"));
    auto* fixedTime = new QRadioButton(QStringLiteral("Fermeture à heure fixe"), settings);
    fixedTime->setChecked(true);
    grid->addWidget(fixedTime, row++, 0, 1, Whole);
    auto* stopLabel = rowLabel(QStringLiteral("Ferme à :"), settings);
    stopLabel->setIndent(indent);
    auto* stopTime = new QTimeEdit(QTime(0, 0), settings);
    stopTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* countdown = rowLabel(QString(), settings);
    grid->addWidget(stopLabel, row, 0);
    grid->addWidget(stopTime, row, 1);
    grid->addWidget(rowLabel(QStringLiteral("dans :"), settings, Qt::AlignRight | Qt::AlignVCenter), row, 2);
    grid->addWidget(countdown, row++, 3);

    grid->addWidget(new QRadioButton(QStringLiteral("Fermeture à durée déterminée"), settings), row++, 0, 1,
                    Whole);
    auto* durationLabel = rowLabel(QStringLiteral("Ferme dans :"), settings);
    durationLabel->setIndent(indent);
    durationLabel->setEnabled(false);
    auto* duration = new QComboBox(settings);
    duration->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const char* text : {"30 minutes", "45 minutes", "1 heure", "1 heure 30", "2 heures", "2 heures 30",
                             "3 heures", "4 heures"})
        duration->addItem(QString::fromUtf8(text));
    duration->setCurrentIndex(4);
    duration->setEnabled(false);
    auto* durationStopLabel = rowLabel(QStringLiteral("à :"), settings, Qt::AlignRight | Qt::AlignVCenter);
    auto* durationStop = rowLabel(QString(), settings);
    grid->addWidget(durationLabel, row, 0);
    grid->addWidget(duration, row, 1);
    grid->addWidget(durationStopLabel, row, 2);
    grid->addWidget(durationStop, row, 3);
    grid->setColumnStretch(3, 1);
    columns->addWidget(settings, 1);

    auto* buttons = new QVBoxLayout;
    const QColor buttonColours[] = {Qt::darkGreen, Qt::darkRed, Qt::darkGray};
    const char* tips[] = {"Enregistrer vos nouveaux paramètres", "Enregistrer les paramètres par défaut",
                          "Masquer dans la zone de notification"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(client);
        button->setIcon(plainIcon(buttonColours[i], {32, 48, 64, 96}));
        button->setIconSize(QSize(32, 32));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        button->setAutoDefault(false);
        button->setToolTip(QString::fromUtf8(tips[i]));
        buttons->addWidget(button);
    }
    columns->addLayout(buttons);

    QStatusBar* bar = window.statusBar();
    bar->setSizeGripEnabled(false);
    QLabel* panels[4];
    for (int i = 0; i < 4; ++i) {
        panels[i] = new QLabel(bar);
        panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels[i]->setIndent(panels[i]->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
        bar->addWidget(panels[i], i == 0 ? 1 : 0);
    }
    QLabel* datePanel = panels[2];
    QLabel* timePanel = panels[3];

    auto* actions = window.menuBar()->addMenu(QStringLiteral("Actions"));
    actions->addAction(QStringLiteral("Connection immédiate"));
    actions->addAction(QStringLiteral("Deconnection immédiate"));
    actions->addSeparator();
    QObject::connect(actions->addAction(QStringLiteral("Quitter")), &QAction::triggered, &app,
                     &QApplication::quit);
    auto* languages = window.menuBar()->addMenu(QStringLiteral("Langue"));
    for (const char* name : {"Français", "English", "Deutsch", "Español", "Italiano", "Português"}) {
        QAction* entry = languages->addAction(QString::fromUtf8(name));
        entry->setCheckable(languages->actions().size() == 1);
        entry->setChecked(languages->actions().size() == 1);
    }
    auto* about = window.menuBar()->addMenu(QStringLiteral("A Propos"));
    about->addAction(QStringLiteral("Aide"));
    about->addSeparator();
    about->addAction(QStringLiteral("A propos"));

    auto* trayMenu = new QMenu(&window);
    trayMenu->addAction(QStringLiteral("Ouvrir"));
    trayMenu->addSeparator();
    trayMenu->addAction(QStringLiteral("Connection immédiate"));
    trayMenu->addAction(QStringLiteral("Deconnection immédiate"));
    trayMenu->addAction(QStringLiteral("Reporter la fermeture de 10 minutes"))->setVisible(false);
    trayMenu->addSeparator();
    trayMenu->addAction(QStringLiteral("Aide"));
    trayMenu->addAction(QStringLiteral("A propos"));
    trayMenu->addSeparator();
    QObject::connect(trayMenu->addAction(QStringLiteral("Quitter")), &QAction::triggered, &app,
                     &QApplication::quit);

    // Shown as Skarpo shows it at its start: every text in place, then the window centred and shown, the
    // tray icon after it, and the timers last.
    const QTime stop(0, 0);
    const QDateTime start = QDateTime::currentDateTime();
    panels[0]->setText(QStringLiteral("Actif"));
    panels[1]->setText(QStringLiteral("Connecté"));
    fixSize(datePanel, dateText(start.date()));
    fixSize(timePanel, timeText(start.time()));
    fixSize(countdown, countdownText(stop, start.time()));
    fixSize(durationStop, start.time().addSecs(2 * 3600).toString(QStringLiteral("HH:mm:ss")));
    durationStopLabel->hide();
    durationStop->hide();
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window.adjustSize();
        QRect place(QPoint(), window.size());
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
    window.show();

    QSystemTrayIcon tray(programIcon);
    tray.setToolTip(QStringLiteral("Plinth"));
    QObject::connect(&tray, &QSystemTrayIcon::activated, trayMenu, [trayMenu](auto reason) {
        if (reason == QSystemTrayIcon::Trigger)
            trayMenu->exec(QCursor::pos());
    });
    tray.show();

    QTimer clockTimer;
    QObject::connect(&clockTimer, &QTimer::timeout, [datePanel, timePanel] {
        const QDateTime now = QDateTime::currentDateTime();
        const QString date = dateText(now.date());
        if (datePanel->text() != date)
            datePanel->setText(date);
        timePanel->setText(timeText(now.time()));
    });
    QTimer supervisionTimer;
    QObject::connect(&supervisionTimer, &QTimer::timeout, [countdown, stop] {
        const QString left = countdownText(stop, QTime::currentTime());
        if (countdown->text() != left)
            countdown->setText(left);
    });
    clockTimer.start(1000);
    supervisionTimer.start(1000);
    return QApplication::exec();
}
