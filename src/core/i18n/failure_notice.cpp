#include "core/i18n/failure_notice.h"

#include "core/i18n/builtin_texts.h"

namespace skarpo::core::i18n {

void tellFailure(Catalog& catalog, core::MessageBoxes& messages, const std::string& code,
                 const std::string& where, core::MessageBoxes::Icon icon) {
    // The text is fetched before the box is shown, as for every box.
    std::string text = catalog.LookupText(code, builtInText(code));
    if (!where.empty())
        text += "\n" + where;
    messages.tell(text, "Skarpo", icon);
}

} // namespace skarpo::core::i18n
