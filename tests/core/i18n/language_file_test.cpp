/*
 * Checks the chain that reads the language file. FieldReader splits text into fields, and
 * decodeLanguageFile turns raw bytes into UTF-8. languageFilePaths and readLanguageFile find and
 * read the file through a FakeFileSystem. languageNames and sectionEntries pull the language names
 * and one language's entries out of the decoded text. Most tests loop over case tables whose cases
 * share no state, and each case's name is streamed into any failure. The limits are checked as
 * well: a ten-million-character line, MaxLanguageFileBytes, MaxLanguages and MaxEntries.
 */
#include "core/base/failure.h"
#include "core/i18n/language_file.h"
#include "fakes/fake_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace skarpo;
using namespace std::string_literals;
using Strings = std::vector<std::string>;

namespace {

// Every field of a text, in order.
Strings readFields(std::string_view text) {
    Strings fields;
    core::i18n::FieldReader reader(text);
    // next() returns an empty optional only at the end of the text, so empty fields still come
    // back as empty strings.
    while (auto field = reader.next())
        fields.push_back(std::move(*field));
    return fields;
}

TEST(FieldReader, SplitsByTheFieldRules) {
    struct Case {
        const char* name;
        std::string text;
        Strings fields;
    };
    // Worked cases: "a,b," gives two fields, because a final comma opens no field, while the two
    // line ends in "a\n\nb" enclose an empty one. In "\"c\"\"d\"", the doubled quote is no escape:
    // "c" closes at the second quote and "\"d\"" is dropped as what follows it.
    const std::vector<Case> cases = {
        {"commas and line ends", "a,b\nc", {"a", "b", "c"}},
        {"an empty line gives an empty field", "a\n\nb\n", {"a", "", "b"}},
        {"a comma before the line end", "a,\nb", {"a", "", "b"}},
        {"nothing after a final comma or line end", "a,b,", {"a", "b"}},
        {"an empty text", "", {}},
        {"a quoted field holds commas", "\"C104=one, two\",C105=x", {"C104=one, two", "C105=x"}},
        {"blanks around a field are dropped", "  a  ,\tb\t\n   \nc", {"a", "b", "", "c"}},
        {"blanks inside quotes are kept", " \" C133=dans \" ,x", {" C133=dans ", "x"}},
        {"blanks after '=' are kept", "C134= minutes", {"C134= minutes"}},
        {"what follows a closing quote is dropped", "\"a\" junk,b\n\"c\"\"d\"\ne", {"a", "b", "c", "e"}},
        {"a quote inside a field is a character", "say \"hi\",x", {"say \"hi\"", "x"}},
        {"a quoted field runs over line ends", "\"a\nb\",c", {"a\nb", "c"}},
        {"an unterminated quote runs to the end", "x\n\"C100=a,\r\nb", {"x", "C100=a,\r\nb"}},
        {"CR LF and lone CR end lines", "a\r\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
        {"no line end at the end of the file", "[English]\nC100=x", {"[English]", "C100=x"}},
        {"a NUL byte is a character", "a\0b,c"s, {"a\0b"s, "c"}},
        {"an empty quoted field", "\"\",a", {"", "a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readFields(c.text), c.fields) << c.name;
}

// Trace: the second field is "C100=", five characters, plus ten million x's, giving 10'000'005;
// the CR LF ends it, so "C101=y" stands alone.
TEST(FieldReader, ReadsAVeryLongLineAsOneField) {
    const std::string text = "[A]\nC100=" + std::string(10'000'000, 'x') + "\r\nC101=y";
    const Strings fields = readFields(text);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].size(), 10'000'005u);
    EXPECT_EQ(fields[2], "C101=y");
}

TEST(LanguageFile, DecodesUtf8AsItIsAndAnythingElseAsWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // A file counts as UTF-8 only if all of it is; one bad byte sends the whole file through
    // Windows-1252, which is why the valid "é" in that case comes out as two characters.
    const std::vector<Case> cases = {
        {"ASCII", "C113=Language", "C113=Language"},
        {"UTF-8", "[Français]\nC126=Déconnecté", "[Français]\nC126=Déconnecté"},
        {"a byte-order mark is dropped", "\xEF\xBB\xBF[Español]", "[Español]"},
        {"Windows-1252 letters",
         "[Fran\xE7"
         "ais]\nC126=D\xE9"
         "connect\xE9",
         "[Français]\nC126=Déconnecté"},
        {"Windows-1252 0x80 to 0x9F", "\x80\x85\x8C\x92\x9F", "€…Œ’Ÿ"},
        {"unassigned bytes stand for C1 controls", "\x81\x9D", "\xC2\x81\xC2\x9D"},
        {"one bad sequence makes the whole file Windows-1252", "é \xE9", "Ã© é"},
        {"an overlong form is not UTF-8", "\xC0\xAF", "À¯"},
        {"an encoded surrogate is not UTF-8", "\xED\xA0\x80", "í\xC2\xA0€"},
        {"a cut sequence at the end is not UTF-8", "ab\xE2\x82", "abâ‚"},
        {"NUL bytes stay", "a\0b"s, "a\0b"s},
    };
    // Whichever decoding a case takes, the result must itself be valid UTF-8, including the C1
    // controls and the NUL byte.
    for (const Case& c : cases) {
        const std::string text = core::i18n::decodeLanguageFile(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(core::i18n::isValidUtf8(text)) << c.name;
    }
}

// Only a last folder named exactly "bin" adds a second place, the program's folder under the share
// folder beside it. A trailing slash is ignored, while "sbin", "Bin" or a bin earlier in the path
// add nothing. For example, "/bin" gives "/share/..." as its second place.
TEST(LanguageFile, IsLookedForBesideTheProgramThenInTheDataFolderOfABinFolder) {
    struct Case {
        std::string folder;
        Strings paths;
    };
    const std::vector<Case> cases = {
        {"/opt/skarpo", {"/opt/skarpo/skarpolanguage.ini"}},
        {"/opt/skarpo/", {"/opt/skarpo/skarpolanguage.ini"}},
        {"/", {"/skarpolanguage.ini"}},
        {"/usr/bin", {"/usr/bin/skarpolanguage.ini", "/usr/share/skarpo/skarpolanguage.ini"}},
        {"/usr/local/bin/",
         {"/usr/local/bin/skarpolanguage.ini", "/usr/local/share/skarpo/skarpolanguage.ini"}},
        {"/bin", {"/bin/skarpolanguage.ini", "/share/skarpo/skarpolanguage.ini"}},
        {"/opt/sbin", {"/opt/sbin/skarpolanguage.ini"}},
        {"/opt/bin/skarpo", {"/opt/bin/skarpo/skarpolanguage.ini"}},
        {"/opt/Bin", {"/opt/Bin/skarpolanguage.ini"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::i18n::languageFilePaths(c.folder), c.paths) << c.folder;
}

TEST(LanguageFile, TakesTheFirstPlaceThatHoldsAReadableFile) {
    const std::string beside = "/usr/bin/skarpolanguage.ini";
    const std::string shared = "/usr/share/skarpo/skarpolanguage.ini";
    struct Case {
        const char* name;
        // A plain function pointer; each captureless lambda below converts to it.
        void (*setUp)(fakes::FakeFileSystem&, const std::string& beside, const std::string& shared);
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"beside the program first",
         [](auto& fs, auto& b, auto& s) {
             fs.files[b] = "beside";
             fs.files[s] = "shared";
         },
         "beside"},
        {"missing beside", [](auto& fs, auto&, auto& s) { fs.files[s] = "shared"; }, "shared"},
        {"a folder beside",
         [](auto& fs, auto& b, auto& s) {
             fs.folders.insert(b);
             fs.files[s] = "shared";
         },
         "shared"},
        {"unreadable beside",
         [](auto& fs, auto& b, auto& s) {
             fs.unreadable.insert(b);
             fs.files[s] = "shared";
         },
         "shared"},
        {"too large beside",
         [](auto& fs, auto& b, auto& s) {
             // One byte over MaxLanguageFileBytes makes the beside file unusable, so the search
             // moves on to the shared place.
             fs.files[b] = std::string(core::i18n::MaxLanguageFileBytes + 1, 'x');
             fs.files[s] = "shared";
         },
         "shared"},
        {"nowhere", [](auto&, auto&, auto&) {}, std::nullopt},
        {"only folders",
         [](auto& fs, auto& b, auto& s) {
             fs.folders.insert(b);
             fs.folders.insert(s);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case, so no file from an earlier case is seen by the next.
        fakes::FakeFileSystem files;
        c.setUp(files, beside, shared);
        EXPECT_EQ(core::i18n::readLanguageFile(files, "/usr/bin"), c.text) << c.name;
    }

    // A file that is there but cannot be used, and nothing readable after it, is a failure that names it: not
    // the same as no file at all.
    const auto failure = [](const fakes::FakeFileSystem& files) -> std::string {
        try {
            core::i18n::readLanguageFile(files, "/usr/bin");
        } catch (const core::Failure& failure) {
            return failure.what();
        }
        // Without a throw the helper returns a marker, so a missing failure shows as a plain
        // mismatch.
        return "<no failure>";
    };
    // The beside file cannot be read and the shared place is a folder, so the failure names the
    // beside file.
    fakes::FakeFileSystem unreadable;
    unreadable.unreadable.insert(beside);
    unreadable.folders.insert(shared);
    EXPECT_EQ(failure(unreadable), "the language file " + beside + " cannot be read");
    fakes::FakeFileSystem tooLarge;
    // Nothing is beside the program and the shared file is too large, so this time the failure
    // names the shared file.
    tooLarge.files[shared] = std::string(core::i18n::MaxLanguageFileBytes + 1, 'x');
    EXPECT_EQ(failure(tooLarge), "the language file " + shared + " is too large to be one");
}

TEST(LanguageFile, NamesAndSectionsFollowTheHeaders) {
    struct Case {
        const char* name;
        std::string text;
        Strings names;
    };
    // The closing character is dropped without being checked: "[Deutsch" loses its "h", "[x" gives
    // an empty name, and "[Españ" drops "ñ" whole rather than half of its bytes. A lone "[" stops
    // the scan, so "[B]" after it is never listed.
    const std::vector<Case> cases = {
        {"headers in file order",
         "[Français]\nC1=a\n[English]\n[Deutsch]",
         {"Français", "English", "Deutsch"}},
        {"no header", "C100=x\nC113=y", {}},
        {"a header after a comma", "[A]\nC100=a,[B]\nC100=b", {"A", "B"}},
        {"the last character goes whatever it is", "[Deutsch\n[Español)\n[x", {"Deutsc", "Español", ""}},
        {"a several-byte last character goes whole", "[Españ", {"Espa"}},
        {"a lone '[' ends the names", "[A]\n[\n[B]", {"A"}},
        {"an empty name", "[]\n[A]", {"", "A"}},
        {"a quoted header", "\"[A, B]\"", {"A, B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::i18n::languageNames(c.text), c.names) << c.name;

    std::string many;
    for (int i = 0; i < 1500; ++i)
        many += "[L" + std::to_string(i) + "]\n";
    // 1500 headers run past the cap, and the list stops at exactly MaxLanguages.
    EXPECT_EQ(core::i18n::languageNames(many).size(), core::i18n::MaxLanguages);
}

TEST(LanguageFile, SectionRunsFromItsHeaderToTheNextNamesHeader) {
    const std::string file =
        "C100=before\n[A]\nC100=a\n\nC101=a2,\n[B]\nC100=b\n[C]\nC100=c\n[B]\nC100=b again";
    struct Case {
        const char* name;
        const char* language;
        std::optional<std::string> next;
        Strings entries;
    };
    // A section ends at the first header carrying the next name after its own header; C has no
    // next name, so its section runs on over the second "[B]". Empty fields, such as the blank
    // line and the one after "C101=a2,", are dropped.
    const std::vector<Case> cases = {
        {"first section, empty fields dropped", "A", "B", {"C100=a", "C101=a2"}},
        {"the first header of the name counts", "B", "C", {"C100=b"}},
        {"the last one runs to the end of the file", "C", std::nullopt, {"C100=c", "[B]", "C100=b again"}},
        {"a next name that no header carries runs on to the end",
         "A",
         "Z",
         {"C100=a", "C101=a2", "[B]", "C100=b", "[C]", "C100=c", "[B]", "C100=b again"}},
        {"a name without its header gives nothing", "Z", std::nullopt, {}},
        {"names are compared exactly", "b", std::nullopt, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::i18n::sectionEntries(file, c.language, c.next), c.entries) << c.name;

    // MaxEntries + 5 non-empty fields under one header; the result stops at MaxEntries.
    std::string huge = "[A]\n";
    for (std::size_t i = 0; i < core::i18n::MaxEntries + 5; ++i)
        huge += "a,";
    EXPECT_EQ(core::i18n::sectionEntries(huge, "A", std::nullopt).size(), core::i18n::MaxEntries);
}

} // namespace
