#include "core/base/clock.h"
#include "core/controls/status_bar.h"
#include "qt/binders/binder.h"
#include "qt/view_context.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace skarpo::qt::binders {

using core::controls::StatusBar;

namespace {

// What a panel's texts need, kept until its texts or its font change: measuring a text shapes it, and the
// bar is refreshed every second.
struct Measure {
    QStringList texts;
    // The font and the resolution it was measured at (a font's key, as text, takes longer to make than the
    // rest of a refresh).
    QFont font;
    int dpi = 0;
    int indent = 0;
    int widest = 0;
};

// A panel of a status bar and its width from the model, in pixels.
struct StatusPanel {
    QLabel* label;
    int width;
    std::shared_ptr<Measure> measure = std::make_shared<Measure>();
};

// The date panel shows the clock's date and is as wide as the date of the widest month of the year, so that
// it keeps its size from one month to the next.
QStringList dateTexts(core::Clock& clock, const core::WallTime& now) {
    QStringList texts{q(clock.dateText(now))};
    const int year = QDateTime::fromSecsSinceEpoch(now.epochSeconds).date().year();
    for (int month = 1; month <= 12; ++month) {
        const QDateTime noon(QDate(year, month, 28), QTime(12, 0));
        texts << q(clock.dateText({noon.toSecsSinceEpoch(), core::TimeOfDay::fromHms(12, 0, 0)}));
    }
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
        Measure& measure = *panels[i].measure;
        const QFont& font = label.font();
        const int dpi = label.logicalDpiX();
        if (measure.font != font || measure.dpi != dpi || measure.texts != texts[i]) {
            const QFontMetrics metrics = label.fontMetrics();
            // Room on both sides of the text, as much as a left-aligned label keeps on its left.
            measure.indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
            measure.widest = 0;
            for (const QString& text : texts[i])
                measure.widest = std::max(measure.widest, metrics.horizontalAdvance(text));
            measure.font = font;
            measure.dpi = dpi;
            measure.texts = texts[i];
        }
        if (label.indent() != measure.indent)
            label.setIndent(measure.indent);
        needs.push_back(measure.widest + 2 * (label.frameWidth() + label.margin() + label.indent()));
        widths.push_back(std::max(panels[i].width, needs.back()));
        total += widths.back() + Gap;
    }
    int excess = total - bar.width();
    for (std::size_t i = 0; i < panels.size() && excess > 0; ++i) {
        const int given = std::min(excess, widths[i] - needs[i]);
        widths[i] -= given;
        excess -= given;
    }
    // Fixed sizes: a panel whose text changes then asks the bar for no new layout, after which the bar would
    // repaint every panel, once a second for the time.
    int x = Edge;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i].label->setFixedSize(widths[i], std::max(0, bar.height() - 2 * Edge));
        panels[i].label->move(x, Edge);
        x += widths[i] + Gap;
    }
}

} // namespace

void statusBar(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<StatusBar&>(control);
    auto* w = new QStatusBar(context.parentOf(control));
    w->setSizeGripEnabled(false);
    // The panels are placed by hand (placePanels), not added to the bar's own layout.
    std::vector<StatusPanel> panels;
    for (int i = 1; i <= model.panelCount(); ++i) {
        auto* panel = new QLabel(w);
        panel->setObjectName(QStringLiteral("%1.panel%2").arg(q(control.name())).arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels.push_back({panel, context.view().scale.toPixels(model.panel(i).widthTwips)});
    }
    core::Clock& clock = context.view().clock;
    // The texts of the date panel, made again only when the date is no longer the same.
    auto dates = std::make_shared<QStringList>();
    auto refresh = [&model, &clock, w, panels, dates] {
        std::vector<QStringList> texts;
        for (int i = 1; i <= model.panelCount(); ++i) {
            const auto& panel = model.panel(i);
            if (panel.style == StatusBar::PanelStyle::Date) {
                const core::WallTime now = clock.now();
                if (dates->isEmpty() || dates->first() != q(clock.dateText(now)))
                    *dates = dateTexts(clock, now);
                texts.push_back(*dates);
            } else {
                texts.push_back(QStringList{q(panel.text)});
            }
            panels[static_cast<std::size_t>(i - 1)].label->setText(texts.back().first());
        }
        placePanels(*w, panels, texts);
    };
    // A date panel keeps itself current: its timer looks at the date only, and refreshes the bar when the
    // date is no longer the one shown (the bar's other changes refresh it already).
    bool hasDate = false;
    for (int i = 1; i <= model.panelCount(); ++i)
        hasDate = hasDate || model.panel(i).style == StatusBar::PanelStyle::Date;
    if (hasDate) {
        auto* dateTimer = new QTimer(w);
        dateTimer->start(1000);
        QObject::connect(dateTimer, &QTimer::timeout, w, [&clock, dates, refresh] {
            if (dates->isEmpty() || dates->first() != q(clock.dateText(clock.now())))
                refresh();
        });
    }
    context.bind(control, w, refresh);
}

} // namespace skarpo::qt::binders
