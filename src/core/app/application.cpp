#include "core/app/application.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/failure_notice.h"
#include "core/settings/durations.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace skarpo::core::app {

using settings::ClosingMode;
using Icon = core::MessageBoxes::Icon;

namespace {

std::string whereOf(const std::exception& failure) {
    const auto* named = dynamic_cast<const Failure*>(&failure);
    return named ? named->where() : std::string();
}

} // namespace

Application::Application(Services services)
    : m_services(std::move(services)), m_store(m_services.storage, m_services.autostart, m_services.reporter),
      m_languages(catalog, m_services.files, m_services.messages, m_services.reporter,
                  m_services.programFolder),
      m_monitor(m_services.network),
      m_supervision(catalog, m_services.network, m_services.messages, m_services.notifications) {
    m_panels[0] = i18n::builtInText(i18n::text::ClosingActive);
    m_languages.onMenuChanged = [this] { notify(static_cast<Changes>(Change::LanguageMenu)); };
    m_languages.showTexts = [this] { return applyTexts(); };
    m_languages.remember = [this](const std::string& name) { m_store.rememberLanguage(name); };
    m_services.secondary.onClosed = [this] { secondaryClosed(); };
    m_supervision.onWarning = [this](int minutesLeft) {
        for (ProgramObserver* observer : m_observers)
            observer->warningDue(minutesLeft);
    };
    m_supervision.onHangUp = [this] { tellHungUp(); };
    m_supervision.onChanged = [this] { closingChanged(); };
    m_supervision.onDisconnectAsked = [this] { disconnectNow(); };
    m_supervision.onPostponeAsked = [this] {
        attempt(m_services.reporter, Subsystem::Schedule, "postponing the stop", [this] { postponeAsked(); });
    };
    // A change of the connection shows in panel 2 at once, not at the next supervision tick.
    m_services.network.onChanged = [this] {
        attempt(m_services.reporter, Subsystem::Connection, "showing the connection state",
                [this] { showConnectionState(); });
    };
}

Application::~Application() {
    m_services.network.onChanged = nullptr;
    m_services.secondary.onClosed = nullptr;
    if (m_trayAdded) {
        m_services.tray.onActivated = nullptr;
        m_services.tray.onNotificationAreaChanged = nullptr;
    }
}

void Application::setView(MainWindowView* view) {
    m_view = view;
}

void Application::addObserver(ProgramObserver& observer) {
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void Application::removeObserver(ProgramObserver& observer) {
    std::erase(m_observers, &observer);
}

void Application::notify(Changes what) {
    if (m_view)
        m_view->changed(what);
    for (ProgramObserver* observer : m_observers)
        observer->changed(what);
}

void Application::tellHungUp() {
    for (ProgramObserver* observer : m_observers)
        observer->hungUp();
}

void Application::start() {
    const bool completed = attempt(m_services.reporter, Subsystem::Shell, "starting up", [this] {
        showTime(m_services.clock.now());
        showConnectionState();
        // Every rule of the stored settings runs, as if the user had set each one; the duration counts from
        // now whatever the mode, so that choosing the mode later shows a stop already.
        const settings::SettingsStore::Loaded stored = m_store.loadAtStart();
        m_settings = stored.settings;
        m_languages.setStoredName(stored.language);
        closingModeChosen();
        closingSwitched();
        recomputeDurationStop();
        notify(static_cast<Changes>(Change::Settings));
        m_languages.readLanguageNames();
        m_languages.buildLanguageMenu();
        m_languages.loadChosenLanguage();
        // A language file that broke the texts closed the window: nothing more to start.
        if (!applyTexts())
            return;
        addTrayIcon();
        if (m_settings.hideAtStart)
            hideAtStart();
        if (m_view && windowState() == WindowState::Shown)
            m_view->bringToFront();
        m_startupCompleted = true;
        if (const auto where = m_store.takeSeedingFailure())
            i18n::tellFailure(catalog, m_services.messages, i18n::text::SettingsUnreadable, *where,
                              Icon::Warning);
    });
    if (!completed)
        m_languages.languageMenuRecovery();
}

// The clock and the closing.

void Application::showTime(const core::WallTime& now) {
    m_shownTime = now;
    m_panels[3] = m_services.clock.timeText(now);
    m_panels[2] = m_services.clock.dateText(now);
    notify(static_cast<Changes>(Change::Panels));
}

void Application::clockTick() {
    attempt(m_services.reporter, Subsystem::Schedule, "the clock tick",
            [this] { showTime(m_services.clock.now()); });
}

bool Application::showConnectionState() {
    const bool online = m_monitor.online();
    m_online = online;
    m_linkKind = connection::linkKind(m_services.network.linkState().flags);
    m_panels[1] = catalog.text(online ? i18n::text::Online : i18n::text::Offline);
    notify(static_cast<Changes>(Change::Panels));
    return online;
}

void Application::supervisionTick() {
    // Start-up shows the time before the timers run; until then there is no "now" to act on.
    if (!m_shownTime)
        return;
    const core::WallTime now = *m_shownTime;
    // The tick ends at its first failing step; the next one starts afresh.
    attempt(m_services.reporter, Subsystem::Schedule, "the supervision tick", [&] {
        // One reading of the connection for the whole tick: panel 2 and what the closing does agree.
        const bool online = showConnectionState();
        m_supervision.follow(plan());
        const schedule::ClosingPlan current = plan();
        showRows(online);
        if (schedule::armed(current, online) && current.mode == schedule::ClosingPlan::Mode::FixedTime) {
            m_countdown = schedule::countdownText(current, now.timeOfDay);
            notify(static_cast<Changes>(Change::Look));
        }
        m_supervision.tick(current, online, now);
    });
}

schedule::ClosingPlan Application::plan() const {
    schedule::ClosingPlan plan = plannedByUser();
    plan.postponedSeconds = m_supervision.postponedSeconds();
    return plan;
}

schedule::ClosingPlan Application::plannedByUser() const {
    schedule::ClosingPlan plan;
    switch (m_settings.mode) {
    case ClosingMode::FixedTime:
        plan.mode = schedule::ClosingPlan::Mode::FixedTime;
        break;
    case ClosingMode::Duration:
        plan.mode = schedule::ClosingPlan::Mode::Duration;
        break;
    case ClosingMode::None:
        plan.mode = schedule::ClosingPlan::Mode::None;
        break;
    }
    plan.stopTime = m_settings.stopTime;
    plan.durationStop = m_durationStop;
    if (m_settings.warnBeforeStop)
        plan.warningLead = m_settings.warningLead;
    plan.active = !m_settings.closingOff;
    return plan;
}

void Application::showRows(bool online) {
    // With neither mode the rows stay as they are.
    const std::optional<schedule::Rows> rows = schedule::rowsShown(plan(), online);
    if (!rows || *rows == m_rows)
        return;
    m_rows = *rows;
    notify(static_cast<Changes>(Change::Look));
}

void Application::recomputeDurationStop() {
    const settings::Duration* chosen = settings::durationOf(m_settings.durationMinutes);
    if (!chosen)
        throw Failure("no duration chosen");
    const int minutes = chosen->minutes;
    // The time the window shows, so that the stop shown is that time plus the duration.
    m_durationStop = schedule::durationStopFrom(m_shownTime ? m_shownTime->timeOfDay : TimeOfDay(),
                                                TimeOfDay::fromSeconds(minutes * 60));
    m_durationStopTime = m_durationStop.text();
    notify(static_cast<Changes>(Change::Look));
}

void Application::followPlan() {
    m_supervision.follow(plan());
}

void Application::closingChanged() {
    const schedule::ClosingPlan current = plan();
    schedule::ClosingPlan duration = current;
    duration.mode = schedule::ClosingPlan::Mode::Duration;
    m_durationStopTime = duration.stop()->text();
    if (m_shownTime && current.mode == schedule::ClosingPlan::Mode::FixedTime)
        m_countdown = schedule::countdownText(current, m_shownTime->timeOfDay);
    notify(static_cast<Changes>(Change::Look) | static_cast<Changes>(Change::Closing));
}

std::optional<TimeOfDay> Application::comingStop() const {
    const schedule::ClosingPlan current = plan();
    return current.active ? current.stop() : std::nullopt;
}

std::optional<int> Application::secondsLeft() const {
    const schedule::ClosingPlan current = plan();
    if (!m_shownTime || !current.active)
        return std::nullopt;
    return schedule::secondsLeft(current, m_shownTime->timeOfDay);
}

bool Application::canPostpone() const {
    return m_supervision.canPostpone(plan());
}

bool Application::postpone() {
    return m_supervision.postpone(plan());
}

void Application::postponeAsked() {
    if (postpone())
        return;
    // The notice offers no postpone it cannot give; this one was asked all the same (a stale notice, a
    // desktop that keeps the old actions).
    m_services.reporter.warning(Subsystem::Schedule, postponesLeft() == 0
                                                         ? "postponing the stop refused: no postpone left"
                                                         : "postponing the stop refused: it cannot move now");
}

bool Application::stopTimeEnabled() const {
    return m_settings.mode != ClosingMode::Duration;
}

bool Application::durationEnabled() const {
    return m_settings.mode == ClosingMode::Duration;
}

const std::string& Application::panel(int number) const {
    return m_panels[static_cast<std::size_t>(number - 1)];
}

// The settings being edited.

void Application::setStartAtLogin(bool on) {
    m_settings.startAtLogin = on;
    notify(static_cast<Changes>(Change::Settings));
}

void Application::setHideAtStart(bool on) {
    m_settings.hideAtStart = on;
    notify(static_cast<Changes>(Change::Settings));
}

void Application::setWarnBeforeStop(bool on) {
    m_settings.warnBeforeStop = on;
    notify(static_cast<Changes>(Change::Settings));
    followPlan();
}

void Application::chooseWarningLead(int minutes) {
    if (minutes < 1 || minutes > 10)
        return;
    m_settings.warningLead = minutes;
    notify(static_cast<Changes>(Change::Settings));
    followPlan();
}

void Application::setStopTime(TimeOfDay time) {
    m_settings.stopTime = time;
    notify(static_cast<Changes>(Change::Settings));
    followPlan();
}

void Application::setClosingOff(bool off) {
    if (off == m_settings.closingOff)
        return;
    m_settings.closingOff = off;
    notify(static_cast<Changes>(Change::Settings));
    attempt(m_services.reporter, Subsystem::Schedule, "switching the closing on or off",
            [this] { closingSwitched(); });
    followPlan();
}

void Application::closingSwitched() {
    m_panels[0] = text(m_settings.closingOff ? i18n::text::ClosingInactive : i18n::text::ClosingActive);
    notify(static_cast<Changes>(Change::Panels));
    // Active again: the duration counts from now.
    if (!m_settings.closingOff)
        recomputeDurationStop();
    showRows(m_monitor.online());
}

void Application::chooseClosingMode(ClosingMode mode) {
    m_settings.mode = mode;
    notify(static_cast<Changes>(Change::Settings) | static_cast<Changes>(Change::Look));
    attempt(m_services.reporter, Subsystem::Schedule,
            mode == ClosingMode::Duration ? "choosing the duration mode" : "choosing the fixed-time mode",
            [this] { closingModeChosen(); });
    followPlan();
}

void Application::closingModeChosen() {
    showRows(m_monitor.online());
    if (m_settings.mode == ClosingMode::Duration)
        recomputeDurationStop();
}

void Application::chooseDuration(std::size_t index) {
    if (index >= std::size(settings::Durations))
        return;
    m_settings.durationMinutes = settings::Durations[index].minutes;
    notify(static_cast<Changes>(Change::Settings));
    attempt(m_services.reporter, Subsystem::Schedule, "choosing the duration",
            [this] { recomputeDurationStop(); });
    followPlan();
}

void Application::take(const settings::Settings& next) {
    const settings::Settings before = std::exchange(m_settings, next);
    notify(static_cast<Changes>(Change::Settings) | static_cast<Changes>(Change::Look));
    // A mode set runs its rule even when it was set already, as choosing it does.
    if (next.mode != ClosingMode::None)
        closingModeChosen();
    if (next.closingOff != before.closingOff)
        closingSwitched();
    if (next.durationMinutes != before.durationMinutes)
        recomputeDurationStop();
    followPlan();
}

// The commands.

bool Application::confirm(std::string_view textCode, std::string_view titleCode) {
    // Fetched anew each time, so that they follow the current language.
    return m_services.messages.ask(catalog.text(textCode), catalog.text(titleCode),
                                   core::MessageBoxes::Buttons::OkCancel,
                                   Icon::Question) == core::MessageBoxes::Answer::Ok;
}

void Application::save() {
    // Each write is whole: a failure leaves the file as it was before it, and the user is told where.
    attempt(
        m_services.reporter, Subsystem::Settings, "saving the settings",
        [&] {
            if (confirm(i18n::text::SaveQuestion, i18n::text::SaveTitle))
                m_store.save(m_settings, m_services.programFile);
        },
        [&](const std::exception& failure) {
            i18n::tellFailure(catalog, m_services.messages, i18n::text::SaveFailed, whereOf(failure),
                              Icon::Stop);
        });
}

void Application::reset() {
    // A reset that cannot be written keeps the settings being edited.
    attempt(
        m_services.reporter, Subsystem::Settings, "resetting the settings",
        [&] {
            if (confirm(i18n::text::ResetQuestion, i18n::text::ResetTitle))
                take(m_store.reset());
        },
        [&](const std::exception& failure) {
            i18n::tellFailure(catalog, m_services.messages, i18n::text::ResetFailed, whereOf(failure),
                              Icon::Stop);
        });
}

void Application::connectNow() {
    // Ends at its first failing step, with no message.
    attempt(m_services.reporter, Subsystem::Shell, "connecting now", [this] {
        m_services.network.dial();
        recomputeDurationStop();
    });
    followPlan();
}

void Application::disconnectNow() {
    m_services.network.hangUp();
    tellHungUp();
}

void Application::quit() {
    if (!confirm(i18n::text::QuitQuestion, i18n::text::QuitTitle))
        return;
    closeWindow();
    m_services.secondary.closeHelp();
}

void Application::pickLanguage(std::size_t index) {
    attempt(m_services.reporter, Subsystem::Localisation, "picking a language",
            [&] { m_languages.pickLanguage(index); });
}

void Application::showHelp() {
    // The help window shows the language in use: the program's catalog, which outlives the main window.
    m_services.secondary.showHelp(catalog);
}

void Application::showAbout() {
    m_services.secondary.showAbout();
}

std::string Application::text(std::string_view code) const {
    const auto shown = m_texts.find(code);
    return shown != m_texts.end() ? shown->second : i18n::builtInText(code);
}

bool Application::applyTexts() {
    if (attempt(m_services.reporter, Subsystem::Localisation, "applying the texts of mainWindow", [this] {
            for (const auto& [code, shown] : catalog.texts())
                m_texts.insert_or_assign(code, shown);
            m_panels[0] =
                text(m_settings.closingOff ? i18n::text::ClosingInactive : i18n::text::ClosingActive);
        })) {
        notify(static_cast<Changes>(Change::Texts) | static_cast<Changes>(Change::Panels));
        return true;
    }
    // A broken file must not take the program down unannounced.
    m_services.messages.tell("Erreur dans le fichier de langages", "Skarpo");
    closeWindow();
    return false;
}

// The window and the icon.

Application::WindowState Application::windowState() const {
    if (m_closed)
        return WindowState::Closed;
    if (!m_visible)
        return WindowState::Hidden;
    return m_minimised ? WindowState::Minimised : WindowState::Shown;
}

void Application::show() {
    if (m_closed || (m_visible && !m_minimised))
        return;
    m_visible = true;
    m_minimised = false;
    notify(static_cast<Changes>(Change::Window));
}

void Application::hide() {
    if (!m_visible)
        return;
    m_visible = false;
    notify(static_cast<Changes>(Change::Window));
}

void Application::showMinimised() {
    if (m_closed || (m_visible && m_minimised))
        return;
    m_visible = true;
    m_minimised = true;
    notify(static_cast<Changes>(Change::Window));
}

void Application::windowMinimised(bool minimised) {
    if (m_closed || minimised == m_minimised)
        return;
    m_minimised = minimised;
    notify(static_cast<Changes>(Change::Window));
    if (!minimised) {
        m_hiddenAtStart = false; // the user brought the window back
        return;
    }
    // Minimising hides the window into the notification area; without one it stays minimised, within reach.
    if (m_services.tray.hasNotificationArea())
        hide();
}

void Application::hideWindow() {
    m_hiddenAtStart = false;
    hide();
}

void Application::showWindow() {
    m_hiddenAtStart = false;
    show();
}

bool Application::showMainWindow() {
    if (m_closed)
        return false;
    // The request comes straight from the event loop: a failure stops here, and the window is still there.
    attempt(m_services.reporter, Subsystem::Shell, "showing the window to a later start", [this] {
        showWindow();
        if (m_view)
            m_view->bringToFront();
    });
    return true;
}

void Application::closeWindow() {
    if (m_closed)
        return;
    removeTrayIcon();
    m_supervision.withdraw();
    m_closed = true;
    m_visible = false;
    notify(static_cast<Changes>(Change::Window));
    secondaryClosed();
}

void Application::secondaryClosed() {
    if (m_closed && !m_services.secondary.anyOpen() && onEnd)
        onEnd();
}

void Application::addTrayIcon() {
    m_services.tray.onActivated = [this](core::Tray::Button button) {
        attempt(m_services.reporter, Subsystem::Shell, "answering the icon", [&] { trayActivated(button); });
    };
    m_services.tray.onNotificationAreaChanged = [this] {
        attempt(m_services.reporter, Subsystem::Shell, "following the notification area",
                [this] { notificationAreaChanged(); });
    };
    m_services.tray.show(TrayImage, TrayTip);
    m_trayAdded = true;
}

void Application::removeTrayIcon() {
    if (!m_trayAdded)
        return;
    m_services.tray.hide();
    m_services.tray.onActivated = nullptr;
    m_services.tray.onNotificationAreaChanged = nullptr;
    m_trayAdded = false;
    m_hiddenAtStart = false;
}

void Application::trayActivated(core::Tray::Button button) {
    // The left button brings the window forward and opens the pop-up menu; the others do nothing.
    if (button != core::Tray::Button::Left || !m_view)
        return;
    m_view->bringToFront();
    m_view->popUpTrayMenu();
}

void Application::hideAtStart() {
    m_hiddenAtStart = true;
    keepWithinReach();
}

void Application::notificationAreaChanged() {
    keepWithinReach();
    // Once an area has shown itself, the window stays hidden as the user asked, even when the area goes for a
    // moment (a panel that restarts).
    if (m_services.tray.hasNotificationArea())
        m_hiddenAtStart = false;
}

void Application::keepWithinReach() {
    if (!m_hiddenAtStart)
        return;
    // Hidden with nowhere to find it again, the window could only come back through a second start.
    if (m_services.tray.hasNotificationArea())
        hide();
    else
        showMinimised();
}

} // namespace skarpo::core::app
