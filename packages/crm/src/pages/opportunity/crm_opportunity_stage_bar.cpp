/*
 * Turns an opportunity record and its pipeline's stages into a display state, then shows that
 * state as a progress bar, a back button, a stage button, a forward button and a probability line.
 * A free function works out the state without touching any widget. The widget keeps the latest
 * state in m_state and redraws from it in setState. Taps and tooltips read m_state when they
 * happen, so a new state changes what they do without reconnecting anything. The widget moves
 * nothing itself: it only calls the callbacks it was given.
 */
#include "crm/pages/opportunity/crm_opportunity_stage_bar.h"

#include <cmath>

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include "crm/pages/opportunity/crm_opportunity_page.h"
#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/tap_area.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

namespace {

constexpr QRgb kInk = 0xFF1F2328;
constexpr QRgb kOff = 0xFFB5BCC5;

// A chevron pointing left, right or down, or a round dot, in one colour.
class Mark : public QWidget {
public:
    enum Way { left, right, down, dot };
    Mark(Way way, qreal size, QWidget* parent) : QWidget(parent), m_way(way) {
        setFixedSize(qRound(size), qRound(size));
        // Mouse events pass through to the button beneath, so a tap on the mark still counts as a
        // tap on the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Dots start grey and chevrons start in ink, until setColor is called.
        if (way == dot) m_color = argb(kOff);
    }
    void setColor(QColor color) {
        if (color == m_color) return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_way == dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_color);
            p.drawEllipse(rect());
            return;
        }
        // Only a pen is set, so the open path is stroked and not filled. The points are fractions
        // of the widget's size: at 18 px, the left chevron's tip is at x 6.84 and y 9.
        p.setPen(QPen(m_color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal w = width(), h = height();
        QPainterPath path;
        if (m_way == left) {
            path.moveTo(w * 0.62, h * 0.25);
            path.lineTo(w * 0.38, h * 0.5);
            path.lineTo(w * 0.62, h * 0.75);
        } else if (m_way == right) {
            path.moveTo(w * 0.38, h * 0.25);
            path.lineTo(w * 0.62, h * 0.5);
            path.lineTo(w * 0.38, h * 0.75);
        } else {
            path.moveTo(w * 0.28, h * 0.4);
            path.lineTo(w * 0.5, h * 0.62);
            path.lineTo(w * 0.72, h * 0.4);
        }
        p.drawPath(path);
    }

private:
    Way m_way;
    QColor m_color = argb(kInk);
};

// The name serves both as object name and as style selector, which keeps the border and background
// off the labels and marks inside. Qt needs WA_StyledBackground to paint a style sheet background
// on a plain QWidget subclass.
shared::TapArea* boxButton(QWidget* parent, const QString& name) {
    auto* button = new shared::TapArea({}, parent);
    button->setObjectName(name);
    button->setAttribute(Qt::WA_StyledBackground);
    button->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid #D0D5DB;border-radius:%2px;}")
                              .arg(name)
                              .arg(qRound(units::h(8))));
    button->setFixedHeight(qRound(units::h(36)));
    return button;
}

}  // namespace

// Pure calculation: the clock comes in as now, and the result depends only on the arguments. If
// two stages share the record's stage id, the later one becomes current.
CrmOpportunityStageBarState crmOpportunityStageBarState(const QList<crm_domain::CrmStageEntity>& stages,
                                                        bool hasPipeline, bool pipelinesKnown,
                                                        const crm_domain::CrmOpportunityDetailEntity& record,
                                                        bool moving, const common::DateTime& now) {
    CrmOpportunityStageBarState state;
    state.moving = moving;
    if (record.stage)
        for (int i = 0; i < stages.size(); ++i)
            if (stages[i].id == record.stage->id) state.current = i;
    const int c = state.current;
    state.stages = stages;
    // Neighbours exist only inside the list. With 4 stages, index 0 has a next but no previous,
    // index 3 has a previous but no next, and a negative index has neither.
    if (c >= 1) state.previous = stages[c - 1];
    if (c >= 0 && c < stages.size() - 1) state.next = stages[c + 1];
    state.canBack = !moving && state.previous && hasPipeline;
    // Picking needs the pipelines to be loaded but no current stage, so a record without a stage
    // can still be given one. Back and forward need a neighbour and a pipeline. A move in progress
    // blocks all three.
    state.canPick = !moving && pipelinesKnown;
    state.canForward = !moving && state.next && hasPipeline;
    state.dot = record.stage ? crmHexColor(record.stage->color).value_or(argb(kOff)) : argb(kOff);
    // An empty name becomes nullopt, so setState leaves out the " / " separator as well.
    state.pipelineName = record.pipelineName && !record.pipelineName->isEmpty() ? record.pipelineName : std::nullopt;
    state.stageName = record.stage ? record.stage->name : QStringLiteral("No stage");
    state.age = CrmOpportunityPage::ageText(record.stageEnteredAt, now);
    // A record without a stage counts as not closed, so its probability is still shown.
    const bool closed = record.stage && record.stage->kind != QLatin1String("OPEN");
    if (record.probability && !closed) state.probability = CrmOpportunityPage::probabilityText(*record.probability);
    return state;
}

CrmOpportunityStageBar::CrmOpportunityStageBar(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("crmStageBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(10)));
    m_progress = new CrmStageBar({}, this);
    m_progress->setObjectName(QStringLiteral("crmStageProgress"));
    m_progress->setCursor(Qt::ArrowCursor);
    // Tooltip events go to the progress bar, not to this widget, so eventFilter has to catch them
    // there.
    m_progress->installEventFilter(this);
    column->addWidget(m_progress);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(qRound(units::w(8)));
    m_back = boxButton(this, QStringLiteral("crmStageBack"));
    m_back->setFixedWidth(qRound(units::h(36)));
    auto* backLine = new QHBoxLayout(m_back);
    backLine->setContentsMargins(0, 0, 0, 0);
    // setState finds this arrow as item 0 of the button's layout and casts it to Mark unchecked,
    // so it must stay first.
    backLine->addWidget(new Mark(Mark::left, units::h(18), m_back), 0, Qt::AlignCenter);
    controls->addWidget(m_back);

    m_stage = boxButton(this, QStringLiteral("crmStageButton"));
    auto* stageLine = new QHBoxLayout(m_stage);
    stageLine->setContentsMargins(qRound(units::w(10)), 0, qRound(units::w(8)), 0);
    stageLine->setSpacing(qRound(units::w(8)));
    m_stageDot = new Mark(Mark::dot, units::h(8), m_stage);
    stageLine->addWidget(m_stageDot, 0, Qt::AlignVCenter);
    m_stageText = new QLabel(m_stage);
    m_stageText->setObjectName(QStringLiteral("crmStageText"));
    // setState writes HTML here, so names must be escaped before they go in.
    m_stageText->setTextFormat(Qt::RichText);
    // Ignored drops the text's own width from the layout, so a long name can't widen the bar. The
    // stretch of 1 gives the label the space that is left.
    m_stageText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_stageText->setStyleSheet(QStringLiteral("color:#1F2328;font-size:%1px;").arg(qRound(units::sp(13))));
    stageLine->addWidget(m_stageText, 1);
    m_spinner = new shared::LoadingIndicatorWidget(16, CrmColors::accent, m_stage);
    m_spinner->setObjectName(QStringLiteral("crmStageSpinner"));
    stageLine->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_chevron = new Mark(Mark::down, units::h(16), m_stage);
    stageLine->addWidget(m_chevron, 0, Qt::AlignVCenter);
    controls->addWidget(m_stage, 1);

    m_forward = boxButton(this, QStringLiteral("crmStageForward"));
    m_forward->setMaximumWidth(qRound(units::w(130)));
    auto* forwardLine = new QHBoxLayout(m_forward);
    forwardLine->setContentsMargins(qRound(units::w(8)), 0, qRound(units::w(4)), 0);
    forwardLine->setSpacing(qRound(units::w(6)));
    m_nextDot = new Mark(Mark::dot, units::h(8), m_forward);
    forwardLine->addWidget(m_nextDot, 0, Qt::AlignVCenter);
    m_nextName = new QLabel(m_forward);
    m_nextName->setObjectName(QStringLiteral("crmStageNextName"));
    m_nextName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    forwardLine->addWidget(m_nextName, 1);
    m_nextArrow = new Mark(Mark::right, units::h(18), m_forward);
    forwardLine->addWidget(m_nextArrow, 0, Qt::AlignCenter);
    controls->addWidget(m_forward);
    column->addLayout(controls);

    m_probability = new QLabel(this);
    m_probability->setObjectName(QStringLiteral("crmStageProbability"));
    m_probability->setStyleSheet(QStringLiteral("color:#5B6470;font-size:%1px;").arg(qRound(units::sp(12))));
    column->addWidget(m_probability);

    // The handlers check the flags at tap time. A greyed button still receives taps but does
    // nothing, and an empty callback is skipped.
    m_back->setOnTap([this] {
        if (m_state.canBack && m_actions.back) m_actions.back();
    });
    m_stage->setOnTap([this] {
        if (m_state.canPick && m_actions.pick) m_actions.pick();
    });
    m_forward->setOnTap([this] {
        if (m_state.canForward && m_actions.forward) m_actions.forward();
    });
    // Must come last, since setState uses every child created above.
    setState({});
}

bool CrmOpportunityStageBar::eventFilter(QObject* watched, QEvent* event) {
    // Each segment tells its stage's name.
    if (watched == m_progress && event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        // The index serves both lists because setState passes the same stages to the bar. Each
        // segment's hit area is extended up and down by the bar's full height, so a thin segment
        // is easy to hover. Returning true stops the event here.
        for (int i = 0; i < m_state.stages.size(); ++i)
            if (m_progress->segment(i).adjusted(0, -m_progress->height(), 0, m_progress->height()).contains(at)) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_state.stages[i].name, m_progress);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void CrmOpportunityStageBar::setState(CrmOpportunityStageBarState state) {
    // The argument is moved from here on, so the rest reads m_state.
    m_state = std::move(state);
    m_progress->setStages(m_state.stages, m_state.current);
    m_progress->setVisible(!m_state.stages.isEmpty());
    static_cast<Mark*>(m_back->layout()->itemAt(0)->widget())->setColor(argb(m_state.canBack ? kInk : kOff));
    static_cast<Mark*>(m_stageDot)->setColor(m_state.dot);
    QString text;
    if (m_state.pipelineName)
        text += QStringLiteral("<span style='color:#8A94A0'>") + m_state.pipelineName->toHtmlEscaped() +
                QStringLiteral(" / </span>");
    text += QStringLiteral("<b>") + m_state.stageName.toHtmlEscaped() + QStringLiteral("</b>");
    if (m_state.age) text += QStringLiteral("&nbsp;&nbsp;(") + m_state.age->toHtmlEscaped() + u')';
    // Unchanged text is not set again, which spares the label a new layout when only other parts
    // of the state differ.
    if (text != m_stageText->text()) {
        m_stageText->setText(text);
        m_stageText->setToolTip(m_stageText->text());
    }
    m_spinner->setVisible(m_state.moving);
    m_chevron->setVisible(!m_state.moving);
    const bool named = m_state.next.has_value();
    m_nextDot->setVisible(named);
    m_nextName->setVisible(named);
    // Without a next stage only the arrow remains, so the button shrinks to a square like the back
    // button.
    if (!named) m_forward->setFixedWidth(qRound(units::h(36)));
    if (named) {
        static_cast<Mark*>(m_nextDot)->setColor(crmHexColor(m_state.next->color).value_or(argb(kOff)));
        // As wide as the name needs, up to 130; a longer name is cut with an ellipsis.
        QFont bold = m_nextName->font();
        // Must match the weight and size in the style sheet below, or the measured width won't fit
        // the drawn text.
        bold.setBold(true);
        bold.setPixelSize(qRound(units::sp(12)));
        const QFontMetrics metrics(bold);
        // Everything in the button except the name: dot, arrow, side margins of 8 and 4, two gaps
        // of 6, and 2 px more. Unscaled, that is 8 + 18 + 24 + 2 = 52, leaving 78 for the name. A
        // 60 px name gives a width of 62 + 52 = 114; a 100 px name is cut to 76 px at most, so the
        // button stays within 130.
        const int around = qRound(units::h(8)) + qRound(units::h(18)) + qRound(units::w(8 + 4 + 12)) + 2;
        const int room = qRound(units::w(130)) - around;
        const QString name = metrics.horizontalAdvance(m_state.next->name) + 2 > room
                                 ? metrics.elidedText(m_state.next->name, Qt::ElideRight, room - 2)
                                 : m_state.next->name;
        m_nextName->setText(name);
        m_forward->setFixedWidth(std::min(metrics.horizontalAdvance(name) + 2, room) + around);
        // A new style sheet polishes the label again: set only when it changes.
        const QString look = QStringLiteral("color:%1;font-weight:700;font-size:%2px;")
                                 .arg(QColor(argb(m_state.canForward ? kInk : kOff)).name())
                                 .arg(qRound(units::sp(12)));
        if (look != m_nextName->styleSheet()) m_nextName->setStyleSheet(look);
        // Carries the full name, since the label may show a shortened one.
        m_forward->setToolTip(QStringLiteral("Move to ") + m_state.next->name);
    } else {
        m_forward->setToolTip(QString());
    }
    static_cast<Mark*>(m_nextArrow)->setColor(argb(m_state.canForward ? kInk : kOff));
    m_probability->setVisible(m_state.probability.has_value());
    m_probability->setText(m_state.probability.value_or(QString()));
}

}  // namespace crm
