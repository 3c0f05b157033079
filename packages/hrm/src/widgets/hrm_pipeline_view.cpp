#include "hrm/widgets/hrm_pipeline_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace hrm {

using shared::MiniAppColors;
using shared::MiniAppText;
namespace units = shared::units;

namespace {

qreal columnWidth() { return units::w(HrmPipelineView::kColumnWidth); }
qreal stepSide() { return units::h(24); }
qreal nameGap() { return units::h(8); }
qreal nameSide() { return units::w(4); }

QFont nameFont(bool bold) { return MiniAppText::small({.weight = bold ? 700 : 500}).font(); }

QColor lineColor(HrmPipelineView::Line line) {
    return line == HrmPipelineView::Line::dark ? MiniAppColors::ink : MiniAppColors::border;
}

}  // namespace

HrmPipelineView::StageLook HrmPipelineView::lookOf(int index, int count, int current) {
    StageLook look;
    // Without a current stage every stage is drawn as one after it.
    const bool none = current < 0;
    look.step = none || index > current ? Step::later : index == current ? Step::current : Step::done;
    look.left = index == 0 ? Line::none : !none && index <= current ? Line::dark : Line::grey;
    look.right = index == count - 1 ? Line::none : !none && index < current ? Line::dark : Line::grey;
    look.bold = !none && index == current;
    look.greyName = look.step == Step::later;
    return look;
}

HrmPipelineView::HrmPipelineView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hrmPipeline"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HrmPipelineView::setStages(QList<hrm_domain::HrmLabelEntity> stages, int current) {
    if (stages == m_stages && current == m_current) return;
    m_stages = std::move(stages);
    m_current = current;
    setFixedSize(sizeHint());
    update();
}

QSize HrmPipelineView::sizeHint() const {
    const qreal names = 2 * QFontMetricsF(nameFont(true)).lineSpacing();
    return {int(std::ceil(columnWidth() * m_stages.size())), int(std::ceil(stepSide() + nameGap() + names))};
}

QRectF HrmPipelineView::stepRect(int index) const {
    const qreal side = stepSide();
    return {columnWidth() * index + (columnWidth() - side) / 2, 0, side, side};
}

QStringList HrmPipelineView::nameLines(int index) const {
    const StageLook look = lookOf(index, int(m_stages.size()), m_current);
    return shared::mini_app_paint::wrapLines(m_stages.value(index).name, nameFont(look.bold),
                                             columnWidth() - 2 * nameSide(), 2);
}

void HrmPipelineView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int count = int(m_stages.size());
    const qreal side = stepSide();
    for (int i = 0; i < count; ++i) {
        const QRectF column(columnWidth() * i, 0, columnWidth(), height());
        if (!column.intersects(event->rect())) continue;
        const StageLook look = lookOf(i, count, m_current);
        const QRectF step = stepRect(i);
        const qreal mid = step.center().y();
        // On whole pixels, so that a line keeps its colour and the lines of
        // two columns meet without a seam.
        const int lineTop = qRound(mid) - 1;
        const auto connect = [&](qreal from, qreal to, Line kind) {
            if (kind != Line::none)
                p.fillRect(QRect(qRound(from), lineTop, qRound(to) - qRound(from), 2), lineColor(kind));
        };
        connect(column.left(), step.left(), look.left);
        connect(step.right(), column.right(), look.right);

        const QRectF circle = step.adjusted(1, 1, -1, -1);
        switch (look.step) {
            case Step::done: {
                p.setPen(QPen(MiniAppColors::ink, 1.5));
                p.setBrush(Qt::white);
                p.drawEllipse(circle);
                const qreal icon = side * 0.6;
                shared::AppIcons::taskCheck({.color = MiniAppColors::ink, .width = icon})
                    .paint(p, QRectF(step.center().x() - icon / 2, mid - icon / 2, icon, icon));
                break;
            }
            case Step::current:
                p.setPen(Qt::NoPen);
                p.setBrush(MiniAppColors::ink);
                p.drawEllipse(step);
                break;
            case Step::later:
                p.setPen(QPen(MiniAppColors::faint, 1.5));
                p.setBrush(Qt::white);
                p.drawEllipse(circle);
                break;
        }
        if (look.step != Step::done) {
            p.setFont(MiniAppText::tiny({.weight = 700}).font());
            p.setPen(look.step == Step::current ? QColor(Qt::white) : MiniAppColors::muted);
            p.drawText(step, Qt::AlignCenter, QString::number(i + 1));
        }

        const QFont font = nameFont(look.bold);
        p.setFont(font);
        p.setPen(look.greyName ? MiniAppColors::muted : MiniAppColors::ink);
        const qreal line = QFontMetricsF(font).lineSpacing();
        qreal y = side + nameGap();
        for (const QString& text : nameLines(i)) {
            p.drawText(QRectF(column.left() + nameSide(), y, column.width() - 2 * nameSide(), line), Qt::AlignCenter,
                       text);
            y += line;
        }
    }
}

}  // namespace hrm
