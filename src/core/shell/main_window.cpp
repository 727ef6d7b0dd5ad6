#include "core/shell/main_window.h"

#include "core/i18n/builtin_texts.h"

namespace skarpo::core::shell {

using controls::Alignment;
using controls::CheckBox;
using controls::ComboBox;
using controls::CommandButton;
using controls::Frame;
using controls::Label;
using controls::ListBox;
using controls::OptionButton;
using controls::StatusBar;
using controls::TextBox;
using controls::TimePicker;
using controls::Timer;
// The design texts are the built-in texts of their codes.
using i18n::builtInText;

namespace {

// Hidden holders keep working values; the user never sees them.
template <typename T> T& hidden(T& control) {
    control.setVisible(false);
    return control;
}

} // namespace

MainWindow::MainWindow()
    : Window("Form1", "Skarpo", 5640, 3990),
      Frame1(make<Frame>("Frame1", controls::Twips{120, 120, 4575, 3375}, builtInText("C104"))),
      Check1(make<CheckBox>("Check1", controls::Twips{120, 360, 3615, 195}, builtInText("C100"), &Frame1)),
      Check2(make<CheckBox>("Check2", controls::Twips{120, 600, 3615, 195}, builtInText("C101"), &Frame1)),
      Check4(make<CheckBox>("Check4", controls::Twips{120, 840, 3615, 195}, builtInText("C102"), &Frame1)),
      Check3(make<CheckBox>("Check3", controls::Twips{120, 1080, 2775, 195}, builtInText("C103"), &Frame1)),
      Combo2(make<ComboBox>("Combo2", controls::Twips{3000, 1040, 615, 315}, &Frame1)),
      Label5(make<Label>("Label5", controls::Twips{3600, 1080, 855, 255}, builtInText("C105"), &Frame1,
                         Alignment::Right)),
      Frame2(make<Frame>("Frame2", controls::Twips{240, 1440, 4095, 135}, "", &Frame1)),
      Option1(make<OptionButton>("Option1", controls::Twips{120, 1680, 2895, 255}, builtInText("C106"), modes,
                                 &Frame1)),
      DT2(hidden(make<TimePicker>("DT2", controls::Twips{2760, 1680, 1095, 255}, &Frame1))),
      Label2(make<Label>("Label2", controls::Twips{360, 2040, 855, 255}, builtInText("C107"), &Frame1)),
      DT1(make<TimePicker>("DT1", controls::Twips{1320, 1995, 1215, 330}, &Frame1)),
      Label4(make<Label>("Label4", controls::Twips{2760, 2040, 495, 255}, builtInText("C108"), &Frame1,
                         Alignment::Right)),
      Label3(make<Label>("Label3", controls::Twips{3480, 2040, 735, 255}, "Label3", &Frame1)),
      Option2(make<OptionButton>("Option2", controls::Twips{120, 2520, 3135, 255}, builtInText("C109"), modes,
                                 &Frame1)),
      DT3(hidden(make<TimePicker>("DT3", controls::Twips{2760, 2520, 1095, 255}, &Frame1))),
      Label1(make<Label>("Label1", controls::Twips{360, 2880, 975, 255}, builtInText("C110"), &Frame1)),
      Combo1(make<ComboBox>("Combo1", controls::Twips{1320, 2840, 1215, 315}, &Frame1)),
      Label6(make<Label>("Label6", controls::Twips{2760, 2880, 495, 255}, builtInText("C111"), &Frame1,
                         Alignment::Right)),
      Label7(make<Label>("Label7", controls::Twips{3480, 2880, 735, 255}, "Label7", &Frame1)),
      Command1(make<CommandButton>("Command1", controls::Twips{4800, 240, 735, 975}, "", nullptr, "save")),
      Command2(make<CommandButton>("Command2", controls::Twips{4800, 1320, 735, 975}, "", nullptr, "reset")),
      Command3(make<CommandButton>("Command3", controls::Twips{4800, 2400, 735, 975}, "", nullptr, "hide")),
      StatusBar1(make<StatusBar>("StatusBar1", controls::Twips{0, 3600, 5640, 390})),
      Timer2(make<Timer>("Timer2", 1000)), Timer1(make<Timer>("Timer1", 1000)),
      List1(hidden(make<ListBox>("List1", controls::Twips{120, 3720, 1335, 1425}))),
      List2(hidden(make<ListBox>("List2", controls::Twips{1680, 3720, 1455, 1425}))),
      Text6(hidden(make<TextBox>("Text6", controls::Twips{3240, 4440, 1815, 285}, "Text1"))),
      Label8(hidden(make<Label>("Label8", controls::Twips{360, 240, 1215, 255}, "Label8", &Frame1))),
      Label9(hidden(make<Label>("Label9", controls::Twips{360, 480, 4095, 255}, "Label9", &Frame1))),
      action(menuBar().add("action", builtInText("C112"))),
      connect(action.add("connect", builtInText("C117"))),
      deconnect(action.add("deconnect", builtInText("C118"))), sep(action.addSeparator("sep")),
      quitter(action.add("quitter", builtInText("C119"))),
      language(menuBar().add("language", builtInText("C113"))), langue(language, "langue"),
      apropos(menuBar().add("apropos", builtInText("C114"))), aide(apropos.add("aide", builtInText("C120"))),
      sep1(apropos.addSeparator("sep1")), ap1(apropos.add("ap1", builtInText("C121"))),
      mnuicone(menuBar().add("mnuicone", "mnuicone")), ouvrir(mnuicone.add("ouvrir", builtInText("C135"))),
      sep4(mnuicone.addSeparator("sep4")), conec(mnuicone.add("conec", builtInText("C117"))),
      deconec(mnuicone.add("deconec", builtInText("C118"))), sep3(mnuicone.addSeparator("sep3")),
      help(mnuicone.add("help", builtInText("C120"))), ap(mnuicone.add("ap", builtInText("C121"))),
      sep5(mnuicone.addSeparator("sep5")), quit(mnuicone.add("quit", builtInText("C119"))) {
    centred = true;
    Option1.setValue(true);
    Command1.setToolTip(builtInText("C122"));
    Command2.setToolTip(builtInText("C123"));
    Command3.setToolTip(builtInText("C124"));
    StatusBar1.addPanel({builtInText(i18n::text::ClosingActive), 2220});
    StatusBar1.addPanel({"", 1440});
    StatusBar1.addPanel({"", 1000, StatusBar::PanelStyle::Date});
    StatusBar1.addPanel({"", 900});
    langue.load(0, "essai");
    markPopupOnly(mnuicone);
    // What assistive tools name the input controls by.
    Label2.captionFor = &DT1;
    Label1.captionFor = &Combo1;
    Label5.captionFor = &Combo2;
}

} // namespace skarpo::core::shell
