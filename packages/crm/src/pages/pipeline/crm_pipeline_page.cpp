/*
 * Shows a CRM pipeline either as one list of cards or as a board with a paged column per stage,
 * and lets a card be dragged from one stage to another. The page keeps its data in a
 * CrmPipelinesController: taps, sheets and drops call the controller, its change signal runs
 * refresh, and refresh pushes the rows back down into the card lists. Boards are built once per
 * pipeline, kept in m_boards and then updated in place, with the stage last looked at remembered
 * in m_stageIndex. Work that waits on a sheet or on a load runs as a detached coroutine holding a
 * QPointer to the page or the controller, so that either may be gone when the wait ends.
 */
#include "crm/pages/pipeline/crm_pipeline_page.h"

#include <algorithm>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"
#include "crm/pages/pipeline/crm_opportunity_filter_page.h"
#include "crm/pages/pipeline/crm_opportunity_sort_sheet.h"
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_chip.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_gestures.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmOpportunityEntity;
using crm_domain::CrmPipelineEntity;
using crm_domain::CrmStageEntity;
using crm_domain::CrmStageKind;

namespace {

// The switch has no default, so a compiler with switch warnings on points at a kind added later.
// The empty return covers a value outside the enum.
QString kindText(CrmStageKind kind) {
    switch (kind) {
        case CrmStageKind::open: return QStringLiteral("Open");
        case CrmStageKind::won: return QStringLiteral("Won");
        case CrmStageKind::lost: return QStringLiteral("Lost");
        case CrmStageKind::converted: return QStringLiteral("Converted");
    }
    return {};
}

// Shows a bar at the bottom whose tap runs onTap. Without a navigator there is nothing to lay it
// over, so the message is dropped silently and onTap is not kept.
void showActionSnack(const QString& message, std::function<void()> onTap) {
    shared::Navigator* overlay = shared::AppRouter::navigator();
    if (!overlay) return;
    auto* card = new shared::CustomSnackBar(message, shared::AppColors::red.s1,
                                            shared::TextStyles::medium.style(shared::AppColors::white.s1),
                                            Qt::AlignLeft | Qt::AlignVCenter);
    shared::showTopSnackBar(overlay, card, {shared::DismissDirection::down}, std::move(onTap),
                            shared::SnackBarPosition::bottom);
}

}  // namespace

// ---- CrmPipelineCardList ----

CrmPipelineCardList::CrmPipelineCardList(shared::ChatPictures* pictures, std::function<common::DateTime()> now,
                                         std::function<void()> onRefresh, std::function<void()> onMore,
                                         std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_list = CrmBoardColumn::newCardList(QStringLiteral("crmPipelineCards"), this);
    m_model = new CrmPipelineCardModel(m_list);
    m_list->setModel(m_model);
    m_delegate = new CrmPipelineCardDelegate(pictures, std::move(now), m_list);
    m_list->setItemDelegate(m_delegate);
    // The delegate paints the pictures itself, so a picture that arrives late needs a repaint of
    // the viewport. qOverload picks the update that takes no arguments from its several overloads.
    connect(pictures, &shared::ChatPictures::pictureReady, m_list->viewport(), qOverload<>(&QWidget::update));
    for (auto signal : {&QListView::clicked, &QListView::activated})
        connect(m_list, signal, this, [this](const QModelIndex& index) {
            if (index.isValid() && m_model->isTrailer(index.row()) && m_onAdd) m_onAdd();
        });
    // A pull down runs onRefresh and a pull up runs onMore. The refresher and the empty state
    // below it share the same layout with equal stretch; showState keeps exactly one of them
    // visible.
    m_refresher = new shared::SmartRefresher(
        m_list, {.enablePullUp = true, .onRefresh = std::move(onRefresh), .onLoading = std::move(onMore)}, this);
    stack->addWidget(m_refresher, 1);
    m_state = new CrmPipelineEmptyState(std::move(onRetry), this);
    stack->addWidget(m_state, 1);
}

// Replaces what the list shows. With a stamp the model follows the rows as loaded, which suits a
// list that grows page by page; without one the rows are simply set. The board calls it without a
// stamp, since it works out by itself what is new.
void CrmPipelineCardList::showRows(const QList<CrmOpportunityEntity>& rows, bool busy, bool failed,
                                   const QString& title, const QString& text, std::optional<quint64> stamp) {
    if (stamp)
        m_model->follow(rows, *stamp);
    else
        m_model->setRows(rows);
    showState(busy, failed, title, text);
}

// Adds rows after the ones already shown, leaving those in place. An empty list is a valid call:
// refreshBoard uses it when just the busy or failed state has changed.
void CrmPipelineCardList::addRows(const QList<CrmOpportunityEntity>& more, bool busy, bool failed, const QString& title,
                                  const QString& text) {
    m_model->append(more);
    showState(busy, failed, title, text);
}

// Must run after the model has its rows, because the choice between list and empty state is read
// from the model. With rows present, busy and failed are not shown here at all, so a reload does
// not take the cards off the screen.
void CrmPipelineCardList::showState(bool busy, bool failed, const QString& title, const QString& text) {
    const bool empty = m_model->rows().isEmpty();
    m_refresher->setVisible(!empty);
    m_state->setVisible(empty);
    if (empty) m_state->showState(busy, failed, title, text);
}

// Asks isHidden instead of isVisible, so the answer depends on what showState chose and not on
// whether the window around it is on screen.
QString CrmPipelineCardList::emptyState() const { return m_state->isHidden() ? QString() : m_state->state(); }

// The same action serves two places: the trailer row after the cards, and the button under the
// empty card for a list without rows. That is why onAdd is copied first and moved second.
void CrmPipelineCardList::setAddItem(const QString& label, std::function<void()> onAdd) {
    m_onAdd = onAdd;
    m_model->setTrailer(label);
    m_state->setAction(label, std::move(onAdd));
}

// ---- CrmPipelineEmptyState ----

CrmPipelineEmptyState::CrmPipelineEmptyState(std::function<void()> onRetry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("crmPipelineState"));
    auto* state = new QVBoxLayout(this);
    state->setContentsMargins(qRound(units::w(8)), qRound(units::h(16)), qRound(units::w(8)), 0);
    m_spinner = new shared::LoadingIndicatorWidget(24, CrmColors::accent, this);
    state->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("crmPipelineEmptyCard"));
    // A plain widget needs this attribute to paint the border and background from its style sheet.
    // The #id selector below keeps that box off the labels inside the card.
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(
        QStringLiteral("#crmPipelineEmptyCard{background:white;border:1px solid %1;border-radius:14px;}")
            .arg(shared::AppColors::neutral.border.name()));
    auto* cardColumn = new QVBoxLayout(m_card);
    cardColumn->setContentsMargins(qRound(units::w(16)), qRound(units::h(18)), qRound(units::w(16)),
                                   qRound(units::h(18)));
    cardColumn->setSpacing(qRound(units::h(6)));
    m_title = new QLabel(m_card);
    m_title->setObjectName(QStringLiteral("crmPipelineEmptyTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    shared::MiniAppText::rowTitle().applyTo(m_title);
    cardColumn->addWidget(m_title);
    m_text = new QLabel(m_card);
    m_text->setObjectName(QStringLiteral("crmPipelineEmptyText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    shared::MiniAppText::body().applyTo(m_text);
    cardColumn->addWidget(m_text);
    // The callback is called without a check, so the state must be created with a real onRetry; an
    // empty std::function would throw on the tap.
    m_retry = shared::makeMiniAppTextButton(
        QStringLiteral("Try again"), [onRetry = std::move(onRetry)] { onRetry(); }, m_card);
    m_retry->setObjectName(QStringLiteral("crmPipelineRetry"));
    cardColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    state->addWidget(m_card);
    state->addStretch(1);
}

// While busy the spinner stands alone: the card is hidden, and the retry button goes with it
// because it sits inside the card. Otherwise the card shows the title, the text if there is one,
// and the retry button after a failure.
void CrmPipelineEmptyState::showState(bool busy, bool failed, const QString& title, const QString& text) {
    m_spinner->setVisible(busy);
    m_card->setVisible(!busy);
    m_title->setText(title);
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
    m_retry->setVisible(failed);
    // The action button is a sibling of the card and not its child, so it has to be hidden on its
    // own while busy. An empty label means that there is no action to offer.
    if (m_action) m_action->setVisible(!busy && !m_action->text().isEmpty());
}

// May be called on each refresh. The button is made on the first label that is not empty; later
// calls swap the callback and the text and keep the same button.
void CrmPipelineEmptyState::setAction(const QString& label, std::function<void()> onTap) {
    m_onAction = std::move(onTap);
    if (!m_action && !label.isEmpty()) {
        m_action = shared::makeMiniAppTextButton(
            label,
            [this] {
                // Reads m_onAction at the time of the tap, so the button runs the callback set
                // last and not the one it was made with.
                if (m_onAction) m_onAction();
            },
            this);
        m_action->setObjectName(QStringLiteral("crmPipelineEmptyAdd"));
        m_action->setIcon(shared::AppIcons::plusIcon({.color = shared::MiniAppColors::accent, .width = 14}).icon());
        // Placed straight after the card, ahead of the stretch that ends the layout, so the button
        // stays next to the text it belongs to.
        static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_card) + 1, m_action, 0, Qt::AlignLeft);
    }
    if (!m_action) return;
    m_action->setText(label);
    // isVisibleTo tells whether the spinner would show once this widget does, which also holds
    // before the page is on screen. refreshBoard sets the action before the new state, so this
    // uses the last known busy state and showState then settles it.
    m_action->setVisible(!label.isEmpty() && !m_spinner->isVisibleTo(this));
}

// Sums up the state as one string: "loading" while the spinner is on, otherwise the title and, if
// set, the text, as in "No matches / Try another name, number or contact."
QString CrmPipelineEmptyState::state() const {
    if (!m_spinner->isHidden()) return QStringLiteral("loading");
    return m_text->text().isEmpty() ? m_title->text() : m_title->text() + QStringLiteral(" / ") + m_text->text();
}

// ---- CrmPipelineColumn ----

CrmPipelineColumn::CrmPipelineColumn(CrmStageEntity stage, CrmPipelineCardList* cards, QWidget* parent)
    : CrmBoardColumn(2.5, parent), m_stage(std::move(stage)), m_cards(cards) {
    setObjectName(QStringLiteral("crmPipelineColumn"));
    // From here on m_stage is used, as the parameter was moved into it. A colour that crmHexColor
    // cannot read falls back to the faint one.
    setHead(m_stage.name, crmHexColor(m_stage.color).value_or(CrmColors::faint));
    QVBoxLayout* column = this->column();
    // An open stage with a probability of 33.4 reads "Open · 33% probability", as qRound drops the
    // fraction.
    auto* kind = new QLabel(kindText(m_stage.kind) + QStringLiteral(" \u00B7 ") +
                                QString::number(qRound(m_stage.probability)) + QStringLiteral("% probability"),
                            this);
    kind->setObjectName(QStringLiteral("crmColumnKind"));
    shared::MiniAppText::small().applyTo(kind);
    column->addWidget(kind);
    // The list is made without a parent by boardOf; this is where the column takes ownership of
    // it.
    cards->setParent(this);
    column->addWidget(cards, 1);
}

void CrmPipelineColumn::setAddItem(const QString& label, std::function<void()> onAdd) {
    m_cards->setAddItem(label, std::move(onAdd));
}

// ---- CrmPipelinePage ----

CrmPipelinePage::CrmPipelinePage(CrmPipelinePageArgs args, QWidget* parent)
    : QWidget(parent),
      m_args(std::move(args)),
      m_tag(QStringLiteral("crm_pipelines_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmPipelinePage"));
    m_pictures = new shared::ChatPictures(this);
    // The tag holds the address of this page, which no other live page can share. Two pipeline
    // pages open at once therefore get a controller each, and the destructor removes just its own.
    // The header below already asks for the title, so the controller has to exist first.
    m_controller = shared::Controllers::put(std::make_unique<CrmPipelinesController>(m_args.leads), m_tag);

    m_searchButton = new shared::MiniAppSquareButton(shared::AppIcons::searchIcon, [this] { toggleSearch(); });
    m_searchButton->setObjectName(QStringLiteral("crmPipelineSearchButton"));
    m_addButton = new shared::MiniAppSquareButton(
        shared::AppIcons::plusIcon, [this] { newOpportunity(std::nullopt); }, true);
    m_addButton->setObjectName(QStringLiteral("crmPipelineAddButton"));
    CrmPipelinesController* controller = m_controller;
    // The header fetches its subtitle itself whenever the controller reports a change. The title
    // has no such hook, so refresh writes it into the label found below.
    auto* header = new shared::MiniAppPageHeader({.title = title(),
                                                  .subtitleOf = [this] { return subtitle(); },
                                                  .watchSubtitle =
                                                      [controller](std::function<void()> onChange) {
                                                          return controller->changes.listen(
                                                              [onChange](const int&) { onChange(); });
                                                      },
                                                  .actions = {m_searchButton, m_addButton},
                                                  .onBack = m_args.onBack});
    header->setObjectName(QStringLiteral("crmPipelineHeader"));
    m_titleLabel = header->findChild<QLabel*>(QStringLiteral("miniAppPageTitle"));
    m_search =
        new shared::MiniAppSearchReveal(false, QString(), [this](const QString& text) { m_controller->search(text); });
    m_pipelineChip = new CrmChip(nullptr, true);
    m_pipelineChip->setObjectName(QStringLiteral("crmChipPipeline"));
    m_stageChip = new CrmChip(nullptr, true);
    m_stageChip->setObjectName(QStringLiteral("crmChipStage"));
    m_filtersChip = new CrmChip(shared::AppIcons::settingsOutline, false);
    m_filtersChip->setObjectName(QStringLiteral("crmChipFilters"));
    m_sortChip = new CrmChip(shared::AppIcons::calendarArrowDown, false);
    m_sortChip->setObjectName(QStringLiteral("crmChipSort"));
    connect(m_pipelineChip, &QAbstractButton::clicked, this, [this] { pickPipeline(); });
    connect(m_stageChip, &QAbstractButton::clicked, this, [this] { pickStages(); });
    connect(m_filtersChip, &QAbstractButton::clicked, this, [this] { openFilters(); });
    connect(m_sortChip, &QAbstractButton::clicked, this, [this] { pickSort(); });
    QWidget* chipScroll =
        CrmChip::row(QStringLiteral("crmPipelineChips"), {m_pipelineChip, m_stageChip, m_filtersChip, m_sortChip});

    // The header band goes up to the tab host, like every kit page's.
    auto* top = new shared::MiniAppScrollPage({header, m_search, chipScroll}, 8, 3);
    // The kit page is used for its header band alone. Its own scroll area is hidden because
    // m_forms fills the space below.
    top->scrollArea()->hide();
    m_forms = new QStackedWidget(this);
    m_forms->setObjectName(QStringLiteral("crmPipelineForms"));
    m_placeholder = buildPlaceholder();
    // The order of the forms matters: the placeholder is 0, the holder of the list is 1 and the
    // stack of boards is 2. refresh opens the list by its index, so a form added ahead of it would
    // break that.
    m_forms->addWidget(m_placeholder);
    m_list = newCardList(m_forms);
    m_list->setObjectName(QStringLiteral("crmPipelineList"));
    auto* listHolder = new QWidget;
    auto* listColumn = new QVBoxLayout(listHolder);
    listColumn->setContentsMargins(qRound(units::w(16)), qRound(units::h(8)), qRound(units::w(16)), 0);
    listColumn->addWidget(m_list);
    m_forms->addWidget(listHolder);
    m_boardStack = new QStackedWidget;
    m_forms->addWidget(m_boardStack);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top, 0);
    column->addWidget(m_forms, 1);
    // The drag helper knows columns and rows, while these callbacks supply the CRM side. press
    // picks the card, start marks it as dragged, paint draws it, accepts tests a column, index and
    // turn move the pager, and drop ends it. The helper must exist before the first refresh,
    // because boardOf registers its columns with it.
    m_drag = new CrmBoardDrag(
        this, {.longPressMs = m_args.longPressMs,
               .schedule = m_args.schedule,
               .columns =
                   [this] {
                       QList<CrmBoardColumn*> out;
                       for (CrmPipelineColumn* c : columns()) out << c;
                       return out;
                   },
               .press = [this](CrmBoardColumn* board, int row) -> std::optional<QSizeF> {
                   // The casts to CrmPipelineColumn hold because the columns callback hands out
                   // nothing else.
                   auto* column = static_cast<CrmPipelineColumn*>(board);
                   // Returning nothing refuses the press. List mode has no columns to drop on, and
                   // the trailer row has no card behind it, so it must be ruled out before at(row)
                   // is read.
                   if (m_args.asList || column->cards()->model()->isTrailer(row)) return std::nullopt;
                   m_pressColumn = column;
                   // The card is copied, so a refresh that changes the model during the drag does
                   // not change what is painted or dropped.
                   m_pressRow = column->cards()->model()->at(row);
                   // The picture of the card is a little narrower than its column but at least 40
                   // wide. With units::w(20) at 20, a column of 300 gives 280, and one of 50 gives
                   // 40 instead of 30.
                   return QSizeF(std::max<qreal>(40, column->width() - units::w(20)),
                                 CrmPipelineCardDelegate::cardHeight(*m_pressRow));
               },
               .start =
                   [this] {
                       if (!m_pressColumn || !m_pressRow) return;
                       // Once set, m_dragged also stops the tap handler in newCardList from
                       // opening a card, until dropOn clears it.
                       m_dragged = DraggedCard{*m_pressRow, m_pressColumn->stage().id};
                       m_pressColumn->cards()->model()->setDragging(m_pressRow->id);
                   },
               .paint =
                   [this](QPainter& p, const QRectF& rect) {
                       if (m_pressColumn && m_pressRow)
                           m_pressColumn->cards()->delegate()->paintCard(p, rect, *m_pressRow, nullptr, false);
                   },
               .accepts =
                   [this](CrmBoardColumn* board) {
                       // The column that the card came from is no target, so letting go over it
                       // changes nothing.
                       return m_dragged && static_cast<CrmPipelineColumn*>(board)->stage().id != m_dragged->fromStageId;
                   },
               .index =
                   [this] {
                       const auto id = m_controller->pipelineId.value();
                       return id ? m_stageIndex.value(*id) : 0;
                   },
               .turn =
                   [this](int target, int ms) {
                       // Unlike selectStage, this leaves m_animating alone, so onPageChanged moves
                       // the strip and the remembered stage along as the drag turns the pages.
                       if (const auto id = m_controller->pipelineId.value(); id && m_boards.contains(*id))
                           m_boards[*id].pager->goToPage(target, true, ms);
                   },
               .drop = [this](CrmBoardColumn* target) { dropOn(static_cast<CrmPipelineColumn*>(target)); }});
    // This is the one route from data to screen: an action changes the controller, the controller
    // reports it and refresh redraws. The call after it fills the page for the first time.
    m_changes = m_controller->changes.listen([this](const int&) { refresh(); }, this);
    refresh();
}

CrmPipelinePage::~CrmPipelinePage() {
    // The order matters. The callbacks of the drag reach into the controller and the boards, so it
    // goes while both still exist. The listener is then cancelled before the controller it listens
    // to is removed.
    delete m_drag;
    m_drag = nullptr;
    m_changes.cancel();
    shared::Controllers::remove<CrmPipelinesController>(m_tag);
}

// Builds the form shown while no pipeline is selected. Its retry loads the pipelines themselves,
// while the retry in a card list reloads the records of one pipeline.
QWidget* CrmPipelinePage::buildPlaceholder() {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("crmPipelinePlaceholder"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(qRound(units::w(8)), 0, qRound(units::w(8)), 0);
    m_placeholderState = new CrmPipelineEmptyState(
        [this] { common::detach(m_controller->load(), QStringLiteral("loading the pipelines")); }, holder);
    column->addWidget(m_placeholderState);
    return holder;
}

QWidget* CrmPipelinePage::placeholderRetry() const { return m_placeholderState->retryButton(); }

// Makes a list for the single list form or for one board column. Its callbacks look up the
// selected pipeline when they run, not when the list is made, and do nothing without one. Loading
// works on a whole pipeline, so a pull in one column refreshes or extends all columns of the
// board.
CrmPipelineCardList* CrmPipelinePage::newCardList(QWidget* parent) {
    // The list's own refresher answers its pulls; it is there once the list is.
    auto holder = std::make_shared<QPointer<CrmPipelineCardList>>();
    const auto refresherOf = [holder] {
        return QPointer<shared::SmartRefresher>(*holder ? (*holder)->refresher() : nullptr);
    };
    auto* cards = new CrmPipelineCardList(
        m_pictures, m_args.now,
        [this, refresherOf] {
            const auto id = m_controller->pipelineId.value();
            if (!id) return;
            // What the coroutine needs is passed as parameters, which are copied into its frame.
            // Captures would live in the temporary lambda and be gone by the time the wait ends.
            common::detach(
                [](QPointer<CrmPipelinesController> c, qint64 pipeline,
                   QPointer<shared::SmartRefresher> r) -> QCoro::Task<> {
                    co_await c->loadRecords(pipeline);
                    // The page can close during the load. Without the refresher there is no one to
                    // tell, and without the controller there is no result to read.
                    if (!r || !c) co_return;
                    if (c->recordsOf(pipeline).failed.value())
                        r->refreshFailed();
                    else
                        r->refreshCompleted();
                }(m_controller, *id, refresherOf()),
                QStringLiteral("reloading the opportunities"));
        },
        [this, refresherOf] {
            const auto id = m_controller->pipelineId.value();
            if (!id) return;
            common::detach(
                [](QPointer<CrmPipelinesController> c, qint64 pipeline,
                   QPointer<shared::SmartRefresher> r) -> QCoro::Task<> {
                    // The answer of loadMoreRecords decides what the footer of this refresher
                    // says.
                    crmTellFooter(r, co_await c->loadMoreRecords(pipeline));
                }(m_controller, *id, refresherOf()),
                QStringLiteral("paging the opportunities"));
        },
        [this] {
            // The retry button belongs to the empty state, where the refresher is hidden, so there
            // is no pull to finish here.
            if (const auto id = m_controller->pipelineId.value())
                common::detach(m_controller->loadRecords(*id), QStringLiteral("reloading the opportunities"));
        },
        parent);
    *holder = cards;
    QListView* list = cards->list();
    connect(list, &QListView::clicked, this, [this, cards](const QModelIndex& index) {
        // Taps on the trailer row are left to the add action of the list, and a tap that comes
        // during a drag opens nothing.
        if (!m_dragged && index.isValid() && !cards->model()->isTrailer(index.row()))
            open(cards->model()->at(index.row()));
    });
    return cards;
}

// Uses the plural name of the domain once both a domain and a pipeline are selected. Until then
// the header shows a fixed word chosen by m_args.leads.
QString CrmPipelinePage::title() const {
    if (const auto domain = m_controller ? m_controller->selectedDomain() : std::nullopt)
        if (m_controller->selectedPipeline()) return domain->recordNamePlural;
    return m_args.leads ? QStringLiteral("Leads") : QStringLiteral("Opportunities");
}

// Gives for example "Sales · Inbound · 42", or an empty string until a pipeline is selected.
// Without a query the number is the count kept with the records.
QString CrmPipelinePage::subtitle() const {
    const auto domain = m_controller->selectedDomain();
    const auto pipeline = m_controller->selectedPipeline();
    if (!domain || !pipeline) return {};
    QString count;
    if (m_controller->query.value().isEmpty()) {
        count = QString::number(m_controller->recordsOf(pipeline->id).count.value());
    } else {
        // A search covers the rows loaded so far, so the count is a lower bound while more pages
        // remain: 12 matches read "12+ found" then, and "12 found" once all pages are in.
        count = QString::number(m_controller->visible(pipeline->id).size()) +
                (m_controller->recordsOf(pipeline->id).hasMore() ? QStringLiteral("+") : QString()) +
                QStringLiteral(" found");
    }
    const QString dot = QStringLiteral(" \u00B7 ");
    return domain->label + dot + pipeline->name + dot + count;
}

// Goes by isHidden, so a chip hidden by refreshChips is left out even when the page itself is not
// on screen.
QStringList CrmPipelinePage::chipTexts() const {
    QStringList texts;
    for (QAbstractButton* chip : {m_pipelineChip, m_stageChip, m_filtersChip, m_sortChip})
        if (!chip->isHidden()) texts << chip->text();
    return texts;
}

bool CrmPipelinePage::chipActive(QAbstractButton* chip) const { return static_cast<CrmChip*>(chip)->active(); }

// Empty whenever the list or the board is the current form, so a caller can tell that the
// placeholder is not showing.
QString CrmPipelinePage::placeholderState() const {
    return m_forms->currentWidget() == m_placeholder ? m_placeholderState->state() : QString();
}

// Brings the whole page in line with the controller and is written to be run any number of times.
// The title, search hint and chips are updated first because they apply to the placeholder too.
void CrmPipelinePage::refresh() {
    if (m_titleLabel) m_titleLabel->setText(title());
    m_search->field()->input()->setPlaceholderText(
        QStringLiteral("Search ") +
        (m_controller->selectedDomain() ? m_controller->selectedDomain()->recordNamePlural : title()).toLower());
    refreshChips();
    const auto pipeline = m_controller->selectedPipeline();
    if (!m_controller->selectedDomain() || !pipeline) {
        m_forms->setCurrentWidget(m_placeholder);
        // No domains without a failure counts as busy even if nothing is loading yet. Otherwise
        // the page would say "No pipelines yet" for a moment before the first load has started.
        const bool busy =
            m_controller->loading.value() || (!m_controller->failed.value() && m_controller->domains.isEmpty());
        const bool failed = m_controller->failed.value();
        m_placeholderState->showState(
            busy, failed, failed ? QStringLiteral("Couldn't load the pipelines") : QStringLiteral("No pipelines yet"),
            failed ? QStringLiteral("Check the connection and try again.")
                   : QStringLiteral("Set up a pipeline in the CRM."));
        return;
    }
    if (m_args.asList) {
        m_forms->setCurrentIndex(1);
        refreshList(*pipeline);
    } else {
        m_forms->setCurrentWidget(m_boardStack);
        refreshBoard(*pipeline);
    }
}

// The second argument of setState marks a chip as active. The pipeline chip is active in any case;
// the others are active while they narrow or order the rows.
void CrmPipelinePage::refreshChips() {
    const auto pipeline = m_controller->selectedPipeline();
    auto* pipelineChip = static_cast<CrmChip*>(m_pipelineChip);
    pipelineChip->setState(QStringLiteral("Pipeline: ") + (pipeline ? pipeline->name : QString()), true);
    // A board shows its stages as columns, so the stage chip is needed in list mode alone, and
    // there only if the pipeline has stages.
    const bool stages = m_args.asList && pipeline && !pipeline->stages.isEmpty();
    m_stageChip->setVisible(stages);
    if (stages) {
        // The statuses loaded by the controller come first; until they are there, the stages that
        // came with the pipeline stand in for them.
        QList<CrmStageEntity> all = m_controller->statuses.value().value(pipeline->id);
        if (all.isEmpty()) all = pipeline->stages;
        QStringList names;
        const QList<qint64>& picked = m_controller->filter.value()->stageIds();
        for (const CrmStageEntity& s : all)
            if (picked.contains(s.id)) names << s.name;
        // No picked stage gives "Stage: All", one gives its name as in "Stage: Won", and three
        // give "Stage · 3". Picked ids that match no known stage are not counted.
        const QString text = names.isEmpty()     ? QStringLiteral("Stage: All")
                             : names.size() == 1 ? QStringLiteral("Stage: ") + names.first()
                                                 : QStringLiteral("Stage \u00B7 ") + QString::number(names.size());
        static_cast<CrmChip*>(m_stageChip)->setState(text, !names.isEmpty());
    }
    const int n = m_controller->filter.value()->count();
    static_cast<CrmChip*>(m_filtersChip)
        ->setState(n == 0 ? QStringLiteral("Filters") : QStringLiteral("Filters \u00B7 ") + QString::number(n), n > 0);
    const auto sort = m_controller->sort.value();
    static_cast<CrmChip*>(m_sortChip)
        ->setState(sort ? crmSortLabel(*sort) +
                              (m_controller->descending.value() ? QStringLiteral(" \u2193") : QStringLiteral(" \u2191"))
                        : QStringLiteral("Sort"),
                   sort.has_value());
}

namespace {
// Names the records in running text, with a fixed word for the time when no domain is selected.
QString lowerPlural(const std::optional<CrmLifecycleDomainEntity>& domain) {
    return domain ? domain->recordNamePlural.toLower() : QStringLiteral("opportunities");
}
}  // namespace

// Fills the list form. The wording for an empty list is worked out in every case, but
// CrmPipelineCardList shows it just when there are no rows.
void CrmPipelinePage::refreshList(const CrmPipelineEntity& pipeline) {
    CrmPipelineRecords& entry = m_controller->recordsOf(pipeline.id);
    const QList<CrmOpportunityEntity>& rows = m_controller->visible(pipeline.id);
    QHash<qint64, CrmStageEntity> stages;
    for (const CrmStageEntity& s : pipeline.stages) stages.insert(s.id, s);
    if (m_list->model()->rowCount() == 0 || !m_list->model()->showsStages()) m_list->model()->setStages(stages);
    // Records that were never requested count as busy, so the list does not claim to be empty
    // before anyone has asked for its rows.
    const bool busy = entry.loading.value() || !entry.requested;
    const QString plural = lowerPlural(m_controller->selectedDomain());
    const bool searching = !m_controller->query.value().isEmpty();
    // A failure outranks a search, and a search outranks the plain empty wording. In the text
    // below, remaining pages come before the search hint, since the match may simply not be loaded
    // yet.
    const QString title = entry.failed.value() ? QStringLiteral("Couldn't load the ") + plural
                          : searching          ? QStringLiteral("No matches")
                                               : QStringLiteral("No ") + plural + QStringLiteral(" yet");
    const QString text = entry.failed.value() ? QString()
                         : entry.hasMore()    ? QStringLiteral("More may be on the next pages: pull up to load them.")
                         : searching          ? QStringLiteral("Try another name, number or contact.")
                                              : QString();
    // Narrowed rows are not the rows as loaded, so the stamp of the loaded rows says nothing about
    // them and none is passed.
    m_list->showRows(rows, busy, entry.failed.value(), title, text,
                     m_controller->narrowed() ? std::nullopt : std::optional(entry.held.stamp()));
}

// Returns the board of a pipeline, building it on first use. Switching back to a pipeline finds
// the same widgets again, with their scroll positions and page.
CrmPipelinePage::Board& CrmPipelinePage::boardOf(const CrmPipelineEntity& pipeline) {
    auto it = m_boards.find(pipeline.id);
    if (it != m_boards.end()) return *it;
    Board board;
    board.widget = new QWidget;
    board.widget->setObjectName(QStringLiteral("crmPipelineBoard"));
    auto* column = new QVBoxLayout(board.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(8)));
    const qint64 id = pipeline.id;
    const int count = int(pipeline.stages.size());
    // Keeps the remembered stage inside the pipeline: 5 with four stages gives 3. The inner max is
    // for a pipeline without stages, where the upper bound would be -1 and std::clamp must not get
    // a bound below 0.
    const int current = std::clamp(m_stageIndex.value(id), 0, std::max(0, count - 1));
    // Without stages there is no strip and board.strip is expected to stay null, which is why its
    // users check it first.
    if (count > 0) {
        QStringList titles;
        QList<QColor> colors;
        for (const CrmStageEntity& s : pipeline.stages) {
            titles << s.name;
            colors << crmHexColor(s.color).value_or(CrmColors::faint);
        }
        board.strip = new shared::MiniAppBoardStrip(
            {.titles = titles, .colors = colors, .current = current, .onSelect = [this](int i) { selectStage(i); }},
            board.widget);
        auto* stripHolder = new QWidget(board.widget);
        auto* stripLine = new QHBoxLayout(stripHolder);
        stripLine->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(16)), 0);
        stripLine->addWidget(board.strip);
        column->addWidget(stripHolder);
    }
    QList<QWidget*> pages;
    for (const CrmStageEntity& s : pipeline.stages) {
        auto* cards = newCardList(nullptr);
        auto* stageColumn = new CrmPipelineColumn(s, cards);
        // From now on a long press in this list can start a drag, and the column can receive one.
        m_drag->watch(stageColumn, cards->list());
        board.columns << stageColumn;
        pages << stageColumn;
    }
    board.pages = new shared::MiniAppPageController(0.86, board.widget);
    // The callback keeps the id by value, because the pipeline reference does not outlive this
    // call while the pager does.
    board.pager = new shared::MiniAppPagedView(
        board.pages, pages, false, [this, id](int i) { onPageChanged(id, i); }, board.widget);
    board.pager->setObjectName(QStringLiteral("crmPipelinePager"));
    // This happens before the board is in m_boards, so a page change reported from here finds no
    // board; onPageChanged checks for that.
    board.pager->goToPage(current, false);
    column->addWidget(board.pager, 1);
    m_boardStack->addWidget(board.widget);
    return *m_boards.insert(id, board);
}

// Spreads the visible rows over the stage columns. When the rows shown are still valid, the new
// ones alone are grouped and appended, which keeps the columns from being rebuilt on each page
// loaded or each change of state.
void CrmPipelinePage::refreshBoard(const CrmPipelineEntity& pipeline) {
    Board& board = boardOf(pipeline);
    m_boardStack->setCurrentWidget(board.widget);
    CrmPipelineRecords& entry = m_controller->recordsOf(pipeline.id);
    const QList<CrmOpportunityEntity>& visible = m_controller->visible(pipeline.id);
    // The rows the columns show already, if any, and the first row after them:
    // the rows as loaded are followed by their stamp and grow in place, and
    // narrowed rows are the same as last time only on a change of state.
    const std::optional<quint64> stamp = m_controller->narrowed() ? std::nullopt : std::optional(entry.held.stamp());
    qsizetype from = -1;  // none: the columns are shown anew
    // The same stamp and at least as many rows mean that the old rows still lead the list. With 20
    // rows grouped and 35 visible, from becomes 20 and rows 20 to 34 are added. A shorter list or
    // a new stamp leaves from at -1.
    if (stamp && stamp == board.stamp && visible.size() >= board.grouped)
        from = board.grouped;
    else if (!stamp && !board.stamp && visible.size() == board.groupedFrom.size() &&
             visible.constData() == board.groupedFrom.constData())
        from = visible.size();
    const bool regroup = from < 0;
    // These three describe what the columns are about to show and are compared on the next
    // refresh, so they must be set after the comparison above and before the columns are filled.
    board.stamp = stamp;
    board.grouped = visible.size();
    // Narrowed rows are held, so that a later list cannot come at their address.
    board.groupedFrom = stamp ? QList<CrmOpportunityEntity>() : visible;
    QHash<qint64, QList<CrmOpportunityEntity>> byStage;
    // Starts at 0 for a regroup, as from is -1 then. A row without a stage fits no column and is
    // skipped, yet it counts in board.grouped, because that number is a position in the visible
    // list.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < visible.size(); ++i)
        if (visible[i].stageId) byStage[*visible[i].stageId] << visible[i];
    const bool busy = entry.loading.value() || !entry.requested;
    const auto domain = m_controller->selectedDomain();
    const QString plural = lowerPlural(domain);
    const QString single = domain ? domain->recordName.toLower() : QStringLiteral("opportunity");
    const bool searching = !m_controller->query.value().isEmpty();
    for (CrmPipelineColumn* column : board.columns) {
        const CrmStageEntity& s = column->stage();
        const QList<CrmOpportunityEntity> rows = byStage.value(s.id);
        // Counted before the rows go in, so old and new are added up here: 4 cards shown and 3 to
        // append give 7, or "7+" while more pages remain. On a regroup the old ones are about to
        // be replaced and do not count.
        const qsizetype shown = (regroup ? 0 : column->cards()->model()->rows().size()) + rows.size();
        column->setCount(QString::number(shown) + (entry.hasMore() ? QStringLiteral("+") : QString()));
        // The lambda holds its own copy of the stage, so a new record started from this column
        // opens with that stage preset.
        column->setAddItem(QStringLiteral("Add ") + single, [this, stage = s] { newOpportunity(stage); });
        const QString title = entry.failed.value() ? QStringLiteral("Couldn't load the ") + plural
                              : searching          ? QStringLiteral("No matches in ") + s.name
                                                   : QStringLiteral("No ") + plural + QStringLiteral(" in ") + s.name;
        const QString text = entry.failed.value() ? QString()
                             : entry.hasMore() ? QStringLiteral("More may be on the next pages: pull up to load them.")
                             : searching       ? QStringLiteral("Try another name, number or contact.")
                                               : QStringLiteral("Add one here or drag a card from another stage.");
        if (regroup)
            column->cards()->showRows(rows, busy, entry.failed.value(), title, text);
        else
            column->cards()->addRows(rows, busy, entry.failed.value(), title, text);
    }
}

// Empty if no pipeline is selected or its board has not been built, as in list mode. Callers can
// loop over it without a check.
QList<CrmPipelineColumn*> CrmPipelinePage::columns() const {
    const auto id = m_controller->pipelineId.value();
    return id && m_boards.contains(*id) ? m_boards.value(*id).columns : QList<CrmPipelineColumn*>{};
}

// Searches the board of the selected pipeline alone; a stage of another pipeline gives null.
CrmPipelineColumn* CrmPipelinePage::column(qint64 stageId) const {
    for (CrmPipelineColumn* c : columns())
        if (c->stage().id == stageId) return c;
    return nullptr;
}

shared::MiniAppPagedView* CrmPipelinePage::pager() const {
    const auto id = m_controller->pipelineId.value();
    return id && m_boards.contains(*id) ? m_boards.value(*id).pager : nullptr;
}

shared::MiniAppBoardStrip* CrmPipelinePage::strip() const {
    const auto id = m_controller->pipelineId.value();
    return id && m_boards.contains(*id) ? m_boards.value(*id).strip : nullptr;
}

// Takes over a page reached by swiping or by a drag. It gets the pipeline id from the board that
// reports, which need not be the selected one.
void CrmPipelinePage::onPageChanged(qint64 pipelineId, int index) {
    // A turn started from the strip may pass pages on its way. Following them would move the strip
    // away from the tab that was tapped, so selectStage has this ignore them.
    if (m_animating) return;
    if (m_stageIndex.value(pipelineId) != index) m_stageIndex.insert(pipelineId, index);
    if (m_boards.contains(pipelineId) && m_boards[pipelineId].strip) m_boards[pipelineId].strip->setCurrent(index);
}

// Answers a tap on the strip. The new stage is stored and marked at once and the pager follows, so
// a refresh during the turn already sees the target.
void CrmPipelinePage::selectStage(int index) {
    const auto id = m_controller->pipelineId.value();
    if (!id || !m_boards.contains(*id) || index == m_stageIndex.value(*id)) return;
    Board& board = m_boards[*id];
    m_stageIndex.insert(*id, index);
    if (board.strip) board.strip->setCurrent(index);
    m_animating = true;
    // Numbers the taps so that just the last one ends the animation. If tap 2 comes while the turn
    // of tap 1 still runs, the timer of tap 1 compares 1 with 2 and leaves the flag set for the
    // timer of tap 2.
    const int tap = ++m_stripTaps;
    board.pager->goToPage(index, true, kStripTurnMs);
    // With the page as context object the timer is dropped if the page is destroyed first.
    QTimer::singleShot(shared::motion::duration(kStripTurnMs), this, [this, tap] {
        if (tap == m_stripTaps) m_animating = false;
    });
}

// Opens or closes the search field. Closing it also drops the query, so that text no longer in
// sight does not go on narrowing the cards.
void CrmPipelinePage::toggleSearch() {
    m_searching = !m_searching;
    m_search->setRevealed(m_searching);
    static_cast<shared::MiniAppSquareButton*>(m_searchButton)
        ->setIcon(m_searching ? shared::AppIcons::closeThin : shared::AppIcons::searchIcon);
    if (m_searching) return;
    m_search->field()->input()->clear();
    m_controller->search(QString());
    m_search->field()->input()->clearFocus();
}

void CrmPipelinePage::comingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

// The lead page needs both a lead id on the row and a domain marked as lead; any other combination
// opens the opportunity page.
void CrmPipelinePage::open(const CrmOpportunityEntity& row) {
    const auto domain = m_controller->selectedDomain();
    if (row.leadId && domain && domain->isLead)
        common::detach(CrmAppRouter::openLeadPage(*row.leadId), QStringLiteral("opening a lead"));
    else
        common::detach(CrmAppRouter::openOpportunityPage(row.id), QStringLiteral("opening an opportunity"));
}

void CrmPipelinePage::pickPipeline() {
    common::detach(
        [](QPointer<CrmPipelinePage> self) -> QCoro::Task<> {
            const auto picked = co_await CrmPipelinePickerSheet::show(self->m_controller->domains.value(),
                                                                      self->m_controller->pipelineId.value());
            if (!self || !picked) co_return;
            self->m_controller->select(*picked);
            // The board of that pipeline comes back at its own stage.
            const qint64 id = picked->id;
            // Runs on a later turn of the event loop, after the work started by select in this
            // turn. A pipeline without a board is skipped, because boardOf opens a new one at the
            // remembered stage anyway.
            QTimer::singleShot(0, self, [self, id] {
                if (!self || !self->m_boards.contains(id)) return;
                Board& board = self->m_boards[id];
                // The jump is made without animation, and just when the pager is not on the
                // remembered stage already.
                if (board.pager->currentPage() != self->m_stageIndex.value(id))
                    board.pager->goToPage(self->m_stageIndex.value(id), false);
            });
        }(this),
        QStringLiteral("picking a pipeline"));
}

// Lets several stages be picked and turns them into a filter. There are two waits, one for the
// statuses and one for the sheet, and the page is checked after each.
void CrmPipelinePage::pickStages() {
    common::detach(
        [](QPointer<CrmPipelinePage> self) -> QCoro::Task<> {
            const auto pipeline = self->m_controller->selectedPipeline();
            if (!pipeline) co_return;
            const QList<CrmStageEntity> stages = co_await self->m_controller->loadStatuses(*pipeline);
            if (!self) co_return;
            QList<CrmPickOption> options;
            // The sheet works with string keys, so the ids are written as text here and parsed
            // back below.
            for (const CrmStageEntity& s : stages)
                options << CrmPickOption{crmHexColor(s.color), QString::number(s.id), s.name};
            QList<QString> picked;
            for (qint64 id : self->m_controller->filter.value()->stageIds()) picked << QString::number(id);
            const auto answer = co_await CrmMultiSelectSheet::show(options, picked, QStringLiteral("Stage"));
            // No answer leaves the filter as it was, while an answer without entries goes on and
            // sets an empty list of stages, which the chip shows as "Stage: All".
            if (!self || !answer) co_return;
            QList<qint64> ids;
            for (const QString& text : *answer) {
                bool ok = false;
                const qint64 id = text.toLongLong(&ok);
                // Text that is not a number is skipped, since toLongLong returns 0 for it and 0
                // would end up in the filter as an id.
                if (ok) ids << id;
            }
            // The filter is read again after the sheet has closed, so the stages go into the one
            // in force now.
            self->m_controller->filterBy(self->m_controller->filter.value()->copyWith({.stageIds = ids}));
        }(this),
        QStringLiteral("picking stages"));
}

// The header button passes no stage, and the add item of a column passes its own. Without a
// selected pipeline the call does nothing.
void CrmPipelinePage::newOpportunity(std::optional<CrmStageEntity> stage) {
    common::detach(
        [](QPointer<CrmPipelinePage> self, std::optional<CrmStageEntity> stage) -> QCoro::Task<> {
            const auto pipeline = self->m_controller->selectedPipeline();
            if (!pipeline) co_return;
            const auto made =
                co_await CrmNewOpportunitySheet::show(self->m_controller->domains, *pipeline, std::move(stage));
            if (!self || !made) co_return;
            // The record is filed under the pipeline named in the answer of the sheet, not under
            // the one selected when it opened.
            self->m_controller->addCreated(made->opportunity, made->pipelineId);
            shared::AppRouter::showSnackBar(self, QStringLiteral("Created ") + made->opportunity.name);
        }(this, std::move(stage)),
        QStringLiteral("creating an opportunity"));
}

void CrmPipelinePage::openFilters() {
    common::detach(
        [](QPointer<CrmPipelinePage> self) -> QCoro::Task<> {
            const auto pipeline = self->m_controller->selectedPipeline();
            if (!pipeline) co_return;
            const auto choice = co_await CrmOpportunityFilterPage::show(self->m_controller->domains,
                                                                        self->m_controller->filter.value(), *pipeline);
            if (!self || !choice) co_return;
            // Another pipeline first, then the filter over it.
            if (choice->pipeline.id != self->m_controller->pipelineId.value())
                self->m_controller->select(choice->pipeline);
            self->m_controller->filterBy(choice->filter);
        }(this),
        QStringLiteral("editing the filters"));
}

void CrmPipelinePage::pickSort() {
    common::detach(
        [](QPointer<CrmPipelinePage> self) -> QCoro::Task<> {
            const auto answer = co_await CrmOpportunitySortSheet::show(self->m_controller->descending.value(),
                                                                       self->m_controller->sort.value());
            if (!self || !answer) co_return;
            self->m_controller->sortBy(answer->sort, answer->descending);
        }(this),
        QStringLiteral("picking a sort"));
}

// ---- dragging ----

void CrmPipelinePage::dropOn(CrmPipelineColumn* target) {
    // Ends every drag, including one without a target. The marks and the drag state are cleared
    // before any early return; otherwise a card would stay marked and m_dragged would go on
    // blocking taps.
    for (CrmPipelineColumn* c : columns()) c->cards()->model()->setDragging(std::nullopt);
    // Copied before the reset, as the move below still needs the card. Clearing m_pressRow is
    // enough to end the press, since start and paint require it together with m_pressColumn.
    const std::optional<DraggedCard> dragged = m_dragged;
    m_dragged.reset();
    m_pressRow.reset();
    if (!dragged || !target) return;
    const DraggedCard card = *dragged;
    if (target->stage().id == card.fromStageId) return;
    const qint64 stageId = target->stage().id;
    shared::Haptics::mediumImpact();
    // A stage that needs a reason is not set from here: no move is made, the card keeps its stage,
    // and the bar leads to the page of the opportunity.
    if (m_controller->needsReason(stageId)) {
        const qint64 opportunity = card.opportunity.id;
        showActionSnack(QStringLiteral("Open the deal to mark it lost with a reason"), [opportunity] {
            common::detach(CrmAppRouter::openOpportunityPage(opportunity), QStringLiteral("opening an opportunity"));
        });
        return;
    }
    // The card and the stage id are handed over by value, because the column and the model may
    // change while the move is under way.
    common::detach(
        [](QPointer<CrmPipelinePage> self, DraggedCard dropped, qint64 stage) -> QCoro::Task<> {
            const CrmMoveOutcome outcome = co_await self->m_controller->drop(dropped.opportunity, stage);
            if (!self) co_return;
            // Just a refused move is reported to the user, with the message from the outcome.
            // Other outcomes pass without a snack bar.
            if (outcome.kind == CrmMoveOutcome::Kind::refused)
                shared::AppRouter::showSnackBar(self, outcome.message, true);
        }(this, card, stageId),
        QStringLiteral("moving a card"));
}

}  // namespace crm
