#pragma once

#include "core/app/main_window_view.h"
#include "core/app/program_observer.h"
#include "core/base/clock.h"
#include "core/base/file_system.h"
#include "core/base/message_boxes.h"
#include "core/base/network.h"
#include "core/base/notifications.h"
#include "core/base/reporter.h"
#include "core/base/tray.h"
#include "core/connection/connection_monitor.h"
#include "core/connection/link_rules.h"
#include "core/i18n/catalog.h"
#include "core/i18n/languages.h"
#include "core/schedule/closing_plan.h"
#include "core/schedule/supervision.h"
#include "core/settings/autostart.h"
#include "core/settings/settings.h"
#include "core/settings/settings_storage.h"
#include "core/settings/settings_store.h"
#include "core/windows/secondary_windows.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarpo::core::app {

// Everything outside the program that it talks to.
struct Services {
    core::Clock& clock;
    core::Network& network;
    // The settings file and the start-at-login entry.
    settings::SettingsStorage& storage;
    settings::Autostart& autostart;
    core::MessageBoxes& messages;
    core::Tray& tray;
    // Read-only files: the language file.
    const core::FileSystem& files;
    // The help and About windows.
    windows::SecondaryWindows& secondary;
    // The folder the program runs from: its language file lies there.
    std::string programFolder;
    // The running program's own file, which start at login starts: whatever its name, it is what runs now.
    std::string programFile;
    // The log, for failures that handlers catch.
    core::Reporter& reporter;
    // The desktop's notices: the warning reaches the user there too.
    core::Notifications& notifications;
};

// The running program: its subsystems, the main window's state (the settings being edited, what the window
// shows of the closing, the status panels, the language's texts, shown or hidden), the start-up, and the
// commands the user gives. The main window's view shows this state and hands the user's actions here; it is
// told what changed. The program ends when its last window has closed; a hidden main window counts as open.
class Application {
  public:
    // The main window on screen.
    enum class WindowState { Shown, Minimised, Hidden, Closed };

    // The icon's image and tip.
    static constexpr char TrayImage[] = "skarpo";
    static constexpr char TrayTip[] = "Skarpo";
    // The main window's caption, in every language.
    static constexpr char Caption[] = "Skarpo";

    explicit Application(Services services);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The view shows the state from now on (the view may be null).
    void setView(MainWindowView* view);
    // Observers besides the view, told from now on until removed; each is told once however often added.
    void addObserver(ProgramObserver& observer);
    void removeObserver(ProgramObserver& observer);
    // Called when the program ends: the main window has closed and no other window is open.
    std::function<void()> onEnd;

    // Start-up, run once: the stored settings, the languages and their texts, the icon; the window shown (or
    // hidden in the notification area, as set). A failing step skips the rest for the language menu's
    // recovery and goes to the log. When the language's texts cannot be applied, the window closes and
    // start-up ends there.
    void start();
    bool startupCompleted() const { return m_startupCompleted; }

    // The timers, once a second each: the clock, then the supervision of the closing.
    void clockTick();
    void supervisionTick();

    // The settings being edited, as the window's controls change them.
    const settings::Settings& settings() const { return m_settings; }
    void setStartAtLogin(bool on);
    void setHideAtStart(bool on);
    void setClosingOff(bool off);
    void setWarnBeforeStop(bool on);
    void chooseWarningLead(int minutes);
    // A mode chosen, also the one already chosen.
    void chooseClosingMode(settings::ClosingMode mode);
    void setStopTime(TimeOfDay time);
    // An entry of the duration list chosen, also the one already chosen: the duration counts from now.
    void chooseDuration(std::size_t index);

    // The closing as the settings, the duration's last count and the postponement of the coming stop give
    // it.
    schedule::ClosingPlan plan() const;
    // The coming stop, postponement included; none with neither mode or the closing inactive.
    std::optional<TimeOfDay> comingStop() const;
    // The seconds from the time shown to the coming stop (see schedule::secondsLeft); none without a coming
    // stop or before the time was first shown. It changes with the time shown (Change::Panels).
    std::optional<int> secondsLeft() const;
    // From the warning until the stop comes (or the plan changes): the coming stop may be postponed.
    bool warningDue() const { return m_supervision.warningDue(); }
    int postponesLeft() const { return m_supervision.postponesLeft(); }
    // Whether `postpone` would move the stop now.
    bool canPostpone() const;

    // The connection as panel 2 shows it (Change::Panels): on line or not, and by what kind of link.
    bool online() const { return m_online; }
    connection::LinkKind linkKind() const { return m_linkKind; }

    // What the window shows of the closing.
    bool stopTimeEnabled() const;
    // The duration list and its caption.
    bool durationEnabled() const;
    const schedule::Rows& rows() const { return m_rows; }
    const std::string& countdown() const { return m_countdown; }
    const std::string& durationStopTime() const { return m_durationStopTime; }
    // Status panels 1 (the closing on or off), 2 (on line or not), 3 (the date) and 4 (the time).
    const std::string& panel(int number) const;
    // The reading panel 4 shows: the closing counts and decides on it, so that what it does, the countdown
    // and the duration's stop agree with the time the user reads. None before the time was first shown.
    const std::optional<core::WallTime>& shownTime() const { return m_shownTime; }

    // The main window's text of `code`: the language's, else the one shown before (a language that lacks a
    // code keeps the text of the one before), else the built-in one.
    std::string text(std::string_view code) const;
    // The language menu: its captions and the entry ticked.
    const std::vector<std::string>& languageMenu() const { return m_languages.menu(); }
    std::optional<std::size_t> languageTicked() const { return m_languages.ticked(); }

    WindowState windowState() const;

    // The commands of the window, its menus and the icon's pop-up menu.
    void save();
    void reset();
    // Ask to dial, then restart the duration count from now, whatever the dial gives.
    void connectNow();
    // Ask to hang up; the next supervision tick shows the result. The observers are told.
    void disconnectNow();
    // Moves the coming stop schedule::PostponeSeconds later, for this stop only (the settings stay as they
    // are). False, with nothing changed, when no warning is due, no postpone is left, or a fixed stop would
    // pass midnight.
    bool postpone();
    // After the user's confirmation: close the main window, then the help window.
    void quit();
    void pickLanguage(std::size_t index);
    void showHelp();
    void showAbout();
    // Into the notification area (the hide button), and back (the pop-up's "Ouvrir").
    void hideWindow();
    void showWindow();
    // The user minimised or restored the window.
    void windowMinimised(bool minimised);
    // The window's close box, or the window system closing it.
    void closeWindow();
    // Another start of the program asked for the main window: show it and bring it forward. False when the
    // main window is closed (the program only waits for its last windows): the other start then runs on its
    // own.
    bool showMainWindow();

    i18n::Catalog catalog;

  private:
    // Takes new settings as the controls' handlers would: what changed runs the rules of its control.
    void take(const settings::Settings& next);
    void closingModeChosen();
    void closingSwitched();
    // Counts the chosen duration from the time the window shows.
    void recomputeDurationStop();
    void showRows(bool online);
    bool showConnectionState();
    // The plan without its postponement, as the user set it.
    schedule::ClosingPlan plannedByUser() const;
    // The plan may have changed: a warning of another plan is forgotten.
    void followPlan();
    // The coming stop moved: the countdown and the duration's stop time show it.
    void closingChanged();
    void postponeAsked();
    void showTime(const core::WallTime& now);
    bool applyTexts();
    bool confirm(std::string_view textCode, std::string_view titleCode);

    // The icon and the window's hiding.
    void addTrayIcon();
    void removeTrayIcon();
    void trayActivated(core::Tray::Button button);
    void notificationAreaChanged();
    void keepWithinReach();
    void hideAtStart();
    void show();
    void hide();
    void showMinimised();

    void secondaryClosed();
    void notify(Changes what);
    void tellHungUp();

    Services m_services;
    settings::SettingsStore m_store;
    i18n::Languages m_languages;
    connection::ConnectionMonitor m_monitor;
    schedule::Supervision m_supervision;
    MainWindowView* m_view = nullptr;
    std::vector<ProgramObserver*> m_observers;

    settings::Settings m_settings;
    TimeOfDay m_durationStop;
    schedule::Rows m_rows{.countdown = true, .durationStop = false};
    std::string m_countdown = "00:00:00";
    std::string m_durationStopTime;
    std::string m_panels[4];
    bool m_online = false;
    connection::LinkKind m_linkKind = connection::LinkKind::None;
    std::optional<core::WallTime> m_shownTime;
    std::map<std::string, std::string, std::less<>> m_texts;

    bool m_visible = true;
    bool m_minimised = false;
    bool m_closed = false;
    bool m_trayAdded = false;
    // Hidden at start, and the desktop has not yet shown an area for it: the window follows the area.
    bool m_hiddenAtStart = false;
    bool m_startupCompleted = false;
};

} // namespace skarpo::core::app
