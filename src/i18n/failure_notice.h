#pragma once

#include "i18n/catalog.h"
#include "platform/message_box.h"

#include <string>

namespace skarpo::i18n {

// Tells the user of a failure they must know about, in one box titled "Skarpo" with an OK button: the text of
// `code` in the current language (its built-in French text by default), then `where` (a file's path) on a
// line of its own when it names a place. `icon` is a message box icon style.
void tellFailure(Catalog& catalog, platform::MessageBoxes& messages, const std::string& code,
                 const std::string& where, int icon);

} // namespace skarpo::i18n
