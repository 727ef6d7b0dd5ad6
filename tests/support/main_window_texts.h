#pragma once

#include "core/shell/main_window.h"

#include <functional>
#include <string>
#include <vector>

namespace skarpo::test {

// Where each coded text of the main window can be read back.
struct Shown {
    const char* code;
    std::function<std::string(core::shell::MainWindow&)> text;
};
inline const std::vector<Shown> MainWindowTexts = {
    {"C100", [](auto& f) { return f.Check1.caption(); }},
    {"C101", [](auto& f) { return f.Check2.caption(); }},
    {"C102", [](auto& f) { return f.Check4.caption(); }},
    {"C103", [](auto& f) { return f.Check3.caption(); }},
    {"C104", [](auto& f) { return f.Frame1.caption(); }},
    {"C105", [](auto& f) { return f.Label5.caption(); }},
    {"C106", [](auto& f) { return f.Option1.caption(); }},
    {"C107", [](auto& f) { return f.Label2.caption(); }},
    {"C108", [](auto& f) { return f.Label4.caption(); }},
    {"C109", [](auto& f) { return f.Option2.caption(); }},
    {"C110", [](auto& f) { return f.Label1.caption(); }},
    {"C111", [](auto& f) { return f.Label6.caption(); }},
    {"C112", [](auto& f) { return f.action.caption(); }},
    {"C113", [](auto& f) { return f.language.caption(); }},
    {"C114", [](auto& f) { return f.apropos.caption(); }},
    {"C115", [](auto& f) { return f.StatusBar1.panel(1).text; }},
    {"C117", [](auto& f) { return f.connect.caption(); }},
    {"C117", [](auto& f) { return f.conec.caption(); }},
    {"C118", [](auto& f) { return f.deconnect.caption(); }},
    {"C118", [](auto& f) { return f.deconec.caption(); }},
    {"C119", [](auto& f) { return f.quitter.caption(); }},
    {"C119", [](auto& f) { return f.quit.caption(); }},
    {"C120", [](auto& f) { return f.aide.caption(); }},
    {"C120", [](auto& f) { return f.help.caption(); }},
    {"C121", [](auto& f) { return f.ap1.caption(); }},
    {"C121", [](auto& f) { return f.ap.caption(); }},
    {"C122", [](auto& f) { return f.Command1.toolTip(); }},
    {"C123", [](auto& f) { return f.Command2.toolTip(); }},
    {"C124", [](auto& f) { return f.Command3.toolTip(); }},
    {"C126", [](auto& f) { return f.StatusBar1.panel(2).text; }},
    {"C135", [](auto& f) { return f.ouvrir.caption(); }},
};

} // namespace skarpo::test
