/*
 * Shows the help model as a fixed-size tool window: a tab bar over a framed stack of three pages,
 * then a close button. Every text comes from the model by Part. m_parts maps each part to the
 * widget that shows it, and showText and showPage redraw when the model calls onTextChanged or
 * onPageChanged. A tab click is passed to the model, and the bar and pages are then set back to
 * the model's page. An application-wide event filter reports window deactivations to the tracker.
 * A WindowActivate that the tracker attributes to the program calls the model's activated().
 */
#include "qt/help_window.h"

#include "qt/built_in_icon.h"
#include "qt/frame_accessible.h"
#include "qt/guarded.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>

namespace skarpo::qt {

using Part = core::windows::Help::Part;
using Page = core::windows::Help::Page;

namespace {

// Used both as the window's object name and as the control name under which a failing activation
// handler is logged.
constexpr char Name[] = "helpWindow";

// The pages' area, framed as a tab widget's pane under its tab bar.
class Pane : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Draws a tab widget's frame with the north shape so the pane joins the bar above it; the
    // bar's own base line is turned off for this.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        frame.shape = QTabBar::RoundedNorth;
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    }
};

// Paragraph wraps and keeps the plain font; Heading is bold and underlined; Underlined is only
// underlined; neither of the last two wraps.
enum class Look { Paragraph, Heading, Underlined };

QLabel* label(const char* name, Look look, QWidget* parent) {
    auto* w = new QLabel(parent);
    w->setObjectName(QLatin1String(name));
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w->setWordWrap(look == Look::Paragraph);
    if (look != Look::Paragraph) {
        QFont font = w->font();
        font.setUnderline(true);
        font.setBold(look == Look::Heading);
        w->setFont(font);
    }
    return w;
}

} // namespace

HelpWindow::HelpWindow(const core::i18n::Catalog& catalog, core::MessageBoxes& messages,
                       core::Reporter& reporter, ActivationTracker& activation)
    : m_help(catalog, messages, reporter), m_reporter(reporter), m_tracker(activation) {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QString::fromUtf8(core::windows::Help::Caption));
    setWindowIcon(builtInIcon(QStringLiteral("skarpo")));
    // Out of the task bar, no minimise button; its size follows its texts (the layout fixes it).
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    announceAsFrame(this);

    auto* layout = new QVBoxLayout(this);
    // The window's size is fixed to the layout's size hint and follows it whenever a text changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setExpanding(false);
    // Every tab shows its whole text: the window widens rather than eliding or scrolling the tabs.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setDrawBase(false);
    // showText maps these three parts to tab indices 0 to 2 by their offset from GeneralTab. They
    // must therefore stay consecutive in Part and in the Page order.
    for (Part tab : {Part::GeneralTab, Part::ClosingTab, Part::ButtonsTab})
        m_tabs->addTab(QString::fromStdString(m_help.text(tab)));
    auto* pane = new Pane(this);
    // Page indices follow buildPages' order (general, closing, buttons), the same indices the tab
    // bar uses; showPage relies on this.
    m_pages = new QStackedLayout(pane);
    buildPages(m_pages);
    auto* closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // showText casts this slot to QPushButton and every other non-tab slot to QLabel.
    m_parts[static_cast<std::size_t>(Part::CloseButton)] = closeButton;

    // Zero spacing keeps the tab bar flush on the pane; the gap before the button is added by hand
    // instead.
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(pane);
    layout->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);
    setTabOrder(m_tabs, closeButton);

    // Fills every part once before the model's callbacks are set; each non-tab slot of m_parts
    // must be set by now.
    for (std::size_t part = 0; part < core::windows::Help::PartCount; ++part)
        showText(static_cast<Part>(part));
    showPage();

    m_help.onTextChanged = [this](Part part) { showText(part); };
    m_help.onPageChanged = [this] { showPage(); };
    // The failure's box may be open while the window goes (the pop-up menu's "Quitter" closes it).
    m_help.onClose = [window = QPointer<HelpWindow>(this)] {
        if (window)
            window->close();
    };
    // Mouse, keys, wheel and the accessibility Press action all change the current tab; the program's own
    // changes are made with the bar's signals blocked.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // The index is -1 only when the bar has no tabs. showPage() runs in every case, so if the
        // model refuses or fails the change, the bar returns to the model's page.
        if (index >= 0)
            guarded(m_reporter, "tabs", [&] { m_help.showPage(static_cast<Page>(index)); });
        showPage();
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Every deactivation of the program's windows, to tell a hand-over from one of them.
    qApp->installEventFilter(this);
}

// part records each label in m_parts under its Part; column stacks labels on a page with a stretch
// below, then adds the page to the stack.
void HelpWindow::buildPages(QStackedLayout* pages) {
    auto part = [this](Part p, const char* name, Look look, QWidget* page) {
        QLabel* w = label(name, look, page);
        m_parts[static_cast<std::size_t>(p)] = w;
        return w;
    };
    auto column = [&pages](const char* name, std::initializer_list<QWidget*> labels, QWidget* page) {
        page->setObjectName(QLatin1String(name));
        auto* layout = new QVBoxLayout(page);
        for (QWidget* w : labels)
            layout->addWidget(w);
        layout->addStretch();
        pages->addWidget(page);
    };
    // Paragraphs are set at a width that reads well; the pages grow downwards for longer texts.
    auto* general = new QWidget;
    // 64 average characters: with a 7-pixel average that gives 448 pixels.
    general->setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    column("generalPage",
           {part(Part::Introduction, "introduction", Look::Paragraph, general),
            part(Part::GeneralHeading, "generalHeading", Look::Heading, general),
            part(Part::StartAtLoginHelp, "startAtLoginHelp", Look::Paragraph, general),
            part(Part::HideAtStartHelp, "hideAtStartHelp", Look::Paragraph, general),
            part(Part::ClosingOffHelp, "closingOffHelp", Look::Paragraph, general),
            part(Part::WarnBeforeStopHelp, "warnBeforeStopHelp", Look::Paragraph, general)},
           general);
    auto* closing = new QWidget;
    column("closingPage",
           {part(Part::ClosingHeading, "closingHeading", Look::Heading, closing),
            part(Part::FixedTimeHeading, "fixedTimeHeading", Look::Underlined, closing),
            part(Part::FixedTimeHelp, "fixedTimeHelp", Look::Paragraph, closing),
            part(Part::FixedTimeHowTo, "fixedTimeHowTo", Look::Paragraph, closing),
            part(Part::DurationHeading, "durationHeading", Look::Underlined, closing),
            part(Part::DurationHelp, "durationHelp", Look::Paragraph, closing),
            part(Part::DurationHowTo, "durationHowTo", Look::Paragraph, closing)},
           closing);

    // The images of the main window's save, reset and hide buttons, beside the labels that explain them.
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("buttonsPage"));
    auto* grid = new QGridLayout(buttons);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    int row = 0;
    // One grid row per button: its image in column 0, aligned to the top, and its explaining label
    // in column 1.
    for (const auto& [help, name, image, imageName] :
         {std::tuple{Part::SaveHelp, "saveHelp", "save", "saveImage"},
          std::tuple{Part::ResetHelp, "resetHelp", "reset", "resetImage"},
          std::tuple{Part::HideHelp, "hideHelp", "hide", "hideImage"}}) {
        auto* picture = new QLabel(buttons);
        picture->setObjectName(QLatin1String(imageName));
        picture->setPixmap(builtInIcon(QLatin1String(image)).pixmap(iconSize));
        grid->addWidget(picture, row, 0, Qt::AlignTop);
        grid->addWidget(part(help, name, Look::Paragraph, buttons), row, 1);
        ++row;
    }
    // A stretching row after the last keeps the rows at the top; column 1 takes any spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    pages->addWidget(buttons);
}

void HelpWindow::showText(Part part) {
    const QString text = QString::fromStdString(m_help.text(part));
    switch (part) {
    case Part::GeneralTab:
    case Part::ClosingTab:
    case Part::ButtonsTab:
        // With the three tabs consecutive in Part, ClosingTab gives index 1.
        m_tabs->setTabText(static_cast<int>(part) - static_cast<int>(Part::GeneralTab), text);
        return;
    case Part::CloseButton:
        static_cast<QPushButton*>(m_parts[static_cast<std::size_t>(part)])->setText(text);
        return;
    default:
        static_cast<QLabel*>(m_parts[static_cast<std::size_t>(part)])->setText(text);
    }
}

void HelpWindow::showPage() {
    // Blocked so that setting the index does not emit currentChanged and send the change back to
    // the model.
    const QSignalBlocker blocker(m_tabs);
    const int page = static_cast<int>(m_help.page());
    m_tabs->setCurrentIndex(page);
    m_pages->setCurrentIndex(page);
}

void HelpWindow::bringForward() {
    // requested is set before show and activateWindow, so it is in place when the resulting
    // activation is checked by the tracker.
    if (!isActiveWindow())
        m_activation.requested = true;
    show();
    raise();
    activateWindow();
}

bool HelpWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && m_tracker.fromProgram(m_activation)) {
        // The texts may say something in a message box, and while it waits the window may go.
        const QPointer<HelpWindow> alive(this);
        guarded(m_reporter, Name, [this] { m_help.activated(); });
        // The window was destroyed while the model ran; none of its members may be touched, so the
        // event ends here.
        if (!alive)
            return true;
    }
    return QWidget::event(e);
}

// Sees every object's events. Only top-level widgets' deactivations are reported, and false lets
// each event go on as usual.
bool HelpWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        m_tracker.windowDeactivated();
    return false;
}

void HelpWindow::showEvent(QShowEvent* e) {
    // Marks the next activation as the first after showing, for the tracker.
    m_activation.first = true;
    QWidget::showEvent(e);
}

void HelpWindow::closeEvent(QCloseEvent* e) {
    // The window is only hidden; closed tells the owner it went.
    e->accept();
    emit closed();
}

} // namespace skarpo::qt
