#include "qt/program_bus_object.h"

#include <utility>

namespace skarpo::qt {

ProgramBusObject::ProgramBusObject(QDBusConnection bus) : m_bus(std::move(bus)) {}

void ProgramBusObject::answerShow(std::function<bool()> show) {
    m_show = std::move(show);
    for (const QDBusMessage& call : std::exchange(m_early, {}))
        m_bus.send(call.createReply(QVariant(m_show())));
}

bool ProgramBusObject::Show() {
    if (m_show)
        return m_show();
    setDelayedReply(true);
    m_early.append(message());
    return false;
}

} // namespace skarpo::qt
