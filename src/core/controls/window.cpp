/*
 * Implements the window model's state changes, and forwards to its host the requests only a window
 * system can serve, doing nothing when there is no host. State changes notify the window's
 * ChangeNotifier only when something actually changes. A closed window stays closed: show and
 * showMinimised ignore it.
 */
#include "core/controls/window.h"

#include <algorithm>

namespace skarpo::core::controls {

Window::Window(std::string name, std::string caption, int clientWidthTwips, int clientHeightTwips)
    : m_name(std::move(name)), m_caption(std::move(caption)), m_clientWidth(clientWidthTwips),
      m_clientHeight(clientHeightTwips) {}

void Window::setCaption(const std::string& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_changes.notify();
}

void Window::show() {
    // A visible minimised window passes this test and is restored to Normal here directly, without
    // the onResize that setState raises.
    if (m_closed || (m_visible && m_state == State::Normal))
        return;
    m_visible = true;
    m_state = State::Normal;
    m_changes.notify();
}

void Window::hide() {
    if (!m_visible)
        return;
    m_visible = false;
    m_changes.notify();
}

void Window::showMinimised() {
    if (m_closed || (m_visible && m_state == State::Minimised))
        return;
    m_visible = true;
    // When the window is already minimised but hidden, only its visibility changes, so one notice
    // is enough and onResize is not raised.
    if (m_state == State::Minimised)
        m_changes.notify();
    else
        setState(State::Minimised);
}

void Window::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    m_changes.notify();
    if (onResize)
        onResize();
}

void Window::close() {
    if (m_closed)
        return;
    // onUnload runs before the window is marked closed, so during it closed() is still false and
    // visible() is as before.
    if (onUnload)
        onUnload();
    m_closed = true;
    m_visible = false;
    m_changes.notify();
}

void Window::bringToFront() {
    if (m_host)
        m_host->bringToFront();
}

void Window::popupMenu(MenuItem& menu) {
    if (m_host)
        m_host->popupMenu(menu);
}

void Window::repaint() {
    if (m_host)
        m_host->repaint();
}

Control* Window::control(const std::string& name) const {
    const auto it = std::find_if(m_controls.begin(), m_controls.end(),
                                 [&](const Control* c) { return c->name() == name; });
    return it == m_controls.end() ? nullptr : *it;
}

bool Window::isPopupOnly(const MenuItem& menu) const {
    return std::find(m_popupOnly.begin(), m_popupOnly.end(), &menu) != m_popupOnly.end();
}

} // namespace skarpo::core::controls
