#include "qt/main_window.h"

#include "core/app/application.h"
#include "core/base/attempt.h"
#include "core/i18n/builtin_texts.h"
#include "core/settings/durations.h"
#include "qt/built_in_icon.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace skarpo::qt {

using core::app::Change;
using core::app::has;
using Mode = core::settings::ClosingMode;
using WindowState = core::app::Application::WindowState;

namespace {

// The shape a steady label was last measured for.
constexpr char SteadyShape[] = "steadyShape";

// The text with every digit as `digit`.
QString withDigits(QString text, QChar digit) {
    for (QChar& c : text)
        if (c.isDigit())
            c = digit;
    return text;
}

// Shows a text that changes every second (a time, a countdown). The label keeps the size of the widest text
// of the same shape (every digit its font's widest): a label that may change size asks for a new layout at
// each new text, and the layout then repaints the window around it, while a label of fixed size repaints
// itself alone. Measuring is done only when the shape changes, not every second.
void showSteadyText(QLabel* label, const QString& text) {
    if (label->text() == text)
        return;
    const QString shape = withDigits(text, QLatin1Char('0'));
    if (label->property(SteadyShape).toString() != shape) {
        QChar widest = QLatin1Char('0');
        for (char digit = '1'; digit <= '9'; ++digit)
            if (label->fontMetrics().horizontalAdvance(QLatin1Char(digit)) >
                label->fontMetrics().horizontalAdvance(widest))
                widest = QLatin1Char(digit);
        label->setText(withDigits(text, widest));
        const QSize needed = label->sizeHint().expandedTo(label->minimumSize());
        if (needed != label->maximumSize())
            label->setFixedSize(needed);
        label->setProperty(SteadyShape, shape);
    }
    label->setText(text);
}

// The desktop's font changed: the steady labels measure their texts again.
void remeasureSteadyText(QLabel* label) {
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label->setProperty(SteadyShape, QVariant());
    const QString text = label->text();
    label->clear();
    showSteadyText(label, text);
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A radio button whose group the application keeps: it may clear both buttons, which Qt refuses to an
// auto-exclusive button. Auto-exclusive all the same, so that it is announced as a radio button and the arrow
// keys move the choice as in any radio group.
class ModeButton : public QRadioButton {
  public:
    explicit ModeButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(true); }

    void showSet(bool set) {
        const QSignalBlocker blocker(this);
        setAutoExclusive(false);
        setChecked(set);
        setAutoExclusive(true);
    }
    // A click is changing the state: the change is told by the click that follows.
    bool clicking() const { return m_clicking; }

  protected:
    void nextCheckState() override {
        m_clicking = true;
        QRadioButton::nextCheckState();
        m_clicking = false;
    }

  private:
    bool m_clicking = false;
};

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label that keeps its room when hidden, so that the window does not change its size with the rows shown.
QLabel* rowLabel(QWidget* parent, const char* name,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(alignment);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

QPushButton* pictureButton(QWidget* parent, const char* name, const char* image) {
    auto* button = named(new QPushButton(parent), name);
    button->setIcon(builtInIcon(QLatin1String(image)));
    button->setIconSize(QSize(32, 32));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setAutoDefault(false);
    return button;
}

} // namespace

template <typename F> void MainWindow::act(const char* control, F&& f) {
    emit handed(QLatin1String(control));
    core::attempt(m_reporter, core::Subsystem::Windows, std::string(control) + " handler",
                  std::forward<F>(f));
}

MainWindow::MainWindow(core::app::Application& app, core::Reporter& reporter)
    : m_app(app), m_reporter(reporter) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QLatin1String(core::app::Application::Caption));
    setWindowIcon(builtInIcon(QStringLiteral("skarpo")));
    // A window of its own size: no maximising, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build();
    buildMenus();
    connectInputs();
    m_clockTimer = named(new QTimer(this), "clockTimer");
    m_supervisionTimer = named(new QTimer(this), "supervisionTimer");
    for (QTimer* timer : {m_clockTimer, m_supervisionTimer})
        timer->setInterval(1000);
    // The clock's tick only writes the time.
    connect(m_clockTimer, &QTimer::timeout, this,
            [this] { act("clockTimer", [this] { m_app.clockTick(); }); });
    // Qt never fires a timer again while its own timeout is still running, and the supervision's tick may
    // wait in a message box's event loop: it runs outside the timeout so the next ones still come on time.
    const std::function<void()> supervise = [this] { m_app.supervisionTick(); };
    connect(m_supervisionTimer, &QTimer::timeout, this, [this, supervise] {
        QTimer::singleShot(0, this, [this, supervise] { act("supervisionTimer", supervise); });
    });
    m_app.setView(this);
    changed(core::app::Everything);
}

MainWindow::~MainWindow() {
    m_app.setView(nullptr);
}

void MainWindow::startTimers() {
    m_clockTimer->start();
    m_supervisionTimer->start();
}

void MainWindow::build() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* columns = new QHBoxLayout(client);

    // The settings, in the order the keyboard reaches them.
    m_settingsFrame = named(new QGroupBox(client), "settingsFrame");
    auto* grid = new QGridLayout(m_settingsFrame);
    m_startAtLogin = named(new QCheckBox(m_settingsFrame), "startAtLogin");
    m_hideAtStart = named(new QCheckBox(m_settingsFrame), "hideAtStart");
    m_closingOff = named(new QCheckBox(m_settingsFrame), "closingOff");
    m_warnBeforeStop = named(new QCheckBox(m_settingsFrame), "warnBeforeStop");
    m_warningLead = named(new QComboBox(m_settingsFrame), "warningLead");
    for (int minutes = 1; minutes <= 10; ++minutes)
        m_warningLead->addItem(QString::number(minutes));
    m_warningLeadLabel = rowLabel(m_settingsFrame, "warningLeadLabel");
    auto* separator = named(new QFrame(m_settingsFrame), "modeSeparator");
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    m_fixedTimeMode = named(new ModeButton(m_settingsFrame), "fixedTimeMode");
    m_stopTimeLabel = rowLabel(m_settingsFrame, "stopTimeLabel");
    m_stopTime = named(new QTimeEdit(m_settingsFrame), "stopTime");
    m_stopTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_countdownLabel = rowLabel(m_settingsFrame, "countdownLabel", Qt::AlignRight | Qt::AlignVCenter);
    m_countdown = rowLabel(m_settingsFrame, "countdown");
    m_durationMode = named(new ModeButton(m_settingsFrame), "durationMode");
    m_durationLabel = rowLabel(m_settingsFrame, "durationLabel");
    m_duration = named(new QComboBox(m_settingsFrame), "duration");
    // Its entries change with the language.
    m_duration->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for ([[maybe_unused]] const auto& entry : core::settings::Durations)
        m_duration->addItem(QString());
    m_durationStopTimeLabel =
        rowLabel(m_settingsFrame, "durationStopTimeLabel", Qt::AlignRight | Qt::AlignVCenter);
    m_durationStopTime = rowLabel(m_settingsFrame, "durationStopTime");
    // Assistive tools name the input controls by these captions.
    m_stopTimeLabel->setBuddy(m_stopTime);
    m_durationLabel->setBuddy(m_duration);
    m_warningLeadLabel->setBuddy(m_warningLead);

    // Four columns: an indent, a caption, a field, and the time that goes with it.
    constexpr int Whole = 4;
    grid->addWidget(m_startAtLogin, 0, 0, 1, Whole);
    grid->addWidget(m_hideAtStart, 1, 0, 1, Whole);
    grid->addWidget(m_closingOff, 2, 0, 1, Whole);
    auto* warning = new QHBoxLayout;
    warning->addWidget(m_warnBeforeStop, 1);
    warning->addWidget(m_warningLead);
    warning->addWidget(m_warningLeadLabel);
    grid->addLayout(warning, 3, 0, 1, Whole);
    grid->addWidget(separator, 4, 0, 1, Whole);
    grid->addWidget(m_fixedTimeMode, 5, 0, 1, Whole);
    grid->addWidget(m_stopTimeLabel, 6, 0);
    grid->addWidget(m_stopTime, 6, 1);
    grid->addWidget(m_countdownLabel, 6, 2);
    grid->addWidget(m_countdown, 6, 3);
    grid->addWidget(m_durationMode, 7, 0, 1, Whole);
    grid->addWidget(m_durationLabel, 8, 0);
    grid->addWidget(m_duration, 8, 1);
    grid->addWidget(m_durationStopTimeLabel, 8, 2);
    grid->addWidget(m_durationStopTime, 8, 3);
    const int indent = fontMetrics().horizontalAdvance(QStringLiteral("xx"));
    m_stopTimeLabel->setIndent(indent);
    m_durationLabel->setIndent(indent);
    grid->setColumnStretch(3, 1);
    columns->addWidget(m_settingsFrame, 1);

    auto* buttons = new QVBoxLayout;
    m_saveButton = pictureButton(client, "saveButton", "save");
    m_resetButton = pictureButton(client, "resetButton", "reset");
    m_hideButton = pictureButton(client, "hideButton", "hide");
    for (QPushButton* button : {m_saveButton, m_resetButton, m_hideButton})
        buttons->addWidget(button);
    columns->addLayout(buttons);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("statusBar.panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(panel->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
        // The first panel takes the room the others leave.
        bar->addWidget(panel, i == 0 ? 1 : 0);
        m_panels[static_cast<std::size_t>(i)] = panel;
    }
    // The window takes the size its contents need, in any language and font.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::buildMenus() {
    auto action = [this](QMenu* menu, const char* name, const std::function<void()>& command) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        // Run once the menu has closed, so that a box the command shows is not held by the menu's loop.
        connect(a, &QAction::triggered, this, [this, name, command] {
            QMetaObject::invokeMethod(
                this, [this, name, command] { act(name, command); }, Qt::QueuedConnection);
        });
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    m_actionsMenu = named(menuBar()->addMenu(QString()), "actionsMenu");
    action(m_actionsMenu, "connectNow", [this] { m_app.connectNow(); });
    action(m_actionsMenu, "disconnectNow", [this] { m_app.disconnectNow(); });
    separator(m_actionsMenu, "actionsSeparator");
    action(m_actionsMenu, "quitProgram", [this] { m_app.quit(); });
    m_languageMenu = named(menuBar()->addMenu(QString()), "languageMenu");
    m_aboutMenu = named(menuBar()->addMenu(QString()), "aboutMenu");
    action(m_aboutMenu, "showHelp", [this] { m_app.showHelp(); });
    separator(m_aboutMenu, "aboutSeparator");
    action(m_aboutMenu, "showAbout", [this] { m_app.showAbout(); });

    m_trayMenu = named(new QMenu(this), "trayMenu");
    action(m_trayMenu, "trayOpen", [this] { m_app.showWindow(); });
    separator(m_trayMenu, "trayOpenSeparator");
    action(m_trayMenu, "trayConnectNow", [this] { m_app.connectNow(); });
    action(m_trayMenu, "trayDisconnectNow", [this] { m_app.disconnectNow(); });
    // Offered only while the coming stop may be postponed: from the warning until the stop, while a
    // postpone is left.
    m_trayPostpone = action(m_trayMenu, "trayPostpone", [this] { m_app.postpone(); });
    separator(m_trayMenu, "trayCommandsSeparator");
    action(m_trayMenu, "trayHelp", [this] { m_app.showHelp(); });
    action(m_trayMenu, "trayAbout", [this] { m_app.showAbout(); });
    separator(m_trayMenu, "trayQuitSeparator");
    action(m_trayMenu, "trayQuit", [this] { m_app.quit(); });
}

void MainWindow::connectInputs() {
    // `toggled` comes for every change the user makes (click, Space, the accessibility Toggle action); the
    // program's own changes are made with the signals blocked.
    connect(m_startAtLogin, &QCheckBox::toggled, this,
            [this](bool on) { act("startAtLogin", [&] { m_app.setStartAtLogin(on); }); });
    connect(m_hideAtStart, &QCheckBox::toggled, this,
            [this](bool on) { act("hideAtStart", [&] { m_app.setHideAtStart(on); }); });
    connect(m_closingOff, &QCheckBox::toggled, this,
            [this](bool on) { act("closingOff", [&] { m_app.setClosingOff(on); }); });
    connect(m_warnBeforeStop, &QCheckBox::toggled, this,
            [this](bool on) { act("warnBeforeStop", [&] { m_app.setWarnBeforeStop(on); }); });
    // `activated` comes for every choice the user makes (list, keys, wheel), also of the entry shown.
    connect(m_warningLead, &QComboBox::activated, this,
            [this](int index) { act("warningLead", [&] { m_app.chooseWarningLead(index + 1); }); });
    connect(m_duration, &QComboBox::activated, this, [this](int index) {
        act("duration", [&] { m_app.chooseDuration(static_cast<std::size_t>(index)); });
    });
    connect(m_stopTime, &QTimeEdit::timeChanged, this, [this](QTime time) {
        act("stopTime",
            [&] { m_app.setStopTime(core::TimeOfDay::fromHms(time.hour(), time.minute(), time.second())); });
    });
    // A click (mouse, Space, an arrow key moving the choice) comes as `clicked`, also on the button already
    // set; the accessibility Toggle action sets the button without a click.
    for (auto [button, mode, name] : {std::tuple{m_fixedTimeMode, Mode::FixedTime, "fixedTimeMode"},
                                      std::tuple{m_durationMode, Mode::Duration, "durationMode"}}) {
        // Init-captures: clang before 16 cannot capture a structured binding by name.
        auto choose = [this, mode = mode, name = name] {
            act(name, [&] { m_app.chooseClosingMode(mode); });
            showSettings();
        };
        connect(button, &QRadioButton::clicked, this, choose);
        auto* modeButton = static_cast<ModeButton*>(button);
        connect(button, &QRadioButton::toggled, this, [modeButton, choose](bool on) {
            if (on && !modeButton->clicking())
                choose();
        });
    }
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { act("saveButton", [this] { m_app.save(); }); });
    connect(m_resetButton, &QPushButton::clicked, this,
            [this] { act("resetButton", [this] { m_app.reset(); }); });
    connect(m_hideButton, &QPushButton::clicked, this,
            [this] { act("hideButton", [this] { m_app.hideWindow(); }); });
}

void MainWindow::changed(core::app::Changes what) {
    if (has(what, Change::Texts))
        showTexts();
    if (has(what, Change::Settings) || has(what, Change::Texts))
        showSettings();
    if (has(what, Change::Look))
        showLook();
    if (has(what, Change::Panels))
        showPanels();
    if (has(what, Change::LanguageMenu))
        showLanguageMenu();
    if (has(what, Change::Window))
        showWindowState();
    if (has(what, Change::Closing))
        m_trayPostpone->setVisible(m_app.canPostpone());
}

void MainWindow::showTexts() {
    const auto text = [this](std::string_view code) { return q(m_app.text(code)); };
    m_startAtLogin->setText(text("C100"));
    m_hideAtStart->setText(text("C101"));
    m_closingOff->setText(text("C102"));
    m_warnBeforeStop->setText(text("C103"));
    m_settingsFrame->setTitle(text("C104"));
    m_warningLeadLabel->setText(text("C105"));
    m_fixedTimeMode->setText(text("C106"));
    m_stopTimeLabel->setText(text("C107"));
    m_countdownLabel->setText(text("C108"));
    m_durationMode->setText(text("C109"));
    m_durationLabel->setText(text("C110"));
    m_durationStopTimeLabel->setText(text("C111"));
    m_actionsMenu->setTitle(text("C112"));
    m_languageMenu->setTitle(text("C113"));
    m_aboutMenu->setTitle(text("C114"));
    const std::pair<const char*, const char*> actions[] = {
        {"connectNow", "C117"},        {"trayConnectNow", "C117"}, {"disconnectNow", "C118"},
        {"trayDisconnectNow", "C118"}, {"quitProgram", "C119"},    {"trayQuit", "C119"},
        {"showHelp", "C120"},          {"trayHelp", "C120"},       {"showAbout", "C121"},
        {"trayAbout", "C121"},         {"trayOpen", "C135"},       {"trayPostpone", "C167"},
    };
    for (const auto& [name, code] : actions)
        if (auto* a = findChild<QAction*>(QLatin1String(name)))
            a->setText(text(code));
    // A button that shows only a picture is named by its tool-tip.
    for (auto [button, code] : {std::pair{m_saveButton, "C122"}, std::pair{m_resetButton, "C123"},
                                std::pair{m_hideButton, "C124"}}) {
        button->setToolTip(text(code));
        button->setAccessibleName(text(code));
    }
    const QSignalBlocker blocker(m_duration);
    int entry = 0;
    for (const auto& duration : core::settings::Durations)
        m_duration->setItemText(entry++, text(duration.code));
}

void MainWindow::showSettings() {
    const core::settings::Settings& s = m_app.settings();
    for (auto [box, on] :
         {std::pair{m_startAtLogin, s.startAtLogin}, std::pair{m_hideAtStart, s.hideAtStart},
          std::pair{m_closingOff, s.closingOff}, std::pair{m_warnBeforeStop, s.warnBeforeStop}}) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    {
        const QSignalBlocker blocker(m_warningLead);
        m_warningLead->setCurrentIndex(s.warningLead - 1);
    }
    {
        const QSignalBlocker blocker(m_duration);
        const core::settings::Duration* chosen = core::settings::durationOf(s.durationMinutes);
        m_duration->setCurrentIndex(chosen ? static_cast<int>(chosen - core::settings::Durations) : -1);
    }
    static_cast<ModeButton*>(m_fixedTimeMode)->showSet(s.mode == Mode::FixedTime);
    static_cast<ModeButton*>(m_durationMode)->showSet(s.mode == Mode::Duration);
    const int seconds = s.stopTime.seconds();
    const QTime time(seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (m_stopTime->time() != time) {
        const QSignalBlocker blocker(m_stopTime);
        m_stopTime->setTime(time);
    }
    showLook();
}

void MainWindow::showLook() {
    m_stopTime->setEnabled(m_app.stopTimeEnabled());
    m_duration->setEnabled(m_app.durationEnabled());
    m_durationLabel->setEnabled(m_app.durationEnabled());
    const core::schedule::Rows& rows = m_app.rows();
    m_countdownLabel->setVisible(rows.countdown);
    m_countdown->setVisible(rows.countdown);
    m_durationStopTimeLabel->setVisible(rows.durationStop);
    m_durationStopTime->setVisible(rows.durationStop);
    showSteadyText(m_countdown, q(m_app.countdown()));
    showSteadyText(m_durationStopTime, q(m_app.durationStopTime()));
}

void MainWindow::showPanels() {
    for (int i = 0; i < 4; ++i) {
        QLabel* panel = m_panels[static_cast<std::size_t>(i)];
        const QString text = q(m_app.panel(i + 1));
        // The date and the time change with the clock: their panels only grow, so that the bar neither moves
        // its panels nor lays itself out again every second.
        if (i >= 2)
            showSteadyText(panel, text);
        else if (panel->text() != text)
            panel->setText(text);
    }
}

void MainWindow::showLanguageMenu() {
    m_languageMenu->clear();
    const std::vector<std::string>& names = m_app.languageMenu();
    const auto ticked = m_app.languageTicked();
    for (std::size_t i = 0; i < names.size(); ++i) {
        QAction* entry = m_languageMenu->addAction(q(names[i]));
        entry->setObjectName(QStringLiteral("languageEntries(%1)").arg(i));
        entry->setCheckable(ticked == i);
        entry->setChecked(ticked == i);
        connect(entry, &QAction::triggered, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { act("languageEntries", [&] { m_app.pickLanguage(i); }); },
                Qt::QueuedConnection);
        });
    }
}

void MainWindow::showWindowState() {
    const WindowState state = m_app.windowState();
    if (state == WindowState::Closed) {
        m_clockTimer->stop();
        m_supervisionTimer->stop();
        hide();
        return;
    }
    if (state == WindowState::Hidden) {
        if (isVisible())
            hide();
        return;
    }
    // The state is put on the widget when it changes: the user's minimising and restoring reach the
    // application first, and where the window system cannot tell the state (Wayland) the widget's may be
    // wrong.
    const bool minimised = state == WindowState::Minimised;
    if (!isVisible()) {
        if (!m_centred)
            centre();
        if (minimised)
            showMinimized();
        else if (isMinimized())
            showNormal();
        else
            show();
    } else if (minimised != m_minimised) {
        if (minimised)
            showMinimized();
        else
            showNormal();
    }
    m_minimised = minimised;
}

void MainWindow::centre() {
    m_centred = true;
    // The screen the user is working on is the one that holds the pointer. Where the window system places
    // windows itself (Wayland), the place asked for here is not used.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setScreen(screen);
    adjustSize();
    QRect place(QPoint(), size());
    place.moveCenter(screen->availableGeometry().center());
    move(place.topLeft());
}

void MainWindow::bringToFront() {
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void MainWindow::popUpTrayMenu() {
    m_trayMenu->exec(QCursor::pos());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The application decides: closing ends the main window, and the widget follows.
    event->ignore();
    act("mainWindow", [this] { m_app.closeWindow(); });
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        for (QLabel* label : {m_countdown, m_durationStopTime, m_panels[2], m_panels[3]})
            remeasureSteadyText(label);
    if (event->type() == QEvent::WindowStateChange) {
        const bool minimised = isMinimized();
        // Wayland never tells a program that its window is minimised or restored, and Qt there takes back at
        // once the minimised state the program asked for: that is no restore by the user.
        const bool minimisedUntold = !minimised && m_app.windowState() == WindowState::Minimised &&
                                     QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (!minimisedUntold && m_app.windowState() != WindowState::Closed) {
            m_minimised = minimised;
            // Once the change is over: hiding the window within it would be undone by what shows it.
            QMetaObject::invokeMethod(
                this, [this, minimised] { act("mainWindow", [&] { m_app.windowMinimised(minimised); }); },
                Qt::QueuedConnection);
        }
    }
    QMainWindow::changeEvent(event);
}

} // namespace skarpo::qt
