#include "qt/binders/binder.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skarpo::qt {

using Kind = core::controls::Control::Kind;

namespace {

constexpr std::pair<Kind, Binder> Binders[] = {
    {Kind::CheckBox, &binders::checkBox},
    {Kind::ComboBox, &binders::comboBox},
    {Kind::CommandButton, &binders::commandButton},
    {Kind::Frame, &binders::frame},
    {Kind::Label, &binders::label},
    {Kind::OptionButton, &binders::optionButton},
    {Kind::StatusBar, &binders::statusBar},
    {Kind::TimePicker, &binders::timePicker},
    {Kind::Timer, &binders::timer},
};

constexpr std::array<Binder, core::controls::Control::KindCount> Table = [] {
    std::array<Binder, core::controls::Control::KindCount> table{};
    for (const auto& [kind, binder] : Binders)
        table[static_cast<std::size_t>(kind)] = binder;
    return table;
}();

// A new kind of control needs its binder here. Checked by kind: with the sanitizers on, GCC does not take a
// function's address compared with nullptr as a constant.
constexpr bool everyKindHasABinder() {
    std::array<bool, core::controls::Control::KindCount> bound{};
    for (const auto& entry : Binders)
        bound[static_cast<std::size_t>(entry.first)] = true;
    return std::ranges::all_of(bound, [](bool b) { return b; });
}
static_assert(everyKindHasABinder());

} // namespace

Binder binderFor(Kind kind) {
    return Table[static_cast<std::size_t>(kind)];
}

QIcon binders::iconFor(const std::string& image) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(q(image)));
}

} // namespace skarpo::qt
