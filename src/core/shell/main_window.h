#pragma once

#include "core/controls/controls.h"
#include "core/controls/window.h"

namespace skarpo::core::shell {

// The main window's model: every control, list and menu in its design state. It holds no logic; the
// subsystems attach their handlers (see MainWindowController).
class MainWindow : public controls::Window {
  public:
    MainWindow();

    // Contents of the duration list, with the duration each entry stands for.
    struct Duration {
        const char* entry;
        const char* duration;
    };
    static constexpr Duration Durations[] = {
        {"30 minutes", "00:30:00"}, {"45 minutes", "00:45:00"}, {"1 heure", "01:00:00"},
        {"1 heure 30", "01:30:00"}, {"2 heures", "02:00:00"},   {"2 heures 30", "02:30:00"},
        {"3 heures", "03:00:00"},   {"4 heures", "04:00:00"},
    };

    controls::Frame& Frame1;
    controls::OptionGroup modes;
    controls::CheckBox& Check1;
    controls::CheckBox& Check2;
    controls::CheckBox& Check4;
    controls::CheckBox& Check3;
    controls::ComboBox& Combo2;
    controls::Label& Label5;
    controls::Frame& Frame2;
    controls::OptionButton& Option1;
    controls::TimePicker& DT2;
    controls::Label& Label2;
    controls::TimePicker& DT1;
    controls::Label& Label4;
    controls::Label& Label3;
    controls::OptionButton& Option2;
    controls::TimePicker& DT3;
    controls::Label& Label1;
    controls::ComboBox& Combo1;
    controls::Label& Label6;
    controls::Label& Label7;
    controls::CommandButton& Command1;
    controls::CommandButton& Command2;
    controls::CommandButton& Command3;
    controls::StatusBar& StatusBar1;
    controls::Timer& Timer2;
    controls::Timer& Timer1;
    controls::ListBox& List1;
    controls::ListBox& List2;
    controls::TextBox& Text6;
    controls::Label& Label8;
    controls::Label& Label9;

    controls::MenuItem& action;
    controls::MenuItem& connect;
    controls::MenuItem& deconnect;
    controls::MenuItem& sep;
    controls::MenuItem& quitter;
    controls::MenuItem& language;
    controls::MenuArray langue;
    controls::MenuItem& apropos;
    controls::MenuItem& aide;
    controls::MenuItem& sep1;
    controls::MenuItem& ap1;
    controls::MenuItem& mnuicone;
    controls::MenuItem& ouvrir;
    controls::MenuItem& sep4;
    controls::MenuItem& conec;
    controls::MenuItem& deconec;
    controls::MenuItem& sep3;
    controls::MenuItem& help;
    controls::MenuItem& ap;
    controls::MenuItem& sep5;
    controls::MenuItem& quit;
};

} // namespace skarpo::core::shell
