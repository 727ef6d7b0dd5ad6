/*
 * Declares the main window's model, which has no behaviour of its own. Each control and menu item
 * is a reference that the constructor binds, while the option group and the language menu array
 * are held by value. A static table maps the duration list's entries to their lengths.
 */
#pragma once

#include "platform/controls/simple_controls.h"
#include "platform/controls/structure_controls.h"
#include "platform/controls/value_controls.h"
#include "platform/controls/window.h"

namespace skarpo::shell {

// The main window's model: every control, list and menu in its design state. It holds no logic; the
// subsystems attach their handlers (see MainWindow).
class Form1 : public platform::Window {
public:
    Form1();

    // Contents of the duration list, with the duration each entry stands for.
    struct Duration {
        const char* entry;
        const char* duration;
    };
    // Each entry maps to an hh:mm:ss length; for example "1 heure 30" stands for 01:30:00.
    static constexpr Duration Durations[] = {
        {"30 minutes", "00:30:00"}, {"45 minutes", "00:45:00"}, {"1 heure", "01:00:00"},
        {"1 heure 30", "01:30:00"}, {"2 heures", "02:00:00"},   {"2 heures 30", "02:30:00"},
        {"3 heures", "03:00:00"},   {"4 heures", "04:00:00"},
    };

    platform::Frame& Frame1;
    platform::OptionGroup modes;
    platform::CheckBox& Check1;
    platform::CheckBox& Check2;
    platform::CheckBox& Check4;
    platform::CheckBox& Check3;
    // Holds the lead choices; Supervision::leadFor turns the entries "1" to "10" into that many
    // minutes.
    platform::ComboBox& Combo2;
    platform::Label& Label5;
    platform::Frame& Frame2;
    platform::OptionButton& Option1;
    // Holds the time Status last showed, which is the time Supervision decides on.
    platform::TimePicker& DT2;
    platform::Label& Label2;
    platform::TimePicker& DT1;
    platform::Label& Label4;
    platform::Label& Label3;
    platform::OptionButton& Option2;
    platform::TimePicker& DT3;
    platform::Label& Label1;
    platform::ComboBox& Combo1;
    platform::Label& Label6;
    platform::Label& Label7;
    platform::CommandButton& Command1;
    platform::CommandButton& Command2;
    platform::CommandButton& Command3;
    platform::StatusBar& StatusBar1;
    // Drives Status::Timer2_Timer, which puts the clock in status panel 4.
    platform::Timer& Timer2;
    // Drives Supervision::Timer1_Timer, the once-a-second supervision tick.
    platform::Timer& Timer1;
    platform::ListBox& List1;
    platform::ListBox& List2;
    platform::TextBox& Text6;
    platform::Label& Label8;
    // Keeps the executable path that MainWindow::executablePath builds.
    platform::Label& Label9;

    platform::MenuItem& action;
    platform::MenuItem& connect;
    platform::MenuItem& deconnect;
    platform::MenuItem& sep;
    platform::MenuItem& quitter;
    platform::MenuItem& language;
    // Holds one entry per language, built at start-up by buildLanguageMenu.
    platform::MenuArray langue;
    platform::MenuItem& apropos;
    platform::MenuItem& aide;
    platform::MenuItem& sep1;
    platform::MenuItem& ap1;
    platform::MenuItem& mnuicone;
    platform::MenuItem& ouvrir;
    platform::MenuItem& sep4;
    platform::MenuItem& conec;
    platform::MenuItem& deconec;
    platform::MenuItem& sep3;
    platform::MenuItem& help;
    platform::MenuItem& ap;
    platform::MenuItem& sep5;
    platform::MenuItem& quit;
};

} // namespace skarpo::shell
