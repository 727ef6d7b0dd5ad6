// Feeds any bytes to the program as its language file: decoding, the field reader, the language names, the
// loading of every language into the catalog, the language menu, the text of every code and the help window's
// texts. Besides crashes and sanitizer reports, it stops on a broken promise of those parts.
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/i18n/language_file.h"
#include "core/i18n/languages.h"
#include "core/settings/settings_store.h"
#include "core/windows/help.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_reporter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
    core::i18n::Catalog catalog;
    fakes::FakeReporter reporter;
    core::windows::Help help(catalog, messages, reporter);
    bool helpClosed = false;
    help.onClose = [&helpClosed] { helpClosed = true; };
    core::i18n::Languages languages(catalog, registry, files, messages, reporter, Folder);
    languages.showTexts = [&] { return help.applyTexts(); };
    // A stored choice: the second language when there is one.
    registry.keys[core::settings::SettingsStore::SettingsKey]["Langu"] =
        names.size() > 1 ? names[1] : "Français";
    registry.setKeyPath(core::settings::SettingsStore::SettingsKey);

    languages.readLanguageNames();
    require(languages.names() == names, "the languages are the names of the headers");
    languages.buildLanguageMenu();
    languages.loadChosenLanguage();
    require(languages.ticked() && *languages.ticked() < languages.menu().size(),
            "a language entry is ticked");
    require(languages.showTexts(), "the window texts apply");

    // Every language in turn, as picked in the menu (at most a few: each pick reads the whole file again).
    for (std::size_t i = 0; i < languages.menu().size() && i < 8; ++i) {
        languages.pickLanguage(i);
        require(languages.ticked() == i, "the picked entry is ticked");
        const auto loaded = languages.loaded();
        if (!loaded) {
            require(catalog.texts().empty(), "no language loaded gives no text");
            continue;
        }
        const auto next =
            *loaded + 1 < names.size() ? std::optional<std::string>(names[*loaded + 1]) : std::nullopt;
        const auto entries = core::i18n::sectionEntries(text, names[*loaded], next);
        for (const auto& builtIn : core::i18n::BuiltInTexts) {
            // The last entry whose first four characters are the code gives its text.
            std::optional<std::string> expected;
            for (const std::string& entry : entries)
                if (entry.compare(0, 4, builtIn.code) == 0) {
                    const auto equals = entry.find('=');
                    expected = equals == std::string::npos ? std::string() : entry.substr(equals + 1);
                }
            require(catalog.find(builtIn.code) == expected,
                    "a code gives the text of the last entry carrying it");
        }
    }
    require(messages.shown.empty() && !helpClosed, "the texts of a language never fail");
    return 0;
}
