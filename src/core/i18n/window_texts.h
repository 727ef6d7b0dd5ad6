#pragma once

#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/i18n/catalog.h"

#include <functional>
#include <string>
#include <vector>

namespace skarpo::core::i18n {

// Where a window shows the text of one code.
struct WindowText {
    std::string code;
    std::function<void(const std::string&)> write;
};

// Writes the catalog's texts into the window named `windowName`, target by target in order; a code that the
// language in use does not give leaves its targets as they are, so they keep the text of the language shown
// before. When a write fails, the writing stops there (targets already written keep their new texts), the
// reason is logged, the box "Erreur dans le fichier de langages" is shown and `close` closes the window;
// false then. Nothing of the caller is touched after the box: the window may have gone while the box was
// open.
bool applyWindowTexts(const Catalog& catalog, const std::vector<WindowText>& targets,
                      core::MessageBoxes& messages, core::Reporter& reporter, const std::string& windowName,
                      const std::function<void()>& close);

} // namespace skarpo::core::i18n
