/*
 * Shows a sheet with pipelines on the left and the stages of the open pipeline on the right, and
 * hands the chosen pair back to the caller. Tapping a pipeline only changes m_open and rebuilds
 * both columns; tapping a stage closes the sheet with a pick. The current pipeline and stage ids
 * stay fixed and decide what is marked as current, while m_open decides which stages are listed.
 * The static show method creates the sheet, fits its height to the window and awaits the result.
 */
#include "crm/pages/opportunity/crm_stage_picker_sheet.h"

#include <algorithm>

#include <QEvent>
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
#include "shared/widgets/tap_area.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmPipelineEntity;
using crm_domain::CrmStageEntity;

namespace {

QScrollArea* pane(QWidget* content, const QString& name, const QString& background, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content->setObjectName(name + QStringLiteral("Content"));
    content->setStyleSheet(QStringLiteral("#%1Content{background:%2;}").arg(name, background));
    // The scroll area takes ownership of the content, which is why the constructor creates both
    // contents without a parent. Qt wants the content's layout to be in place before this call.
    scroll->setWidget(content);
    return scroll;
}

QWidget* divider(bool vertical, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setStyleSheet(QStringLiteral("background:#E4E7EB;"));
    // Only the thickness is fixed; the layout sets the length.
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

}  // namespace

// Counts rows for the longest column that could appear, not just the open one, so the height stays
// the same when another pipeline is opened. With 3 pipelines of which the longest has 7 stages, it
// allows for 7 rows plus 12 for the columns' top and bottom margins. The floor of 120 is applied
// last, so it wins over a smaller maxHeight and also covers an empty list.
qreal CrmStagePickerSheet::paneHeight(const QList<CrmPipelineEntity>& pipelines, qreal maxHeight) {
    qsizetype rows = pipelines.size();
    for (const auto& p : pipelines) rows = std::max(rows, p.stages.size());
    const qreal height = units::h(qreal(rows) * kRowHeight + 12);
    return std::max(units::h(120), std::min(height, maxHeight));
}

CrmStagePickerSheet::CrmStagePickerSheet(std::optional<qint64> currentPipelineId, QList<CrmPipelineEntity> pipelines,
                                         std::optional<qint64> currentStageId, QWidget* parent)
    : CrmSheetFrame(QStringLiteral("Move to"), parent),
      m_pipelines(std::move(pipelines)),
      m_currentPipelineId(currentPipelineId),
      m_currentStageId(currentStageId) {
    setObjectName(QStringLiteral("crmStagePicker"));
    setHeightShare(0.75);
    for (const auto& p : m_pipelines)
        if (currentPipelineId && p.id == *currentPipelineId) m_open = p;
    // An unknown or absent current pipeline opens the first one. With no pipelines at all, m_open
    // stays empty and so does the stage column.
    if (!m_open && !m_pipelines.isEmpty()) m_open = m_pipelines.first();

    column()->addWidget(divider(false, this));
    m_panes = new QWidget(this);
    auto* row = new QHBoxLayout(m_panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget;
    m_pipelineColumn = new QVBoxLayout(left);
    m_pipelineColumn->setContentsMargins(0, qRound(units::h(6)), 0, qRound(units::h(6)));
    m_pipelineColumn->setSpacing(0);
    auto* right = new QWidget;
    m_stageColumn = new QVBoxLayout(right);
    m_stageColumn->setContentsMargins(0, qRound(units::h(6)), 0, qRound(units::h(6)));
    m_stageColumn->setSpacing(0);
    m_pipelinePane = pane(left, QStringLiteral("crmStagePipelines"), QStringLiteral("#F8F9FA"), m_panes);
    m_stagePane = pane(right, QStringLiteral("crmStageStages"), QStringLiteral("white"), m_panes);
    // The stretch factors 9 and 11 share the width at about 45 to 55 per cent.
    row->addWidget(m_pipelinePane, 9);
    row->addWidget(divider(true, m_panes));
    row->addWidget(m_stagePane, 11);
    column()->addWidget(m_panes);
    // Needs both columns and m_open to be set up already.
    fillStages();
    m_panes->setFixedHeight(qRound(paneHeight(m_pipelines, units::h(520))));
}

QCoro::Task<std::optional<CrmStagePick>> CrmStagePickerSheet::show(std::optional<qint64> currentPipelineId,
                                                                   QList<CrmPipelineEntity> pipelines,
                                                                   std::optional<qint64> currentStageId) {
    // The list is moved into the sheet, so the height below is worked out from the sheet's own
    // copy. Where there is a current context, 60 per cent of its window height replaces the
    // constructor's limit of 520.
    auto* sheet = new CrmStagePickerSheet(currentPipelineId, std::move(pipelines), currentStageId);
    if (QWidget* context = shared::AppRouter::currentContext())
        sheet->m_panes->setFixedHeight(qRound(paneHeight(sheet->m_pipelines, context->window()->height() * 0.6)));
    co_return co_await shared::AppRouter::showSheet<CrmStagePick>(
        sheet, {.barrierColor = QColor(shared::MiniAppColors::sheetBarrier)});
}

int CrmStagePickerSheet::panesHeight() const {
    // setFixedHeight also sets the minimum height, so the fallback still gives the intended value.
    return m_panes->height() > 0 ? m_panes->height() : m_panes->minimumHeight();
}

// Builds a row for either column. The current flag makes the label bold and highlighted gives the
// grey background: a pipeline can have one without the other, while stages get the same value for
// both. The properties expose these values on the row itself.
QWidget* CrmStagePickerSheet::item(const std::optional<QString>& color, const QString& label,
                                   const std::optional<QString>& hint, bool current, bool highlighted,
                                   QWidget* trailing, std::function<void()> onTap) {
    auto* row = new shared::TapArea;
    row->setObjectName(QStringLiteral("crmStageItem"));
    row->setProperty("current", current);
    row->setProperty("highlighted", highlighted);
    row->setProperty("label", label);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(highlighted ? QStringLiteral("#crmStageItem{background:#E4E7EB;border-radius:8px;}")
                                   : QStringLiteral("#crmStageItem{background:transparent;}"));
    // A minimum, not a fixed height, so a label that wraps to two lines can make the row taller.
    row->setMinimumHeight(qRound(units::h(kRowHeight)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(qRound(units::w(12)), qRound(units::h(6)), qRound(units::w(10)), qRound(units::h(6)));
    line->setSpacing(qRound(units::w(8)));
    auto* dot = new QWidget(row);
    const int side = qRound(units::h(8));
    dot->setFixedSize(side, side);
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                           .arg(crmHexColor(color).value_or(CrmColors::faint).name())
                           .arg(side / 2));
    line->addWidget(dot, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new QLabel(label, row);
    name->setObjectName(QStringLiteral("crmStageItemLabel"));
    name->setWordWrap(true);
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 4);
    shared::MiniAppText::rowTitle({.weight = current ? 700 : 500, .size = 14}).applyTo(name);
    // Measured after applyTo, so a font changed there is counted. At a line spacing of 18 px the
    // cap is 38 px, enough for two lines.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);
    // An explicit minimum replaces the label's own size hint, so a long word can't force the pane
    // wider.
    name->setMinimumWidth(1);
    texts->addWidget(name);
    if (hint) {
        auto* hintLabel = new QLabel(*hint, row);
        hintLabel->setObjectName(QStringLiteral("crmStageItemHint"));
        shared::MiniAppText::tiny({.color = shared::argb(0xFFC2410C)}).applyTo(hintLabel);
        texts->addWidget(hintLabel);
    }
    line->addLayout(texts, 1);
    // A null trailing widget is allowed; otherwise the row becomes its owner.
    if (trailing) {
        trailing->setParent(row);
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    row->setOnTap(std::move(onTap));
    return row;
}

void CrmStagePickerSheet::openPipeline(const CrmPipelineEntity& pipeline) {
    // The reference points into the tapped row's callback, and fillStages schedules that row for
    // deletion, so m_open takes its copy first.
    m_open = pipeline;
    fillStages();
}

void CrmStagePickerSheet::fillStages() {
    for (QVBoxLayout* column : {m_pipelineColumn, m_stageColumn}) {
        // takeAt hands over the layout item but not its widget, so each is freed separately. The
        // widgets go through deleteLater because the tapped row may still be running its callback.
        // The stretch at the end has no widget, so only its item is deleted.
        while (QLayoutItem* item = column->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
    }
    for (const auto& p : m_pipelines) {
        const bool current = m_currentPipelineId && p.id == *m_currentPipelineId;
        const bool highlighted = m_open && m_open->id == p.id;
        // The callback captures its own copy of the pipeline, so it doesn't depend on the loop
        // variable.
        m_pipelineColumn->addWidget(item(
            p.color, p.name, std::nullopt, current, highlighted,
            shared::AppIcons::chevronRightThin({.color = shared::argb(0xFF8A94A0), .width = units::h(14)}).widget(),
            [this, p] { openPipeline(p); }));
    }
    m_pipelineColumn->addStretch();
    if (m_open) {
        for (const CrmStageEntity& stage : m_open->stages) {
            const bool current = m_currentStageId && stage.id == *m_currentStageId;
            // The hint needs both a lost stage and a pipeline that asks for an outcome reason.
            const bool reason = stage.kind == crm_domain::CrmStageKind::lost && m_open->requiresOutcomeReason;
            QWidget* tick =
                current
                    ? shared::AppIcons::simpleCheckMark({.color = CrmColors::accent, .width = units::h(16)}).widget()
                    : nullptr;
            // Holds the pipeline along with the stage, since the open pipeline may differ from the
            // current one. The current stage can be tapped too and returns a pick like the others.
            const CrmStagePick pick{*m_open, stage};
            m_stageColumn->addWidget(
                item(stage.color, stage.name, reason ? std::optional(QStringLiteral("reason needed")) : std::nullopt,
                     current, current, tick, [this, pick] { shared::AppRouter::pop(this, pick); }));
        }
    }
    m_stageColumn->addStretch();
}

namespace {

// Reads the layout and not the child widgets, so rows already taken out but still waiting for
// deletion are left out. The null check skips the stretch.
QList<QWidget*> rowsIn(QVBoxLayout* column) {
    QList<QWidget*> rows;
    for (int i = 0; i < column->count(); ++i)
        if (QWidget* w = column->itemAt(i)->widget()) rows << w;
    return rows;
}

}  // namespace

QList<QWidget*> CrmStagePickerSheet::pipelineRows() const { return rowsIn(m_pipelineColumn); }
QList<QWidget*> CrmStagePickerSheet::stageRows() const { return rowsIn(m_stageColumn); }

}  // namespace crm
