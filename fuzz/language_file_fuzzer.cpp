// Feeds any bytes to the program as its language file: decoding, the field reader, the language names, and
// then the application's start-up over them (the loading of the stored language into the catalog, the
// language menu, the main window's texts) and a pick of every language in the menu. Besides crashes and
// sanitizer reports, it stops on a broken promise of those parts.
#include "core/app/application.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/i18n/language_file.h"
#include "core/settings/settings.h"
#include "fakes/fake_services.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace skarpo;

namespace {

void require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

constexpr char Folder[] = "/opt/skarpo/bin";

// The program on fakes, its language file being the bytes given.
struct Program : fakes::FakeServices {
    explicit Program(std::string_view bytes) : FakeServices(core::TimeOfDay::fromHms(10, 0, 0)) {
        // The second place is used when the first holds a folder.
        files.folders.insert(std::string(Folder) + "/" + core::i18n::LanguageFileName);
        files.files["/opt/skarpo/share/skarpo/" + std::string(core::i18n::LanguageFileName)] =
            std::string(bytes);
    }

    core::app::Application app{{clock, network, settings, autostart, messages, tray, files, secondary, Folder,
                                std::string(Folder) + "/skarpo", reporter, notifications}};
};

// The main window shows the text of every code the language gives, and keeps the one shown before for a code
// it lacks: what the window should show after `catalog` was applied over `shown`.
void applied(std::map<std::string, std::string, std::less<>>& shown, const core::i18n::Catalog& catalog) {
    for (const auto& [code, text] : catalog.texts())
        shown.insert_or_assign(code, text);
}

void requireShown(const core::app::Application& app,
                  const std::map<std::string, std::string, std::less<>>& shown) {
    for (const auto& builtIn : core::i18n::BuiltInTexts) {
        const auto found = shown.find(builtIn.code);
        require(app.text(builtIn.code) == (found != shown.end() ? found->second : std::string(builtIn.text)),
                "the window shows the language's text, else the one shown before, else the built-in one");
    }
}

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

    // The whole program over the same bytes, through the file seam, with a stored choice: the second language
    // when there is one.
    Program program(bytes);
    core::app::Application& app = program.app;
    program.settings.values[std::string(core::settings::LanguageKey)] =
        names.size() > 1 ? names[1] : core::i18n::BuiltInLanguage;
    app.start();
    require(app.startupCompleted(), "start-up runs to its end over any language file");
    const std::vector<std::string> menu =
        names.empty() ? std::vector<std::string>{core::i18n::BuiltInLanguage} : names;
    require(app.languageMenu() == menu, "the language menu lists the names of the headers");
    require(app.languageTicked() && *app.languageTicked() < menu.size(), "a language entry is ticked");
    std::map<std::string, std::string, std::less<>> shown;
    applied(shown, app.catalog);
    requireShown(app, shown);

    // Every language in turn, as picked in the menu (at most a few: each pick reads the whole file again).
    for (std::size_t i = 0; i < menu.size() && i < 8; ++i) {
        app.pickLanguage(i);
        require(app.languageTicked() == i, "the picked entry is ticked");
        require(program.settings.value(std::string(core::settings::LanguageKey)) == menu[i],
                "the picked language is remembered");
        // A name that repeats loads its last section; the built-in language alone loads none.
        std::optional<std::size_t> loaded;
        for (std::size_t j = 0; j < names.size(); ++j)
            if (names[j] == menu[i])
                loaded = j;
        if (!loaded) {
            require(app.catalog.texts().empty(), "no language loaded gives no text");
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
            require(app.catalog.find(builtIn.code) == expected,
                    "a code gives the text of the last entry carrying it");
        }
        applied(shown, app.catalog);
        requireShown(app, shown);
    }
    require(program.messages.shown.empty() &&
                app.windowState() != core::app::Application::WindowState::Closed,
            "the texts of a language never fail");
    return 0;
}
