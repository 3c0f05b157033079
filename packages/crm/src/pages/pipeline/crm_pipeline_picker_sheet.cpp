/*
 * Shows the pipelines as a sheet of cards, one card for each domain that has pipelines, and hands
 * the tapped pipeline back to the coroutine that opened the sheet. The constructor builds the
 * whole widget tree at once: domains become cards, and a card's pipelines become rows. The
 * selected id is stored before the body runs, because the rows compare themselves with it while
 * they are built. A tap pops the sheet with a copy of its pipeline, which is how the result
 * reaches the caller awaiting show().
 */
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmPipelineEntity;

namespace {

// Both sides come from the height unit, so the swatch stays square whatever the width scale is. A
// colour that is absent or that crmHexColor cannot read falls back to the faint theme colour.
QWidget* square(const std::optional<QString>& color, QWidget* parent) {
    auto* box = new QWidget(parent);
    const int side = qRound(units::h(10));
    box->setFixedSize(side, side);
    box->setStyleSheet(
        QStringLiteral("background:%1;border-radius:3px;").arg(crmHexColor(color).value_or(CrmColors::faint).name()));
    return box;
}

}  // namespace

CrmPipelinePickerSheet::CrmPipelinePickerSheet(QList<CrmLifecycleDomainEntity> domains,
                                               std::optional<qint64> selectedId, QWidget* parent)
    : CrmSheetFrame(QStringLiteral("Pipelines"), parent), m_selectedId(selectedId) {
    setObjectName(QStringLiteral("crmPipelinePicker"));
    setHeightShare(0.8);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("crmPipelinePickerContent"));
    // The id selector keeps the white background on this widget; a bare rule would cascade to the
    // labels and rows inside it.
    content->setStyleSheet(QStringLiteral("#crmPipelinePickerContent{background:white;}"));
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(qRound(units::h(16)));
    // A domain without pipelines gets no card, since its header would stand over nothing to tap.
    for (const CrmLifecycleDomainEntity& domain : domains)
        if (!domain.pipelines.isEmpty()) cards->addWidget(domainCard(domain));
    // The stretch takes the spare height, so a short list stays at the top instead of having its
    // cards spread apart.
    cards->addStretch();
    scroll->setWidget(content);
    column()->addWidget(scroll, 1);
    // As tall as its content, up to the share of the window.
    content->adjustSize();
    // Content with a hint of 300 pixels asks for 300, while a longer list stops at the scaled 520
    // and scrolls from there.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), qRound(units::h(520))));
}

QCoro::Task<std::optional<CrmPipelineEntity>> CrmPipelinePickerSheet::show(QList<CrmLifecycleDomainEntity> domains,
                                                                           std::optional<qint64> selectedId) {
    auto* sheet = new CrmPipelinePickerSheet(std::move(domains), selectedId);
    co_return co_await shared::AppRouter::showSheet<CrmPipelineEntity>(
        sheet, {.barrierColor = QColor(shared::MiniAppColors::sheetBarrier)});
}

QWidget* CrmPipelinePickerSheet::domainCard(const CrmLifecycleDomainEntity& domain) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("crmPipelineDomainHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        QStringLiteral("#crmPipelineDomainHeader{background:#F7F8FA;border-bottom:1px solid #EEF0F2;}"));
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(qRound(units::w(14)), qRound(units::h(10)), qRound(units::w(14)), qRound(units::h(10)));
    line->setSpacing(qRound(units::w(8)));
    line->addWidget(square(domain.color, header));
    auto* label = new QLabel(domain.label.toUpper(), header);
    shared::MiniAppText::groupLabel().applyTo(label);
    line->addWidget(label, 1);
    auto* plural = new QLabel(domain.recordNamePlural, header);
    shared::MiniAppText::small().applyTo(plural);
    line->addWidget(plural);
    QList<QWidget*> children{header};
    // The last row is told so by its index: with three pipelines, i == 2 gets isLast.
    for (qsizetype i = 0; i < domain.pipelines.size(); ++i)
        children << pipelineRow(domain.pipelines[i], i == domain.pipelines.size() - 1);
    auto* card = new shared::MiniAppCard(children);
    card->setObjectName(QStringLiteral("crmPipelineDomain"));
    m_cards << card;
    return card;
}

QWidget* CrmPipelinePickerSheet::pipelineRow(const CrmPipelineEntity& pipeline, bool isLast) {
    // An empty m_selectedId equals no id, so without a selection no row is marked.
    const bool marked = m_selectedId == pipeline.id;
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(qRound(units::w(10)));
    line->addWidget(square(pipeline.color, content));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* name = new QLabel(content);
    name->setObjectName(QStringLiteral("crmPipelineName"));
    shared::MiniAppText::rowTitle({.weight = marked ? 700 : 600}).applyTo(name);
    name->setText(pipeline.name);
    // A label's text otherwise sets its minimum width, and a long name could push the row wider
    // than the sheet, where horizontal scroll bars are off.
    name->setMinimumWidth(1);
    texts->addWidget(name);
    const qsizetype stages = pipeline.stages.size();
    auto* count = new QLabel(
        QString::number(stages) + (stages == 1 ? QStringLiteral(" stage") : QStringLiteral(" stages")), content);
    count->setObjectName(QStringLiteral("crmPipelineStages"));
    shared::MiniAppText::small().applyTo(count);
    texts->addWidget(count);
    line->addLayout(texts, 1);
    if (pipeline.isDefault)
        line->addWidget(
            shared::makeMiniAppChip({.label = QStringLiteral("Default"),
                                     .tint = {shared::MiniAppColors::neutralSoft, shared::MiniAppColors::groupLabel}},
                                    content));
    if (marked)
        line->addWidget(
            shared::AppIcons::simpleCheckMark({.color = CrmColors::accent, .width = units::h(18)}).widget());
    // The tap handler runs long after the constructor's list of domains is gone, so it must
    // capture a copy and not the reference parameter.
    const CrmPipelineEntity picked = pipeline;
    auto* row =
        new shared::MiniAppRow({.child = content,
                                .onTap = [this, picked] { shared::AppRouter::pop(this, picked); },
                                .isLast = isLast,
                                .color = marked ? std::optional(shared::MiniAppColors::selectedRow) : std::nullopt});
    row->setObjectName(QStringLiteral("crmPipelineRow"));
    row->setProperty("pipelineId", pipeline.id);
    row->setProperty("marked", marked);
    m_rows << row;
    return row;
}

}  // namespace crm
