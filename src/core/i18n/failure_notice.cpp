#include "core/i18n/failure_notice.h"

namespace skarpo::core::i18n {

void tellFailure(const Catalog& catalog, core::MessageBoxes& messages, std::string_view code,
                 const std::string& where, core::MessageBoxes::Icon icon) {
    // The text is fetched before the box is shown, as for every box.
    std::string text = catalog.text(code);
    if (!where.empty())
        text += "\n" + where;
    messages.tell(text, "Skarpo", icon);
}

} // namespace skarpo::core::i18n
