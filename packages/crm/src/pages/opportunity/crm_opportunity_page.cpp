/*
 * Shows one opportunity as a page: a white header with chips, tags, name, amount and stage bar,
 * then a row of tabs with their content underneath. The page owns a controller stored under a tag
 * of its own and listens to its observables; a change runs only the refresh step for the part that
 * shows it, and showState picks between loading, failure and content. The content widgets are
 * built once, when the first record is there, so a non-null m_body means that the header, tabs and
 * link rows may be touched. Edits go the other way: a tap starts a coroutine that asks for a
 * choice, hands it to the controller, and reports any message that comes back. Those coroutines
 * hold the page through a QPointer and test it after a wait, because the page can be closed while
 * a sheet is open.
 */
#include "crm/pages/opportunity/crm_opportunity_page.h"

#include <cmath>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/opportunity/crm_opportunity_fields.h"
#include "crm/pages/opportunity/crm_opportunity_stage_bar.h"
#include "crm/pages/opportunity/crm_stage_picker_sheet.h"
#include "crm/pages/pipeline/crm_pipeline_cards.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_new_task_sheet.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_record_lists.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "crm/widgets/crm_tags_editor.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"
#include "shared/widgets/tap_area.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmOpportunityDetailEntity;
using crm_domain::CrmOpportunityField;
using shared::argb;
using shared::MiniAppText;

namespace {

// The order here is the order on screen, and also the index used elsewhere: m_lists is filled by
// walking this list but read with int(tab). The enumerators must therefore count up from 0 in this
// same order, or selecting a tab would show another tab's page.
const QList<std::pair<CrmOpportunityTab, QString>>& tabs() {
    static const QList<std::pair<CrmOpportunityTab, QString>> all{
        {CrmOpportunityTab::details, QStringLiteral("Details")},
        {CrmOpportunityTab::activity, QStringLiteral("Activity")},
        {CrmOpportunityTab::products, QStringLiteral("Products")},
        {CrmOpportunityTab::documents, QStringLiteral("Documents")},
        {CrmOpportunityTab::tasks, QStringLiteral("Tasks")},
        {CrmOpportunityTab::meetings, QStringLiteral("Meetings")}};
    return all;
}

QPushButton* outlinedButton(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr) {
    auto* button = shared::makeMiniAppTextButton(label, std::move(onTap), parent);
    button->setFixedHeight(qRound(units::h(40)));
    // The first placeholder takes the corner radius and the second the side padding, both already
    // scaled to whole pixels.
    button->setStyleSheet(QStringLiteral("QPushButton{background:white;color:#0F7B5F;border:1px solid #D0D5DB;"
                                         "border-radius:%1px;font-weight:700;padding:0 %2px;}")
                              .arg(qRound(units::h(10)))
                              .arg(qRound(units::w(16))));
    return button;
}

}  // namespace

QStringList CrmOpportunityPage::tabLabels() {
    QStringList labels;
    for (const auto& [tab, label] : tabs()) labels << label;
    return labels;
}

// Gives nullopt when the card texts have no amount for this value and currency; refreshHeader then
// hides the amount label instead of leaving it blank.
std::optional<QString> CrmOpportunityPage::amountText(const CrmOpportunityDetailEntity& record) {
    return CrmCardTexts::amount(record.value, record.currency);
}

// Ages of a day or more are worded by the pipeline cards, so both places agree; only the first day
// is worked out here, in whole hours. No entry time gives no text.
std::optional<QString> CrmOpportunityPage::ageText(const std::optional<common::DateTime>& enteredAt,
                                                   const common::DateTime& now) {
    if (!enteredAt) return std::nullopt;
    const qint64 micros = now.differenceInMicroseconds(*enteredAt);
    if (micros >= common::DateTime::kMicrosPerDay) return CrmCardTexts::age(enteredAt, now);
    // The division drops the remainder: 23 hours 59 minutes gives 23 and reads "23h", while 59
    // minutes gives 0 and falls through to "just now". A negative difference, from an entry time
    // ahead of now, also ends there.
    const qint64 hours = micros / (qint64(3600) * 1000 * 1000);
    if (hours >= 1) return QString::number(hours) + u'h';
    return QStringLiteral("just now");
}

// Takes a number that is already in percent, not a fraction: 62.5 rounds away from zero to "63%
// probability", while 0.6 would read "1% probability".
QString CrmOpportunityPage::probabilityText(double probability) {
    return QString::number(qint64(std::round(probability))) + QStringLiteral("% probability");
}

// The tag contains the address of this page, so two pages open at once, even on the same
// opportunity, each get their own controller. The destructor needs the same tag to remove it.
CrmOpportunityPage::CrmOpportunityPage(Args args, QWidget* parent)
    : QWidget(parent),
      m_args(std::move(args)),
      m_tag(QStringLiteral("crm_opportunity_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmOpportunityPage"));
    // Without this attribute a QWidget subclass does not paint the background given in its style
    // sheet. The sheet selects by object name so that the colour is not passed on to the child
    // widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#crmOpportunityPage{background:#F5F6F8;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CrmDetailTopBar(QStringLiteral("Opportunity"), m_args.onBack, this));
    m_state = new QStackedWidget(this);
    column->addWidget(m_state, 1);

    // Made without a parent, like the failure page below; adding them to the stack gives them one,
    // and with it their owner.
    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("crmOpportunityLoading"));
    auto* loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->setContentsMargins(0, qRound(units::h(48)), 0, 0);
    loadingColumn->addWidget(new shared::LoadingIndicatorWidget(28, CrmColors::accent, m_loading), 0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    m_state->addWidget(m_loading);

    m_failed = new QWidget;
    auto* failedColumn = new QVBoxLayout(m_failed);
    failedColumn->setContentsMargins(qRound(units::w(16)), qRound(units::h(16)), qRound(units::w(16)), 0);
    // The controller does not exist yet at this point. The handler reads m_controller when tapped,
    // by which time the constructor has set it.
    auto* retry = crmFilledButton(QStringLiteral("Try again"), [this] {
        common::detach(m_controller->load(), QStringLiteral("loading an opportunity"));
    });
    retry->setObjectName(QStringLiteral("crmOpportunityRetry"));
    auto* card = shared::makeMiniAppEmptyCard(QStringLiteral("Couldn't load the opportunity"),
                                              QStringLiteral("Check the connection and try again."), {retry}, m_failed);
    card->setObjectName(QStringLiteral("crmOpportunityFailed"));
    failedColumn->addWidget(card);
    failedColumn->addStretch();
    m_state->addWidget(m_failed);

    // Must come after the loading and failure pages and before the watches: the watches need the
    // controller, and their callbacks switch between those pages.
    m_controller = shared::Controllers::put(std::make_unique<CrmOpportunityController>(m_args.opportunityId), m_tag);
    CrmOpportunityController* c = m_controller;
    // A null record is ignored, so content already on screen stays. For a real one the order
    // matters: the widgets are built first if this is the first record, then filled, and only then
    // does showState bring them to the front.
    m_watches.push_back(c->opportunity.listen(
        [this](const auto& record) {
            if (!record) return;
            if (!m_body) buildContent();
            refreshHeader();
            refreshLinks();
            showState();
        },
        this));
    m_watches.push_back(c->hasError.listen([this](bool) { showState(); }, this));
    m_watches.push_back(c->isLoading.listen([this](bool) { showState(); }, this));
    // Generic in its argument so that one callback can listen to observables of different types.
    // The value itself is not used, since refreshHeader reads all it needs from the controller.
    const auto header = [this](const auto&) {
        if (m_body) refreshHeader();
    };
    m_watches.push_back(c->stages.listen(header, this));
    m_watches.push_back(c->pipelines.listen(header, this));
    m_watches.push_back(c->moving.listen(header, this));
    // Saving and pending state shows in two places, as the busy tags editor in the header and as
    // the spinner or provisional name in the link rows, so both are refreshed.
    m_watches.push_back(c->savingKeys.listen(
        [this](const auto&) {
            if (!m_body) return;
            refreshHeader();
            refreshLinks();
        },
        this));
    m_watches.push_back(c->pendingValues.listen(
        [this](const auto&) {
            if (!m_body) return;
            refreshHeader();
            refreshLinks();
        },
        this));
    // Makes the callback for one list tab. The tab bar is refreshed along with the list because
    // its labels carry the number of items, and that must follow even while another tab is
    // selected.
    const auto list = [this](CrmOpportunityTab tab) {
        return [this, tab](const auto&) {
            if (!m_body) return;
            refreshList(tab);
            refreshTabBar();
        };
    };
    // Items, loading and error are watched separately, so one load can call the same callback
    // several times; refreshList drops the calls that would draw the same thing again. The
    // section's loaded flag has no watch here and is read whenever one of these three changes.
    for (const CrmOpportunityTab tab :
         {CrmOpportunityTab::products, CrmOpportunityTab::tasks, CrmOpportunityTab::meetings}) {
        const auto changed = list(tab);
        if (tab == CrmOpportunityTab::products) {
            m_watches.push_back(c->products.items.listen(changed, this));
            m_watches.push_back(c->products.isLoading.listen(changed, this));
            m_watches.push_back(c->products.hasError.listen(changed, this));
        } else if (tab == CrmOpportunityTab::tasks) {
            m_watches.push_back(c->tasks.items.listen(changed, this));
            m_watches.push_back(c->tasks.isLoading.listen(changed, this));
            m_watches.push_back(c->tasks.hasError.listen(changed, this));
        } else {
            m_watches.push_back(c->meetings.items.listen(changed, this));
            m_watches.push_back(c->meetings.isLoading.listen(changed, this));
            m_watches.push_back(c->meetings.hasError.listen(changed, this));
        }
    }
    // A record the controller already holds is drawn at once instead of waiting for its next
    // change.
    if (c->opportunity()) {
        buildContent();
        refreshHeader();
        refreshLinks();
    }
    showState();
}

// The watches go first, so that no callback of this page is still registered when the controller
// is removed.
CrmOpportunityPage::~CrmOpportunityPage() {
    m_watches.clear();
    shared::Controllers::remove<CrmOpportunityController>(m_tag);
}

// Content wins over an error: once a record has been drawn, a failed reload leaves it on screen.
// The failure page is only for the case where there is nothing to show, and without an error that
// case counts as loading.
void CrmOpportunityPage::showState() {
    if (m_controller->opportunity() && m_body)
        m_state->setCurrentWidget(m_holder);
    else
        m_state->setCurrentWidget(m_controller->hasError() ? m_failed : m_loading);
}

// The seed is passed apart from the name, so a caller can use a record's id; linkRow does this for
// a linked contact.
QWidget* CrmOpportunityPage::avatar(const QString& name, const std::optional<QString>& photo, const QString& seed,
                                    qreal size) {
    return new CrmPhotoAvatar(name, seed, photo, size);
}

void CrmOpportunityPage::showComingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

// Call this once, and only when there is a record. It makes empty widgets and leaves the record's
// values to refreshHeader and refreshLinks, which return early until the widgets exist.
void CrmOpportunityPage::buildContent() {
    // Every part is made where it stays: a tree moved under the page's style
    // sheet afterwards is polished again, widget by widget, at each move.
    auto* holder = new QWidget(m_state);
    m_holder = holder;
    m_state->addWidget(holder);
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(holder);
    m_scroll->setObjectName(QStringLiteral("crmOpportunityScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_refresher = new shared::SmartRefresher(
        m_scroll, {.onRefresh = [this] { common::detach(refresh(), QStringLiteral("refreshing")); }}, holder);
    holderColumn->addWidget(m_refresher);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("crmOpportunityBody"));
    m_body->setStyleSheet(QStringLiteral("#crmOpportunityBody{background:#F5F6F8;}"));
    // From here on the scroll area owns the body. It is handed over before its children are made,
    // so that they are created in their final place.
    m_scroll->setWidget(m_body);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, qRound(units::h(24)));
    body->setSpacing(0);

    // The header, on white.
    auto* header = new QWidget(m_body);
    header->setObjectName(QStringLiteral("crmOpportunityHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#crmOpportunityHeader{background:white;}"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(qRound(units::w(16)), qRound(units::h(12)), qRound(units::w(16)),
                                     qRound(units::h(14)));
    headerColumn->setSpacing(qRound(units::h(10)));
    m_chips = new QWidget(header);
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(qRound(units::w(8)));
    // An empty holder that keeps the chip's place in the row. The chip inside is thrown away and
    // made again by refreshHeader when the pipeline name changes.
    m_pipelineChip = new QWidget(m_chips);
    m_pipelineChip->setLayout(new QHBoxLayout);
    m_pipelineChip->layout()->setContentsMargins(0, 0, 0, 0);
    chips->addWidget(m_pipelineChip);
    // The number is read from the controller on tap, not captured, so after a reload the clipboard
    // gets the current one. A record without a number copies nothing.
    auto* number = new shared::TapArea(
        [this] {
            const auto& record = m_controller->opportunity();
            if (!record || !record->number) return;
            QGuiApplication::clipboard()->setText(*record->number);
            shared::AppRouter::showSnackBar(this, QStringLiteral("Copied ") + *record->number);
        },
        m_chips);
    number->setObjectName(QStringLiteral("crmNumberChip"));
    number->setAttribute(Qt::WA_StyledBackground);
    number->setStyleSheet(
        QStringLiteral("#crmNumberChip{background:white;border:1px solid #D0D5DB;border-radius:%1px;}")
            .arg(qRound(units::h(6))));
    auto* numberLine = new QHBoxLayout(number);
    numberLine->setContentsMargins(qRound(units::w(8)), qRound(units::h(3)), qRound(units::w(8)), qRound(units::h(3)));
    numberLine->setSpacing(qRound(units::w(4)));
    m_numberText = new QLabel(number);
    m_numberText->setObjectName(QStringLiteral("crmNumberText"));
    MiniAppText::small({.color = argb(0xFF3D4550)}).applyTo(m_numberText);
    numberLine->addWidget(m_numberText);
    numberLine->addWidget(shared::AppIcons::copy({.color = argb(0xFF5B6470), .width = units::h(12)}).widget(number));
    m_numberChip = number;
    chips->addWidget(number);
    chips->addStretch();
    headerColumn->addWidget(m_chips);
    CrmOpportunityController* c = m_controller;
    QPointer<CrmOpportunityPage> self(this);
    // The callback gives the controller two forms of the same edit: the bare ids to save, and the
    // full tags as the pending value. refreshHeader needs the full tags to draw the new choice
    // before the record itself has changed.
    m_tags = new CrmTagsEditor(
        {}, false, [c] { return c->options(crm_domain::CrmFilterOptionKind::tags); },
        [self](QList<crm_domain::CrmOpportunityTagRef> tags) -> QCoro::Task<> {
            if (!self) co_return;
            QList<qint64> ids;
            for (const auto& t : tags) ids << t.id;
            CrmFieldEditor editor(self, *self->m_controller);
            co_await editor.report(self->m_controller->updateField({.field = CrmOpportunityField::tags, .value = ids},
                                                                   CrmPendingValue(tags)));
        },
        header);
    m_tags->setObjectName(QStringLiteral("crmOpportunityTags"));
    headerColumn->addWidget(m_tags);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(qRound(units::w(12)));
    m_name = new QLabel(header);
    m_name->setObjectName(QStringLiteral("crmOpportunityName"));
    m_name->setWordWrap(true);
    m_name->setStyleSheet(QStringLiteral("color:#111418;font-weight:900;font-size:%1px;").arg(qRound(units::sp(22))));
    titleLine->addWidget(m_name, 1, Qt::AlignBottom);
    m_amount = new QLabel(header);
    m_amount->setObjectName(QStringLiteral("crmOpportunityAmount"));
    m_amount->setStyleSheet(QStringLiteral("color:#0B5E48;font-weight:700;font-size:%1px;").arg(qRound(units::sp(17))));
    titleLine->addWidget(m_amount, 0, Qt::AlignBottom);
    headerColumn->addLayout(titleLine);
    // The back and forward handlers ask the bar for its state when tapped, so they act on the
    // neighbouring stages as last drawn by refreshHeader. At either end of the pipeline the
    // neighbour is empty and the tap does nothing.
    m_stageBar = new CrmOpportunityStageBar(
        {.back =
             [self] {
                 if (!self) return;
                 const auto state = self->m_stageBar->state();
                 if (state.previous)
                     common::detach(moveTo(self, self->m_controller->pipeline(), *state.previous),
                                    QStringLiteral("moving an opportunity"));
             },
         .pick = [self] { common::detach(pickStage(self), QStringLiteral("picking a stage")); },
         .forward =
             [self] {
                 if (!self) return;
                 const auto state = self->m_stageBar->state();
                 if (state.next)
                     common::detach(moveTo(self, self->m_controller->pipeline(), *state.next),
                                    QStringLiteral("moving an opportunity"));
             }},
        header);
    headerColumn->addWidget(m_stageBar);
    body->addWidget(header);

    // The tabs.
    m_tabBar = new shared::MiniAppTabBar({.tabs = {},
                                          .selected = 0,
                                          .onSelect = [this](int i) { select(tabs().value(i).first); },
                                          .background = QColor(Qt::white)},
                                         m_body);
    m_tabBar->setObjectName(QStringLiteral("crmOpportunityTabs"));
    body->addWidget(m_tabBar);
    auto* content = new QWidget(m_body);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(qRound(units::w(12)), qRound(units::h(12)), qRound(units::w(12)), 0);
    contentColumn->setSpacing(0);
    // Each tab gets its page now and keeps it. Details, activity and documents are filled here,
    // while products, tasks and meetings stay empty until refreshList draws them. Selecting a tab
    // only changes which page is visible.
    for (const auto& [tab, label] : tabs()) {
        auto* page = new QWidget(content);
        page->setObjectName(QStringLiteral("crmOpportunityTab") + label);
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(0, 0, 0, 0);
        pageColumn->setSpacing(qRound(units::h(12)));
        contentColumn->addWidget(page);
        page->setVisible(tab == m_tab);
        if (tab == CrmOpportunityTab::details) {
            m_fields = new CrmOpportunityFields(
                *m_controller,
                [this](QString name, std::optional<QString> photo, QString seed) { return avatar(name, photo, seed); },
                page);
            pageColumn->addWidget(m_fields);
            m_links = new shared::MiniAppCard({}, page);
            m_links->setObjectName(QStringLiteral("crmOpportunityLinks"));
            m_linksColumn = new QVBoxLayout;
            m_linksColumn->setContentsMargins(0, 0, 0, 0);
            m_linksColumn->setSpacing(0);
            // The cast is unchecked and relies on the card using a box layout. The rows get a
            // nested column of their own, so refreshLinks can clear them without touching the
            // card's layout.
            static_cast<QBoxLayout*>(m_links->layout())->addLayout(m_linksColumn);
            pageColumn->addWidget(m_links);
        } else if (tab == CrmOpportunityTab::activity) {
            pageColumn->addWidget(shared::makeMiniAppEmptyCard(
                QStringLiteral("Activity comes later"),
                QStringLiteral("The opportunity's notes, messages and changes will show here."), {}, page));
        } else if (tab == CrmOpportunityTab::documents) {
            auto* upload = outlinedButton(QStringLiteral("Upload"), [this] { showComingSoon(); });
            upload->setObjectName(QStringLiteral("crmDocumentsUpload"));
            auto* offer = crmFilledButton(QStringLiteral("Create offer"), [this] { showComingSoon(); });
            offer->setObjectName(QStringLiteral("crmDocumentsOffer"));
            pageColumn->addWidget(shared::makeMiniAppEmptyCard(
                QStringLiteral("No documents yet"), QStringLiteral("Upload a file or create an offer from a template."),
                {upload, offer}, page));
        }
        // Every tab must add its page, also one with no content yet, because tabContent, select
        // and refreshList find pages by position.
        m_lists << page;
    }
    contentColumn->addStretch();
    body->addWidget(content, 1);
    // A second bar, laid over the top of the scroll area. Its parent is the scroll area and not
    // the body, so it stays put while the body moves beneath it.
    m_pinnedTabBar = new shared::MiniAppTabBar(
        {.tabs = {}, .selected = 0, .onSelect = {}, .background = QColor(Qt::white)}, m_scroll);
    m_pinnedTabBar->setObjectName(QStringLiteral("crmOpportunityPinnedTabs"));
    m_pinnedTabBar->hide();
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placePinnedTabBar(); });
    // The pinned bar is in no layout, so nothing resizes it by itself. Watching the viewport lets
    // placePinnedTabBar set its width again after each resize.
    m_scroll->viewport()->installEventFilter(this);
    refreshTabBar();
}

// Lays the copy over the top edge once the real bar has started to scroll out of view, and hides
// it again on the way back.
void CrmOpportunityPage::placePinnedTabBar() {
    if (!m_pinnedTabBar) return;
    // The bar's y is measured in the body, and the scroll value is the body position at the top of
    // the viewport, so the two compare directly. With the bar at 200, a scroll value of 200 still
    // shows the real bar in full, and 201 brings in the pinned one.
    const bool pinned = m_scroll->verticalScrollBar()->value() > m_tabBar->y();
    m_pinnedTabBar->setGeometry(0, 0, m_scroll->viewport()->width(), m_tabBar->height());
    m_pinnedTabBar->setVisible(pinned);
    // Raised so that it is painted above the viewport, which is its sibling in the scroll area.
    if (pinned) m_pinnedTabBar->raise();
}

// Only looks at the resize and then passes on the base class's answer, so the viewport still
// handles the event itself.
bool CrmOpportunityPage::eventFilter(QObject* watched, QEvent* event) {
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) placePinnedTabBar();
    return QWidget::eventFilter(watched, event);
}

// Gives null before buildContent has run, since value() returns a default for an index outside the
// list.
QWidget* CrmOpportunityPage::tabContent(CrmOpportunityTab tab) const { return m_lists.value(int(tab)); }

// Expects built content and is reached from the tab bars. The list is drawn after the controller
// has been told of the tab, so that it shows the state which open() leaves behind.
void CrmOpportunityPage::select(CrmOpportunityTab tab) {
    m_tab = tab;
    for (int i = 0; i < m_lists.size(); ++i) m_lists[i]->setVisible(i == int(tab));
    m_controller->open(tab);
    refreshList(tab);
    refreshTabBar();
}

// The count follows the label after one space, as in "Tasks 3". A tab has no number if it is not a
// list tab or if its section gives no count; a count of 0 is still written, because the test is
// for a value and not for non-zero.
QStringList CrmOpportunityPage::tabTexts() const {
    QStringList texts;
    for (const auto& [tab, label] : tabs()) {
        std::optional<int> count;
        if (tab == CrmOpportunityTab::products) count = m_controller->products.count();
        if (tab == CrmOpportunityTab::tasks) count = m_controller->tasks.count();
        if (tab == CrmOpportunityTab::meetings) count = m_controller->meetings.count();
        texts << (count ? label + u' ' + QString::number(*count) : label);
    }
    return texts;
}

// Gives both bars the same arguments, so that selection and counts agree when one takes the place
// of the other during scrolling.
void CrmOpportunityPage::refreshTabBar() {
    if (!m_tabBar) return;
    QList<shared::MiniAppTab> items;
    const QStringList texts = tabTexts();
    for (int i = 0; i < tabs().size(); ++i) {
        const QString& label = tabs()[i].second;
        // Takes the count back out of the joined text: "Tasks 3" without the 5 characters of
        // "Tasks" leaves " 3", trimmed to "3". tabTexts must keep the label in front for this to
        // work.
        const QString count = texts[i].mid(label.size()).trimmed();
        items << shared::MiniAppTab{label, count.isEmpty() ? std::nullopt : std::optional(count)};
    }
    const shared::MiniAppTabBarArgs args{.tabs = items,
                                         .selected = int(m_tab),
                                         .onSelect = [this](int i) { select(tabs().value(i).first); },
                                         .background = QColor(Qt::white)};
    m_tabBar->setArgs(args);
    if (m_pinnedTabBar) m_pinnedTabBar->setArgs(args);
}

// Can be called for any change, as it sets every header value afresh from the controller and the
// record. It does nothing until there is both a record and built content.
void CrmOpportunityPage::refreshHeader() {
    const auto& record = m_controller->opportunity();
    if (!record || !m_body) return;
    // Counts the refreshes that got past the check above, not the calls.
    ++m_headerUpdates;
    // The pipeline chip follows the name; it is made anew only when that changes.
    const QString pipelineName = record->pipelineName.value_or(QString());
    // The second property covers the first run. A property that was never set reads as an empty
    // string, so a record without a pipeline name would look as if it had already been drawn.
    if (m_pipelineChip->property("shown").toString() != pipelineName || !m_pipelineChip->property("made").toBool()) {
        m_pipelineChip->setProperty("shown", pipelineName);
        m_pipelineChip->setProperty("made", true);
        crmClearLayout(m_pipelineChip->layout());
        if (!pipelineName.isEmpty()) {
            auto* chip =
                shared::makeMiniAppChip({.label = pipelineName, .tint = CrmColors::green, .dot = true}, m_pipelineChip);
            chip->setObjectName(QStringLiteral("crmPipelineChip"));
            m_pipelineChip->layout()->addWidget(chip);
        }
    }
    m_pipelineChip->setVisible(!pipelineName.isEmpty());
    m_numberChip->setVisible(record->number.has_value() && !record->number->isEmpty());
    m_numberText->setText(record->number.value_or(QString()));
    const CrmFieldKey tagsKey = crmStandardFieldKey(CrmOpportunityField::tags);
    // A named copy, because pendingTags points into it and is used further down.
    const auto pending = m_controller->pendingValues().value(tagsKey);
    const auto* pendingTags = std::get_if<QList<crm_domain::CrmOpportunityTagRef>>(&pending);
    // Tags being saved take precedence over those in the record, so the editor does not jump back
    // to the old ones during a save. An empty pending list counts too, and shows that all tags
    // were removed.
    m_tags->setTags(pendingTags && m_controller->pendingValues().contains(tagsKey) ? *pendingTags : record->tags);
    m_tags->setBusy(m_controller->isSaving(tagsKey));
    m_name->setText(record->name);
    const auto amount = amountText(*record);
    m_amount->setVisible(amount.has_value());
    m_amount->setText(amount.value_or(QString()));
    // The time comes from the page's arguments and not directly from the system clock, so whoever
    // creates the page decides what "now" is.
    m_stageBar->setState(crmOpportunityStageBarState(m_controller->stages(), m_controller->pipeline().has_value(),
                                                     !m_controller->pipelines().isEmpty(), *record,
                                                     m_controller->moving(), m_args.now()));
}

// Static, with the page as a QPointer, so that it can outlive the page while the sheet is open.
// The stage bar's middle action starts it.
QCoro::Task<> CrmOpportunityPage::pickStage(QPointer<CrmOpportunityPage> self) {
    if (!self) co_return;
    const auto& record = self->m_controller->opportunity();
    if (!record) co_return;
    // The id is copied before the sheet opens, so the comparison afterwards is with the stage the
    // user started from and does not go back to the record.
    const std::optional<qint64> stageId = record->stage ? std::optional(record->stage->id) : std::nullopt;
    const auto pick = co_await CrmStagePickerSheet::show(record->pipelineId, self->m_controller->pipelines(), stageId);
    // Ends quietly if the sheet was dismissed, the page is gone, or the current stage was picked
    // again. A record without a stage has nothing to compare, so any pick goes on to the move.
    if (!pick || !self || (stageId && pick->stage.id == *stageId)) co_return;
    co_await moveTo(self, pick->pipeline, pick->stage);
}

// Shared by the stage picker and the back and forward actions. Pipeline and stage are taken by
// value because the coroutine still needs them after its waits, when the caller's own objects may
// be gone.
QCoro::Task<> CrmOpportunityPage::moveTo(QPointer<CrmOpportunityPage> self,
                                         std::optional<crm_domain::CrmPipelineEntity> pipeline,
                                         crm_domain::CrmStageEntity stage) {
    if (!self) co_return;
    std::optional<qint64> reasonId;
    // A reason is asked for only if the stage counts as lost and its pipeline demands one. Without
    // a known pipeline the move goes ahead with no reason.
    if (stage.kind == crm_domain::CrmStageKind::lost && pipeline && pipeline->requiresOutcomeReason) {
        const auto reasons = co_await self->m_controller->lostReasons();
        if (!self) co_return;
        // If no reasons are available there is nothing to choose from, and the move is made
        // without one. If the sheet does open, leaving it without a choice cancels the whole move.
        if (!reasons.isEmpty()) {
            QList<CrmPickOption> options;
            for (const auto& r : reasons) options << CrmPickOption{std::nullopt, QString::number(r.id), r.label};
            const auto chosen =
                co_await CrmMultiSelectSheet::show(options, {}, QStringLiteral("Why was it lost?"), true);
            if (!self || !chosen || chosen->isEmpty()) co_return;
            // The sheet works with text keys, so the reason's id went in as a string and is read
            // back here. Id 12 travels as "12"; a key that is not a number stops the move.
            bool number = false;
            const qint64 id = chosen->first().toLongLong(&number);
            if (!number) co_return;
            reasonId = id;
        }
    }
    // The controller answers with a message only when there is something to tell, and it is shown
    // only if the page is still there.
    const auto message = co_await self->m_controller->move(stage, reasonId);
    if (message && self) shared::AppRouter::showSnackBar(self, *message, true);
}

// Draws the contact and company rows. It is called on each change of the saving or pending state,
// including edits to other fields, so it first compares a signature of what the rows show with the
// last one drawn.
void CrmOpportunityPage::refreshLinks() {
    const auto& record = m_controller->opportunity();
    if (!record || !m_linksColumn) return;
    // The rows are made anew only when what they show changes.
    QStringList shown;
    // Saving, pending and the pending text are kept as three entries. The middle one is needed
    // because a link being removed has an empty pending text, which would otherwise look the same
    // as no pending value.
    for (const CrmOpportunityField f : {CrmOpportunityField::contact, CrmOpportunityField::company}) {
        const CrmFieldKey key = crmStandardFieldKey(f);
        const auto pending = m_controller->pendingValues().value(key);
        shown << QString::number(m_controller->isSaving(key))
              << QString::number(m_controller->pendingValues().contains(key))
              << (std::holds_alternative<QString>(pending) ? std::get<QString>(pending) : QString());
    }
    if (record->contact)
        shown << QString::number(record->contact->id) << record->contact->name
              << record->contact->phone.value_or(QString()) << record->contact->email.value_or(QString());
    if (record->company) shown << QString::number(record->company->id) << record->company->name;
    // The separator keeps neighbouring entries apart: id 1 with name "23" and id 12 with name "3"
    // would both join to "123" without it. A new value shown by linkRow must be added to this list
    // too, or a change in it will not redraw the rows.
    const QString signature = shown.join(QChar(0x1F));
    if (signature == m_linksShown) return;
    m_linksShown = signature;
    crmClearLayout(m_linksColumn);
    m_linksColumn->addWidget(linkRow(CrmOpportunityField::contact));
    m_linksColumn->addWidget(linkRow(CrmOpportunityField::company));
}

// Needs a loaded record, which it dereferences unchecked; refreshLinks makes sure of that. The row
// is a snapshot, replaced as a whole when something changes.
QWidget* CrmOpportunityPage::linkRow(CrmOpportunityField field) {
    const CrmOpportunityDetailEntity& record = *m_controller->opportunity();
    const bool contact = field == CrmOpportunityField::contact;
    const CrmFieldKey key = crmStandardFieldKey(field);
    const bool saving = m_controller->isSaving(key);
    const bool hasPending = m_controller->pendingValues().contains(key);
    const auto pending = m_controller->pendingValues().value(key);
    std::optional<QString> name;
    // A pending edit hides the saved link. A pending name is shown as it is, and an empty one
    // means that the link is being removed, so the row reads "None linked" even though the record
    // still has the old one.
    if (hasPending && std::holds_alternative<QString>(pending)) {
        const QString text = std::get<QString>(pending);
        if (!text.isEmpty()) name = text;
    } else if (contact && record.contact) {
        name = record.contact->name;
    } else if (!contact && record.company) {
        name = record.company->name;
    }
    if (name && name->isEmpty()) name.reset();
    // True only for a link that is in the record with no edit under way. While an edit is pending,
    // the record's id and contact details belong to the old link and must not be used.
    const bool linked = !hasPending && (contact ? record.contact.has_value() : record.company.has_value());
    QWidget* leading = nullptr;
    if (contact && name) {
        // A pending contact has only its name at hand, so the name serves as seed until the saved
        // record brings the id.
        const QString seed = linked ? QString::number(record.contact->id) : *name;
        leading = avatar(*name, std::nullopt, seed, 38);
    } else {
        leading =
            shared::makeMiniAppTintedIcon({.tint = CrmColors::grey,
                                           .icon = contact ? shared::AppIcons::person : shared::AppIcons::briefcase,
                                           .size = 38,
                                           .radius = 19});
    }
    QPointer<CrmOpportunityPage> self(this);
    const auto pick = [self, field] { common::detach(pickLink(self, field), QStringLiteral("linking a record")); };
    QWidget* trailing = nullptr;
    // One of three states: a spinner during a save, "Add" when nothing is linked, or a chevron
    // that changes the link. The chevron opens the picker, whereas a tap on the row of a linked
    // record opens that record.
    if (saving) {
        trailing = new shared::LoadingIndicatorWidget(16, CrmColors::accent);
        trailing->setObjectName(QStringLiteral("crmLinkSpinner"));
    } else if (!name) {
        trailing = new CrmSmallButton(QStringLiteral("Add"), pick);
        trailing->setObjectName(QStringLiteral("crmLinkAdd"));
    } else {
        trailing = new CrmIconButton(shared::AppIcons::chevronRightThin, pick, 16);
        trailing->setObjectName(QStringLiteral("crmLinkChange"));
    }
    std::optional<QString> subtitle;
    // The phone number comes first, and the email is used only if there is no phone. Companies and
    // pending links have no second line.
    if (contact && linked) subtitle = record.contact->phone ? record.contact->phone : record.contact->email;
    std::function<void()> onTap;
    // During a save the row gets no tap action, and the spinner has replaced the button, so a
    // second edit of the same link cannot be started from here.
    if (!saving) {
        if (linked) {
            // The id is copied into the handler, so a later tap does not depend on the record
            // still being the same.
            const qint64 id = contact ? record.contact->id : record.company->id;
            onTap = [contact, id] {
                common::detach(contact ? CrmAppRouter::openContactPage(id) : CrmAppRouter::openCompanyPage(id),
                               QStringLiteral("opening a linked record"));
            };
        } else {
            onTap = pick;
        }
    }
    auto* row = new CrmLinkRow({.leading = leading,
                                .caption = contact ? QStringLiteral("Contact") : QStringLiteral("Company"),
                                .value = name.value_or(QStringLiteral("None linked")),
                                .subtitle = subtitle,
                                .muted = !name,
                                .trailing = trailing,
                                .onTap = onTap,
                                .isLast = !contact});
    row->setObjectName(contact ? QStringLiteral("crmContactLink") : QStringLiteral("crmCompanyLink"));
    return row;
}

namespace {

// The contact or company picker, its answer as the link to save.
QCoro::Task<std::optional<CrmLinkPick>> pickWithSheet(CrmOpportunityField field, std::optional<qint64> current) {
    // The answer has two levels. An empty result means the sheet was dismissed and nothing
    // changes; a result without an id means that the user chose to have no link.
    if (field == CrmOpportunityField::contact) {
        const auto pick = co_await CrmRecordPickerSheet::contact(current);
        if (!pick) co_return std::nullopt;
        if (!pick->record) co_return CrmLinkPick{std::nullopt, QString()};
        co_return CrmLinkPick{pick->record->id, pick->record->name()};
    }
    const auto pick = co_await CrmRecordPickerSheet::company(current);
    if (!pick) co_return std::nullopt;
    if (!pick->record) co_return CrmLinkPick{std::nullopt, QString()};
    co_return CrmLinkPick{pick->record->id, pick->record->name};
}

}  // namespace

// Lets the user choose, change or remove one link. The id linked now is copied out before the
// wait, both to mark it in the picker and to compare with the answer.
QCoro::Task<> CrmOpportunityPage::pickLink(QPointer<CrmOpportunityPage> self, CrmOpportunityField field) {
    if (!self) co_return;
    const auto& record = self->m_controller->opportunity();
    if (!record) co_return;
    const bool contact = field == CrmOpportunityField::contact;
    std::optional<qint64> current;
    if (contact && record->contact) current = record->contact->id;
    if (!contact && record->company) current = record->company->id;
    // A copy: the page may go while the picker is open.
    const auto pickRecord = self->m_args.hooks.pickRecord;
    const auto pick = co_await (pickRecord ? pickRecord(field, current) : pickWithSheet(field, current));
    // Choosing the linked record again saves nothing, nor does choosing none where nothing was
    // linked: two empty optionals compare equal, just as 7 equals 7.
    if (!pick || !self || pick->id == current) co_return;
    // The empty alternative stands for clearing the field; it is sent when the pick has no id.
    const crm_domain::CrmChangeValue value =
        pick->id ? crm_domain::CrmChangeValue(*pick->id) : crm_domain::CrmChangeValue(std::monostate{});
    // The name goes along as the pending value, which linkRow shows until the save is settled. For
    // a removed link it is the empty string that linkRow reads as "None linked".
    const auto message =
        co_await self->m_controller->updateField({.field = field, .value = value}, CrmPendingValue(pick->name));
    if (message && self) shared::AppRouter::showSnackBar(self, *message, true);
}

// Redraws one of the three list tabs from its section, and ignores the others, whose content is
// not made here. The old rows are cleared and the column is filled again from the start.
void CrmOpportunityPage::refreshList(CrmOpportunityTab tab) {
    if (tab != CrmOpportunityTab::products && tab != CrmOpportunityTab::tasks && tab != CrmOpportunityTab::meetings)
        return;
    QWidget* page = m_lists.value(int(tab));
    // The page is tested first on purpose: listChanged records the state as drawn, so it may be
    // asked only when the drawing really follows.
    if (!page || !listChanged(tab)) return;
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    crmClearLayout(column);
    const common::DateTime now = m_args.now();
    QPointer<CrmOpportunityPage> self(this);
    CrmOpportunityController* c = m_controller;
    if (tab == CrmOpportunityTab::products) {
        const auto& section = c->products;
        const auto shows =
            crmSectionShows(!section.items().isEmpty(), section.isLoading(), section.loaded, section.hasError());
        // Yields a widget when something other than rows is to be shown, such as the empty card or
        // a retry, and null when the rows should be drawn.
        if (QWidget* state = crmSectionState(
                shows,
                [] {
                    return shared::makeMiniAppEmptyCard(QStringLiteral("No products yet"),
                                                        QStringLiteral("Products added to this opportunity show here."),
                                                        {});
                },
                [c] { common::detach(c->loadProducts(), QStringLiteral("loading the products")); }, page)) {
            column->addWidget(state);
        } else {
            auto* list = new CrmListRows({});
            list->setObjectName(QStringLiteral("crmProductsList"));
            QList<CrmListRowPaint> rows;
            rows.reserve(section.items().size() + 1);
            for (const auto& product : section.items()) rows << crmProductRowPaint(product);
            // The total is simply the last row of the same list, which is why one more than the
            // number of products was reserved.
            rows << crmProductsTotalPaint(section.items());
            list->setRows(std::move(rows));
            auto* card = new shared::MiniAppCard({list}, page);
            card->setObjectName(QStringLiteral("crmProductsCard"));
            column->addWidget(card);
        }
        // Added below the rows and below the empty or error state alike, so it is there whatever
        // the section shows.
        auto* add = new CrmDashedButton(
            QStringLiteral("+ Add product"), nullptr, [this] { showComingSoon(); }, 44, page);
        add->setObjectName(QStringLiteral("crmAddProduct"));
        column->addWidget(add);
        return;
    }
    if (tab == CrmOpportunityTab::tasks) {
        crmAddTaskList(column,
                       {.section = &c->tasks,
                        .empty = QStringLiteral("No tasks for this opportunity"),
                        .reload = [c] { return c->loadTasks(); },
                        .add = [self] { common::detach(addTask(self), QStringLiteral("adding a task")); },
                        .now = now},
                       page);
        return;
    }
    crmAddMeetingList(column,
                      {.section = &c->meetings,
                       .empty = QStringLiteral("No meetings for this opportunity"),
                       .reload = [c] { return c->loadMeetings(); },
                       .now = now},
                      page);
}

// Not a plain question: it also stores the current items and state as the ones shown. Asking twice
// in a row gives false the second time, so a caller that gets true has to redraw.
bool CrmOpportunityPage::listChanged(CrmOpportunityTab tab) {
    const auto take = [](const auto& section, auto& shownItems) {
        // Compares whether both lists share the same data, not item by item. That is cheap, and
        // the kept copy holds on to the old data, so a changed or replaced list in the section no
        // longer shares it. A reload that brings equal items still counts as a change.
        const bool same = section.items().isSharedWith(shownItems);
        shownItems = section.items();
        return std::pair(
            crmSectionShows(!section.items().isEmpty(), section.isLoading(), section.loaded, section.hasError()), same);
    };
    const auto [shows, sameItems] = tab == CrmOpportunityTab::products ? take(m_controller->products, m_shownProducts)
                                    : tab == CrmOpportunityTab::tasks  ? take(m_controller->tasks, m_shownTasks)
                                                                       : take(m_controller->meetings, m_shownMeetings);
    // A separate numbering for the three list tabs alone, not the value of the tab.
    const int at = tab == CrmOpportunityTab::products ? 0 : tab == CrmOpportunityTab::tasks ? 1 : 2;
    // The state is compared as well, since a section can go from loading to failed, or to loaded
    // and empty, while its items stay the same.
    const bool changed = !sameItems || m_listShown[at] != shows;
    m_listShown[at] = shows;
    return changed;
}

// Opens the form for a new task tied to this opportunity and reloads the tasks if one was created.
// The list is not touched here: the reload changes the section, and its watches redraw the rows
// and the count.
QCoro::Task<> CrmOpportunityPage::addTask(QPointer<CrmOpportunityPage> self) {
    if (!self) co_return;
    // A local copy, so that the function stays alive through the wait even if the page and its
    // arguments go. If it is set, it takes the place of the standard sheet.
    const auto newTask = self->m_args.hooks.newTask;
    CrmOpportunityController* c = self->m_controller;
    crm_domain::CrmNewTask task;
    task.opportunity = c->opportunityId;
    const bool created = co_await (newTask ? newTask(c->opportunityId, c) : CrmNewTaskSheet::show(task, [c] {
        return c->options(crm_domain::CrmFilterOptionKind::users);
    }));
    if (created && self) co_await self->m_controller->loadTasks();
}

// Runs on pull to refresh. It reloads the record and, if a list tab is open, that tab's section;
// the other sections are left as they are.
QCoro::Task<> CrmOpportunityPage::refresh() {
    QPointer<CrmOpportunityPage> self(this);
    CrmOpportunityController* c = m_controller;
    // QCoro tasks start running when they are created, so the record and the section load side by
    // side. They are awaited one after the other only to know when both have finished.
    auto record = c->load();
    std::optional<QCoro::Task<>> section;
    if (m_tab == CrmOpportunityTab::products) section.emplace(c->loadProducts());
    if (m_tab == CrmOpportunityTab::tasks) section.emplace(c->loadTasks());
    if (m_tab == CrmOpportunityTab::meetings) section.emplace(c->loadMeetings());
    co_await std::move(record);
    if (section) co_await std::move(*section);
    // This test must come before the controller is used again, because the page's destructor
    // removes the controller.
    if (!self) co_return;
    // The refresher has to be told the outcome either way. It follows the controller's own error
    // flag, while an error in a section is shown within its tab.
    if (c->hasError())
        m_refresher->refreshFailed();
    else
        m_refresher->refreshCompleted();
}

}  // namespace crm
