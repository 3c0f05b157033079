/*
 * Builds a scrollable progress page from four kinds of painted or laid-out parts: a ring with a
 * legend, a pair of counters, and up to two week charts. The page's constructor starts its
 * controller, loads the items, then hands the resulting lists to the widgets once, so a widget
 * keeps the data it was built with. The ring treats the first option of its list as the total and
 * the rest as sections. The charts turn day labels into x positions on a fixed scale from 0 to 14
 * at construction and map them to pixels while painting.
 */
#include "networking/pages/progress/user_progress_page.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "networking/util/enums.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"

namespace networking {

namespace colors = relationship_colors;
namespace units = shared::units;

namespace {

const QColor kBar(0x0A, 0x1F, 0x1D);
const QColor kAccent(0x0F, 0x76, 0x6E);
constexpr qreal kRingWidth = 25;

// Rounds half away from zero, so 2.5 gives "3" and 2.4 gives "2". The legend, the ring's centre
// and the chart's left titles share it, which keeps their rounding the same.
QString whole(double value) { return QString::number(qint64(std::llround(value))); }

// Wraps content in a white rounded box with 16 pixels of padding. The content is reparented to the
// box, so callers may create it without a parent; the box itself belongs to the parent passed in.
QWidget* card(QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("progressCardBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box, so the white background and the radius don't cascade into the
    // labels and other widgets inside it.
    box->setStyleSheet(QStringLiteral("#progressCardBox { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    content->setParent(box);
    column->addWidget(content);
    return box;
}

}  // namespace

// Ring.

PieChartsWidget::PieChartsWidget(QList<OptionProgressViewItem> options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    setObjectName(QStringLiteral("progressPie"));
    const QWidget* screen = shared::AppRouter::navigator();
    // The ring takes the navigator's width divided by 2.5, held between 120 and 220. With no
    // navigator the fallback width of 400 gives 160; a width of 1000 would give 400 and is cut to
    // 220.
    m_side = std::clamp<qreal>((screen ? screen->width() : 400) / 2.5, 120, 220);
    // The first option is the total and must not become a section, or it would take a share of the
    // ring next to its own parts. A list with just the total leaves the sections empty.
    if (m_options.size() > 1) m_sections = m_options.mid(1);
    setMinimumHeight(int(m_side));
    // With no sections there is nothing to sweep, and with animations off m_fill keeps its initial
    // value. Zeroing it here makes the first paint show just the track until the animation reports
    // progress.
    if (!shared::motion::animationsDisabled() && !m_sections.isEmpty()) {
        m_fill = 0;
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        // Keeps at least one millisecond, even when the motion settings scale the duration down to
        // zero.
        m_animation->setDuration(std::max(1, shared::motion::duration(kFillMs)));
        m_animation->setEasingCurve(QEasingCurve::Linear);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_fill = value.toReal();
            // Repaints just the ring's square, because the legend beside it doesn't depend on
            // m_fill. The extra pixel covers the fraction that int() cuts off m_side.
            update(QRect(0, 0, int(m_side) + 1, int(m_side) + 1));
        });
        m_animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// Gives one text per section in section order. paintEvent relies on this: it uses the same index
// for the text and for the section's colour.
QStringList PieChartsWidget::legendTexts() const {
    QStringList out;
    for (const OptionProgressViewItem& item : m_sections)
        out << shared::tr(item.labelKey) + QStringLiteral(" (") + whole(item.value) + QStringLiteral(")");
    return out;
}

// Takes the total as delivered in the first option, not the sum of the sections that paintEvent
// uses for the arcs' shares.
QString PieChartsWidget::centreText() const {
    // Without a total the centre stays empty.
    return m_options.isEmpty() ? QString() : whole(m_options.first().value);
}

// The width is the ring, a gap of 24 and 160 for the legend. The gap must match the legend's left
// edge in paintEvent.
QSize PieChartsWidget::sizeHint() const { return {int(m_side) + 24 + 160, int(m_side)}; }

void PieChartsWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_side, m_side);
    // A pen is centred on its path, so half its width would fall outside the square. Insetting by
    // 12.5 on each side keeps the stroke inside: a side of 160 gives an ellipse of 135.
    const QRectF ring = square.adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2);
    double total = 0;
    // Negative values count as zero here and in the arc loop below, so the shares add up to one
    // and no arc runs backwards.
    for (const OptionProgressViewItem& item : m_sections) total += std::max(0.0, item.value);
    // The track, then each section's arc in its colour.
    p.setPen(QPen(QColor(0xE7, 0xF1, 0xF0), kRingWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(ring);
    // A total of zero would divide by zero in the span; the bare track stays instead.
    if (total > 0) {
        // Qt counts arc angles in sixteenths of a degree, with zero at three o'clock, so 90 * 16
        // starts at the top.
        qreal start = 90 * 16;
        for (const OptionProgressViewItem& item : m_sections) {
            // A negative span runs clockwise. With values 3 and 1 and m_fill at 1, the spans are
            // -4320 and -1440, together the full -5760. At m_fill 0.5 both are halved, so the
            // sections grow together from the top and stay adjacent.
            const qreal span = -360.0 * 16 * (std::max(0.0, item.value) / total) * m_fill;
            p.setPen(QPen(item.color.value_or(kAccent), kRingWidth, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(ring, int(start), int(span));
            // The running start stays fractional and is cut to an int just for drawing, so the
            // truncation doesn't add up over many sections.
            start += span;
        }
    }
    // The total in the centre over "relationships".
    const QString centre = centreText();
    if (!centre.isEmpty()) {
        p.setPen(colors::ink);
        p.setFont(shared::TextStyles::black.style(colors::ink, 24).font());
        // The two text boxes meet at 2 pixels below the middle: this one is 32 high from 30 above
        // it, and the caption begins where it ends.
        p.drawText(QRectF(0, m_side / 2 - 30, m_side, 32), Qt::AlignCenter, centre);
        p.setPen(colors::grey);
        p.setFont(shared::TextStyles::medium.style(colors::grey, 12).font());
        p.drawText(QRectF(0, m_side / 2 + 2, m_side, 20), Qt::AlignCenter, shared::tr(QStringLiteral("relationships")));
    }
    // The legend: a dot in the entry's colour and "label (n)".
    const QStringList texts = legendTexts();
    const qreal left = m_side + 24;
    const qreal rowHeight = 26;
    // Centres the block of rows on the ring's height: three rows on a side of 160 start at (160 -
    // 78) / 2 = 41.
    qreal y = (m_side - rowHeight * texts.size()) / 2;
    p.setFont(shared::TextStyles::medium.style(colors::ink, 13).font());
    for (int i = 0; i < texts.size(); ++i, y += rowHeight) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_sections[i].color.value_or(kAccent));
        p.drawEllipse(QPointF(left + 5, y + rowHeight / 2), 5, 5);
        p.setPen(colors::ink);
        // The text is elided to the same width as its rectangle, so both expressions have to
        // change together.
        p.drawText(QRectF(left + 18, y, width() - left - 18, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(p.font()).elidedText(texts[i], Qt::ElideRight, int(width() - left - 18)));
    }
}

// Counters.

HorizontalStatisticsWidget::HorizontalStatisticsWidget(const QList<OptionProgressViewItem>& options, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("progressCounters"));
    // These point into the caller's list, so they are valid just during this constructor. The
    // first option of each type wins; later ones of the same type are ignored.
    const OptionProgressViewItem* losing = nullptr;
    const OptionProgressViewItem* weekly = nullptr;
    for (const OptionProgressViewItem& o : options) {
        if (o.progressType == OptionProgressType::loosingTouch && !losing) losing = &o;
        if (o.progressType == OptionProgressType::weeklyToDos && !weekly) weekly = &o;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The counters appear as a pair or not at all. When one is missing the widget collapses to
    // zero height, and the page also hides the card around it, whose padding would otherwise
    // remain.
    m_shown = losing && weekly;
    if (!m_shown) {
        setFixedHeight(0);
        return;
    }
    // Builds one counter: icon and count in a row, the wrapping caption below. The option's
    // labelKey serves as the plural key, and the count is rounded first because plural forms
    // depend on a whole number.
    const auto section = [this](const OptionProgressViewItem& item, const char* icon, const char* caption,
                                const char* name) {
        auto* box = new QWidget(this);
        box->setObjectName(QLatin1String(name));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(
            shared::VectorIcon(QStringLiteral("icons/") + QLatin1String(icon), kAccent, units::w(20)).widget(box));
        auto* count = new QLabel(shared::plural(item.labelKey, qint64(std::llround(item.value))), box);
        count->setObjectName(QStringLiteral("counterValue"));
        shared::TextStyles::bold.style(colors::ink, 16).applyTo(count);
        top->addWidget(count, 1);
        column->addLayout(top);
        auto* text = new QLabel(shared::tr(QLatin1String(caption)), box);
        text->setObjectName(QStringLiteral("counterCaption"));
        text->setWordWrap(true);
        shared::TextStyles::regular.style(colors::grey, 12).applyTo(text);
        column->addWidget(text);
        return box;
    };
    // Both counters get stretch 1 and the divider between them gets none, so they share the
    // remaining width evenly.
    row->addWidget(section(*losing, "timer_icon.svg", "loosing_touch", "losingTouchCounter"), 1);
    auto* divider = new QWidget(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(colors::divider.name()));
    row->addWidget(divider);
    row->addWidget(section(*weekly, "edit_sms_icon.svg", "complete_reminders", "weeklyCounter"), 1);
}

// Week chart.

QList<QPointF> BareChartWidget::pointsOf(const ProgressSummaryViewItem& summary, const QStringList& dayCodes) {
    QList<QPointF> points;
    for (const OptionProgressViewItem& option : summary.options) {
        // Just the option's label is upper-cased, so dayCodes must already be upper case to match.
        // A label that is no day code is skipped.
        const qsizetype j = dayCodes.indexOf(option.labelKey.toUpper());
        if (j < 0) continue;
        points << QPointF(2.0 * double(j) + 1, option.value);
    }
    if (points.isEmpty()) return points;
    // Extends the line flat to both edges of the 0 to 14 scale. A single value 4 on the third day
    // (index 2) yields (0,4), (5,4), (14,4), a level line. An empty list returns before this, as
    // first() and last() need an element.
    points.prepend(QPointF(0, points.first().y()));
    points.append(QPointF(14, points.last().y()));
    return points;
}

QStringList BareChartWidget::leftTitles(double maxValue) {
    QStringList out{QStringLiteral("0")};
    // The test uses the rounded value, so a maximum of 0.4 gives no second "0" above the first,
    // while 0.5 gives "1".
    if (std::llround(maxValue) > 0) out << whole(maxValue);
    return out;
}

BareChartWidget::BareChartWidget(ProgressSummaryViewItem summary, QWidget* parent)
    : QWidget(parent), m_summary(std::move(summary)) {
    setObjectName(QStringLiteral("weekChart_") + m_summary.titleKey);
    for (const WeekDayType day : allValues<WeekDayType>()) m_dayCodes << wireValue(day);
    // The day codes must be filled before this call, since an empty list would match no option and
    // leave the chart without a line.
    m_points = pointsOf(m_summary, m_dayCodes);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets the layout ask heightForWidth, so the chart keeps its proportions when the page's width
    // changes.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The header with title and week text takes 56 pixels and the chart area width / 1.3. At a width
// of 360 this is 56 + 276 = 332.
int BareChartWidget::heightForWidth(int width) const { return 56 + int(width / 1.3); }

QSize BareChartWidget::sizeHint() const { return {360, heightForWidth(360)}; }

QRectF BareChartWidget::chartRect() const {
    const qreal top = 56;
    const qreal chartHeight = width() / 1.3;
    // Leaves 28 pixels on the left for the value titles, 8 on the right and about 24 below for the
    // day codes. At a width of 360 the plot is 324 wide and about 245 high, starting at y 64.
    return QRectF(28, top + 8, width() - 36, chartHeight - 32);
}

void BareChartWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colors::ink);
    p.setFont(shared::TextStyles::bold.style(colors::ink, 16).font());
    p.drawText(QRectF(0, 0, width(), 24), Qt::AlignLeft | Qt::AlignVCenter, shared::tr(m_summary.titleKey));
    p.setPen(colors::grey);
    p.setFont(shared::TextStyles::regular.style(colors::grey, 12).font());
    p.drawText(QRectF(0, 26, width(), 20), Qt::AlignLeft | Qt::AlignVCenter, m_summary.weekText);

    const QRectF chart = chartRect();
    const double maxY = m_summary.maxValue;
    // Maps chart units to pixels: x 7 is the middle, and value 6 of a maximum 8 lies three
    // quarters up. Values outside the range are clamped to the plot. A maximum of zero or less
    // puts each point on the baseline and avoids the division.
    const auto at = [&](const QPointF& point) {
        const qreal x = chart.left() + chart.width() * point.x() / 14.0;
        const qreal y =
            maxY > 0 ? chart.bottom() - chart.height() * std::clamp(point.y() / maxY, 0.0, 1.0) : chart.bottom();
        return QPointF(x, y);
    };
    // The border on the left and the bottom only.
    p.setPen(QPen(colors::divider, 1));
    p.drawLine(chart.bottomLeft(), chart.topLeft());
    p.drawLine(chart.bottomLeft(), chart.bottomRight());
    // Left titles: "0" and the largest value.
    p.setPen(colors::grey);
    p.setFont(shared::TextStyles::regular.style(colors::grey, 11).font());
    const QStringList left = leftTitles(maxY);
    p.drawText(QRectF(0, chart.bottom() - 8, chart.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, left.first());
    if (left.size() > 1)
        p.drawText(QRectF(0, chart.top() - 8, chart.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, left.last());
    // Bottom titles: the day codes at the odd x.
    for (int k = 0; k < m_dayCodes.size(); ++k) {
        const QPointF x = at(QPointF(2.0 * k + 1, 0));
        p.drawText(QRectF(x.x() - 16, chart.bottom() + 4, 32, 16), Qt::AlignCenter, m_dayCodes[k]);
    }
    // Without points the titles, axes and day codes are still drawn; just the line and its fill
    // are left out.
    if (m_points.isEmpty()) return;
    QPainterPath line;
    line.moveTo(at(m_points.first()));
    for (int i = 1; i < m_points.size(); ++i) line.lineTo(at(m_points[i]));
    // The fill is a copy of the line taken down to the baseline. The line already ends at x 14 and
    // starts at x 0, so the added sides are vertical; keeping the paths apart stops the stroke
    // from outlining them.
    QPainterPath area = line;
    area.lineTo(at(QPointF(14, 0)));
    area.lineTo(at(QPointF(0, 0)));
    area.closeSubpath();
    QColor tint = kAccent;
    tint.setAlphaF(0.15);
    p.fillPath(area, tint);
    p.setPen(QPen(kAccent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills with the current brush, so the brush has to be empty for an open line.
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
}

// Page.

namespace {

// Runs while the page's base class is still waiting for these arguments. The page pointer may
// therefore just be stored, as in the back button's callback, and not used here.
shared::BasePageArgs progressArgs(UserProgressPage* page) {
    shared::BasePageArgs args;
    auto* back = shared::VectorIcon(QStringLiteral("icons/arrow-back.svg"), Qt::white, units::w(22)).widget();
    back->setObjectName(QStringLiteral("progressBack"));
    back->setCursor(Qt::PointingHandCursor);
    auto* bar = new shared::SimpleNavBarWidget({.backgroundColorNavBar = kBar,
                                                .textColor = Qt::white,
                                                .onPressBackButton = [page] { shared::AppRouter::pop(page); },
                                                .backWidget = back,
                                                .showBack = false,
                                                .titleKey = QStringLiteral("your_progress_key")});
    bar->setObjectName(QStringLiteral("progressNavBar"));
    args.appBar = bar;
    args.backgroundColor = kBar;
    args.bodyColor = kBar;
    args.body = [](QWidget* context) -> QWidget* {
        auto* scroll = new QScrollArea(context);
        scroll->setObjectName(QStringLiteral("progressScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The column stays empty here. The page's constructor finds it by its object name and
        // fills it once the controller has its data, so the name must match in both places.
        auto* column = new QWidget;
        column->setObjectName(QStringLiteral("progressColumn"));
        scroll->setWidget(column);
        // Both the scroll area and its viewport get the dark window colour, since the viewport
        // covers the frame's interior.
        for (QWidget* w : {static_cast<QWidget*>(scroll), scroll->viewport()}) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, kBar);
            w->setPalette(palette);
            w->setAutoFillBackground(true);
        }
        return scroll;
    };
    return args;
}

}  // namespace

UserProgressPage::UserProgressPage(QWidget* parent)
    : BasePage(progressArgs(this), parent), BaseState([] { return std::make_unique<UserProgressController>(); }) {
    setObjectName(QStringLiteral("userProgressPage"));
    // The order matters: the state is initialised before the controller is asked for, and the
    // items are loaded before fill reads them. fill runs once and nothing here repeats it, so data
    // arriving later would not reach the widgets.
    initState();
    if (UserProgressController* c = controller()) c->initItems();
    fill(findChild<QWidget*>(QStringLiteral("progressColumn")));
}

UserProgressPage::~UserProgressPage() { dispose(); }

void UserProgressPage::fill(QWidget* body) {
    const UserProgressController* c = controller();
    // Returns without a layout when the column wasn't found or there is no controller, leaving an
    // empty page.
    if (!body || !c) return;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    // The widgets are created without a parent because card() moves each into its box.
    m_pie = new PieChartsWidget(c->getRelationshipActivityList());
    column->addWidget(card(m_pie, body));
    m_counters = new HorizontalStatisticsWidget(c->getProgressList());
    QWidget* counters = card(m_counters, body);
    counters->setVisible(m_counters->showsCounters());
    column->addWidget(counters);
    // A missing summary adds no card, and the matching member keeps its initial value.
    if (const auto reminders = c->getRemindersProgress()) {
        m_reminders = new BareChartWidget(*reminders);
        column->addWidget(card(m_reminders, body));
    }
    if (const auto interactions = c->getInteractionsProgress()) {
        m_interactions = new BareChartWidget(*interactions);
        column->addWidget(card(m_interactions, body));
    }
    // Takes up spare height, so the cards stay at the top on a tall window.
    column->addStretch(1);
}

}  // namespace networking
