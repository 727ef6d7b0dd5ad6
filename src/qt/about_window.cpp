/*
 * Builds the About window's widgets around a core::windows::About model, which carries out the
 * actions. The two links and the system-information button run the model's actions through
 * guarded, with the reporter and the widget's object name. The layout fixes the window's size.
 * Enter and Esc are routed to the buttons by shortcuts, and closing the window emits closed.
 */
#include "qt/about_window.h"

#include "qt/built_in_icon.h"
#include "qt/frame_accessible.h"
#include "qt/guarded.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

namespace skarpo::qt {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A text the user can click, drawn as a link.
class Link : public QLabel {
  public:
    Link(const char* name, const std::string& text, core::Reporter& reporter, std::function<void()> follow,
         QWidget* parent)
        : QLabel(q(text), parent), m_reporter(reporter), m_follow(std::move(follow)) {
        // The object name is also the name that guarded is given when the link is followed.
        setObjectName(QLatin1String(name));
        QFont bold = font();
        bold.setBold(true);
        bold.setUnderline(true);
        setFont(bold);
        QPalette colours = palette();
        // The palette's link colour becomes the text colour, so the label looks like a link in any
        // theme.
        colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
        setPalette(colours);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // Acts only on a left-button release inside the label, so dragging off it before letting
        // go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(m_reporter, objectName().toStdString(), m_follow);
    }

  private:
    core::Reporter& m_reporter;
    std::function<void()> m_follow;
};

QLabel* text(const char* name, const std::string& text, QWidget* parent) {
    auto* w = new QLabel(q(text), parent);
    w->setObjectName(QLatin1String(name));
    // Horizontally centred and top-aligned; callers override this where needed, as for the
    // disclaimer.
    w->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return w;
}

// One pixel of a colour of the window's palette across the window.
QWidget* line(const char* name, QPalette::ColorRole colour, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    // A fixed height of 1 and a background filled with the given role make the widget draw as a
    // one-pixel line.
    w->setFixedHeight(1);
    w->setAutoFillBackground(true);
    w->setBackgroundRole(colour);
    return w;
}

} // namespace

AboutWindow::AboutWindow(core::Desktop& desktop, core::SystemInformation& systemInformation,
                         core::MessageBoxes& messages, core::Reporter& reporter)
    : m_about(desktop, systemInformation, messages, reporter) {
    // Every visible text comes from the model's texts.
    const core::windows::About::Texts texts = core::windows::About::texts();
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(q(texts.caption));
    setWindowIcon(builtInIcon(QStringLiteral("skarpo")));
    // Out of the task bar, no minimise button; the layout fixes its size.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    announceAsFrame(this);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    // The icon is sized by the style's message-box icon metric.
    icon->setPixmap(windowIcon().pixmap(style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));
    QLabel* title = text("title", texts.title, this);
    QFont big = title->font();
    big.setBold(true);
    // The title is 2.4 times the normal point size.
    big.setPointSizeF(big.pointSizeF() * 2.4);
    title->setFont(big);
    QLabel* version = text("version", texts.version, this);
    QLabel* description = text("description", texts.description, this);
    description->setWordWrap(true);
    auto* webLink = new Link(
        "webLink", texts.webLink, reporter, [this] { m_about.openWebSite(); }, this);
    auto* mailLink = new Link(
        "mailLink", texts.mailLink, reporter, [this] { m_about.writeMail(); }, this);
    // Etched: a shadow over a light line.
    QWidget* shadow = line("separatorShadow", QPalette::Dark, this);
    QWidget* light = line("separatorLight", QPalette::Light, this);
    QLabel* disclaimer = text("disclaimer", texts.disclaimer, this);
    disclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    disclaimer->setWordWrap(true);
    // A minimum width of 44 average characters keeps the notice from wrapping into a narrow
    // column.
    disclaimer->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    auto* ok = new QPushButton(q(texts.ok), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // setDefault only marks the button; the Enter shortcuts below do the pressing.
    ok->setDefault(true);
    auto* toolButton = new QPushButton(q(texts.systemInformation), this);
    toolButton->setObjectName(QStringLiteral("systemInformationButton"));

    auto* header = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{title, version, description, webLink, mailLink})
        header->addWidget(w, 0, Qt::AlignHCenter);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    // Stretch 1 gives the header all the width the icon does not need.
    top->addLayout(header, 1);
    auto* separator = new QVBoxLayout;
    // Zero spacing makes the dark and light lines touch, which gives the etched look.
    separator->setSpacing(0);
    separator->addWidget(shadow);
    separator->addWidget(light);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(toolButton);
    // The stretch keeps both buttons at the top, beside the notice.
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(disclaimer, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize sizes the window to the layout's size hint and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(separator);
    layout->addLayout(bottom);
    setTabOrder(ok, toolButton);

    // close() runs closeEvent, which emits closed.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    // The reporter is captured by reference, so it must outlive the window.
    connect(toolButton, &QPushButton::clicked, this, [this, &reporter] {
        guarded(reporter, "systemInformationButton", [this] { m_about.startSystemInformation(); });
    });
    // A plain window has no dialog keys of its own: Enter presses the button that has the focus, else OK; Esc
    // presses OK.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, ok, [this, ok] {
            // The button with the focus in this window wins. With the system-information button
            // focused, Enter presses it; otherwise OK is pressed.
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            (focused && focused->window() == this ? focused : ok)->animateClick();
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc always presses OK and so closes the window.
    connect(escape, &QShortcut::activated, ok, &QPushButton::animateClick);
}

void AboutWindow::bringForward() {
    // Shown, raised and then activated, so a hidden or covered window comes to the front.
    show();
    raise();
    activateWindow();
}

void AboutWindow::closeEvent(QCloseEvent* e) {
    // The close is always accepted; the owner reacts to closed.
    e->accept();
    emit closed();
}

} // namespace skarpo::qt
