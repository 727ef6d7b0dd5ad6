#pragma once

#include "core/app/main_window_view.h"
#include "core/base/reporter.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTimer;

namespace skarpo::core::app {
class Application;
}

namespace skarpo::qt {

// The main window: the settings, the closing modes, the three picture buttons, the menus and the status bar,
// laid out by Qt's layouts in the desktop's font. It shows the application's state and hands every change the
// user makes to it, once: the program's own changes to a widget are made with its signals blocked.
class MainWindow : public QMainWindow, public core::app::MainWindowView {
    Q_OBJECT
  public:
    // The window shows `app` from now on and runs its two timers; a handler that fails goes to `reporter`.
    MainWindow(core::app::Application& app, core::Reporter& reporter);
    ~MainWindow() override;

    void changed(core::app::Changes what) override;
    void bringToFront() override;
    void popUpTrayMenu() override;

    // Starts the clock and supervision timers, a second each.
    void startTimers();

  signals:
    // A user's action on `control` was handed to the application.
    void handed(const QString& control);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void build();
    void buildMenus();
    void connectInputs();
    void showTexts();
    void showSettings();
    void showLook();
    void showPanels();
    void showLanguageMenu();
    void showWindowState();
    void centre();
    // Runs a user's action on the application; a failure stops it there and goes to the log.
    template <typename F> void act(const char* control, F&& f);

    core::app::Application& m_app;
    core::Reporter& m_reporter;

    QGroupBox* m_settingsFrame = nullptr;
    QCheckBox* m_startAtLogin = nullptr;
    QCheckBox* m_hideAtStart = nullptr;
    QCheckBox* m_closingOff = nullptr;
    QCheckBox* m_warnBeforeStop = nullptr;
    QComboBox* m_warningLead = nullptr;
    QLabel* m_warningLeadLabel = nullptr;
    QRadioButton* m_fixedTimeMode = nullptr;
    QLabel* m_stopTimeLabel = nullptr;
    QTimeEdit* m_stopTime = nullptr;
    QLabel* m_countdownLabel = nullptr;
    QLabel* m_countdown = nullptr;
    QRadioButton* m_durationMode = nullptr;
    QLabel* m_durationLabel = nullptr;
    QComboBox* m_duration = nullptr;
    QLabel* m_durationStopTimeLabel = nullptr;
    QLabel* m_durationStopTime = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_hideButton = nullptr;
    std::array<QLabel*, 4> m_panels{};

    QMenu* m_actionsMenu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QMenu* m_aboutMenu = nullptr;
    QPointer<QMenu> m_trayMenu;
    QAction* m_trayPostpone = nullptr;
    QTimer* m_clockTimer = nullptr;
    QTimer* m_supervisionTimer = nullptr;

    bool m_centred = false;
    // The application's state last put on the widget.
    bool m_minimised = false;
};

} // namespace skarpo::qt
