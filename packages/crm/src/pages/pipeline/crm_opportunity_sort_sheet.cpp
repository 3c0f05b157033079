/*
 * Builds the sheet where a user picks how opportunities are sorted: a two-part direction bar, one
 * row per sort option and a row that clears the sorting. show() puts the sheet up through
 * AppRouter and waits for the CrmSortChoice that a tap pops. m_descending follows the bar, while
 * m_sort keeps what the caller passed in. With a sort in force a tap on the bar closes the sheet;
 * without one it only records the direction for the row tapped next.
 */
#include "crm/pages/pipeline/crm_opportunity_sort_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "crm/theme/crm_theme.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;

namespace {

// One half of the direction bar: raised (white, bold) when it is the shown
// direction, flat and grey otherwise; the change of look takes 150 ms.
class DirectionHalf : public QAbstractButton {
public:
    DirectionHalf(const QString& label, bool down, QWidget* parent) : QAbstractButton(parent), m_down(down) {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(qRound(units::h(38)));
        m_fade.setDuration(shared::motion::duration(150));
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_raise = v.toReal();
            update();
        });
    }
    // Starts from the current m_raise rather than from 0 or 1, so a tap in the middle of a fade
    // turns it round without a jump.
    void setRaised(bool raised) {
        m_fade.stop();
        m_fade.setStartValue(m_raise);
        m_fade.setEndValue(raised ? 1.0 : 0.0);
        m_fade.start();
        // With a zero duration there is no fade to wait for, so the end value is stored directly.
        if (m_fade.duration() == 0) m_raise = raised ? 1 : 0;
    }
    bool raised() const { return m_raise > 0.5; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        // The shadow goes down first, one pixel lower, so that the white box covers all but its
        // lower edge. Both alphas follow m_raise: at 0.5 the shadow has 10 and the white 127.
        if (m_raise > 0) {
            p.setPen(Qt::NoPen);
            QColor shadow(16, 24, 40, int(20 * m_raise));
            p.setBrush(shadow);
            p.drawRoundedRect(box.translated(0, 1), 8, 8);
            QColor white(255, 255, 255, int(255 * m_raise));
            p.setBrush(white);
            p.drawRoundedRect(box, 8, 8);
        }
        // Colour and weight can't fade like the box, so both flip together once the raise passes
        // the halfway point.
        const QColor ink = m_raise > 0.5 ? shared::MiniAppColors::ink : shared::MiniAppColors::muted;
        QFont font = shared::TextStyles::medium.builder(units::h(14), ink).font();
        font.setBold(m_raise > 0.5);
        p.setFont(font);
        p.setPen(ink);
        const QString label = text() + (m_down ? QStringLiteral("  \u2193") : QStringLiteral("  \u2191"));
        p.drawText(box, Qt::AlignCenter, label);
    }

private:
    bool m_down;
    qreal m_raise = 0;
    QVariantAnimation m_fade;
};

}  // namespace

CrmOpportunitySortSheet::CrmOpportunitySortSheet(std::optional<CrmOpportunitySort> sort, bool descending,
                                                 QWidget* parent)
    : CrmSheetFrame(QStringLiteral("Sort by"), parent), m_sort(sort), m_descending(descending) {
    setObjectName(QStringLiteral("crmSortSheet"));
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("crmSortDirection"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#crmSortDirection{background:%1;border-radius:10px;}")
                           .arg(shared::AppColors::neutral.fill.name()));
    auto* halves = new QHBoxLayout(bar);
    halves->setContentsMargins(2, 2, 2, 2);
    halves->setSpacing(0);
    auto* up = new DirectionHalf(QStringLiteral("Ascending"), false, bar);
    auto* down = new DirectionHalf(QStringLiteral("Descending"), true, bar);
    up->setObjectName(QStringLiteral("crmSortAscending"));
    down->setObjectName(QStringLiteral("crmSortDescending"));
    up->setRaised(!descending);
    down->setRaised(descending);
    halves->addWidget(up, 1);
    halves->addWidget(down, 1);
    m_up = up;
    m_down = down;
    connect(up, &QAbstractButton::clicked, this, [this] { setDescending(false); });
    connect(down, &QAbstractButton::clicked, this, [this] { setDescending(true); });
    column()->addWidget(bar);
    QList<QWidget*> rows;
    for (CrmOpportunitySort option : kCrmOpportunitySorts) {
        // An empty m_sort equals no option, so without a sort in force no row is marked.
        const bool marked = m_sort == option;
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(crmSortLabel(option), content);
        label->setObjectName(QStringLiteral("crmSortLabel"));
        shared::MiniAppText::rowTitle({.color = marked ? std::optional(CrmColors::accent) : std::nullopt})
            .applyTo(label);
        line->addWidget(label, 1);
        if (marked)
            line->addWidget(
                shared::AppIcons::simpleCheckMark({.color = CrmColors::accent, .width = units::h(16)}).widget(content));
        auto* row = new shared::MiniAppRow(
            {.child = content,
             .onTap =
                 [this, option] {
                     // m_descending is read when the row is tapped, not when it is built, so a
                     // direction chosen just before counts: Descending and then a row pops {true,
                     // option}.
                     shared::AppRouter::pop(this, CrmSortChoice{m_descending, option});
                 },
             .color = marked ? std::optional(shared::MiniAppColors::selectedRow) : std::nullopt});
        // The option rows share one object name; the "marked" property tells the current one
        // apart.
        row->setObjectName(QStringLiteral("crmSortOption"));
        row->setProperty("marked", marked);
        m_options[int(option)] = row;
        rows << row;
    }
    auto* clearLabel = new QLabel(QStringLiteral("Clear sorting"));
    shared::MiniAppText::rowTitle({.color = shared::MiniAppColors::muted}).applyTo(clearLabel);
    m_clear = new shared::MiniAppRow({.child = clearLabel,
                                      .onTap =
                                          [this] {
                                              // Clearing also resets the direction to ascending,
                                              // whatever the bar shows. The result is a choice
                                              // with an empty sort, which callers must keep apart
                                              // from an empty optional returned by show().
                                              shared::AppRouter::pop(this, CrmSortChoice{false, std::nullopt});
                                          },
                                      .isLast = true});
    m_clear->setObjectName(QStringLiteral("crmSortClear"));
    rows << m_clear;
    column()->addWidget(new shared::MiniAppCard(rows));
}

// The parameters come in the opposite order to the constructor's. They are taken by value, so the
// coroutine holds its own copies.
QCoro::Task<std::optional<CrmSortChoice>> CrmOpportunitySortSheet::show(bool descending,
                                                                        std::optional<CrmOpportunitySort> sort) {
    auto* sheet = new CrmOpportunitySortSheet(sort, descending);
    co_return co_await shared::AppRouter::showSheet<CrmSortChoice>(
        sheet, {.barrierColor = QColor(shared::MiniAppColors::sheetBarrier)});
}

// The casts hold because the constructor stores only DirectionHalf objects in m_up and m_down.
// m_descending has to be set before the pop, which sends it. Tapping the half that is already
// raised also closes the sheet when a sort is in force, with the direction unchanged.
void CrmOpportunitySortSheet::setDescending(bool descending) {
    m_descending = descending;
    static_cast<DirectionHalf*>(m_up)->setRaised(!descending);
    static_cast<DirectionHalf*>(m_down)->setRaised(descending);
    // With a sort in force the direction is the whole choice.
    if (m_sort) shared::AppRouter::pop(this, CrmSortChoice{m_descending, m_sort});
}

}  // namespace crm
