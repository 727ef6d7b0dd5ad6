/*
 * Builds the main window's design state: every control, menu and timer is made with its name, a
 * position and size in twips, its design caption from the built-in texts, and its parent frame.
 * The constructor body then sets what has no constructor argument: the default closing mode, tool
 * tips, the status-bar panels, the first language entry, the pop-up-only tray menu and the
 * label-to-control links. chosenDuration turns the duration list's index back into a table entry.
 * textTargets pairs each text code with a setter that writes that text into the window, so a
 * language's texts can later replace the design captions.
 */
#include "core/shell/main_window.h"

#include "core/i18n/builtin_texts.h"

namespace skarpo::core::shell {

using controls::Alignment;
using controls::CheckBox;
using controls::ComboBox;
using controls::CommandButton;
using controls::Frame;
using controls::Label;
using controls::OptionButton;
using controls::StatusBar;
using controls::TimePicker;
using controls::Timer;
// The design texts are the built-in texts of their codes.
using i18n::builtInText;

// Members are initialised in their declaration order in the header, not in this list's order. The
// children can take &settingsFrame because it is declared first, the option buttons can join
// closingModeGroup because it is declared before them, and languageEntries follows languageMenu.
// Reordering the header's members can therefore hand a control a parent that is not built yet. The
// status bar starts at 3600 and is 390 high, so it ends at 3990, the window's own height, and it
// spans the full 5640 width.
MainWindow::MainWindow()
    : Window("mainWindow", "Skarpo", 5640, 3990),
      settingsFrame(make<Frame>("settingsFrame", controls::Twips{120, 120, 4575, 3375}, builtInText("C104"))),
      startAtLogin(make<CheckBox>("startAtLogin", controls::Twips{120, 360, 3615, 195}, builtInText("C100"),
                                  &settingsFrame)),
      hideAtStart(make<CheckBox>("hideAtStart", controls::Twips{120, 600, 3615, 195}, builtInText("C101"),
                                 &settingsFrame)),
      closingOff(make<CheckBox>("closingOff", controls::Twips{120, 840, 3615, 195}, builtInText("C102"),
                                &settingsFrame)),
      warnBeforeStop(make<CheckBox>("warnBeforeStop", controls::Twips{120, 1080, 2775, 195},
                                    builtInText("C103"), &settingsFrame)),
      warningLead(make<ComboBox>("warningLead", controls::Twips{3000, 1040, 615, 315}, &settingsFrame)),
      warningLeadLabel(make<Label>("warningLeadLabel", controls::Twips{3600, 1080, 855, 255},
                                   builtInText("C105"), &settingsFrame, Alignment::Right)),
      modeSeparator(make<Frame>("modeSeparator", controls::Twips{240, 1440, 4095, 135}, "", &settingsFrame)),
      fixedTimeMode(make<OptionButton>("fixedTimeMode", controls::Twips{120, 1680, 2895, 255},
                                       builtInText("C106"), closingModeGroup, &settingsFrame)),
      stopTimeLabel(make<Label>("stopTimeLabel", controls::Twips{360, 2040, 855, 255}, builtInText("C107"),
                                &settingsFrame)),
      stopTime(make<TimePicker>("stopTime", controls::Twips{1320, 1995, 1215, 330}, &settingsFrame)),
      countdownLabel(make<Label>("countdownLabel", controls::Twips{2760, 2040, 495, 255}, builtInText("C108"),
                                 &settingsFrame, Alignment::Right)),
      countdown(make<Label>("countdown", controls::Twips{3480, 2040, 735, 255}, "", &settingsFrame)),
      durationMode(make<OptionButton>("durationMode", controls::Twips{120, 2520, 3135, 255},
                                      builtInText("C109"), closingModeGroup, &settingsFrame)),
      durationLabel(make<Label>("durationLabel", controls::Twips{360, 2880, 975, 255}, builtInText("C110"),
                                &settingsFrame)),
      duration(make<ComboBox>("duration", controls::Twips{1320, 2840, 1215, 315}, &settingsFrame)),
      durationStopTimeLabel(make<Label>("durationStopTimeLabel", controls::Twips{2760, 2880, 495, 255},
                                        builtInText("C111"), &settingsFrame, Alignment::Right)),
      durationStopTime(
          make<Label>("durationStopTime", controls::Twips{3480, 2880, 735, 255}, "", &settingsFrame)),
      saveButton(
          make<CommandButton>("saveButton", controls::Twips{4800, 240, 735, 975}, "", nullptr, "save")),
      resetButton(
          make<CommandButton>("resetButton", controls::Twips{4800, 1320, 735, 975}, "", nullptr, "reset")),
      hideButton(
          make<CommandButton>("hideButton", controls::Twips{4800, 2400, 735, 975}, "", nullptr, "hide")),
      statusBar(make<StatusBar>("statusBar", controls::Twips{0, 3600, 5640, 390})),
      clockTimer(make<Timer>("clockTimer", 1000)), supervisionTimer(make<Timer>("supervisionTimer", 1000)),
      actionsMenu(menuBar().add("actionsMenu", builtInText("C112"))),
      connectNow(actionsMenu.add("connectNow", builtInText("C117"))),
      disconnectNow(actionsMenu.add("disconnectNow", builtInText("C118"))),
      actionsSeparator(actionsMenu.addSeparator("actionsSeparator")),
      quitProgram(actionsMenu.add("quitProgram", builtInText("C119"))),
      languageMenu(menuBar().add("languageMenu", builtInText("C113"))),
      languageEntries(languageMenu, "languageEntries"),
      aboutMenu(menuBar().add("aboutMenu", builtInText("C114"))),
      showHelp(aboutMenu.add("showHelp", builtInText("C120"))),
      aboutSeparator(aboutMenu.addSeparator("aboutSeparator")),
      showAbout(aboutMenu.add("showAbout", builtInText("C121"))), trayMenu(menuBar().add("trayMenu", "")),
      trayOpen(trayMenu.add("trayOpen", builtInText("C135"))),
      trayOpenSeparator(trayMenu.addSeparator("trayOpenSeparator")),
      trayConnectNow(trayMenu.add("trayConnectNow", builtInText("C117"))),
      trayDisconnectNow(trayMenu.add("trayDisconnectNow", builtInText("C118"))),
      trayCommandsSeparator(trayMenu.addSeparator("trayCommandsSeparator")),
      trayHelp(trayMenu.add("trayHelp", builtInText("C120"))),
      trayAbout(trayMenu.add("trayAbout", builtInText("C121"))),
      trayQuitSeparator(trayMenu.addSeparator("trayQuitSeparator")),
      trayQuit(trayMenu.add("trayQuit", builtInText("C119"))) {
    centred = true;
    // Fixed time is the mode chosen by design. This is also why runStartup disables the duration
    // list until settings are loaded.
    fixedTimeMode.setValue(true);
    saveButton.setToolTip(builtInText("C122"));
    resetButton.setToolTip(builtInText("C123"));
    hideButton.setToolTip(builtInText("C124"));
    // The panels are numbered from 1 in the order they are added: setPanelText(1, …) in
    // textTargets writes this closing-state panel. The widths add up to 2220 + 1440 + 1000 + 900 =
    // 5560 twips, which fits within the 5640-wide bar.
    statusBar.addPanel({builtInText(i18n::text::ClosingActive), 2220});
    statusBar.addPanel({"", 1440});
    statusBar.addPanel({"", 1000, StatusBar::PanelStyle::Date});
    statusBar.addPanel({"", 900});
    // Entry 0 exists from design. showLanguageMenu therefore only recaptions it and loads new
    // entries from index 1 on.
    languageEntries.load(0, "essai");
    // The tray menu is built on the menu bar like the other menus, with an empty caption. It is
    // marked pop-up-only so that it serves as the icon's menu.
    markPopupOnly(trayMenu);
    // What assistive tools name the input controls by.
    stopTimeLabel.captionFor = &stopTime;
    durationLabel.captionFor = &duration;
    warningLeadLabel.captionFor = &warningLead;
}

// This gives null for a negative index or for one past the table. The list index maps to the table
// index because start-up adds the list's items in table order. For example, index 2 gives
// &DurationChoices[2].
const MainWindow::DurationChoice* MainWindow::chosenDuration() const {
    const int chosen = duration.listIndex();
    return chosen >= 0 && chosen < static_cast<int>(std::size(DurationChoices)) ? &DurationChoices[chosen]
                                                                                : nullptr;
}

// The setters hold references to this window's own controls, so the list is only usable while the
// window lives. A new list is built on every call, which lets entries that depend on the window's
// state pick up that state.
std::vector<i18n::WindowText> MainWindow::textTargets() {
    auto caption = [](auto& control) { return [&control](const std::string& t) { control.setCaption(t); }; };
    // A menu-bar item and its tray twin share one code, so both menus always show the same text.
    auto both = [](controls::MenuItem& a, controls::MenuItem& b) {
        return [&a, &b](const std::string& t) {
            a.setCaption(t);
            b.setCaption(t);
        };
    };
    auto tip = [](CommandButton& b) { return [&b](const std::string& t) { b.setToolTip(t); }; };
    // The key for panel 1 is chosen when the list is built. With closingOff ticked, the list
    // carries ClosingInactive and not ClosingActive, so after a toggle the list must be built
    // again.
    std::vector<i18n::WindowText> targets = {
        {"C100", caption(startAtLogin)},
        {"C101", caption(hideAtStart)},
        {"C102", caption(closingOff)},
        {"C103", caption(warnBeforeStop)},
        {"C104", caption(settingsFrame)},
        {"C105", caption(warningLeadLabel)},
        {"C106", caption(fixedTimeMode)},
        {"C107", caption(stopTimeLabel)},
        {"C108", caption(countdownLabel)},
        {"C109", caption(durationMode)},
        {"C110", caption(durationLabel)},
        {"C111", caption(durationStopTimeLabel)},
        {"C112", caption(actionsMenu)},
        {"C113", caption(languageMenu)},
        {"C114", caption(aboutMenu)},
        {"C117", both(connectNow, trayConnectNow)},
        {"C118", both(disconnectNow, trayDisconnectNow)},
        {"C119", both(quitProgram, trayQuit)},
        {"C120", both(showHelp, trayHelp)},
        {"C121", both(trayAbout, showAbout)},
        {"C122", tip(saveButton)},
        {"C123", tip(resetButton)},
        {"C124", tip(hideButton)},
        {"C135", caption(trayOpen)},
        // Panel 1 says whether the closing is on, as the inactive switch stands now.
        {std::string(closingOff.value() != 0 ? i18n::text::ClosingInactive : i18n::text::ClosingActive),
         [this](const std::string& t) { statusBar.setPanelText(1, t); }},
    };
    // The duration list, once start-up has filled it.
    for (int i = 0; i < static_cast<int>(std::size(DurationChoices)); ++i)
        targets.push_back({std::string(DurationChoices[i].code), [this, i](const std::string& t) {
                               // Targets are made for every table entry even before start-up fills
                               // the list. While the list holds fewer items, for example 0, the
                               // text for a missing item is dropped rather than written past the
                               // list's end.
                               if (i < duration.listCount())
                                   duration.setList(i, t);
                           }});
    return targets;
}

} // namespace skarpo::core::shell
