#pragma once

#include "core/base/message_boxes.h"
#include "core/i18n/catalog.h"

#include <string>
#include <string_view>

namespace skarpo::core::i18n {

// Tells the user of a failure they must know about, in one box titled "Skarpo" with an OK button: the text of
// `code` in the current language (its built-in French text by default), then `where` (a file's path) on a
// line of its own when it names a place.
void tellFailure(const Catalog& catalog, core::MessageBoxes& messages, std::string_view code,
                 const std::string& where, core::MessageBoxes::Icon icon);

} // namespace skarpo::core::i18n
