/*
 * Shows people, companies and leads as three tabs over one search field, with a directory list per
 * tab and a card for its loading, empty and failed states. Selecting a tab subscribes to its
 * record list once, clears the query and opens the list; from then on changes flow into the
 * directory model and into refresh, which picks between rows and state card. Pulls at either end
 * of a list start detached coroutines that report back to the refresher.
 */
#include "crm/pages/contacts/crm_contacts_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/contacts/crm_contacts_controller.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/theme/crm_theme.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace crm {

namespace units = shared::units;

QString crmRecordTypeLabel(CrmRecordType type) {
    switch (type) {
        case CrmRecordType::companies: return QStringLiteral("Companies");
        case CrmRecordType::leads: return QStringLiteral("Leads");
        case CrmRecordType::people: break;
    }
    return QStringLiteral("People");
}

QString crmRecordTypeHint(CrmRecordType type) {
    switch (type) {
        case CrmRecordType::companies: return QStringLiteral("Search companies by name or e-mail");
        case CrmRecordType::leads: return QStringLiteral("Search leads by name or e-mail");
        case CrmRecordType::people: break;
    }
    return QStringLiteral("Search people by name or e-mail");
}

namespace {

// The rows of a list as the directory shows them.
template <class T>
QList<CrmDirectoryEntry> directoryEntriesOf(const QList<T>& rows, qsizetype from, CrmDirectoryEntry (*make)(const T&)) {
    QList<CrmDirectoryEntry> entries;
    entries.reserve(rows.size() - from);
    for (qsizetype i = from; i < rows.size(); ++i) entries << make(rows[i]);
    return entries;
}

// Keeps `model` on the rows of `list`: a later page is added in place,
// a first page replaces what was shown.
template <class T>
common::Subscription followRecords(CrmRecordList<T>& list, CrmDirectoryModel* model,
                                   CrmDirectoryEntry (*make)(const T&), QObject* context) {
    // `seen` holds the reset count the model was last filled for. It sits behind a shared pointer
    // because the lambda is const and is copied into the listener, and both copies have to see the
    // same number. With 50 rows shown and an unchanged count, a list grown to 100 appends rows 50
    // to 99; a changed count, or a list that did not grow, goes through setEntries with all rows.
    const auto apply = [&list, model, make, seen = std::make_shared<int>(-1)](const QList<T>& rows) {
        if (*seen == list.resets && rows.size() > model->entryCount())
            model->append(directoryEntriesOf(rows, model->entryCount(), make));
        else
            model->setEntries(directoryEntriesOf(rows, 0, make));
        *seen = list.resets;
    };
    apply(list.items.value());
    return list.items.listen(apply, context);
}

// Runs a reload or a next page for the refresher, and tells it how it ended.
void reloadDirectoryFor(CrmRecordListState* list, QPointer<shared::SmartRefresher> refresher) {
    // The coroutine takes the pointers as parameters, which live in its frame; captures would die
    // with the temporary lambda while the load is still waiting.
    common::detach(
        [](QPointer<CrmRecordListState> list, QPointer<shared::SmartRefresher> refresher) -> QCoro::Task<> {
            co_await list->load();
            // The page may have closed during the load, and the guarded pointers then read null.
            if (!list || !refresher) co_return;
            if (list->hasError.value())
                refresher->refreshFailed();
            else
                refresher->refreshCompleted();
        }(list, std::move(refresher)),
        QStringLiteral("reloading the directory"));
}

void pageDirectoryFor(CrmRecordListState* list, QPointer<shared::SmartRefresher> refresher) {
    common::detach(
        [](QPointer<CrmRecordListState> list, QPointer<shared::SmartRefresher> refresher) -> QCoro::Task<> {
            const CrmLoadMore answer = co_await list->loadMore();
            crmTellFooter(refresher, answer);
        }(list, std::move(refresher)),
        QStringLiteral("paging the directory"));
}

}  // namespace

CrmContactsPage::CrmContactsPage(CrmContactsPageArgs args, QWidget* parent)
    : QWidget(parent),
      m_args(std::move(args)),
      m_tag(QStringLiteral("crm_contacts_") + QString::number(quintptr(this))),
      m_type(m_args.type) {
    setObjectName(QStringLiteral("crmContactsPage"));
    // The tag carries this page's address, so two pages open at once get separate controllers. The
    // controller has to be there before selectType runs below.
    m_controller = shared::Controllers::put(std::make_unique<CrmContactsController>(), m_tag);
    m_scan = new shared::MiniAppSquareButton(
        shared::AppIcons::scanIcon, [this] { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); });
    m_scan->setObjectName(QStringLiteral("crmContactsScan"));
    m_add = new shared::MiniAppSquareButton(
        shared::AppIcons::profileAddIcon,
        [this] { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }, true);
    m_add->setObjectName(QStringLiteral("crmContactsAdd"));
    auto* header = new shared::MiniAppPageHeader({.title = QStringLiteral("Contacts"),
                                                  .subtitle = QStringLiteral("People, companies and leads"),
                                                  .actions = {m_scan, m_add},
                                                  .onBack = m_args.onBack});
    header->setObjectName(QStringLiteral("crmContactsHeader"));
    m_tabs = new shared::MiniAppTabBar({});
    m_tabs->setObjectName(QStringLiteral("crmContactsTabs"));
    // The callback reads m_type when text arrives, so the one field serves whichever tab is
    // selected then.
    m_search = new shared::MiniAppSearchField(
        crmRecordTypeHint(m_type), [this](const QString& text) { m_controller->listOf(m_type).search(text); });
    m_search->setObjectName(QStringLiteral("crmContactsSearch"));
    auto* top = new shared::MiniAppScrollPage({header, m_tabs, m_search}, 12, 3);
    top->scrollArea()->hide();
    m_stack = new QStackedLayout;
    // selectType shows a page by int(type), so kCrmRecordTypes has to run in the order of the
    // enum's values, from 0.
    for (CrmRecordType type : kCrmRecordTypes) {
        buildView(type);
        m_stack->addWidget(m_views[int(type)].page);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top, 0);
    column->addLayout(m_stack, 1);
    // Selecting the type that is already set leaves the search field alone but still subscribes,
    // opens the list and draws its state. It needs the tabs, field and stack built above.
    selectType(m_type);
}

CrmContactsPage::~CrmContactsPage() {
    // Ended first, while the lists they listen to are still held by the controller.
    m_subscriptions.clear();
    shared::Controllers::remove<CrmContactsController>(m_tag);
}

void CrmContactsPage::buildView(CrmRecordType type) {
    View& view = m_views[int(type)];
    view.page = new QWidget;
    view.page->setObjectName(QStringLiteral("crmContactsView"));
    // The refresher and the state widget share this layout with equal stretch; refresh shows one
    // and hides the other.
    auto* stack = new QVBoxLayout(view.page);
    stack->setContentsMargins(0, qRound(units::h(8)), 0, 0);
    view.list = new CrmDirectoryList(
        type != CrmRecordType::leads, [this, type](const CrmDirectoryEntry& entry) { open(type, entry); }, view.page);
    // The callbacks look the refresher up when they run, since view.refresher is still unset while
    // the constructor call that receives them is being evaluated.
    view.refresher = new shared::SmartRefresher(
        view.list,
        {.enablePullUp = true,
         .onRefresh = [this, type] { reloadDirectoryFor(&m_controller->listOf(type), m_views[int(type)].refresher); },
         .onLoading = [this, type] { pageDirectoryFor(&m_controller->listOf(type), m_views[int(type)].refresher); }},
        view.page);
    stack->addWidget(view.refresher, 1);

    view.state = new QWidget(view.page);
    view.state->setObjectName(QStringLiteral("crmContactsState"));
    auto* state = new QVBoxLayout(view.state);
    const int side = qRound(units::w(16));
    state->setContentsMargins(side, qRound(units::h(8)), side, side);
    view.spinner = new shared::LoadingIndicatorWidget(24, CrmColors::accent, view.state);
    state->addWidget(view.spinner, 0, Qt::AlignHCenter);
    auto* content = new QWidget;
    auto* texts = new QVBoxLayout(content);
    const int pad = qRound(units::h(20));
    texts->setContentsMargins(pad, pad, pad, pad);
    texts->setSpacing(qRound(units::h(6)));
    view.title = new QLabel(content);
    view.title->setObjectName(QStringLiteral("crmContactsStateTitle"));
    view.title->setAlignment(Qt::AlignCenter);
    view.title->setWordWrap(true);
    shared::MiniAppText::cardTitle().applyTo(view.title);
    texts->addWidget(view.title);
    view.text = new QLabel(content);
    view.text->setObjectName(QStringLiteral("crmContactsStateText"));
    view.text->setAlignment(Qt::AlignCenter);
    view.text->setWordWrap(true);
    shared::MiniAppText::body().applyTo(view.text);
    texts->addWidget(view.text);
    // Loads without going through the refresher, which is hidden whenever this button can be seen.
    view.retry = shared::makeMiniAppTextButton(
        QStringLiteral("Try again"),
        [this, type] { common::detach(m_controller->listOf(type).load(), QStringLiteral("reloading the directory")); },
        content);
    view.retry->setObjectName(QStringLiteral("crmContactsRetry"));
    texts->addWidget(view.retry, 0, Qt::AlignHCenter);
    view.card = new shared::MiniAppCard({content}, view.state);
    view.card->setObjectName(QStringLiteral("crmContactsStateCard"));
    state->addWidget(view.card);
    state->addStretch(1);
    stack->addWidget(view.state, 1);
}

void CrmContactsPage::watch(CrmRecordType type) {
    // Subscribes a tab on its first visit; without the flag each return to it would add another
    // set of listeners.
    if (m_watched[int(type)]) return;
    m_watched[int(type)] = true;
    CrmDirectoryModel* model = m_views[int(type)].list->directory();
    switch (type) {
        case CrmRecordType::people:
            m_subscriptions.push_back(followRecords(m_controller->people(), model, &CrmDirectoryRows::person, this));
            break;
        case CrmRecordType::companies:
            m_subscriptions.push_back(
                followRecords(m_controller->companies(), model, &CrmDirectoryRows::company, this));
            break;
        case CrmRecordType::leads:
            m_subscriptions.push_back(followRecords(m_controller->leads(), model, &CrmDirectoryRows::lead, this));
            break;
    }
    CrmRecordListState& list = m_controller->listOf(type);
    const auto changed = [this, type](const auto&) { refresh(type); };
    m_subscriptions.push_back(list.isLoading.listen(changed, this));
    m_subscriptions.push_back(list.hasError.listen(changed, this));
    m_subscriptions.push_back(list.total.listen(changed, this));
    m_subscriptions.push_back(list.query.listen(changed, this));
    if (type == CrmRecordType::people) m_subscriptions.push_back(m_controller->people().items.listen(changed, this));
    if (type == CrmRecordType::companies)
        m_subscriptions.push_back(m_controller->companies().items.listen(changed, this));
    if (type == CrmRecordType::leads) m_subscriptions.push_back(m_controller->leads().items.listen(changed, this));
}

std::optional<QString> CrmContactsPage::countOf(CrmRecordType type) const {
    // A list without a known total gives no count rather than a zero. In an English locale 1234
    // becomes 1,234.
    const std::optional<qint64> total = m_controller->listOf(type).total.value();
    if (!total) return std::nullopt;
    return QLocale().toString(*total);
}

void CrmContactsPage::refreshTabs() {
    QList<shared::MiniAppTab> tabs;
    for (CrmRecordType type : kCrmRecordTypes) tabs << shared::MiniAppTab{crmRecordTypeLabel(type), countOf(type)};
    // The selected tab is given as the enum's value but comes back as a position in
    // kCrmRecordTypes, another reason for the two orders to match. The range test keeps an index
    // from outside the three types away from the array.
    m_tabs->setArgs({.tabs = tabs, .selected = int(m_type), .onSelect = [this](int index) {
                         if (index >= 0 && index < 3) selectType(kCrmRecordTypes[index]);
                     }});
}

void CrmContactsPage::refresh(CrmRecordType type) {
    refreshTabs();
    View& view = m_views[int(type)];
    const CrmRecordListState& list = m_controller->listOf(type);
    const bool empty = list.itemCount() == 0;
    view.refresher->setVisible(!empty);
    view.state->setVisible(empty);
    // With rows on show, a reload or its failure changes nothing here: the rows stay, and the
    // state card is left as it was while hidden.
    if (!empty) return;
    const QString noun = crmRecordTypeLabel(type).toLower();
    // A list that has not been marked loaded counts as loading too; otherwise a list just opened
    // could claim there are no people before an answer came.
    const bool loading = list.isLoading.value() || !list.loaded;
    view.spinner->setVisible(loading);
    view.card->setVisible(!loading);
    const bool failed = list.hasError.value();
    view.title->setVisible(failed);
    view.retry->setVisible(failed);
    view.title->setText(QStringLiteral("Couldn't load the ") + noun);
    // A failure wins over the query. For leads without an error the text is "No leads yet." with
    // an empty query and "No leads match." with one.
    view.text->setText(failed                         ? QStringLiteral("Check the connection and try again.")
                       : list.query.value().isEmpty() ? QStringLiteral("No ") + noun + QStringLiteral(" yet.")
                                                      : QStringLiteral("No ") + noun + QStringLiteral(" match."));
}

QString CrmContactsPage::emptyState(CrmRecordType type) const {
    const View& view = m_views[int(type)];
    // isHidden tells what refresh has set on the widget itself, so the answer holds even while the
    // page is not on screen, where isVisible would be false throughout. An empty answer means rows
    // are shown; a failure gives title and text on two lines.
    if (view.state->isHidden()) return {};
    if (!view.spinner->isHidden()) return QStringLiteral("loading");
    return view.title->isHidden() ? view.text->text() : view.title->text() + u'\n' + view.text->text();
}

void CrmContactsPage::selectType(CrmRecordType type) {
    // Compared before m_type is overwritten. m_type in turn is set before the field is cleared,
    // because the field's callback searches the list of m_type.
    const bool changed = type != m_type;
    m_type = type;
    m_stack->setCurrentIndex(int(type));
    m_search->input()->setPlaceholderText(crmRecordTypeHint(type));
    // Emptying the field asks the new tab's list for all of its rows.
    if (changed) m_search->input()->clear();
    // Subscribed before search and open, so that changes these two make are heard.
    watch(type);
    CrmRecordListState& list = m_controller->listOf(type);
    // Clearing an already empty field reports nothing, so a query kept from an earlier visit is
    // dropped here. Type "ann" in People, go to Companies and come back: the field was emptied on
    // the way out, yet the people list still holds "ann" until this call.
    list.search(QString());
    list.open();
    refresh(type);
}

void CrmContactsPage::open(CrmRecordType type, const CrmDirectoryEntry& entry) {
    switch (type) {
        case CrmRecordType::people:
            common::detach(CrmAppRouter::openContactPage(entry.id), QStringLiteral("opening a contact"));
            break;
        case CrmRecordType::companies:
            common::detach(CrmAppRouter::openCompanyPage(entry.id), QStringLiteral("opening a company"));
            break;
        case CrmRecordType::leads:
            common::detach(CrmAppRouter::openLeadPage(entry.id), QStringLiteral("opening a lead"));
            break;
    }
}

}  // namespace crm
