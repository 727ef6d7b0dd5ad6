#include "core/i18n/failure_notice.h"

namespace skarpo::core::i18n {

void tellFailure(Catalog& catalog, core::MessageBoxes& messages, std::string_view code,
                 const std::string& where, int icon) {
    // The text is fetched before the box is shown, as for every box.
    std::string text = catalog.lookup(code);
    if (!where.empty())
        text += "\n" + where;
    messages.show(text, "Skarpo", icon | core::MbOkOnly);
}

} // namespace skarpo::core::i18n
