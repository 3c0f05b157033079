/*
 * Shows a sheet that creates a CRM record in a chosen pipeline and stage, and hands the created
 * record to whoever awaits show(). An action or a controller notification changes state, then a
 * refresh method redraws the widgets from it. Picked custom values live in m_values, while typed
 * text is read back from its editor. create() checks required fields, sends the request from a
 * detached coroutine and writes the outcome into a PendingCreate shared with show(), so the
 * outcome outlives the sheet. Custom field rows are built once and afterwards shown, hidden or
 * moved.
 */
#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_opportunity_filter_page.h"
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_turning_chevron.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/date_sheet.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmCustomFieldEntity;
using crm_domain::CrmCustomFieldGroupEntity;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmPipelineEntity;
using crm_domain::CrmStageEntity;
using shared::MiniAppColors;

namespace {

// Stands for "no value" on the value buttons and is also the placeholder of the text editors, so
// empty fields look alike whatever their type.
const QString kNone = QStringLiteral("\u2026");
// Used by both generalRow() and CrmNewFieldRow, which keeps the value column of the standard
// fields in line with that of the custom ones.
constexpr int kLabelWidth = 120;

// Picks the first stage marked as default. With no default it gives 0, and it also gives 0 for a
// pipeline without stages, so a caller must check that the list is not empty before indexing with
// the result.
int defaultStageOf(const CrmPipelineEntity& pipeline) {
    for (int i = 0; i < pipeline.stages.size(); ++i)
        if (pipeline.stages[i].isDefault) return i;
    return 0;
}

QString dayText(const QDate& day) { return QLocale().toString(day, QStringLiteral("d MMM y")); }

// A flat, tappable value: its text in dark, or "…" in the hint's grey.
QPushButton* valueButton(QWidget* parent) {
    auto* button = new QPushButton(kNone, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setFont(shared::TextStyles::medium.builder(units::h(14), MiniAppColors::ink).font());
    // Together with the Ignored policy below, this stops a long value from widening the form: the
    // button takes the width its row leaves over, whatever its text needs.
    button->setMinimumWidth(1);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return button;
}

// Sets text and colour together, because the colour is what tells a real value from the
// placeholder. No value gives "…" in the faint grey; a present but empty string counts as a value
// and shows as blank text in ink.
void showValue(QPushButton* button, const std::optional<QString>& text) {
    button->setText(text.value_or(kNone));
    button->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:none;background:transparent;"
                                         "padding:4px 0;color:%1;}QPushButton:focus{text-decoration:underline;}")
                              .arg(shared::cssColor(text ? MiniAppColors::ink : MiniAppColors::faint)));
}

}  // namespace

// ---- the stage bar ----

CrmStageBar::CrmStageBar(std::function<void(int)> onPick, QWidget* parent)
    : QWidget(parent), m_onPick(std::move(onPick)), m_fading(new QVariantAnimation(this)) {
    setFixedHeight(qRound(units::h(14)));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fading->setStartValue(0.0);
    m_fading->setEndValue(1.0);
    // The animation just drives m_progress from 0 to 1. The blended colours are worked out in
    // colorOf() at paint time, so a tick needs nothing more than a repaint.
    connect(m_fading, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
}

// Replaces the stages and the chosen index, fading from the colours on screen to the new ones. The
// steps depend on their order: the old colours must be read through colorOf() while m_stages,
// m_chosen, m_from and m_progress still describe the previous state.
void CrmStageBar::setStages(QList<CrmStageEntity> stages, int chosen) {
    // A segment the bar did not have comes in from the grey of later stages.
    QList<QColor> shown;
    // Reading colorOf() rather than the target colour means a change made halfway through a fade
    // starts from the half-blended colour, without a jump. Going from 3 stages to 4, segments 0 to
    // 2 start from what they show now and segment 3 starts grey.
    for (int i = 0; i < stages.size(); ++i)
        shown << (i < m_stages.size() ? colorOf(i) : QColor(MiniAppColors::inactive));
    m_stages = std::move(stages);
    m_chosen = chosen;
    m_from = std::move(shown);
    m_fading->stop();
    bool changes = false;
    // The list built above has one entry for each new stage, so m_from[i] is in range here. Equal
    // colours throughout, as when the same stages are set again, start no animation.
    for (int i = 0; i < m_stages.size(); ++i) changes = changes || m_from[i] != targetColorOf(i);
    const int ms = shared::motion::duration(200);
    // Progress 1 makes colorOf() return the target colours at once. That is the end state when
    // nothing changes, when the motion duration is 0 or when the bar is not visible; the fade
    // below resets it to 0.
    m_progress = 1;
    if (changes && ms > 0 && isVisible()) {
        m_progress = 0;
        m_fading->setDuration(ms);
        m_fading->start();
    }
    update();
}

QSize CrmStageBar::sizeHint() const { return {qRound(units::w(200)), qRound(units::h(14))}; }

// Shares the width left after the gaps equally among the stages and centres the strip vertically.
// With a width of 212, a gap of 4 and 4 stages, a segment is (212 - 12) / 4 = 50 wide and segment
// 2 starts at 2 * 54 = 108. The empty check avoids dividing by zero.
QRectF CrmStageBar::segment(int index) const {
    if (m_stages.isEmpty()) return {};
    const qreal gap = units::w(4);
    const qreal width = (this->width() - gap * (m_stages.size() - 1)) / m_stages.size();
    return {index * (width + gap), (height() - units::h(6)) / 2, width, units::h(6)};
}

// The colour a segment settles on: stages after the chosen one are grey, while the chosen one and
// those before it use their own colour. A stage colour that crmHexColor() can't turn into a colour
// falls back to the accent.
QColor CrmStageBar::targetColorOf(int index) const {
    if (index > m_chosen) return MiniAppColors::inactive;
    return crmHexColor(m_stages.value(index).color).value_or(CrmColors::accent);
}

// The colour to paint right now, a linear blend per channel between m_from and the target. At
// progress 0.25 a channel going from 0.2 to 0.6 is 0.2 + 0.4 * 0.25 = 0.3. An index beyond m_from
// has no starting colour and goes straight to its target.
QColor CrmStageBar::colorOf(int index) const {
    const QColor to = targetColorOf(index);
    if (m_progress >= 1 || index >= m_from.size()) return to;
    const QColor from = m_from[index];
    const auto mix = [this](float a, float b) { return a + (b - a) * float(m_progress); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

void CrmStageBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_stages.size(); ++i) {
        const QRectF box = segment(i);
        p.setBrush(colorOf(i));
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
}

// Hit areas are the painted segments stretched by the bar's full height up and down, so the thin
// strip can be tapped anywhere in the bar's height. A release in the gap between two segments
// matches none and does nothing.
void CrmStageBar::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < m_stages.size(); ++i)
        if (segment(i).adjusted(0, -height(), 0, height()).contains(event->position())) {
            if (m_onPick) m_onPick(i);
            return;
        }
}

// ---- a custom field's row ----

CrmNewFieldRow::CrmNewFieldRow(const CrmCustomFieldEntity& field, QWidget* value, QWidget* parent)
    : QWidget(parent), m_fieldId(field.id), m_value(value) {
    setObjectName(QStringLiteral("crmNewFieldRow"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, qRound(units::h(4)), 0, qRound(units::h(4)));
    line->setSpacing(qRound(units::w(10)));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("crmNewFieldLabel"));
    m_label->setFixedWidth(kLabelWidth);
    m_label->setWordWrap(true);
    // Rich text is needed for the coloured label and asterisk that setLabel() builds, which is
    // also why it escapes the field's name first.
    m_label->setTextFormat(Qt::RichText);
    line->addWidget(m_label, 0, Qt::AlignTop);
    // The value view comes in without a parent and belongs to this row from here on. The row keeps
    // it in m_value because the sheet later looks at the view's widget class to find out how to
    // read or reset it.
    value->setParent(this);
    line->addWidget(value, 1);
}

// Redraws the label from scratch, so calling it again with other flags is enough to add or remove
// a mark. A required field gets a red asterisk after its name; a missing one also has the name
// itself in bold red.
void CrmNewFieldRow::setLabel(const QString& text, bool required, bool missing) {
    m_missing = missing;
    const QString shown = text.toHtmlEscaped();
    m_label->setText(
        (missing ? QStringLiteral("<span style='color:%1;font-weight:700'>%2</span>")
                       .arg(shared::cssColor(MiniAppColors::danger), shown)
                 : shown) +
        (required ? QStringLiteral("<span style='color:%1'> *</span>").arg(shared::cssColor(MiniAppColors::danger))
                  : QString()));
    shared::MiniAppText::small({.color = MiniAppColors::muted}).applyTo(m_label);
}

// ---- the sheet ----

CrmNewOpportunitySheet::CrmNewOpportunitySheet(const shared::RxList<CrmLifecycleDomainEntity>& domains,
                                               CrmPipelineEntity pipeline, std::optional<CrmStageEntity> stage,
                                               QWidget* parent)
    : CrmSheetFrame(QString(), parent),
      m_domains(domains.value()),
      m_pipeline(std::move(pipeline)),
      m_tag(QStringLiteral("crm_new_opportunity_") + QString::number(quintptr(this))) {
    // The order in this constructor matters. The stage index and the controller must exist before
    // the listeners are attached, and the refreshes at the end touch widgets from all the build
    // methods, so they can't run until the last of those, buildActions(), is done.
    setObjectName(QStringLiteral("crmNewOpportunitySheet"));
    setHeightShare(0.92);
    title()->hide();
    // Starts from the pipeline's default stage, then lets the requested stage override it. The
    // match is by id, so a stage that does not belong to this pipeline leaves the default in
    // place.
    m_stageIndex = defaultStageOf(m_pipeline);
    if (stage)
        for (int i = 0; i < m_pipeline.stages.size(); ++i)
            if (m_pipeline.stages[i].id == stage->id) m_stageIndex = i;
    // The tag contains this sheet's address, so two sheets open at the same time get separate
    // controllers. The destructor removes the controller under the same tag.
    m_controller = shared::Controllers::put(std::make_unique<CrmNewOpportunityController>(m_pipeline.id), m_tag);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("crmNewOpportunityScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Most of the window's height, whatever the tab shows.
    const QWidget* view = shared::AppRouter::navigator();
    // The scroll area asks for at least 55% of the navigator's height, so switching from a long
    // tab to a short one does not shrink the sheet. Without a navigator a height of 820 is
    // assumed, which gives 451.
    m_scroll->setMinimumHeight(qRound((view ? view->height() : 820) * 0.55));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("crmNewOpportunityContent"));
    content->setStyleSheet(QStringLiteral("#crmNewOpportunityContent{background:white;}"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(14)));
    column->addWidget(buildTitle());
    column->addWidget(buildTags());
    column->addWidget(buildPipelineRow());
    // The bar reports taps and leaves its own state alone. selectStage() updates the index, and
    // refreshPipeline() then passes it back through setStages().
    m_stageBar = new CrmStageBar([this](int index) { selectStage(index); }, content);
    m_stageBar->setObjectName(QStringLiteral("crmNewStageBar"));
    column->addWidget(m_stageBar);
    m_tabs = new shared::MiniAppTabBar({.onSelect = [this](int index) { selectTab(index); }}, content);
    m_tabs->setObjectName(QStringLiteral("crmNewTabs"));
    column->addWidget(m_tabs);
    column->addWidget(buildGeneral());
    // A container of its own for the custom field rows, so that a position in m_rowsColumn is
    // simply the row's place in the current tab. refreshRows() relies on that when it puts row i
    // at index i.
    auto* rows = new QWidget(content);
    m_rowsColumn = new QVBoxLayout(rows);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(qRound(units::h(2)));
    column->addWidget(rows);
    m_showMore = new QPushButton(content);
    m_showMore->setObjectName(QStringLiteral("crmNewShowMore"));
    m_showMore->setCursor(Qt::PointingHandCursor);
    m_showMore->setFont(shared::TextStyles::bold.builder(units::h(13), MiniAppColors::ink).font());
    m_showMore->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;"
                                             "text-align:left;padding:4px 0;}QPushButton:focus{text-decoration:"
                                             "underline;}")
                                  .arg(shared::cssColor(MiniAppColors::accent)));
    // Toggles the long form of the General tab. refreshRows() asks crmCollapseUngrouped() again,
    // which decides both the rows shown and the button's next text.
    connect(m_showMore, &QPushButton::clicked, this, [this] {
        m_showAll = !m_showAll;
        refreshRows();
    });
    column->addWidget(m_showMore);
    m_loading = new shared::LoadingIndicatorWidget(20, CrmColors::accent, content);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_retry = new QPushButton(QStringLiteral("Couldn't load the fields \u2014 try again"), content);
    m_retry->setObjectName(QStringLiteral("crmNewFieldsRetry"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;"
                                          "padding:4px 0;}QPushButton:focus{text-decoration:underline;}")
                               .arg(shared::cssColor(MiniAppColors::danger)));
    // Loads for the pipeline selected at the time of the tap, which need not be the one the sheet
    // was opened with.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        common::detach(m_controller->loadFields(m_pipeline.id), QStringLiteral("loading the pipeline's fields"));
    });
    column->addWidget(m_retry, 0, Qt::AlignLeft);
    column->addWidget(buildContact());
    column->addStretch();
    m_scroll->setWidget(content);
    this->column()->addWidget(m_scroll, 1);
    this->column()->addWidget(buildActions());

    // The fields, their loading flag and their failure flag all lead to refreshTabs(), because
    // together they decide the tabs, the spinner, the retry button and the rows. The handles are
    // kept in m_watching so the destructor can drop them.
    m_watching.push_back(m_controller->fields.listen([this](const auto&) { refreshTabs(); }, this));
    m_watching.push_back(m_controller->loadingFields.listen([this](const auto&) { refreshTabs(); }, this));
    m_watching.push_back(m_controller->fieldsFailed.listen([this](const auto&) { refreshTabs(); }, this));
    m_watching.push_back(m_controller->tags.listen([this](const auto&) { refreshTags(); }, this));
    m_watching.push_back(m_controller->sources.listen([this](const auto&) { refreshGeneral(); }, this));
    m_watching.push_back(m_controller->creating.listen([this](const auto&) { refreshActions(); }, this));
    // Keeps m_domains, a copy, in step with the caller's list. The record name and the pipeline
    // picker both read that copy, so a renamed record shows up in the title and on the create
    // button while the sheet is open.
    m_watching.push_back(domains.listen(
        [this](const QList<CrmLifecycleDomainEntity>& now) {
            m_domains = now;
            refreshPipeline();
        },
        this));
    // Brings the widgets to their first state, since the listeners above react to later changes.
    refreshPipeline();
    refreshTags();
    refreshGeneral();
    refreshTabs();
    refreshActions();
}

// The subscriptions go first because most of them listen to the controller that the next line
// removes. The other order could leave them attached to values that no longer exist.
CrmNewOpportunitySheet::~CrmNewOpportunitySheet() {
    m_watching.clear();
    shared::Controllers::remove<CrmNewOpportunityController>(m_tag);
}

// Opens the sheet and resolves to the created record, or to nothing if none was made. An answer
// comes directly when the sheet pops itself after a successful create. When it closes without one,
// the shared PendingCreate tells whether a create is still running or has already left a result.
QCoro::Task<std::optional<CrmNewOpportunityResult>> CrmNewOpportunitySheet::show(
    const shared::RxList<CrmLifecycleDomainEntity>& domains, CrmPipelineEntity pipeline,
    std::optional<CrmStageEntity> stage) {
    auto* sheet = new CrmNewOpportunitySheet(domains, std::move(pipeline), std::move(stage));
    // Taken before the wait, because the sheet may be gone once showSheet() returns and its
    // members could not be read then. The shared pointer keeps the record of the create alive for
    // both sides.
    const std::shared_ptr<PendingCreate> pending = sheet->m_pending;
    auto answer = co_await shared::AppRouter::showSheet<CrmNewOpportunityResult>(
        sheet, {.barrierColor = QColor(MiniAppColors::sheetBarrier)});
    if (answer) co_return answer;
    // Closed while a create ran: the record may still be made, and then it is the answer.
    if (pending->running) co_await pending->ended.future();
    co_return pending->result;
}

// Cuts the locale down to its two-letter language, so "en_US" becomes "en", which is the form
// passed to labelIn().
QString CrmNewOpportunitySheet::language() const { return shared::Translations::instance().locale().value().left(2); }

// Finds the domain that holds the current pipeline and uses its name for a record. "Opportunity"
// stands in when that name is empty or when no domain contains the pipeline. Callers lowercase it
// where it follows another word.
QString CrmNewOpportunitySheet::recordName() const {
    for (const CrmLifecycleDomainEntity& domain : m_domains)
        if (domain.pipelines.contains(m_pipeline))
            return domain.recordName.isEmpty() ? QStringLiteral("Opportunity") : domain.recordName;
    return QStringLiteral("Opportunity");
}

QWidget* CrmNewOpportunitySheet::buildTitle() {
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(6)));
    m_title = new QLabel(block);
    m_title->setObjectName(QStringLiteral("crmNewTitle"));
    m_title->setFont(shared::TextStyles::medium.builder(units::h(24), MiniAppColors::faint).font());
    m_title->setStyleSheet(QStringLiteral("color:#B5BCC5;border-bottom:1.5px dashed #D0D5DB;padding-bottom:2px;"));
    column->addWidget(m_title, 0, Qt::AlignLeft);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(qRound(units::w(6)));
    hint->addWidget(shared::AppIcons::lock({.color = MiniAppColors::muted, .width = units::h(14)}).widget(block));
    m_nameHint = new QLabel(block);
    m_nameHint->setObjectName(QStringLiteral("crmNewNameHint"));
    shared::MiniAppText::small().applyTo(m_nameHint);
    hint->addWidget(m_nameHint, 1);
    column->addLayout(hint);
    return block;
}

QWidget* CrmNewOpportunitySheet::buildTags() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(qRound(units::w(8)));
    // The index that arrives counts visible chips, not entries of m_tagIds, so the lambda repeats
    // the filter of refreshTags() to map it back. With options 1, 2, 3 and m_tagIds [3, 1] the
    // chips are 1 and 3, so tapping chip 0 removes tag 1. The two loops must keep the same filter
    // and order.
    m_tagChips = new CrmViewChips(
        [this](int index) {
            // The chips show the loaded tags that are chosen, in the options' order.
            QList<qint64> shown;
            for (const CrmFilterOptionEntity& option :
                 m_controller->tags.value().value_or(QList<CrmFilterOptionEntity>()))
                if (m_tagIds.contains(option.id)) shown << option.id;
            if (index < shown.size()) m_tagIds.removeAll(shown[index]);
            refreshTags();
        },
        row);
    m_tagChips->setObjectName(QStringLiteral("crmNewTagChips"));
    line->addWidget(m_tagChips, 1);
    m_tagButton = new QPushButton(QStringLiteral("+ Tag"), row);
    m_tagButton->setObjectName(QStringLiteral("crmNewTagButton"));
    m_tagButton->setCursor(Qt::PointingHandCursor);
    m_tagButton->setFont(shared::TextStyles::bold.builder(units::h(13), MiniAppColors::ink).font());
    m_tagButton->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                                              "border-radius:8px;padding:5px 10px;}QPushButton:focus{border:2px "
                                              "solid %3;}")
                                   .arg(shared::cssColor(MiniAppColors::neutralSoft),
                                        shared::cssColor(MiniAppColors::groupLabel),
                                        shared::cssColor(MiniAppColors::accent)));
    m_tagButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_tagButton, &QPushButton::clicked, this, [this] { pickTags(); });
    line->addWidget(m_tagButton, 0, Qt::AlignTop | Qt::AlignLeft);
    return row;
}

QWidget* CrmNewOpportunitySheet::buildPipelineRow() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("crmNewPipelineRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(
        QStringLiteral("#crmNewPipelineRow{background:#F7F8FA;border:1px solid #EEF0F2;"
                       "border-radius:12px;}"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(qRound(units::w(4)), qRound(units::h(4)), qRound(units::w(4)), qRound(units::h(4)));
    m_previous = new shared::MiniAppIconButton(shared::AppIcons::chevronLeftThin, row);
    m_previous->setObjectName(QStringLiteral("crmNewPreviousStage"));
    m_previous->setAccessibleName(QStringLiteral("Previous stage"));
    // Both arrows go through step(), and selectStage() ignores an index outside the stages, so a
    // tap at either end changes nothing even apart from the disabled state.
    m_previous->setOnTap([this] { step(-1); });
    line->addWidget(m_previous);
    auto* middle = new QWidget(row);
    auto* middleLine = new QHBoxLayout(middle);
    middleLine->setContentsMargins(0, 0, 0, 0);
    m_pipelineText = new QLabel(middle);
    m_pipelineText->setObjectName(QStringLiteral("crmNewPipelineText"));
    m_pipelineText->setTextFormat(Qt::RichText);
    // Lets the label shrink below its text's width, so a long pipeline or stage name can't push
    // the arrows out of the row.
    m_pipelineText->setMinimumWidth(1);
    shared::MiniAppText::rowTitle({.weight = 500}).applyTo(m_pipelineText);
    middleLine->addWidget(m_pipelineText, 1);
    middleLine->addWidget(
        shared::AppIcons::chevronDown({.color = MiniAppColors::muted, .width = units::h(14)}).widget(middle));
    m_pipelineButton = new shared::MiniAppRow({.child = middle,
                                               .onTap = [this] { pickPipeline(); },
                                               .isLast = true,
                                               .padding = QMargins(6, 6, 6, 6),
                                               .color = QColor(0xF7, 0xF8, 0xFA)},
                                              row);
    m_pipelineButton->setObjectName(QStringLiteral("crmNewPipelineButton"));
    line->addWidget(m_pipelineButton, 1);
    m_next = new shared::MiniAppIconButton(shared::AppIcons::chevronRightThin, row);
    m_next->setObjectName(QStringLiteral("crmNewNextStage"));
    m_next->setAccessibleName(QStringLiteral("Next stage"));
    m_next->setOnTap([this] { step(+1); });
    line->addWidget(m_next);
    return row;
}

// Lays out one standard field and takes over the value widget by reparenting it. The row is
// created inside m_general, so buildGeneral() has to set that member before its first call here.
QWidget* CrmNewOpportunitySheet::generalRow(const QString& label, QWidget* value) {
    auto* row = new QWidget(m_general);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, qRound(units::h(4)), 0, qRound(units::h(4)));
    line->setSpacing(qRound(units::w(10)));
    auto* text = new QLabel(label, row);
    text->setFixedWidth(kLabelWidth);
    shared::MiniAppText::small({.color = MiniAppColors::muted}).applyTo(text);
    line->addWidget(text, 0, Qt::AlignTop);
    value->setParent(row);
    line->addWidget(value, 1);
    return row;
}

QWidget* CrmNewOpportunitySheet::buildGeneral() {
    m_general = new QWidget(this);
    m_general->setObjectName(QStringLiteral("crmNewGeneral"));
    auto* column = new QVBoxLayout(m_general);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(2)));
    auto* you = new QWidget;
    auto* youLine = new QHBoxLayout(you);
    youLine->setContentsMargins(0, 0, 0, 0);
    youLine->setSpacing(qRound(units::w(8)));
    // The signed-in person's photo, their initials while it loads; the
    // request itself names no responsible person.
    m_responsible = new CrmPhotoAvatar(QString(), QString(), std::nullopt, 22, false, you);
    m_responsible->setObjectName(QStringLiteral("crmNewResponsibleAvatar"));
    // Without a registered user provider the avatar stays blank. The avatar is handed to bind()
    // along with the user value, and the callback captures it by value, so it does not depend on
    // the sheet.
    if (shared::Controllers::isRegistered<shared::ICurrentUserProvider>())
        shared::bind<std::optional<shared::CurrentUserModel>>(
            shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel(), m_responsible,
            [avatar = m_responsible](const std::optional<shared::CurrentUserModel>& user) {
                if (!user) return avatar->setPerson(QString(), QString(), std::nullopt);
                // An empty file name means the person has no photo. It is turned into nullopt so
                // that the avatar sees "none" and not a photo with an empty name.
                const QString photo = user->photo.file;
                avatar->setPerson(user->fullName().trimmed(), user->ssoId,
                                  photo.isEmpty() ? std::nullopt : std::optional(photo));
            });
    youLine->addWidget(m_responsible);
    auto* youText = new QLabel(QStringLiteral("You"), you);
    shared::MiniAppText::rowTitle({.weight = 500}).applyTo(youText);
    youLine->addWidget(youText, 1);
    column->addWidget(generalRow(QStringLiteral("Responsible"), you));
    m_source = valueButton(nullptr);
    m_source->setObjectName(QStringLiteral("crmNewSource"));
    connect(m_source, &QPushButton::clicked, this, [this] { pickSource(); });
    column->addWidget(generalRow(QStringLiteral("Source"), m_source));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("crmNewNotes"));
    m_notes->setPlaceholderText(kNone);
    m_notes->setFrameShape(QFrame::NoFrame);
    m_notes->setTabChangesFocus(true);
    m_notes->setFont(shared::TextStyles::medium.builder(units::h(14), MiniAppColors::ink).font());
    // One line of text plus 12 pixels is the resting height of the editor. The handler below
    // captures the same line height by value, since this local is gone by the time it runs.
    const int line = QFontMetrics(m_notes->font()).lineSpacing();
    m_notes->setFixedHeight(line + 12);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this, line] {
        // For a plain text edit the document height is counted in lines, not pixels. With a line
        // height of 20, three lines give 3 * 20 + 12 = 72 and nine lines are clamped to 4, giving
        // 92; longer notes scroll inside the editor.
        const int lines = std::clamp(int(m_notes->document()->size().height()), 1, 4);
        m_notes->setFixedHeight(lines * line + 12);
    });
    column->addWidget(generalRow(QStringLiteral("Notes"), m_notes));
    m_closeDateButton = valueButton(nullptr);
    m_closeDateButton->setObjectName(QStringLiteral("crmNewCloseDate"));
    connect(m_closeDateButton, &QPushButton::clicked, this, [this] { pickCloseDate(); });
    column->addWidget(generalRow(QStringLiteral("Close date"), m_closeDateButton));
    // Nothing listens to this switch: create() reads its value at the moment of sending. The same
    // holds for the text of the notes.
    m_tender = new shared::AnimatedSwitch(false, {QSizeF(40, 24), 12, CrmColors::accent, MiniAppColors::inactive});
    m_tender->setObjectName(QStringLiteral("crmNewTender"));
    auto* tender = new QWidget;
    auto* tenderLine = new QHBoxLayout(tender);
    tenderLine->setContentsMargins(0, 0, 0, 0);
    tenderLine->addWidget(m_tender);
    tenderLine->addStretch();
    m_tender->setParent(tender);
    column->addWidget(generalRow(QStringLiteral("Is tender"), tender));
    return m_general;
}

QWidget* CrmNewOpportunitySheet::buildContact() {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(8)));
    column->addWidget(crmDivider(MiniAppColors::rowDivider, section));
    auto* head = new QWidget;
    auto* headLine = new QHBoxLayout(head);
    headLine->setContentsMargins(0, 0, 0, 0);
    // Down while open, a quarter turn to the right while folded.
    m_contactChevron = new CrmTurningChevron(MiniAppColors::muted, units::h(16), 180, head);
    headLine->addWidget(m_contactChevron);
    headLine->addWidget(shared::AppIcons::person({.color = MiniAppColors::muted, .width = units::h(16)}).widget(head));
    auto* label = new QLabel(QStringLiteral("Contact"), head);
    shared::MiniAppText::rowTitle().applyTo(label);
    headLine->addWidget(label, 1);
    auto* add = new shared::MiniAppIconButton(shared::AppIcons::plusIcon, head);
    add->setObjectName(QStringLiteral("crmNewContactAdd"));
    add->setAccessibleName(QStringLiteral("Add a contact"));
    add->setOnTap([this] { comingSoon(); });
    headLine->addWidget(add);
    auto* header = new shared::MiniAppRow({.child = head,
                                           .onTap =
                                               [this] {
                                                   // The body label is assigned further down in this
                                                   // method. That works because the lambda runs on a
                                                   // tap, when building is over.
                                                   m_contactOpen = !m_contactOpen;
                                                   m_contactBody->setVisible(m_contactOpen);
                                                   m_contactChevron->turnTo(m_contactOpen ? 0 : -0.25);
                                               },
                                           .isLast = true,
                                           .padding = QMargins(0, 4, 0, 4)},
                                          section);
    header->setObjectName(QStringLiteral("crmNewContactHeader"));
    column->addWidget(header);
    auto* body = new QLabel(QStringLiteral("No contact linked yet."), section);
    shared::MiniAppText::small().applyTo(body);
    m_contactBody = body;
    column->addWidget(body);
    return section;
}

QWidget* CrmNewOpportunitySheet::buildActions() {
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, qRound(units::h(8)), 0, 0);
    line->setSpacing(qRound(units::w(10)));
    m_cancel = crmActionButton(QStringLiteral("Cancel"), false, bar);
    m_cancel->setObjectName(QStringLiteral("crmNewCancel"));
    // Pops without a value, so show() falls through to the pending create. Cancelling during a
    // running create therefore closes the sheet but does not withdraw the request, and its record
    // is still returned.
    connect(m_cancel, &QPushButton::clicked, this, [this] { shared::AppRouter::pop(this); });
    // Created without text; refreshActions() fills it in, since the wording depends on the record
    // name and on whether a create is running.
    m_create = crmActionButton(QString(), true, bar);
    m_create->setObjectName(QStringLiteral("crmNewCreate"));
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    line->addWidget(m_cancel, 1);
    line->addWidget(m_create, 1);
    return bar;
}

// ---- refreshes ----

void CrmNewOpportunitySheet::refreshPipeline() {
    const QString record = recordName();
    m_title->setText(QStringLiteral("New ") + record.toLower());
    m_nameHint->setText(QStringLiteral("Name generated on save: ") + prefix() + QStringLiteral(" + number"));
    const std::optional<CrmStageEntity> stage =
        m_pipeline.stages.isEmpty() ? std::nullopt : std::optional(m_pipeline.stages.value(m_stageIndex));
    // The label is rich text, so both names are escaped before they are joined. A pipeline without
    // stages shows a dash in place of the stage.
    m_pipelineText->setText(m_pipeline.name.toHtmlEscaped() + QStringLiteral(" / <b>") +
                            (stage ? stage->name.toHtmlEscaped() : QStringLiteral("\u2014")) + QStringLiteral("</b>"));
    m_previous->setEnabled(m_stageIndex >= 1);
    // With 4 stages and index 0 the back arrow is off and this one is on. With no stages the test
    // is 0 < -1, so both are off.
    m_next->setEnabled(m_stageIndex < m_pipeline.stages.size() - 1);
    m_stageBar->setStages(m_pipeline.stages, m_stageIndex);
    // The create button carries the record name, which can change with the pipeline or the domain
    // list, so it is redrawn as well.
    refreshActions();
}

// Draws a chip for each chosen tag found among the loaded options, in the options' order and not
// in the order of picking. The chip lambda in buildTags() depends on this order. An empty list
// hides the strip.
void CrmNewOpportunitySheet::refreshTags() {
    QList<shared::MiniAppChipPaint> chips;
    for (const CrmFilterOptionEntity& option : m_controller->tags.value().value_or(QList<CrmFilterOptionEntity>()))
        if (m_tagIds.contains(option.id))
            chips << shared::MiniAppChipPaint{option.label + QStringLiteral("  \u00D7"), CrmColors::green, nullptr};
    m_tagChips->setChips(chips);
    m_tagChips->setVisible(!chips.isEmpty());
}

// Only the id of the source is stored, so its label is looked up here on each refresh. An id that
// is not among the loaded sources shows as "…", although the sheet still holds it and create()
// would send it.
void CrmNewOpportunitySheet::refreshGeneral() {
    std::optional<QString> source;
    if (m_sourceId)
        for (const CrmFilterOptionEntity& option :
             m_controller->sources.value().value_or(QList<CrmFilterOptionEntity>()))
            if (option.id == *m_sourceId) source = option.label;
    showValue(m_source, source);
    showValue(m_closeDateButton, m_closeDate ? std::optional(dayText(*m_closeDate)) : std::nullopt);
}

void CrmNewOpportunitySheet::refreshActions() {
    const bool creating = m_controller->creating.value();
    m_create->setEnabled(!creating);
    m_create->setText(creating ? QStringLiteral("\u2026") : QStringLiteral("Create ") + recordName().toLower());
}

// The tab that can really be shown: 0 is General and i stands for groups[i - 1], so the upper
// limit is the number of groups itself. With m_tab 3 and just 2 groups loaded this gives 2. m_tab
// keeps its value, so the wish is honoured again if the third group comes back.
int CrmNewOpportunitySheet::tab() const {
    return std::clamp(m_tab, 0, int(crmFieldGroups(m_controller->fields.value()).size()));
}

QStringList CrmNewOpportunitySheet::tabLabels() const {
    QStringList labels{QStringLiteral("General")};
    for (const CrmCustomFieldGroupEntity& group : crmFieldGroups(m_controller->fields.value())) labels << group.name;
    return labels;
}

void CrmNewOpportunitySheet::refreshTabs() {
    QList<shared::MiniAppTab> tabs;
    for (const QString& label : tabLabels()) tabs << shared::MiniAppTab{label, std::nullopt};
    m_tabs->setArgs({.tabs = tabs, .selected = tab(), .onSelect = [this](int index) { selectTab(index); }});
    m_loading->setVisible(m_controller->loadingFields.value());
    // Retry is offered after a failed load but hidden while a new attempt is under way, so it
    // never stands next to the spinner.
    m_retry->setVisible(!m_controller->loadingFields.value() && m_controller->fieldsFailed.value());
    refreshRows();
}

void CrmNewOpportunitySheet::selectTab(int index) {
    m_tab = index;
    refreshTabs();
}

// Walks the layout rather than m_rows, which gives the rows in their order on screen. It asks
// isHidden() because isVisible() would be false for all rows while the sheet itself is not yet
// shown.
QList<CrmNewFieldRow*> CrmNewOpportunitySheet::shownRows() const {
    QList<CrmNewFieldRow*> out;
    for (int i = 0; i < m_rowsColumn->count(); ++i)
        if (auto* row = qobject_cast<CrmNewFieldRow*>(m_rowsColumn->itemAt(i)->widget()))
            if (!row->isHidden()) out << row;
    return out;
}

// Decides which fields the current tab shows, makes sure they have rows in the right order, and
// hides the rest. Rows are kept for reuse because a typed value exists in its editor, and deleting
// the row would lose it.
void CrmNewOpportunitySheet::refreshRows() {
    const QList<CrmCustomFieldEntity>& fields = m_controller->fields.value();
    const QList<CrmCustomFieldGroupEntity> groups = crmFieldGroups(fields);
    const int current = tab();
    m_general->setVisible(current == 0);
    QList<const CrmCustomFieldEntity*> shown;
    bool button = false;
    if (current == 0) {
        QList<CrmCustomFieldEntity> ungrouped;
        for (const CrmCustomFieldEntity& field : fields)
            if (!field.group) ungrouped << field;
        const CrmFieldCollapse collapse = crmCollapseUngrouped(ungrouped, m_showAll);
        // A second list in step with ungrouped, so an index from collapse.shown fits both. It
        // points into fields because ungrouped ends with this block, while the pointers are still
        // used below.
        QList<const CrmCustomFieldEntity*> all;
        for (const CrmCustomFieldEntity& field : fields)
            if (!field.group) all << &field;
        for (int i : collapse.shown) shown << all[i];
        button = collapse.button;
        m_showMore->setText(collapse.buttonText);
    } else {
        // tab() is clamped to the same groups, so current - 1 is a valid index here.
        const qint64 group = groups[current - 1].id;
        for (const CrmCustomFieldEntity& field : fields)
            if (field.group && field.group->id == group) shown << &field;
    }
    m_showMore->setVisible(button);
    // The rows of this tab in order; rows of other tabs and pipelines stay, hidden.
    QSet<qint64> visible;
    for (int i = 0; i < shown.size(); ++i) {
        CrmNewFieldRow* row = rowFor(*shown[i]);
        visible.insert(row->fieldId());
        // A row made just now was appended at the end, and a reused one may sit where another tab
        // left it. Moving a row to i does not disturb those already placed at 0 to i - 1, so after
        // the loop the shown rows come first and in order.
        if (m_rowsColumn->indexOf(row) != i) {
            m_rowsColumn->removeWidget(row);
            m_rowsColumn->insertWidget(i, row);
        }
    }
    for (CrmNewFieldRow* row : std::as_const(m_rows)) row->setVisible(visible.contains(row->fieldId()));
    // New rows have no label text until this call, so it must follow the creation of the rows.
    refreshMarks();
}

// A field is marked red when the last create() found it missing and it is still empty. Filling it
// removes the mark and emptying it brings the mark back, until the next create() rebuilds
// m_missingIds. Fields whose tab was not opened yet have no row and are skipped.
void CrmNewOpportunitySheet::refreshMarks() {
    for (const CrmCustomFieldEntity& field : m_controller->fields.value())
        if (CrmNewFieldRow* row = m_rows.value(field.id))
            row->setLabel(field.labelIn(language()), field.isRequired,
                          m_missingIds.count(field.id) && crmFieldInputIsEmpty(valueOf(field)));
}

// ---- custom fields ----

CrmNewFieldRow* CrmNewOpportunitySheet::rowFor(const CrmCustomFieldEntity& field) {
    if (CrmNewFieldRow* row = m_rows.value(field.id)) return row;
    auto* row = new CrmNewFieldRow(field, valueViewFor(field));
    row->setProperty("fieldType", field.type);
    m_rows.insert(field.id, row);
    m_rowsColumn->addWidget(row);
    return row;
}

// Chooses the editor by field type: a switch for booleans, a fixed dash for formulas, a text
// editor for typed fields and a button that opens a picker for the rest. The widget class matters
// later, since valueOf() and pickPipeline() tell typed fields from picked ones by casting to it.
QWidget* CrmNewOpportunitySheet::valueViewFor(const CrmCustomFieldEntity& field) {
    const qint64 id = field.id;
    if (field.type == QLatin1String("boolean")) {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto* toggle =
            new shared::AnimatedSwitch(false, {QSizeF(40, 24), 12, CrmColors::accent, MiniAppColors::inactive}, holder);
        toggle->setObjectName(QStringLiteral("crmNewFieldSwitch"));
        connect(toggle, &shared::AnimatedSwitch::toggled, this, [this, id](bool on) {
            m_values[id] = on;
            refreshMarks();
        });
        line->addWidget(toggle);
        line->addStretch();
        return holder;
    }
    if (field.type == QLatin1String("formula")) {
        auto* dash = new QLabel(QStringLiteral("-"));
        shared::MiniAppText::rowTitle({.color = MiniAppColors::muted, .weight = 500}).applyTo(dash);
        return dash;
    }
    if (crmIsTypedField(field)) {
        const QString start = crmFieldDefaultText(field).value_or(QString());
        // Looking up with [] adds an empty entry when the id is new. That is harmless, because
        // valueOf() treats an entry holding monostate like no entry at all.
        const auto stored = [this, id]() -> std::optional<QString> {
            if (const auto* text = std::get_if<QString>(&m_values[id])) return *text;
            return std::nullopt;
        };
        const QString initial = stored().value_or(start);
        const auto onText = [this, id](const QString& text) {
            m_values[id] = text;
            // Relabelling on each keystroke is needed just for fields that the last create()
            // reported, since the mark of the others can't change by typing.
            if (m_missingIds.count(id)) refreshMarks();
        };
        if (field.type == QLatin1String("long_text")) {
            auto* edit = new QPlainTextEdit;
            edit->setObjectName(QStringLiteral("crmNewFieldText"));
            // Set before the signal is connected, so filling in the default does not run the
            // handler and is not stored as something the user typed.
            edit->setPlainText(initial);
            edit->setPlaceholderText(kNone);
            edit->setFrameShape(QFrame::NoFrame);
            edit->setTabChangesFocus(true);
            edit->setFont(shared::TextStyles::medium.builder(units::h(14), MiniAppColors::ink).font());
            const int line = QFontMetrics(edit->font()).lineSpacing();
            edit->setFixedHeight(line + 12);
            connect(edit, &QPlainTextEdit::textChanged, this, [edit, line, onText] {
                edit->setFixedHeight(std::clamp(int(edit->document()->size().height()), 1, 4) * line + 12);
                onText(edit->toPlainText());
            });
            return edit;
        }
        auto* edit = new QLineEdit(initial);
        edit->setObjectName(QStringLiteral("crmNewFieldText"));
        edit->setPlaceholderText(kNone);
        edit->setFrame(false);
        edit->setFont(shared::TextStyles::medium.builder(units::h(14), MiniAppColors::ink).font());
        if (field.type == QLatin1String("number") || field.type == QLatin1String("money"))
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoAutoUppercase);
        connect(edit, &QLineEdit::textChanged, this, onText);
        return edit;
    }
    auto* button = valueButton(nullptr);
    button->setObjectName(QStringLiteral("crmNewFieldValue"));
    showValue(button, std::nullopt);
    // The click handler needs the field long after this call, and the reference points into a list
    // that the next load may replace, so it keeps a copy.
    const CrmCustomFieldEntity copy = field;
    connect(button, &QPushButton::clicked, this, [this, copy] { pickField(copy); });
    return button;
}

// Looks for the value in a fixed order: the text in the editor, then a stored value, then the
// field's default. An editor has the last word even when it is empty, so clearing a default really
// gives an empty value. A field without a row yet still yields its default.
CrmFieldInput CrmNewOpportunitySheet::valueOf(const CrmCustomFieldEntity& field) const {
    if (CrmNewFieldRow* row = m_rows.value(field.id)) {
        if (auto* line = qobject_cast<QLineEdit*>(row->valueView())) return line->text();
        if (auto* text = qobject_cast<QPlainTextEdit*>(row->valueView())) return text->toPlainText();
    }
    const auto it = m_values.constFind(field.id);
    if (it != m_values.constEnd() && !std::holds_alternative<std::monostate>(*it)) return *it;
    if (const auto text = crmFieldDefaultText(field)) return *text;
    return {};
}

QList<crm_domain::CrmCustomFieldValue> CrmNewOpportunitySheet::customValues() const {
    return crmCustomValues(m_controller->fields.value(),
                           [this](const CrmCustomFieldEntity& field) { return valueOf(field); });
}

// Checks the same values that create() sends, since both come from customValues(), so a field
// can't pass here and then go out with another value.
QList<CrmCustomFieldEntity> CrmNewOpportunitySheet::missingRequired() const {
    return crmMissingRequired(m_controller->fields.value(), customValues());
}

void CrmNewOpportunitySheet::pickField(CrmCustomFieldEntity field) {
    const qint64 id = field.id;
    const QString label = field.labelIn(language());
    if (field.type == QLatin1String("user") || field.type == QLatin1String("relation") ||
        field.type == QLatin1String("file")) {
        comingSoon();
        return;
    }
    // Finds the button again after the wait instead of holding a pointer across it. Just the types
    // that got a value button reach this method, so the cast matches the view.
    const auto shownIn = [](CrmNewOpportunitySheet* sheet, qint64 id) {
        return qobject_cast<QPushButton*>(sheet->m_rows.value(id)->valueView());
    };
    if (field.type == QLatin1String("date") || field.type == QLatin1String("datetime")) {
        // The lambda captures nothing and takes what it needs as parameters, which are copied into
        // the coroutine and live as long as it does. Captures would die with the temporary lambda
        // at the first wait. The QPointer becomes null if the sheet is deleted while the picker is
        // open.
        common::detach(
            [](QPointer<CrmNewOpportunitySheet> self, qint64 id, QString label, auto shownIn) -> QCoro::Task<> {
                std::optional<QDate> day;
                if (const auto* stored = std::get_if<QDate>(&self->m_values[id])) day = *stored;
                const auto answer = co_await shared::DateSheet::pickDay(day, label);
                // No answer leaves the old value alone. An answer without a day is different: it
                // clears the stored date, and the button goes back to "…".
                if (!self || !answer) co_return;
                if (answer->from)
                    self->m_values[id] = *answer->from;
                else
                    self->m_values[id] = std::monostate();
                showValue(shownIn(self, id), answer->from ? std::optional(dayText(*answer->from)) : std::nullopt);
                self->refreshMarks();
            }(this, id, label, shownIn),
            QStringLiteral("picking a day"));
        return;
    }
    // "select" and "multiselect".
    common::detach(
        [](QPointer<CrmNewOpportunitySheet> self, CrmCustomFieldEntity field, QString label,
           auto shownIn) -> QCoro::Task<> {
            QList<CrmPickOption> options;
            for (const auto& option : field.options) options << CrmPickOption{std::nullopt, option.code, option.label};
            QList<QString> picked;
            if (const auto* codes = std::get_if<QList<QString>>(&self->m_values[field.id])) picked = *codes;
            // Both types store a list of option codes; the last argument limits "select" to a
            // single choice. Before this point self is still valid, as the coroutine has not yet
            // been suspended.
            const auto answer =
                co_await CrmMultiSelectSheet::show(options, picked, label, field.type == QLatin1String("select"));
            if (!self || !answer) co_return;
            self->m_values[field.id] = *answer;
            std::optional<QString> summary;
            if (!answer->isEmpty()) {
                QStringList labels;
                // Going through the options and not the answer puts the labels in the options'
                // order: with options A, B, C and the answer [C, A] the button reads "A, C".
                for (const auto& option : field.options)
                    if (answer->contains(option.code)) labels << option.label;
                summary = labels.join(QStringLiteral(", "));
            }
            showValue(shownIn(self, field.id), summary);
            self->refreshMarks();
        }(this, field, label, shownIn),
        QStringLiteral("picking options"));
}

// ---- stages and pipeline ----

void CrmNewOpportunitySheet::step(int delta) { selectStage(m_stageIndex + delta); }

// The one place where the user's stage changes go through, for arrows and bar alike. The range
// check keeps m_stageIndex a valid index whenever the pipeline has stages, which create() relies
// on, and tapping the current stage causes no redraw.
void CrmNewOpportunitySheet::selectStage(int index) {
    if (index < 0 || index >= m_pipeline.stages.size() || index == m_stageIndex) return;
    m_stageIndex = index;
    refreshPipeline();
}

void CrmNewOpportunitySheet::pickPipeline() {
    common::detach(
        [](QPointer<CrmNewOpportunitySheet> self) -> QCoro::Task<> {
            const auto picked = co_await CrmPipelinePickerSheet::show(self->m_domains, self->m_pipeline.id);
            // Picking the pipeline that is already selected ends here, so it does not wipe the
            // values entered so far.
            if (!self || !picked || picked->id == self->m_pipeline.id) co_return;
            self->m_pipeline = *picked;
            // The old index counted stages of the previous pipeline, so it has to be replaced
            // along with the pipeline and before refreshPipeline() draws the two together.
            self->m_stageIndex = defaultStageOf(*picked);
            self->m_values.clear();
            // Picked values go; typed texts stay in their editors.
            for (CrmNewFieldRow* row : std::as_const(self->m_rows))
                if (auto* button = qobject_cast<QPushButton*>(row->valueView())) showValue(button, std::nullopt);
            self->m_tab = 0;
            self->refreshPipeline();
            // Runs on its own; the new fields reach the tabs and rows through the listeners set up
            // in the constructor.
            common::detach(self->m_controller->loadFields(picked->id), QStringLiteral("loading the pipeline's fields"));
        }(this),
        QStringLiteral("picking the pipeline"));
}

// ---- the standard fields ----

void CrmNewOpportunitySheet::pickTags() {
    // With no list of tags yet, this tap just starts loading it and the picker opens on a later
    // tap. After this check the optional can be dereferenced below.
    if (!m_controller->tags.value()) {
        common::detach(m_controller->loadTags(), QStringLiteral("loading the tags"));
        return;
    }
    QList<CrmPickOption> options;
    for (const CrmFilterOptionEntity& option : *m_controller->tags.value())
        options << CrmPickOption{std::nullopt, QString::number(option.id), option.label};
    QList<QString> picked;
    for (qint64 id : m_tagIds) picked << QString::number(id);
    common::detach(
        [](QPointer<CrmNewOpportunitySheet> self, QList<CrmPickOption> options,
           QList<QString> picked) -> QCoro::Task<> {
            const auto answer = co_await CrmMultiSelectSheet::show(options, picked, QStringLiteral("Tags"));
            if (!self || !answer) co_return;
            self->m_tagIds = CrmMultiSelectSheet::idsOf(*answer);
            self->refreshTags();
        }(this, options, picked),
        QStringLiteral("picking tags"));
}

void CrmNewOpportunitySheet::pickSource() {
    if (!m_controller->sources.value()) {
        common::detach(m_controller->loadSources(), QStringLiteral("loading the sources"));
        return;
    }
    QList<CrmPickOption> options;
    for (const CrmFilterOptionEntity& option : *m_controller->sources.value())
        options << CrmPickOption{std::nullopt, QString::number(option.id), option.label};
    QList<QString> picked;
    if (m_sourceId) picked << QString::number(*m_sourceId);
    common::detach(
        [](QPointer<CrmNewOpportunitySheet> self, QList<CrmPickOption> options,
           QList<QString> picked) -> QCoro::Task<> {
            const auto answer = co_await CrmMultiSelectSheet::show(options, picked, QStringLiteral("Source"), true);
            if (!self || !answer) co_return;
            // Takes at most one entry, so an empty answer gives an empty list and clears the
            // source.
            const QList<qint64> ids = CrmMultiSelectSheet::idsOf(answer->mid(0, 1));
            self->m_sourceId = ids.isEmpty() ? std::nullopt : std::optional(ids.first());
            self->refreshGeneral();
        }(this, options, picked),
        QStringLiteral("picking the source"));
}

void CrmNewOpportunitySheet::pickCloseDate() {
    common::detach(
        [](QPointer<CrmNewOpportunitySheet> self) -> QCoro::Task<> {
            const auto answer = co_await shared::DateSheet::pickDay(self->m_closeDate, QStringLiteral("Close date"));
            if (!self || !answer) co_return;
            // An answer without a day stores an empty optional, which removes the close date.
            self->m_closeDate = answer->from;
            self->refreshGeneral();
        }(this),
        QStringLiteral("picking the close date"));
}

void CrmNewOpportunitySheet::comingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

// ---- creating ----

void CrmNewOpportunitySheet::create() {
    const QList<CrmCustomFieldEntity> missing = missingRequired();
    m_missingIds.clear();
    for (const CrmCustomFieldEntity& field : missing) m_missingIds.insert(field.id);
    if (!missing.isEmpty()) {
        const QList<CrmCustomFieldGroupEntity> groups = crmFieldGroups(m_controller->fields.value());
        // Tab 0 is General, hence the i + 1 below. If the first missing field belongs to the
        // second group, the sheet opens tab 2; a field without a group leaves it at 0.
        int tab = 0;
        if (missing.first().group)
            for (int i = 0; i < groups.size(); ++i)
                if (groups[i].id == missing.first().group->id) tab = i + 1;
        m_tab = tab;
        // A missing field without a group may be among the collapsed rows, so the list is expanded
        // to make its red label visible.
        m_showAll = true;
        refreshTabs();
        QStringList names;
        for (const CrmCustomFieldEntity& field : missing)
            names << field.labelIn(language()) + QStringLiteral(" (") +
                         (field.group ? field.group->name : QStringLiteral("General")) + QStringLiteral(")");
        shared::AppRouter::showSnackBar(this, QStringLiteral("Fill in ") + names.join(QStringLiteral(", ")), true);
        return;
    }
    // m_missingIds is empty at this point, so this takes away the marks left by an earlier
    // attempt.
    refreshMarks();
    crm_domain::CrmNewOpportunity opportunity{
        .pipelineId = m_pipeline.id,
        .stageId = m_pipeline.stages.isEmpty() ? std::nullopt : std::optional(m_pipeline.stages[m_stageIndex].id),
        .sourceId = m_sourceId,
        .notes = m_notes->toPlainText(),
        .closeDate = m_closeDate,
        .isTender = m_tender->value(),
        .tagIds = m_tagIds,
        .customFieldValues = customValues()};
    // Must come before m_pending is touched: replacing the completer during a running create would
    // leave show() waiting on one that no longer gets completed.
    if (m_controller->creating.value()) return;
    m_pending->running = true;
    // A failed create leaves the sheet open for another try, and the completer of the earlier
    // attempt is already completed, so this attempt gets a new one.
    m_pending->ended = common::Completer<bool>();
    common::detach(
        [](QPointer<CrmNewOpportunitySheet> self, CrmNewOpportunityController* controller,
           std::shared_ptr<PendingCreate> pending, crm_domain::CrmNewOpportunity opportunity) -> QCoro::Task<> {
            // Copied out now because the next line moves the opportunity away, and the result
            // needs the id of the pipeline used at sending, even if the user has since picked
            // another.
            const qint64 pipelineId = opportunity.pipelineId;
            const CrmCreateOutcome outcome = co_await controller->create(std::move(opportunity));
            // The outcome is recorded before the check on self, as the sheet may have been closed
            // by now. The result is written before the completer fires, because show() reads it as
            // soon as it wakes.
            if (outcome.created) pending->result = CrmNewOpportunityResult{*outcome.created, pipelineId};
            pending->running = false;
            pending->ended.complete(true);
            if (!self) co_return;
            if (outcome.created) {
                // With the sheet still open the result travels as the popped answer, and show()
                // returns it without looking at the pending record. On failure the sheet stays
                // open with its input and shows the error.
                shared::AppRouter::pop(self, *pending->result);
                co_return;
            }
            shared::AppRouter::showSnackBar(self, outcome.error.value_or(QStringLiteral("Couldn't create it")), true);
        }(this, m_controller, m_pending, std::move(opportunity)),
        QStringLiteral("creating an opportunity"));
}

}  // namespace crm
