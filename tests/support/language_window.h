/*
 * Builds a main window controller over a full set of fakes, so a test can set the language file
 * and the stored language, run the form's load, and then read back the language menu, its ticks,
 * the text catalog and whether a language choice was written. The fakes are public members, so a
 * test can also script or inspect them directly. MainWindowTexts pairs each text code with a
 * getter that reads the control showing it.
 */
#pragma once

#include "core/settings/settings_store.h"
#include "core/shell/main_window_controller.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_network.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_tray.h"

#include <functional>
#include <string>
#include <vector>

namespace skarpo::test {

// A main window whose language file and stored settings a test sets before starting it.
class LanguageWindow {
  public:
    static constexpr char Folder[] = "/opt/skarpo";
    static constexpr char File[] = "/opt/skarpo/skarpolanguage.ini";
    // The settings key under which storedLanguage and langu put and read the fake registry's Langu
    // value.
    static constexpr const char* Key = core::settings::SettingsStore::SettingsKey;

    // A given fileSystem replaces the fake files as what the window reads, while file() still
    // writes only into the fake files. folder is the folder the window is told it runs from.
    explicit LanguageWindow(const core::FileSystem* fileSystem = nullptr, std::string folder = Folder)
        : window({clock, network, registry, messages, tray, fileSystem ? *fileSystem : files,
                  std::move(folder), reporter}) {}

    // Writes at the fixed File path, whatever folder the constructor was given.
    void file(std::string text) { files.files[File] = std::move(text); }
    void storedLanguage(const std::string& name) { registry.keys[Key]["Langu"] = name; }
    std::string langu() const { return registry.value(Key, "Langu"); }
    void start() { window.Form_Load(); }
    // Acts as a click on the language menu entry at index, so the controller's own click handling
    // runs.
    void pick(int index) { form.langue[index].click(); }

    std::vector<std::string> menu() const {
        std::vector<std::string> captions;
        for (int i = 0; i < form.langue.count(); ++i)
            captions.push_back(form.langue[i].caption());
        return captions;
    }
    // Lists every checked entry, so a menu with none or several ticked shows up as such.
    std::vector<int> ticked() const {
        std::vector<int> indexes;
        for (int i = 0; i < form.langue.count(); ++i)
            if (form.langue[i].checked())
                indexes.push_back(i);
        return indexes;
    }
    const std::vector<std::string>& catalog() const { return form.List2.entries(); }
    // True when any recorded registry call is a write of Langu; rfind from position 0 tests for
    // the prefix.
    bool wroteLangu() const {
        for (const std::string& call : registry.calls)
            if (call.rfind("WriteValue Langu=", 0) == 0)
                return true;
        return false;
    }

    fakes::FakeClock clock{core::TimeOfDay::fromHms(10, 0, 0)};
    fakes::FakeNetwork network;
    fakes::FakeRegistry registry;
    fakes::FakeMessageBoxes messages;
    fakes::FakeTray tray;
    fakes::FakeFileSystem files;
    fakes::FakeReporter reporter;
    // Declared after the fakes it takes references to, so they are built before it.
    core::shell::MainWindowController window;
    // Bound once window is built; a shorthand for the controller's form.
    core::shell::MainWindow& form = window.form;
};

// Where each coded text of the main window can be read back.
struct Shown {
    const char* code;
    std::function<std::string(core::shell::MainWindow&)> text;
};
// C117 to C121 each appear twice because two controls show the same text, and a test checks both.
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
