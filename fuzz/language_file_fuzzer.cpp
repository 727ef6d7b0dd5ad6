// Feeds any bytes to the program as its language file: decoding, the field reader, the language names, the
// loading of every language into the catalog, the language menu, lookups of every code and the main window's
// texts. Besides crashes and sanitizer reports, it stops on a broken promise of those parts.
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/i18n/language_file.h"
#include "core/i18n/languages.h"
#include "core/settings/settings_store.h"
#include "core/shell/main_window.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_reporter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace skarpo;

namespace {

void require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

constexpr char Folder[] = "/opt/skarpo/bin";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string text = core::i18n::decodeLanguageFile(bytes);
    require(core::i18n::isValidUtf8(text), "the decoded text is UTF-8");
    if (core::i18n::isValidUtf8(bytes) && bytes.substr(0, 3) != "\xEF\xBB\xBF")
        require(text == bytes, "a UTF-8 file is taken as it is");

    const auto names = core::i18n::languageNames(text);
    for (const std::string& name : names)
        require(core::i18n::isValidUtf8(name), "a language name is UTF-8");

    // The whole program side over the same bytes, through the file seam; the second place is used when the
    // first holds a folder.
    fakes::FakeFileSystem files;
    files.folders.insert(std::string(Folder) + "/skarpolanguage.ini");
    files.files["/opt/skarpo/share/skarpo/skarpolanguage.ini"] = std::string(bytes);
    fakes::FakeRegistry registry;
    fakes::FakeMessageBoxes messages;
    core::shell::MainWindow form;
    core::i18n::Catalog catalog(form.catalogEntries, form.lookupResult);
    fakes::FakeReporter reporter;
    core::i18n::Languages languages(form, catalog, registry, files, messages, reporter, Folder);
    form.catalogEntries.onClick = [&] { catalog.entrySelected(); };
    form.languageNames.onClick = [&] { languages.loadSelectedLanguage(); };
    form.languageEntries.onClick = [&](int index) { languages.pickLanguage(index); };
    // A stored choice: the second language when there is one.
    registry.keys[core::settings::SettingsStore::SettingsKey]["Langu"] =
        names.size() > 1 ? names[1] : "Français";
    registry.setKeyPath(core::settings::SettingsStore::SettingsKey);

    languages.readLanguageNames();
    require(form.languageNames.entries() == names, "languageNames holds the names of the headers");
    languages.buildLanguageMenu();
    languages.selectChosenLanguage();
    int ticked = 0;
    for (int i = 0; i < form.languageEntries.count(); ++i)
        ticked += form.languageEntries[i].checked() ? 1 : 0;
    require(ticked == 1, "exactly one language entry is ticked");
    require(languages.applyMainWindowTexts(), "the window texts apply");

    // Every language in turn, as picked in the menu (at most a few: each pick reads the whole file again).
    for (int i = 0; i < form.languageEntries.count() && i < 8; ++i) {
        form.languageEntries[i].click();
        for (const std::string& entry : form.catalogEntries.entries())
            require(!entry.empty(), "the catalog never holds an empty entry");
        for (const auto& builtIn : core::i18n::BuiltInTexts) {
            const std::string code(builtIn.code);
            const std::string found = catalog.lookup(code, "\x01");
            require(found == "\x01" ||
                        (form.catalogEntries.listIndex() >= 0 &&
                         form.catalogEntries.list(form.catalogEntries.listIndex()).compare(0, 4, code) == 0),
                    "a lookup that matched leaves its entry selected");
        }
    }
    require(messages.shown.empty() && !form.closed(), "the texts of a language never fail");
    return 0;
}
