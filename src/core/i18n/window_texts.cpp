/*
 * Writes a language's texts into a window through writers that the caller supplies, and turns a
 * failed write into a log entry, a fixed French error box and the closing of that window.
 */
#include "core/i18n/window_texts.h"

#include "core/base/attempt.h"

namespace skarpo::core::i18n {

bool applyWindowTexts(const Catalog& catalog, const std::vector<WindowText>& targets,
                      core::MessageBoxes& messages, core::Reporter& reporter, const std::string& windowName,
                      const std::function<void()>& close) {
    if (attempt(reporter, Subsystem::Localisation, "applying the texts of " + windowName, [&] {
            for (const WindowText& target : targets)
                if (const auto text = catalog.find(target.code))
                    target.write(*text);
        }))
        return true;
    // A broken file must not take the program down unannounced.
    messages.tell("Erreur dans le fichier de langages", "Skarpo");
    // Closing comes after the box; after it only the return follows, since the window may be gone.
    close();
    return false;
}

} // namespace skarpo::core::i18n
