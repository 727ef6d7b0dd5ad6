#include "qt/window_view.h"

#include "core/base/attempt.h"
#include "core/controls/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace skarpo::qt {

using core::controls::Alignment;
using core::controls::CheckBox;
using core::controls::ComboBox;
using core::controls::CommandButton;
using core::controls::Control;
using core::controls::Frame;
using core::controls::Label;
using core::controls::Line;
using core::controls::ListBox;
using core::controls::MenuItem;
using core::controls::OptionButton;
using core::controls::PictureBox;
using core::controls::StatusBar;
using core::controls::TabStrip;
using core::controls::TextBox;
using core::controls::TimePicker;
using core::controls::Timer;
using core::controls::Twips;
using core::controls::Window;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QIcon iconFor(const std::string& image) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(q(image)));
}

// A user action reaches the model's handler; a failing handler stops there, its reason logged, and never
// escapes into the event loop.
template <typename F> void guarded(core::Reporter& reporter, const std::string& control, F&& f) {
    core::attempt(reporter, core::Subsystem::Windows, control + " handler", std::forward<F>(f));
}

Qt::Alignment alignmentOf(Alignment a) {
    switch (a) {
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

ViewWidget::ViewWidget(Window& model, core::Reporter& reporter) : m_model(model), m_reporter(reporter) {}

void ViewWidget::closeEvent(QCloseEvent* event) {
    // The model decides: closing unloads it, and the view follows the model.
    event->ignore();
    guarded(m_reporter, m_model.name(), [this] { m_model.close(); });
}

void ViewWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const Window::State state = isMinimized() ? Window::State::Minimised : Window::State::Normal;
        guarded(m_reporter, m_model.name(), [&] { m_model.setState(state); });
    }
    QWidget::changeEvent(event);
}

namespace {

// When the last of the program's windows lost the activation.
QElapsedTimer& lastOwnDeactivation() {
    static QElapsedTimer timer;
    return timer;
}

// A label the user can click.
class ClickableLabel : public QLabel {
  public:
    ClickableLabel(Label& model, core::Reporter& reporter, QWidget* parent)
        : QLabel(parent), m_model(model), m_reporter(reporter) {}

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(m_reporter, m_model.name(), [this] { m_model.click(); });
    }

  private:
    Label& m_model;
    core::Reporter& m_reporter;
};

// An option button of a group that the model keeps. Auto-exclusive, so that it is announced as a radio button
// and the arrow keys move the choice as in any radio group; but the model may clear every button of the
// group, which Qt refuses to an auto-exclusive button.
class OptionButtonWidget : public QRadioButton {
  public:
    explicit OptionButtonWidget(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(true); }

    void showSet(bool set) {
        setAutoExclusive(false);
        setChecked(set);
        setAutoExclusive(true);
    }
    // A click is changing the state: the change is told by the click that follows.
    bool clicking() const { return m_clicking; }

  protected:
    void nextCheckState() override {
        m_clicking = true;
        QRadioButton::nextCheckState();
        m_clicking = false;
    }

  private:
    bool m_clicking = false;
};

QColor colourOf(std::int32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A panel of a status bar and its width from the model, in pixels.
struct StatusPanel {
    QLabel* label;
    int width;
};

// The date panel shows today's date and is as wide as the date of the widest month of the year, so that it
// keeps its size from one month to the next.
QStringList dateTexts(const QLocale& locale, QDate today) {
    QStringList texts{locale.toString(today, QLocale::ShortFormat)};
    for (int month = 1; month <= 12; ++month)
        texts << locale.toString(QDate(today.year(), month, 28), QLocale::ShortFormat);
    return texts;
}

// Places the panels side by side along the bar. Each panel has its width from the model, but never less than
// its widest text needs (a date in a long format, a word of another language, a larger font); what panels
// need beyond their widths is taken from the spare room of the others, the first panel first. Only when all
// texts together are wider than the bar is the last one cut.
void placePanels(QStatusBar& bar, const std::vector<StatusPanel>& panels,
                 const std::vector<QStringList>& texts) {
    constexpr int Edge = 2;
    constexpr int Gap = 2;
    std::vector<int> needs;
    std::vector<int> widths;
    int total = 2 * Edge - Gap;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        QLabel& label = *panels[i].label;
        const QFontMetrics metrics = label.fontMetrics();
        // Room on both sides of the text, as much as a left-aligned label keeps on its left.
        if (const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2; label.indent() != indent)
            label.setIndent(indent);
        int widest = 0;
        for (const QString& text : texts[i])
            widest = std::max(widest, metrics.horizontalAdvance(text));
        needs.push_back(widest + 2 * (label.frameWidth() + label.margin() + label.indent()));
        widths.push_back(std::max(panels[i].width, needs.back()));
        total += widths.back() + Gap;
    }
    int excess = total - bar.width();
    for (std::size_t i = 0; i < panels.size() && excess > 0; ++i) {
        const int given = std::min(excess, widths[i] - needs[i]);
        widths[i] -= given;
        excess -= given;
    }
    int x = Edge;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i].label->setGeometry(x, Edge, widths[i], bar.height() - 2 * Edge);
        x += widths[i] + Gap;
    }
}

} // namespace

void ViewWidget::showEvent(QShowEvent* event) {
    m_firstActivation = true;
    QWidget::showEvent(event);
}

bool ViewWidget::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate) {
        lastOwnDeactivation().start();
    } else if (e->type() == QEvent::WindowActivate) {
        const bool fromProgram =
            m_firstActivation || m_activationRequested ||
            (lastOwnDeactivation().isValid() && lastOwnDeactivation().elapsed() < handOverMs);
        m_firstActivation = false;
        m_activationRequested = false;
        if (fromProgram && m_model.onActivate)
            guarded(m_reporter, m_model.name(), [this] { m_model.onActivate(); });
    }
    return QWidget::event(e);
}

namespace {

// Qt announces a plain top-level widget as a filler: each of the program's windows is a frame, named by its
// caption.
QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<ViewWidget*>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

int WindowView::toPixels(int twips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

WindowView::WindowView(Window& model, core::Reporter& reporter)
    : m_model(model), m_reporter(reporter), m_widget(new ViewWidget(model, reporter)) {
    static const bool accessibleWindows = [] {
        QAccessible::installFactory(&windowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleWindows);
    m_widget->setWindowIcon(iconFor(model.icon));
    // The places were laid out for an 8-point dialog font.
    QFont font = m_widget->font();
    font.setPointSizeF(7.5);
    m_widget->setFont(font);
    auto* layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(m_widget);
    layout->setMenuBar(m_menuBar);
    model.twipsPerPixelX =
        1440.0 /
        (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96.0);
    m_client = new QWidget(m_widget);
    m_client->setFixedSize(toPixels(model.clientWidth()), toPixels(model.clientHeight()));
    layout->addWidget(m_client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (model.minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (!model.showInTaskbar)
        flags = (flags & ~Qt::Window) | Qt::Tool;
    m_widget->setWindowFlags(flags);

    for (Control* control : model.controls())
        createWidget(*control);
    for (Control* control : model.controls())
        if (auto* label = dynamic_cast<Label*>(control); label && label->captionFor)
            if (auto* caption = qobject_cast<QLabel*>(widgetFor(*label)))
                caption->setBuddy(widgetFor(*label->captionFor));

    m_subscriptions.emplace_back(&model.changes(), model.changes().subscribe([this] { syncWindow(); }));
    m_subscriptions.emplace_back(&model.menuBar().changes(), model.menuBar().changes().subscribe([this] {
        // Menus change while one of their entries is being handled: rebuild once that is over.
        if (!m_menuSyncQueued) {
            m_menuSyncQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { syncMenuBar(); }, Qt::QueuedConnection);
        }
    }));
    syncMenuBar();
    m_menuBar->setVisible(m_model.menuBar().count() > 0);
    model.setHost(this);
    syncWindow();
}

WindowView::~WindowView() {
    for (auto& [notifier, id] : m_subscriptions)
        notifier->unsubscribe(id);
    m_model.setHost(nullptr);
    delete m_widget;
}

QWidget* WindowView::widgetFor(const Control& control) const {
    const auto it = m_widgets.find(&control);
    return it == m_widgets.end() ? nullptr : it->second;
}

std::function<void()> WindowView::bind(Control& control, QWidget* widget, std::function<void()> refresh) {
    const Twips p = control.place();
    widget->setGeometry(toPixels(p.left), toPixels(p.top), toPixels(p.width), toPixels(p.height));
    widget->setObjectName(q(control.name()));
    m_widgets[&control] = widget;
    auto update = [&control, widget, refresh] {
        const QSignalBlocker blocker(widget);
        widget->setEnabled(control.enabled());
        widget->setVisible(control.visible());
        refresh();
    };
    m_subscriptions.emplace_back(&control.changes(), control.changes().subscribe(update));
    update();
    return update;
}

void WindowView::createWidget(Control& control) {
    QWidget* parent = control.container() ? widgetFor(*control.container()) : m_client;
    if (!parent)
        parent = m_client;

    if (auto* c = dynamic_cast<CheckBox*>(&control)) {
        auto* w = new QCheckBox(parent);
        const auto update = bind(control, w, [c, w] {
            w->setText(q(c->caption()));
            w->setTristate(c->value() == 2);
            w->setCheckState(c->value() == 0   ? Qt::Unchecked
                             : c->value() == 1 ? Qt::Checked
                                               : Qt::PartiallyChecked);
        });
        // Every user change of the state (click, Space, the accessibility Toggle action) is one click; the
        // model decides the value, and the box shows it.
        connect(w, &QCheckBox::stateChanged, this, [this, c, update] {
            guarded(m_reporter, c->name(), [c] { c->userClick(); });
            update();
        });
    } else if (auto* o = dynamic_cast<OptionButton*>(&control)) {
        auto* w = new OptionButtonWidget(parent);
        const auto update = bind(control, w, [o, w] {
            w->setText(q(o->caption()));
            w->showSet(o->isSet());
        });
        auto choose = [this, o, update] {
            guarded(m_reporter, o->name(), [o] { o->userClick(); });
            update();
        };
        // A click (mouse, Space, an arrow key moving the choice) comes as `clicked`, also on the button
        // already set; the accessibility Toggle action sets the button without a click.
        connect(w, &QRadioButton::clicked, this, choose);
        connect(w, &QRadioButton::toggled, this, [w, choose](bool on) {
            if (on && !w->clicking())
                choose();
        });
    } else if (auto* cb = dynamic_cast<ComboBox*>(&control)) {
        auto* w = new QComboBox(parent);
        w->setEditable(false);
        const auto update = bind(control, w, [cb, w] {
            QStringList items;
            for (const auto& e : cb->entries())
                items << q(e);
            QStringList current;
            for (int i = 0; i < w->count(); ++i)
                current << w->itemText(i);
            if (items != current) {
                w->clear();
                w->addItems(items);
            }
            w->setCurrentIndex(cb->listIndex());
        });
        // `activated` comes for every choice the user makes (list, keys, wheel), also of the entry shown.
        connect(w, &QComboBox::activated, this, [this, cb, update](int index) {
            guarded(m_reporter, cb->name(), [&] { cb->userPick(index); });
            update();
        });
    } else if (auto* lb = dynamic_cast<ListBox*>(&control)) {
        auto* w = new QListWidget(parent);
        connect(w, &QListWidget::itemClicked, this, [this, lb, w](QListWidgetItem* item) {
            guarded(m_reporter, lb->name(), [&] { lb->select(w->row(item)); });
        });
        bind(control, w, [lb, w] {
            w->clear();
            // A hidden holder (the language names, the text catalog) is never seen: rebuilding it at each
            // entry added or selected would make loading a long language quadratic.
            if (!lb->visible())
                return;
            for (const auto& e : lb->entries())
                w->addItem(q(e));
            w->setCurrentRow(lb->listIndex());
        });
    } else if (auto* t = dynamic_cast<TimePicker*>(&control)) {
        auto* w = new QTimeEdit(parent);
        w->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        connect(w, &QTimeEdit::timeChanged, this, [this, t](QTime time) {
            guarded(m_reporter, t->name(), [&] {
                t->setValue(core::TimeOfDay::fromHms(time.hour(), time.minute(), time.second()));
            });
        });
        bind(control, w, [t, w] {
            const int s = t->value().seconds();
            w->setTime(QTime(s / 3600, s / 60 % 60, s % 60));
        });
    } else if (auto* l = dynamic_cast<Label*>(&control)) {
        auto* w = new ClickableLabel(*l, m_reporter, parent);
        w->setWordWrap(l->place().height > 300);
        w->setAlignment(l->place().height > 300
                            ? (alignmentOf(l->alignment()) & ~Qt::AlignVCenter) | Qt::AlignTop
                            : alignmentOf(l->alignment()));
        if (l->bold || l->underline || l->pointSize > 0) {
            QFont font = w->font();
            font.setBold(l->bold);
            font.setUnderline(l->underline);
            if (l->pointSize > 0)
                font.setPointSize(l->pointSize);
            else
                font.setPointSizeF(7.5);
            w->setFont(font);
        }
        if (l->foreColour != Label::NoColour) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, colourOf(l->foreColour));
            w->setPalette(palette);
        }
        if (l->linkCursor)
            w->setCursor(Qt::PointingHandCursor);
        bind(control, w, [l, w] { w->setText(q(l->caption())); });
    } else if (auto* line = dynamic_cast<Line*>(&control)) {
        auto* w = new QWidget(parent);
        w->setAutoFillBackground(true);
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, colourOf(line->colour()));
        w->setPalette(palette);
        bind(control, w, [] {});
        w->resize(w->width(), line->thickness());
    } else if (auto* f = dynamic_cast<Frame*>(&control)) {
        auto* w = new QGroupBox(parent);
        bind(control, w, [f, w] { w->setTitle(q(f->caption())); });
    } else if (auto* b = dynamic_cast<CommandButton*>(&control)) {
        auto* w = new QPushButton(parent);
        if (!b->image().empty()) {
            w->setIcon(iconFor(b->image()));
            w->setIconSize(QSize(32, 32));
        }
        w->setDefault(b->isDefault);
        w->setAutoDefault(b->isDefault);
        connect(w, &QPushButton::clicked, this,
                [this, b] { guarded(m_reporter, b->name(), [b] { b->click(); }); });
        // A plain window has no dialog keys of its own: Enter presses the button that has the focus, else the
        // default button; Esc presses the cancel button.
        if (b->isDefault) {
            for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
                auto* shortcut = new QShortcut(QKeySequence(key), m_widget);
                connect(shortcut, &QShortcut::activated, w, [w] {
                    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
                    (focused && focused->window() == w->window() ? focused : w)->animateClick();
                });
            }
        }
        if (b->isCancel) {
            auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), m_widget);
            connect(shortcut, &QShortcut::activated, w, &QPushButton::animateClick);
        }
        bind(control, w, [b, w] {
            w->setText(q(b->caption()));
            w->setToolTip(q(b->toolTip()));
            // A button that shows only a picture is named by its tool-tip.
            w->setAccessibleName(b->caption().empty() ? q(b->toolTip()) : QString());
        });
    } else if (auto* tb = dynamic_cast<TextBox*>(&control)) {
        auto* w = new QLineEdit(parent);
        bind(control, w, [tb, w] { w->setText(q(tb->text())); });
    } else if (auto* sb = dynamic_cast<StatusBar*>(&control)) {
        auto* w = new QStatusBar(parent);
        w->setSizeGripEnabled(false);
        // The panels are placed by hand (placePanels), not added to the bar's own layout.
        std::vector<StatusPanel> panels;
        for (int i = 1; i <= sb->panelCount(); ++i) {
            auto* panel = new QLabel(w);
            panel->setObjectName(QStringLiteral("%1.panel%2").arg(q(control.name())).arg(i));
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            panels.push_back({panel, toPixels(sb->panel(i).widthTwips)});
        }
        auto refresh = [sb, w, panels] {
            const QDate today = QDate::currentDate();
            std::vector<QStringList> texts;
            for (int i = 1; i <= sb->panelCount(); ++i) {
                const auto& panel = sb->panel(i);
                texts.push_back(panel.style == StatusBar::PanelStyle::Date ? dateTexts(QLocale(), today)
                                                                           : QStringList{q(panel.text)});
                panels[static_cast<std::size_t>(i - 1)].label->setText(texts.back().first());
            }
            placePanels(*w, panels, texts);
        };
        // A date panel keeps itself current.
        auto* dateTimer = new QTimer(w);
        dateTimer->start(1000);
        connect(dateTimer, &QTimer::timeout, w, refresh);
        bind(control, w, refresh);
    } else if (auto* tabs = dynamic_cast<TabStrip*>(&control)) {
        auto* w = new QTabBar(parent);
        w->setExpanding(false);
        for (int i = 1; i <= tabs->tabCount(); ++i)
            w->addTab(q(tabs->caption(i)));
        const auto update = bind(control, w, [tabs, w] {
            for (int i = 1; i <= tabs->tabCount(); ++i)
                w->setTabText(i - 1, q(tabs->caption(i)));
            w->setCurrentIndex(tabs->selected() - 1);
        });
        auto choose = [this, tabs, update](int index) {
            guarded(m_reporter, tabs->name(), [&] { tabs->select(index + 1); });
            update();
        };
        // Mouse, keys, wheel and the accessibility Press action all change the current tab; a click on the
        // tab already shown changes nothing but is still the user's choice.
        connect(w, &QTabBar::currentChanged, this, [choose](int index) {
            if (index >= 0)
                choose(index);
        });
        connect(w, &QTabBar::tabBarClicked, this, [w, choose](int index) {
            if (index >= 0 && index == w->currentIndex())
                choose(index);
        });
    } else if (auto* pic = dynamic_cast<PictureBox*>(&control)) {
        QWidget* w = nullptr;
        if (!pic->image().empty()) {
            auto* image = new QLabel(parent);
            image->setPixmap(iconFor(pic->image()).pixmap(32, 32));
            w = image;
        } else {
            w = new QWidget(parent);
            w->setAutoFillBackground(true);
        }
        bind(control, w, [] {});
    } else if (auto* timer = dynamic_cast<Timer*>(&control)) {
        auto* qtimer = new QTimer(m_widget);
        qtimer->setInterval(timer->interval());
        // Qt never fires a timer again while its own timeout is still running, and a tick may wait in a
        // message box's event loop: run the tick outside the timeout so the next ones still come on time.
        connect(qtimer, &QTimer::timeout, this, [this, timer] {
            QTimer::singleShot(
                0, this, [this, timer] { guarded(m_reporter, timer->name(), [timer] { timer->tick(); }); });
        });
        m_timers.push_back(qtimer);
    }
}

void WindowView::startTimers() {
    for (QTimer* timer : m_timers)
        timer->start();
}

void WindowView::syncWindow() {
    if (!m_widget)
        return;
    m_widget->setWindowTitle(q(m_model.caption()));
    if (m_model.closed()) {
        for (QTimer* timer : m_timers)
            timer->stop();
        m_widget->hide();
        return;
    }
    if (m_model.visible() && !m_widget->isVisible()) {
        if (m_model.centred && !m_centred)
            centre();
        if (m_widget->isMinimized())
            m_widget->showNormal();
        else
            m_widget->show();
    } else if (!m_model.visible() && m_widget->isVisible()) {
        m_widget->hide();
    }
}

QMenu* WindowView::buildMenu(MenuItem& menu, QWidget* parent) {
    auto* qmenu = new QMenu(q(menu.caption()), parent);
    for (int i = 0; i < menu.count(); ++i) {
        MenuItem& item = menu.item(i);
        if (!item.visible())
            continue;
        if (item.isSeparator()) {
            qmenu->addSeparator();
        } else if (item.count() > 0) {
            qmenu->addMenu(buildMenu(item, qmenu));
        } else {
            QAction* action = qmenu->addAction(q(item.caption()));
            action->setObjectName(q(item.name()));
            action->setEnabled(item.enabled());
            action->setCheckable(item.checked());
            action->setChecked(item.checked());
            MenuItem* target = &item;
            // Run after the menu has closed, so that the handler may change the menus freely.
            connect(action, &QAction::triggered, this, [this, target] {
                QMetaObject::invokeMethod(
                    this,
                    [this, target] { guarded(m_reporter, target->name(), [target] { target->click(); }); },
                    Qt::QueuedConnection);
            });
        }
    }
    return qmenu;
}

void WindowView::syncMenuBar() {
    m_menuSyncQueued = false;
    for (QAction* old : m_menuBar->actions()) {
        m_menuBar->removeAction(old);
        if (QMenu* menu = old->menu())
            menu->deleteLater();
    }
    MenuItem& bar = m_model.menuBar();
    for (int i = 0; i < bar.count(); ++i) {
        MenuItem& top = bar.item(i);
        if (m_model.isPopupOnly(top) || !top.visible())
            continue;
        QMenu* menu = buildMenu(top, m_menuBar);
        menu->setObjectName(q(top.name()));
        m_menuBar->addMenu(menu);
    }
}

void WindowView::centre() {
    m_centred = true;
    // The screen the user is working on is the one that holds the pointer. Where the window system places
    // windows itself (Wayland), the place asked for here is not used.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    m_widget->setScreen(screen);
    m_widget->adjustSize();
    QRect place(QPoint(), m_widget->size());
    place.moveCenter(screen->availableGeometry().center());
    m_widget->move(place.topLeft());
}

void WindowView::bringToFront() {
    if (!m_widget)
        return;
    if (!m_widget->isActiveWindow())
        m_widget->expectActivation();
    m_widget->raise();
    m_widget->activateWindow();
}

void WindowView::popupMenu(MenuItem& menu) {
    QMenu* popup = buildMenu(menu, m_widget);
    popup->setObjectName(q(menu.name()));
    popup->exec(QCursor::pos());
    popup->deleteLater();
}

void WindowView::repaint() {
    if (m_widget)
        m_widget->repaint();
}

} // namespace skarpo::qt
