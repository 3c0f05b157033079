/*
 * Shows one CRM record as a page with a header, a tab bar and one page per tab, and keeps it in
 * step with its controller. start() builds the widgets and then listens; changes are gathered as
 * bits in m_dirty and drawn by flush() once no change set is open. A record change redraws all
 * that depends on it, a change of saving marks just the header and details. Tasks and meetings
 * have listeners of their own. Header chips, tab bars and linked lists keep a text of what they
 * show and are made again only when it differs.
 */
#include "crm/pages/records/crm_record_page.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_labels.h"
#include "crm/widgets/crm_new_task_sheet.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_record_lists.h"
#include "crm/widgets/crm_tags_editor.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace crm {

namespace units = shared::units;
using shared::MiniAppText;

namespace {

// "d MMM, HH:mm – HH:mm", or the day alone ("d MMM yyyy") all day.
QString meetingWhen(const crm_domain::CrmMeetingEntity& meeting) {
    const QLocale locale;
    // Converted to local time before the date is taken, since the calendar day can differ between
    // time zones.
    const QDateTime start = meeting.startsAt.toLocal().toQDateTime();
    if (meeting.isAllDay) return locale.toString(start.date(), QStringLiteral("d MMM yyyy"));
    return locale.toString(start, QStringLiteral("d MMM, HH:mm")) + QStringLiteral(" – ") +
           locale.toString(meeting.endsAt.toLocal().toQDateTime(), QStringLiteral("HH:mm"));
}

}  // namespace

// The pixmap is drawn for the label's pixel ratio at this moment. Called without a parent, the
// label has to be placed in a row that takes it over.
QLabel* crmChevronMark(QWidget* parent) {
    auto* mark = new QLabel(parent);
    mark->setObjectName(QStringLiteral("crmChevron"));
    mark->setPixmap(shared::AppIcons::chevronRightThin({.color = shared::argb(0xFF8A929C), .width = units::h(18)})
                        .pixmap(mark->devicePixelRatioF()));
    return mark;
}

// The label is also part of each tab page's object name in build(), so a new wording renames that
// widget as well.
QString crmRecordTabLabel(CrmRecordTab tab) {
    switch (tab) {
        case CrmRecordTab::details: return QStringLiteral("Details");
        case CrmRecordTab::activity: return QStringLiteral("Activity");
        case CrmRecordTab::contacts: return QStringLiteral("Contacts");
        case CrmRecordTab::opportunities: return QStringLiteral("Opportunities");
        case CrmRecordTab::leads: return QStringLiteral("Leads");
        case CrmRecordTab::meetings: return QStringLiteral("Meetings");
        case CrmRecordTab::tasks: return QStringLiteral("Tasks");
        case CrmRecordTab::documents: return QStringLiteral("Documents");
    }
    return {};
}

// Only stores its arguments. The widgets need the controller, so they wait for start().
CrmRecordPage::CrmRecordPage(CrmRecordPageTexts texts, QList<CrmRecordTab> tabs, std::function<void()> onBack,
                             QWidget* parent)
    : QWidget(parent), m_texts(std::move(texts)), m_tabList(std::move(tabs)), m_onBack(std::move(onBack)) {}

// The subscriptions go first, while the page is still whole, so that no listener reaches a page
// whose members are being destroyed.
CrmRecordPage::~CrmRecordPage() { m_subscriptions.clear(); }

// The function is moved out and the member emptied before the call, so a second call, even one
// made from inside remove(), finds nothing to do. The explicit null matters because a moved-from
// function need not be empty.
void CrmRecordPage::removeController() {
    if (!m_removeController) return;
    const auto remove = std::move(m_removeController);
    m_removeController = nullptr;
    remove();
}

QWidget* CrmRecordPage::clientRow(CrmFieldEditor& editor) {
    QLabel* client = CrmFieldEditor::text(std::nullopt);
    client->setObjectName(QStringLiteral("crmClientLine"));
    m_clientLine = client;
    return editor.row(shared::AppIcons::taskCheckCircle, QStringLiteral("Client"), client);
}

// Does nothing until clientRow() has made the label, so pages without that row can share the call.
void CrmRecordPage::refreshClient(bool isClient, qint64 wonCount) {
    if (m_clientLine) CrmFieldRow::setText(m_clientLine, crmClientLine(isClient, wonCount), QStringLiteral("…"));
}

// The order counts: build() hands the controller to the widgets it makes, and the listeners touch
// those widgets, so controller and editor come first, then the build, then the subscriptions.
void CrmRecordPage::start(CrmRecordController* controller, QString tag) {
    m_controller = controller;
    m_editor = new CrmFieldEditor(this, *controller, this);
    m_tag = std::move(tag);
    build();
    CrmRecordController* c = m_controller;
    // Loading and failure can switch the whole page, so they ask for the full redraw; saving keys
    // and pending values below need only the marks.
    const auto recordPart = [this](const auto&) { changed(kRecordPart); };
    const auto marksPart = [this](const auto&) { changed(kMarksPart); };
    m_subscriptions.push_back(c->isLoading.listen(recordPart, this));
    m_subscriptions.push_back(c->failed.listen(recordPart, this));
    m_subscriptions.push_back(c->savingKeys.listen(marksPart, this));
    m_subscriptions.push_back(c->pendingValues.listen(marksPart, this));
    // Changes that came while a change set was open have only been noted in m_dirty; closing the
    // last one draws them together.
    m_subscriptions.push_back(c->openChangeSets.listen(
        [this](int open) {
            if (open == 0) flush();
        },
        this));
    // Makes a listener for one tab. Before the details exist there is nothing to update, because
    // the first refreshAll() fills every list itself. Meetings also feed the next meeting card, so
    // that is redrawn along with their list.
    const auto list = [this](CrmRecordTab tab) {
        return [this, tab](const auto&) {
            if (!m_details) return;
            refreshList(tab);
            refreshTabBar();
            if (tab == CrmRecordTab::meetings) refreshNextMeeting();
        };
    };
    m_subscriptions.push_back(c->tasks.items.listen(list(CrmRecordTab::tasks), this));
    m_subscriptions.push_back(c->tasks.isLoading.listen(list(CrmRecordTab::tasks), this));
    m_subscriptions.push_back(c->tasks.hasError.listen(list(CrmRecordTab::tasks), this));
    m_subscriptions.push_back(c->meetings.items.listen(list(CrmRecordTab::meetings), this));
    m_subscriptions.push_back(c->meetings.isLoading.listen(list(CrmRecordTab::meetings), this));
    m_subscriptions.push_back(c->meetings.hasError.listen(list(CrmRecordTab::meetings), this));
}

void CrmRecordPage::build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, CrmColors::page);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CrmDetailTopBar(m_texts.title, m_onBack, this));
    // The order in which pages are added is relied on elsewhere: 0 is waiting, 1 is failure and 2
    // is the record. state() and refreshAll() use these numbers.
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);

    auto* waiting = new QWidget;
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->setContentsMargins(0, qRound(units::h(40)), 0, qRound(units::h(40)));
    waitingColumn->addWidget(new shared::LoadingIndicatorWidget(28, CrmColors::accent, waiting), 0,
                             Qt::AlignHCenter | Qt::AlignTop);
    waitingColumn->addStretch(1);
    m_stack->addWidget(waiting);

    auto* failure = new QWidget;
    auto* failureColumn = new QVBoxLayout(failure);
    const int side = qRound(units::w(16));
    failureColumn->setContentsMargins(side, side, side, side);
    m_retry = crmFilledButton(QStringLiteral("Try again"),
                              [this] { common::detach(m_controller->load(), QStringLiteral("reloading a record")); });
    m_retry->setObjectName(QStringLiteral("crmRecordRetry"));
    auto* failedCard = shared::makeMiniAppEmptyCard(
        m_texts.failed, QStringLiteral("Check the connection and try again."), {m_retry}, failure);
    failedCard->setObjectName(QStringLiteral("crmRecordFailed"));
    failureColumn->addWidget(failedCard);
    failureColumn->addStretch(1);
    m_stack->addWidget(failure);

    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(holder);
    m_scroll->setObjectName(QStringLiteral("crmRecordScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("crmRecordContent"));
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, side);
    body->setSpacing(0);

    // The header: avatar, title, line, chips and owner, then the tags.
    auto* head = new QWidget(content);
    head->setObjectName(QStringLiteral("crmRecordHeader"));
    head->setAutoFillBackground(true);
    QPalette white = head->palette();
    white.setColor(QPalette::Window, Qt::white);
    head->setPalette(white);
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(side, qRound(units::h(16)), side, qRound(units::h(14)));
    headColumn->setSpacing(qRound(units::h(12)));
    auto* headLine = new QHBoxLayout;
    headLine->setSpacing(qRound(units::w(14)));
    m_avatar = new CrmPhotoAvatar(QString(), QString(), std::nullopt, units::h(60), m_texts.squareAvatar, head);
    headLine->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(4)));
    m_title = new CrmClampedLabel(QString(), 2, head);
    m_title->setObjectName(QStringLiteral("crmRecordTitle"));
    MiniAppText::title().applyTo(m_title);
    texts->addWidget(m_title);
    m_line = new CrmClampedLabel(QString(), 1, head);
    m_line->setObjectName(QStringLiteral("crmRecordLine"));
    MiniAppText::small().applyTo(m_line);
    texts->addWidget(m_line);
    // Starts empty. refreshHeader() puts the chips in, and adds the stretch that keeps them to the
    // left.
    m_chips = new QWidget(head);
    m_chips->setObjectName(QStringLiteral("crmRecordChips"));
    auto* chipLine = new QHBoxLayout(m_chips);
    chipLine->setContentsMargins(0, qRound(units::h(2)), 0, 0);
    chipLine->setSpacing(qRound(units::w(6)));
    texts->addWidget(m_chips);
    m_owner = new CrmClampedLabel(QString(), 1, head);
    m_owner->setObjectName(QStringLiteral("crmRecordOwner"));
    MiniAppText::small().applyTo(m_owner);
    texts->addWidget(m_owner);
    headLine->addLayout(texts, 1);
    headColumn->addLayout(headLine);
    // The tags editor's save is a coroutine that may be called when the page is going away, so it
    // holds a guarded pointer and does nothing once the page is gone.
    QPointer<CrmRecordPage> self(this);
    CrmRecordController* c = m_controller;
    m_tags = new CrmTagsEditor(
        {}, false, [c] { return c->options(crm_domain::CrmFilterOptionKind::tags); },
        [self](QList<crm_domain::CrmOpportunityTagRef> tags) -> QCoro::Task<> {
            if (self) co_await self->saveTags(std::move(tags));
        },
        head);
    m_tags->setObjectName(QStringLiteral("crmRecordTags"));
    headColumn->addWidget(m_tags);
    body->addWidget(head);

    // Made without tabs, like the pinned bar further down. refreshTabBar() gives both the same
    // arguments, so they show the same counts and selection.
    m_tabBar = new shared::MiniAppTabBar({.tabs = {}, .selected = 0, .onSelect = {}, .background = QColor(Qt::white)},
                                         content);
    m_tabBar->setObjectName(QStringLiteral("crmRecordTabs"));
    body->addWidget(m_tabBar);
    auto* pages = new QWidget(content);
    auto* pagesColumn = new QVBoxLayout(pages);
    pagesColumn->setContentsMargins(side, qRound(units::h(12)), side, 0);
    pagesColumn->setSpacing(0);
    // One page per tab, in the order of m_tabList. select() and tabPage() pair the two lists by
    // index, so neither may be reordered or extended alone.
    for (const CrmRecordTab tab : m_tabList) {
        auto* page = new QWidget(pages);
        page->setObjectName(QStringLiteral("crmRecordTab_") + crmRecordTabLabel(tab));
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(0, 0, 0, 0);
        pageColumn->setSpacing(qRound(units::h(12)));
        page->setVisible(tab == m_tab);
        pagesColumn->addWidget(page);
        m_pages << page;
    }
    body->addWidget(pages);
    body->addStretch(1);
    m_scroll->setWidget(content);
    m_refresher = new shared::SmartRefresher(
        m_scroll, {.onRefresh = [this] { common::detach(refresh(), QStringLiteral("refreshing a record")); }}, holder);
    holderColumn->addWidget(m_refresher);
    m_stack->addWidget(holder);
    // A child of the scroll area and not of its content, so it stays at the top while the content
    // moves beneath it.
    m_pinnedTabBar = new shared::MiniAppTabBar(
        {.tabs = {}, .selected = 0, .onSelect = {}, .background = QColor(Qt::white)}, m_scroll);
    m_pinnedTabBar->setObjectName(QStringLiteral("crmRecordPinnedTabs"));
    m_pinnedTabBar->hide();
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placePinnedTabBar(); });
    // The bar's width comes from the viewport, and a resize need not move the scroll bar, so
    // eventFilter() watches for that case.
    m_scroll->viewport()->installEventFilter(this);
}

// Shows the second tab bar once the real one has begun to scroll out at the top. With the real bar
// at y 180, a scroll value of 180 leaves the pinned one hidden and 181 shows it. Both positions
// are measured in the scrolled content, whose direct child the real bar is.
void CrmRecordPage::placePinnedTabBar() {
    const bool pinned = m_scroll->verticalScrollBar()->value() > m_tabBar->y();
    m_pinnedTabBar->setGeometry(0, 0, m_scroll->viewport()->width(), m_tabBar->height());
    m_pinnedTabBar->setVisible(pinned);
    if (pinned) m_pinnedTabBar->raise();
}

// The resize is only observed; the event still goes on to the viewport.
bool CrmRecordPage::eventFilter(QObject* watched, QEvent* event) {
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) placePinnedTabBar();
    return QWidget::eventFilter(watched, event);
}

// Names the page shown by its place in the stack; an empty text means that the record is shown.
QString CrmRecordPage::state() const {
    switch (m_stack->currentIndex()) {
        case 0: return QStringLiteral("loading");
        case 1: return QStringLiteral("failed");
        default: return {};
    }
}

// Null for a tab this page was not given, which callers use to skip it.
QWidget* CrmRecordPage::tabPage(CrmRecordTab tab) const {
    const qsizetype index = m_tabList.indexOf(tab);
    return index < 0 ? nullptr : m_pages.value(index);
}

void CrmRecordPage::showComingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

// Zero becomes no count at all, so an empty list puts no "0" on its tab.
std::optional<int> CrmRecordPage::linkedCount(CrmRecordTab tab) const {
    const int n = int(linked(tab).size());
    return n ? std::optional(n) : std::nullopt;
}

// Fills nothing by default. A result of true tells refreshList() that the tab's content is done,
// false lets it add its own.
bool CrmRecordPage::fillTab(CrmRecordTab, QVBoxLayout*, QWidget*) { return false; }

// Tabs outside these cases carry no number. The count is written in the user's locale, so 1200 may
// read "1,200".
std::optional<QString> CrmRecordPage::countOf(CrmRecordTab tab) const {
    std::optional<int> n;
    switch (tab) {
        case CrmRecordTab::contacts:
        case CrmRecordTab::opportunities:
        case CrmRecordTab::leads: n = linkedCount(tab); break;
        case CrmRecordTab::tasks: n = m_controller->tasks.count(); break;
        case CrmRecordTab::meetings: n = m_controller->meetings.count(); break;
        default: break;
    }
    return n ? std::optional(QLocale().toString(*n)) : std::nullopt;
}

// m_tab is set before the sections are opened, because loading one can notify the list listeners,
// and these redraw the tab bar from m_tab. Opening loads a section only if it was not loaded yet.
void CrmRecordPage::select(CrmRecordTab tab) {
    m_tab = tab;
    for (qsizetype i = 0; i < m_tabList.size(); ++i) m_pages[i]->setVisible(m_tabList[i] == tab);
    if (tab == CrmRecordTab::tasks) m_controller->open(CrmRecordSection::tasks);
    if (tab == CrmRecordTab::meetings) m_controller->open(CrmRecordSection::meetings);
    refreshTabBar();
    if (m_details) refreshList(tab);
}

// Adds to what is already waiting. With a change set open the drawing is put off, and the listener
// on openChangeSets does it later.
void CrmRecordPage::changed(int parts) {
    m_dirty |= parts;
    if (m_controller->openChangeSets() == 0) flush();
}

void CrmRecordPage::flush() {
    // Emptied before drawing, so a change raised during the redraw is noted afresh and not wiped
    // afterwards. If both bits are set, one full refresh covers the marks too; if none is, nothing
    // happens.
    const int parts = std::exchange(m_dirty, 0);
    if (parts & kRecordPart)
        refreshAll();
    else if (parts & kMarksPart)
        refreshMarks();
}

// The light redraw, for values being saved. It leaves the lists, the tab bar and the stack alone,
// and needs details that were already built.
void CrmRecordPage::refreshMarks() {
    ++m_refreshes;
    if (!m_details || !m_controller->hasRecord()) return;
    refreshHeader();
    refreshDetails(false);
}

void CrmRecordPage::refreshAll() {
    ++m_refreshes;
    // This redraw covers whatever was noted so far, also when it is called directly and not
    // through flush().
    m_dirty = 0;
    const bool hasRecord = m_controller->hasRecord();
    // A record at hand wins over failure and loading, so a reload that fails keeps the content on
    // screen. The failure page is for a record that could not be loaded at all.
    m_stack->setCurrentIndex(hasRecord ? 2 : m_controller->failed() ? 1 : 0);
    if (!hasRecord) return;
    // The details are built once, on the first record, and all other tabs are filled with them.
    // Later passes go over the linked lists alone, since tasks and meetings are refilled by their
    // own listeners.
    if (!m_details) {
        QWidget* page = tabPage(CrmRecordTab::details);
        m_details = buildDetails(page);
        page->layout()->addWidget(m_details);
        for (const CrmRecordTab tab : m_tabList)
            if (tab != CrmRecordTab::details) refreshList(tab);
    } else {
        for (const CrmRecordTab tab : {CrmRecordTab::contacts, CrmRecordTab::opportunities, CrmRecordTab::leads})
            if (m_tabList.contains(tab)) refreshList(tab);
    }
    refreshHeader();
    refreshDetails(true);
    refreshTabBar();
}

void CrmRecordPage::refreshHeader() {
    const CrmRecordHeader h = header();
    // The casts rely on build() having made these labels as CrmClampedLabel; the members must keep
    // pointing to that type.
    static_cast<CrmClampedLabel*>(m_title)->setFullText(h.title);
    static_cast<CrmClampedLabel*>(m_line)->setFullText(h.line.value_or(QString()));
    // Hidden when absent, so that no empty line takes up room in the header.
    m_line->setVisible(h.line.has_value());
    m_avatar->setPerson(h.avatarName, h.avatarSeed, h.photoUrl);
    // The chips are made again only when they change.
    QStringList shape;
    for (const auto& chip : h.chips) shape << chip.label;
    shape << h.owner.value_or(QString());
    if (shape.join(u'|') != m_chipsShape) {
        m_chipsShape = shape.join(u'|');
        crmClearLayout(m_chips->layout());
        auto* line = static_cast<QHBoxLayout*>(m_chips->layout());
        for (const auto& chip : h.chips) line->addWidget(shared::makeMiniAppChip(chip, m_chips));
        line->addStretch(1);
    }
    static_cast<CrmClampedLabel*>(m_owner)->setFullText(h.owner ? QStringLiteral("Owner: ") + *h.owner : QString());
    m_owner->setVisible(h.owner.has_value());
    // Compares length, order, id, name and color. Equal tags are not set again, so a redraw for
    // some other field leaves the tags editor as it is.
    const auto sameTags = [](const QList<crm_domain::CrmOpportunityTagRef>& a,
                             const QList<crm_domain::CrmOpportunityTagRef>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.id == y.id && x.name == y.name && x.color == y.color;
        });
    };
    if (!sameTags(h.tags, m_tags->tags())) m_tags->setTags(h.tags);
    m_tags->setBusy(h.tagsBusy);
}

void CrmRecordPage::refreshTabBar() {
    QList<shared::MiniAppTab> tabs;
    // The signature is the selected tab's number followed by each count, with "-" for none.
    // Selection 0 and three tabs of which the last counts 3 give "0|-|-|3".
    QStringList shape{QString::number(int(m_tab))};
    for (const CrmRecordTab tab : m_tabList) {
        tabs << shared::MiniAppTab{crmRecordTabLabel(tab), countOf(tab)};
        shape << tabs.last().count.value_or(QStringLiteral("-"));
    }
    // The bars are made again only when a count or the selection changes.
    if (shape.join(u'|') == m_tabsShape) return;
    m_tabsShape = shape.join(u'|');
    // The bars work with positions in m_tabList, not with the values of the enum, so the selection
    // is translated on the way in and back again on a tap.
    const shared::MiniAppTabBarArgs args{.tabs = tabs,
                                         .selected = int(m_tabList.indexOf(m_tab)),
                                         .onSelect = [this](int index) { select(m_tabList.value(index)); },
                                         .background = QColor(Qt::white)};
    m_tabBar->setArgs(args);
    m_pinnedTabBar->setArgs(args);
}

// One line per linked record, its id and name: records 4 and 9 might give "4:Roof" and "9:Fence".
// An empty list gives an empty text.
QString CrmRecordPage::listShape(CrmRecordTab tab) const {
    QStringList shape;
    for (const CrmLinkedRecord& r : linked(tab)) shape << QString::number(r.id) + u':' + r.name;
    return shape.join(u'\n');
}

// Empties a tab and fills it again. Details are excluded because they are kept and updated in
// place. fillTab() is asked first, and what it does not handle gets the standard content below.
void CrmRecordPage::refreshList(CrmRecordTab tab) {
    QWidget* page = tabPage(tab);
    if (!page || tab == CrmRecordTab::details) return;
    if (tab == CrmRecordTab::contacts || tab == CrmRecordTab::opportunities || tab == CrmRecordTab::leads) {
        // A linked list is made again only when what it shows changed.
        const QString shape = listShape(tab);
        // Looked up with an iterator to tell "not drawn yet" from "drawn empty". Both would read
        // as an empty text otherwise, and the card for an empty list would not appear.
        const auto shown = m_listShapes.constFind(tab);
        if (shown != m_listShapes.constEnd() && *shown == shape) return;
        m_listShapes.insert(tab, shape);
    }
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    // Cleared before fillTab(), which can therefore count on an empty column.
    crmClearLayout(column);
    QPointer<CrmRecordPage> self(this);
    CrmRecordController* c = m_controller;
    if (fillTab(tab, column, page)) return;
    switch (tab) {
        case CrmRecordTab::activity:
            column->addWidget(
                shared::makeMiniAppEmptyCard(QStringLiteral("Activity comes later"), m_texts.activityHint, {}, page));
            return;
        case CrmRecordTab::documents:
            column->addWidget(shared::makeMiniAppEmptyCard(
                QStringLiteral("Nothing here yet"),
                QStringLiteral("No documents yet. Upload a file or create one from a template."), {}, page));
            return;
        case CrmRecordTab::opportunities:
        case CrmRecordTab::leads: {
            const bool deals = tab == CrmRecordTab::opportunities;
            const QList<CrmLinkedRecord> records = linked(tab);
            if (records.isEmpty()) {
                // The noun follows the page title: exactly "Contact" gives "contact", and any
                // other title gives "company".
                const QString noun =
                    m_texts.title == QStringLiteral("Contact") ? QStringLiteral("contact") : QStringLiteral("company");
                column->addWidget(
                    shared::makeMiniAppEmptyCard(QStringLiteral("Nothing here yet"),
                                                 deals ? QStringLiteral("No opportunities for this ") + noun + u'.'
                                                       : QStringLiteral("No open leads for this ") + noun + u'.',
                                                 {}, page));
                return;
            }
            QList<QWidget*> rows;
            for (qsizetype i = 0; i < records.size(); ++i) {
                // Copied for the tap handler, which runs long after this list of records is gone.
                const qint64 id = records[i].id;
                rows << crmListRow(
                    {.leading = shared::makeMiniAppTintedIcon(
                         {.tint = deals ? CrmColors::green : CrmColors::blue,
                          .icon = deals ? shared::AppIcons::taskBriefcase : shared::AppIcons::profileAdd,
                          .size = 32}),
                     .title = records[i].name,
                     .titleStyle = MiniAppText::rowTitle({.weight = 700}),
                     .name = deals ? QStringLiteral("crmLinkedOpportunity") : QStringLiteral("crmLinkedLead"),
                     .isLast = i + 1 == records.size(),
                     .onTap =
                         [deals, id] {
                             common::detach(
                                 deals ? CrmAppRouter::openOpportunityPage(id) : CrmAppRouter::openLeadPage(id),
                                 QStringLiteral("opening a linked record"));
                         },
                     .trailing = {crmChevronMark()}});
            }
            column->addWidget(new shared::MiniAppCard(rows, page));
            return;
        }
        // The list reads the controller's section directly. Adding goes through the guarded page
        // pointer, as the sheet for a new task can outlast the page.
        case CrmRecordTab::tasks:
            crmAddTaskList(column,
                           {.section = &c->tasks,
                            .empty = m_texts.noTasks,
                            .reload = [c] { return c->loadTasks(); },
                            .add = [self] { common::detach(addTask(self), QStringLiteral("adding a task")); }},
                           page);
            return;
        case CrmRecordTab::meetings:
            crmAddMeetingList(column,
                              {.section = &c->meetings,
                               .empty = m_texts.noMeetings,
                               .emptyHint = m_texts.noMeetingsHint,
                               .reload = [c] { return c->loadMeetings(); }},
                              page);
            return;
        // Contacts end here too, so their rows have to come from fillTab().
        default: return;
    }
}

// The caller's save is started only while the page exists, and its result goes through the
// editor's report().
CrmPhonesCard* CrmRecordPage::makePhonesCard(const QString& mainLabel, SavePhones save, QWidget* parent) {
    QPointer<CrmRecordPage> self(this);
    return new CrmPhonesCard(
        {.onChanged = [self, save](QList<crm_domain::CrmContactPhoneEntity> phones) -> QCoro::Task<> {
             if (self) co_await self->m_editor->report(save(std::move(phones)));
         },
         .mainLabel = mainLabel},
        parent);
}

// A list still being saved is shown in place of the stored one, so the card does not jump back to
// the old numbers in the meantime.
void CrmRecordPage::refreshPhones(CrmPhonesCard* card, const CrmFieldKey& key,
                                  QList<crm_domain::CrmContactPhoneEntity> stored) {
    const auto& pending = m_controller->pendingValues();
    const auto shown = pending.constFind(key);
    // The type is checked first because std::get throws when the pending value holds something
    // else.
    if (shown != pending.constEnd() && std::holds_alternative<QList<crm_domain::CrmContactPhoneEntity>>(*shown))
        stored = std::get<QList<crm_domain::CrmContactPhoneEntity>>(*shown);
    CrmPhonesCardArgs args = card->args();
    args.phones = std::move(stored);
    args.busy = m_controller->isSaving(key);
    card->setArgs(std::move(args));
}

// The same rule for tags: a pending list wins, and without one of the right type the stored tags
// are returned.
QList<crm_domain::CrmOpportunityTagRef> CrmRecordPage::shownTags(
    const CrmFieldKey& key, const QList<crm_domain::CrmOpportunityTagRef>& stored) const {
    const auto& pending = m_controller->pendingValues();
    const auto shown = pending.constFind(key);
    if (shown != pending.constEnd() && std::holds_alternative<QList<crm_domain::CrmOpportunityTagRef>>(*shown))
        return std::get<QList<crm_domain::CrmOpportunityTagRef>>(*shown);
    return stored;
}

// Keeps the order of the tags and any duplicates.
QList<qint64> CrmRecordPage::idsOf(const QList<crm_domain::CrmOpportunityTagRef>& tags) {
    QList<qint64> ids;
    for (const auto& t : tags) ids << t.id;
    return ids;
}

// The users are passed as a loader and not as a list, so the row can be built before they have
// been read.
QWidget* CrmRecordPage::responsibleRow(CrmFieldEditor& editor, const CrmFieldKey& key, PickPerson save) {
    CrmRecordController* c = m_controller;
    return m_picked.responsible(
        editor, key, [c] { return c->options(crm_domain::CrmFilterOptionKind::users); }, std::move(save));
}

void CrmRecordPage::refreshResponsible(CrmFieldEditor& editor, const CrmFieldKey& key,
                                       const std::optional<crm_domain::CrmOpportunityPersonRef>& person) {
    m_picked.refreshResponsible(editor, key, person);
}

// The option kind picks the list to load, while the field key says which value is saved and shown;
// the two are independent.
QWidget* CrmRecordPage::optionRow(CrmFieldEditor& editor, shared::IconBuilder icon, const QString& label,
                                  const CrmFieldKey& key, crm_domain::CrmFilterOptionKind kind,
                                  std::function<std::optional<qint64>()> currentId, PickOption save) {
    CrmRecordController* c = m_controller;
    return m_picked.option(
        editor, icon, label, key, [c, kind] { return c->options(kind); }, std::move(currentId), std::move(save));
}

void CrmRecordPage::refreshOption(CrmFieldEditor& editor, const CrmFieldKey& key, const std::optional<QString>& name) {
    m_picked.refreshOption(editor, key, name);
}

// The inner layout is kept in a member, so refreshNextMeeting() can swap the row while the card
// stays. It has to be set before that call, which returns at once without it.
QWidget* CrmRecordPage::nextMeetingCard(QWidget* parent) {
    auto* box = new QWidget;
    m_nextMeetingBox = new QVBoxLayout(box);
    m_nextMeetingBox->setContentsMargins(0, 0, 0, 0);
    auto* card = new shared::MiniAppCard({box}, parent);
    card->setObjectName(QStringLiteral("crmNextMeetingCard"));
    refreshNextMeeting();
    return card;
}

// Makes the row anew each time, with the title and time of the next meeting, or with a button to
// schedule one if there is none.
void CrmRecordPage::refreshNextMeeting() {
    if (!m_nextMeetingBox) return;
    crmClearLayout(m_nextMeetingBox);
    const auto next = m_controller->nextMeeting();
    QPointer<CrmRecordPage> self(this);
    QWidget* trailing = nullptr;
    if (next)
        trailing = crmChevronMark();
    else
        trailing = new CrmSmallButton(QStringLiteral("Schedule"), [self, c = m_controller] {
            // The meetings are reloaded by way of crmThenReload(), and the new list then comes
            // back here through the listener on the section.
            common::detach(crmThenReload(QPointer<QObject>(self.data()), CrmAppRouter::openNewMeetingPage(),
                                         [c] { return c->loadMeetings(); }),
                           QStringLiteral("a meeting"));
        });
    auto* row = new CrmLinkRow({.leading = shared::makeMiniAppTintedIcon(
                                    {.tint = CrmColors::blue, .icon = shared::AppIcons::calendar, .size = 36}),
                                .caption = QStringLiteral("Next meeting"),
                                .value = next ? next->title : QStringLiteral("Nothing scheduled"),
                                .subtitle = next ? std::optional(meetingWhen(*next)) : std::nullopt,
                                .muted = !next,
                                .trailing = trailing,
                                .onTap =
                                    [self, has = next.has_value()] {
                                        if (self && has) self->select(CrmRecordTab::meetings);
                                    },
                                .isLast = true});
    row->setObjectName(QStringLiteral("crmNextMeeting"));
    // The earlier row was removed by the clearing above, so the pointer has to move to the new
    // one.
    m_nextMeeting = row;
    m_nextMeetingBox->addWidget(row);
}

// Takes a guarded pointer because page and controller can both go away while the sheet is open.
// Each is checked again after the wait, and tasks are reloaded only if one was created.
QCoro::Task<> CrmRecordPage::addTask(QPointer<CrmRecordPage> self) {
    if (!self) co_return;
    QPointer<CrmRecordController> c(self->m_controller);
    const bool created = co_await CrmNewTaskSheet::show(
        self->newTask(), [c] { return c->options(crm_domain::CrmFilterOptionKind::users); });
    if (created && self && c) co_await c->loadTasks();
}

// Ends the pull to refresh with the outcome of the load. The page is checked after the wait,
// before its refresher is touched, and either result has to be reported for the gesture to finish.
QCoro::Task<> CrmRecordPage::refresh() {
    QPointer<CrmRecordPage> self(this);
    const bool loaded = co_await m_controller->load();
    if (!self) co_return;
    if (loaded)
        m_refresher->refreshCompleted();
    else
        m_refresher->refreshFailed();
}

}  // namespace crm
