#pragma once

#include <array>
#include <string>
#include <string_view>

namespace skarpo::core::i18n {

// The program's own texts: French, shown for every code that the current language does not give. This table
// is their one source: the windows' design texts and every lookup's fallback are read from it; the French
// section of the shipped language file repeats them (the file format needs it, so that choosing French
// overwrites every text), and a test holds the two equal.
struct BuiltInText {
    std::string_view code;
    std::string_view text;
};

extern const std::array<BuiltInText, 68> BuiltInTexts;

// The built-in text of a code; empty for a code the program does not use.
std::string builtInText(std::string_view code);

// The language the built-in texts are in: the language menu's only entry when the file names no language.
inline constexpr char BuiltInLanguage[] = "Français";

// The codes that the program's logic looks up, by what they say. (The windows' texts are listed with their
// widgets, in the Qt main window's showTexts and in Help::targets.)
namespace text {
inline constexpr std::string_view ClosingActive = "C115";
inline constexpr std::string_view ClosingInactive = "C116";
inline constexpr std::string_view Online = "C125";
inline constexpr std::string_view Offline = "C126";
inline constexpr std::string_view SaveQuestion = "C127";
inline constexpr std::string_view SaveTitle = "C128";
inline constexpr std::string_view ResetQuestion = "C129";
inline constexpr std::string_view ResetTitle = "C130";
inline constexpr std::string_view QuitQuestion = "C131";
inline constexpr std::string_view QuitTitle = "C132";
// The warning reads: WarningBefore, the number of minutes, WarningAfter.
inline constexpr std::string_view WarningBefore = "C133";
inline constexpr std::string_view WarningAfter = "C134";
// The warning's notice: its two actions, and what it says once the stop was postponed (the new stop follows).
inline constexpr std::string_view DisconnectNowAction = "C165";
inline constexpr std::string_view PostponeAction = "C166";
inline constexpr std::string_view PostponedTo = "C168";
// Failures the user must know about; the file's path follows on a line of its own.
inline constexpr std::string_view SaveFailed = "C153";
inline constexpr std::string_view ResetFailed = "C154";
inline constexpr std::string_view SettingsUnreadable = "C155";
inline constexpr std::string_view LanguageNotRemembered = "C156";
} // namespace text

} // namespace skarpo::core::i18n
