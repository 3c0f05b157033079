/*
 * Builds a contact picker: a search field above a scrolling list, with an A to Z index bar beside
 * it, and popups opened from tapped rows. Changes to the controllers' contact lists, and switches
 * in or out of search, end in ContactsPopUpWidget::rebuild, which picks the contacts, turns them
 * into entries and resets AzListModel. AzRowDelegate then measures and paints each row from the
 * model's entry and node. The fromCrm flag, given at construction, selects a second mode: a plain
 * reversed list without letters, with pull to refresh and paging. Rows are counted from 1 for
 * entries throughout, so code that goes from a row to a list position subtracts one.
 */
#include "networking/pages/contacts/contacts_popup_widget.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/search_contacts_controller.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/contacts/contact_action_widget_factory.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace networking {

namespace colors = relationship_colors;
namespace units = shared::units;

namespace {
const QString kHeaderTag = QStringLiteral("*");
const QString kOtherTag = QStringLiteral("#");

// Limited to plain A to Z on purpose: the result is used as a bucket number by subtraction, and an
// accented capital such as É would give an index far beyond the 27 buckets.
bool isLatinCapital(QChar c) { return c >= u'A' && c <= u'Z'; }
}  // namespace

// Example, all with a phone number: bob, Émile, Ann, Bea come out as Ann (tag A, group start), bob
// (tag B, group start), Bea (tag B), Émile (tag #, group start). Inside a group the incoming order
// stays, so Bea is not moved before bob.
QList<ContactSuspensionBean> azEntries(const QList<ContactViewItem>& contacts) {
    // Filed by tag in one pass: A to Z, then "#", each in list order (a
    // contact without tag files under "A"). Sorting the entries themselves
    // would move whole contacts around.
    constexpr int kOther = 26;
    // Holds positions in the contacts list, not contacts: slots 0 to 25 are the letters and slot
    // 26 collects the rest.
    std::array<std::vector<qsizetype>, kOther + 1> buckets;
    qsizetype listed = 0;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        const ContactViewItem& contact = contacts.at(i);
        // A contact needs a phone number and at least one of the two names to be listed, so the
        // result can be shorter than the input.
        if (contact.phone.isEmpty() || (contact.firstName.isEmpty() && contact.lastName.isEmpty())) continue;
        int bucket = 0;
        if (!contact.firstName.isEmpty()) {
            // Only the first UTF-16 unit is looked at. A lower case b becomes B and lands in
            // bucket 1, while a digit, or the first half of an emoji, is no capital letter and
            // goes to bucket 26.
            const QChar first = contact.firstName.at(0).toUpper();
            bucket = isLatinCapital(first) ? first.unicode() - u'A' : kOther;
        }
        buckets[size_t(bucket)].push_back(i);
        ++listed;
    }
    QList<ContactSuspensionBean> entries;
    entries.reserve(listed);
    for (int bucket = 0; bucket <= kOther; ++bucket) {
        bool first = true;
        for (const qsizetype i : buckets[size_t(bucket)]) {
            // The reference is good only until the next emplace_back, so each entry is filled
            // completely before the loop goes on.
            ContactSuspensionBean& entry = entries.emplace_back();
            entry.contact = contacts.at(i);
            if (!entry.contact.firstName.isEmpty())
                entry.tag = bucket == kOther ? kOtherTag : QString(QChar(u'A' + bucket));
            // The header painting, the row height, the index bar's tags and rowOfTag all rely on
            // this flag, so exactly one entry per non-empty bucket may carry it.
            entry.isGroupStart = first;
            first = false;
        }
    }
    return entries;
}

// Replaces the whole content inside one model reset, so views drop their old indexes and never see
// entries and nodes that disagree. With plain set, headers and index tags are suppressed whatever
// the entries' own flags say.
void AzListModel::setEntries(const QList<ContactSuspensionBean>& entries, bool plain) {
    beginResetModel();
    m_plain = plain;
    m_entries = entries;
    m_nodes.clear();
    m_nodes.reserve(size_t(entries.size()));
    for (const ContactSuspensionBean& entry : m_entries) {
        auto node = std::make_unique<SectionNode>();
        node->kind = SectionNode::Kind::contact;
        // Points into m_entries, not into the caller's list. The pointers hold as long as
        // m_entries is left alone, so a change to that list has to rebuild the nodes with it, as
        // is done here.
        node->contactRef = &entry.contact;
        node->actionType = entry.contact.actionType;
        node->depth = 1;
        m_nodes.push_back(std::move(node));
    }
    endResetModel();
}

// Row 0 is the header entry: the rows below it are the entries.
const ContactSuspensionBean* AzListModel::entryAt(int row) const {
    // Row 1 maps to entry 0, and with three entries row 3 is the last valid one. Row 0 and rows
    // out of range, including the -1 of an invalid index, give null, which callers use as their
    // test for a real contact.
    return row >= 1 && row <= m_entries.size() ? &m_entries.at(row - 1) : nullptr;
}

const SectionNode* AzListModel::nodeAt(int row) const {
    return row >= 1 && row <= int(m_nodes.size()) ? m_nodes[size_t(row - 1)].get() : nullptr;
}

// Finds the row where a tag's group begins, for the index bar to jump to. The + 1 steps over the
// header row, and -1 means that no group has this tag.
int AzListModel::rowOfTag(const QString& tag) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).isGroupStart && m_entries.at(i).suspensionTag() == tag) return int(i) + 1;
    return -1;
}

// One tag per group, in list order, so the index bar shows just the letters that occur. A plain
// list yields none.
QStringList AzListModel::tags() const {
    QStringList tags;
    if (m_plain) return tags;
    for (const ContactSuspensionBean& entry : m_entries)
        if (entry.isGroupStart) tags << entry.suspensionTag();
    return tags;
}

int AzListModel::rowCount(const QModelIndex& parent) const {
    // The header row exists only together with entries: three entries make four rows, but an empty
    // list makes zero. A valid parent gives zero because the list is flat.
    return parent.isValid() || m_entries.isEmpty() ? 0 : int(m_entries.size()) + 1;
}

QVariant AzListModel::data(const QModelIndex& index, int role) const {
    const ContactSuspensionBean* entry = entryAt(index.row());
    if (!entry || role != Qt::DisplayRole) return {};
    // The delegate draws from entries and nodes and does not ask for this text; Qt's own
    // type-ahead search in item views matches against it.
    return entry->contact.getFullName();
}

// Cuts the letter header off the top of a group's first row and leaves the contact's own area.
// Painting and the hit test for the "more" mark both go through here, so the mark reacts where it
// is drawn.
QRect AzRowDelegate::contactRectOf(const AzListModel& model, int row, const QRect& rect) {
    const ContactSuspensionBean* entry = model.entryAt(row);
    const int top = entry && entry->isGroupStart && !model.plain() ? kHeaderHeight : 0;
    return rect.adjusted(0, top, 0, 0);
}

void AzRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked, so the view has to use an AzListModel directly; a proxy model in
    // between would break it here and in sizeHint.
    const auto* model = static_cast<const AzListModel*>(index.model());
    const ContactSuspensionBean* entry = model->entryAt(index.row());
    if (!entry) return;  // the header entry is drawn as nothing
    if (entry->isGroupStart && !model->plain()) paintAzHeader(*p, option.rect, entry->tag, index.row() > 1);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    // nodeAt can be dereferenced without a test: setEntries makes one node per entry, so a row
    // that has an entry also has a node.
    SectionRowDelegate::paintNode(p, *model->nodeAt(index.row()), contactRectOf(*model, index.row(), option.rect),
                                  focused);
}

// Must add the same header height that contactRectOf takes off, or the contact would be squeezed
// or leave a gap. The header row gets a height of 0 and so takes no space.
QSize AzRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* model = static_cast<const AzListModel*>(index.model());
    const SectionNode* node = model->nodeAt(index.row());
    if (!node) return {0, 0};
    const ContactSuspensionBean* entry = model->entryAt(index.row());
    return {0, SectionRowDelegate::heightOf(*node) + (entry->isGroupStart && !model->plain() ? kHeaderHeight : 0)};
}

// Either callback may be empty; both are tested before use. Typing reaches onChange only after a
// pause of kDebounceMs, while the clear button calls onClear at once.
SearchWidget::SearchWidget(bool showAddButton, std::function<void()> onClear,
                           std::function<void(const QString&)> onChange, QWidget* parent)
    : QWidget(parent), m_showAdd(showAddButton) {
    setObjectName(QStringLiteral("contactSearch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(units::w(8)));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("contactSearchField"));
    m_field->setPlaceholderText(shared::tr(QStringLiteral("search_contacts")));
    m_field->setMinimumHeight(int(units::h(44)));
    m_field->setFont(shared::TextStyles::medium.style(colors::ink, 15).font());
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #D5DDE6; border-radius: %1px; padding: 0 36px 0 "
                       "14px; background: white; color: #0B1420; }")
            .arg(int(units::h(22))));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    auto* clear = new QToolButton(m_field);
    clear->setObjectName(QStringLiteral("contactSearchClear"));
    clear->setIcon(shared::AppIcons::closeSquare({.color = colors::grey, .width = 18}).icon());
    clear->setAutoRaise(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setFocusPolicy(Qt::NoFocus);
    m_clear = clear;
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, [this, onChange] {
        // Reads the field when the timer fires, so several quick keystrokes lead to one call with
        // the latest text.
        if (onChange) onChange(m_field->text());
    });
    // textEdited fires for the user's edits but not for clear() or setText(), so emptying the
    // field in code does not start a search. Each edit restarts the running timer.
    connect(m_field, &QLineEdit::textEdited, m_debounce, qOverload<>(&QTimer::start));
    connect(clear, &QToolButton::clicked, this, [this, onClear] {
        // Stopped first, as a timer still running from the last keystroke would otherwise call
        // onChange after onClear and put the owner back into search.
        m_debounce->stop();
        m_field->clear();
        m_field->clearFocus();
        if (onClear) onClear();
    });
    if (m_showAdd) {
        m_add = new shared::ButtonWidget(
            {.onPressed =
                 [] {
                     AppPopup::openMenuPopupWidget({MenuItemType::addContact, MenuItemType::manage});
                 },
             .icon = shared::AppIcons::profileAdd({.color = colors::ink, .width = units::w(20)}),
             .color = Qt::transparent,
             .borderColor = colors::divider,
             .height = units::h(44),
             .contentSize = shared::ContentSize::min,
             .borderRadius = units::r(12)},
            this);
        m_add->setObjectName(QStringLiteral("contactSearchAdd"));
        row->addWidget(m_add);
    }
    updateAddButton();
}

// Watches the field from outside, without subclassing QLineEdit, and passes the events on so the
// field still handles them itself.
bool SearchWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field) {
        // Qt moves the focus before it sends these events, so hasFocus() in updateAddButton
        // already gives the new state.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) updateAddButton();
        if (event->type() == QEvent::Resize) {
            // Keeps the clear button a square inside the right edge. In a field 300 wide and 44
            // high, side is 36 and the button sits at x 258, y 4, leaving 6 pixels to the right.
            const int side = m_field->height() - 8;
            m_clear->setGeometry(m_field->width() - side - 6, 4, side, side);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* SearchWidget::addButton() const { return m_add; }

void SearchWidget::updateAddButton() {
    // Hides the add button while the field has focus, which gives its width to the text. Without
    // showAddButton no button was created, hence the pointer test.
    if (m_add) m_add->setVisible(m_showAdd && !m_field->hasFocus());
}

ContactsPopUpWidget::ContactsPopUpWidget(bool fromCrm, QWidget* parent) : QWidget(parent), m_fromCrm(fromCrm) {
    setObjectName(QStringLiteral("contactsPicker"));
    setMinimumHeight(int(units::h(560)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(units::w(16)), int(units::h(8)), int(units::w(8)), 0);
    column->setSpacing(int(units::h(12)));
    m_search = new SearchWidget(
        !fromCrm,
        [this] {
            // The explicit rebuild is needed because m_isSearch is a plain member that no binding
            // watches; it must be false before rebuild chooses its list.
            searchContactsController().resetFiler();
            m_isSearch = false;
            rebuild();
        },
        [this](const QString& text) {
            // Set before rebuild, so the list switches to the search source at once. Later changes
            // to searchResults arrive through the binding at the end of this constructor.
            m_isSearch = true;
            rebuild();
            if (m_fromCrm)
                common::detach(searchContactsController().searchCrmContacts(text), QStringLiteral("search CRM"));
            else
                common::detach(searchContactsController().searchContacts(text), QStringLiteral("search contacts"));
        },
        this);
    column->addWidget(m_search);
    auto* area = new QWidget(this);
    auto* areaRow = new QHBoxLayout(area);
    areaRow->setContentsMargins(0, 0, 0, 0);
    areaRow->setSpacing(0);
    m_list = new QListView(area);
    m_list->setObjectName(QStringLiteral("contactsPickerList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows differ in height: 0 for the header row, extra for a group's first row. With uniform
    // sizes the view could apply one row's height to all of them.
    m_list->setUniformItemSizes(false);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_model = new AzListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new AzRowDelegate(m_list));
    // A details entry's "more" opens its menu, an add-note chip a new interaction.
    new ContactActionClicks(
        m_list,
        [model = m_model](const QModelIndex& index, const QRect& row) {
            // The header row has no node and answers with an empty rectangle, so it offers nothing
            // to hit.
            const SectionNode* node = model->nodeAt(index.row());
            return node ? SectionRowDelegate::moreMarkOf(*node, AzRowDelegate::contactRectOf(*model, index.row(), row))
                        : QRect();
        },
        [model = m_model](const QModelIndex& index) {
            if (const SectionNode* node = model->nodeAt(index.row()))
                ContactActionWidgetFactory::onTap(node->actionType, node->contact());
        });
    if (fromCrm) {
        // The CRM import: pulled down it reloads, at its end it asks for more.
        m_refresher =
            new shared::SmartRefresher(m_list,
                                       {.enablePullUp = true,
                                        .onRefresh = [] { contactsController().streamCrmContacts(true); },
                                        .onLoading =
                                            [this] {
                                                // Paging belongs to the full CRM list, not to search
                                                // results, so during a search the pull-up is simply
                                                // reported as done and the footer stops loading.
                                                if (m_isSearch) {
                                                    m_refresher->loadComplete();
                                                    return;
                                                }
                                                contactsController().crmPageLoader.refreshController.resetFooter();
                                                contactsController().streamCrmContacts();
                                            }},
                                       area);
        areaRow->addWidget(m_refresher, 1);
    } else {
        areaRow->addWidget(m_list, 1);
    }
    m_bar = new AzIndexBar(
        m_list, [model = m_model](const QString& tag) { return model->rowOfTag(tag); }, area);
    areaRow->addWidget(m_bar, 0, Qt::AlignVCenter);
    // The label shares the row with the list; rebuild shows one and hides the other, so each gets
    // the full width in turn.
    m_empty = new QLabel(shared::tr(QStringLiteral("empty_contacts")), area);
    m_empty->setObjectName(QStringLiteral("contactsPickerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    shared::TextStyles::medium.style(colors::grey, 16).applyTo(m_empty);
    areaRow->addWidget(m_empty, 1);
    column->addWidget(area, 1);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { onTap(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { onTap(index.row()); });

    ContactsController& contacts = contactsController();
    SearchContactsController& search = searchContactsController();
    // Bound last, since rebuild touches the list, the model, the index bar and the empty label,
    // which must all exist by then. The new value is ignored because rebuild reads the current
    // state itself.
    const auto follow = [this](const QList<ContactViewItem>&) { rebuild(); };
    shared::bind<QList<ContactViewItem>>(fromCrm ? contacts.crmContactsList : contacts.allContacts, this, follow);
    shared::bind<QList<ContactViewItem>>(search.searchResults, this, follow);
    if (m_refresher) {
        using State = shared::RefreshController::RefreshState;
        using Load = shared::RefreshController::LoadState;
        shared::RefreshController& loader = contacts.crmPageLoader.refreshController;
        // Carries the loader's outcome to the refresher, which would otherwise not learn that its
        // pull has ended. States not named here need no action.
        shared::bind<State>(loader.refreshState, this, [this](const State& state) {
            if (state == State::completed) m_refresher->refreshCompleted();
            if (state == State::failed) m_refresher->refreshFailed();
        });
        shared::bind<Load>(loader.loadState, this, [this](const Load& state) {
            if (state == Load::idle) m_refresher->resetNoData();
            if (state == Load::completed) m_refresher->loadComplete();
            if (state == Load::noMore) m_refresher->loadNoData();
            if (state == Load::failed) m_refresher->loadFailed();
        });
    }
}

// The reset is put off to the event loop and captures nothing, because the widget is already gone
// when it runs. The controller is looked up at that moment, which is why its absence has to be
// caught.
ContactsPopUpWidget::~ContactsPopUpWidget() {
    // No search result outlives the sheet.
    QTimer::singleShot(0, [] {
        try {
            searchContactsController().resetFiler();
        } catch (const shared::ControllerNotFound&) {
            // Signed out meanwhile: the controller went with its results.
        }
    });
}

// Recomputes everything from the controllers' current state and the two mode flags, so it can be
// called at any time and repeatedly.
void ContactsPopUpWidget::rebuild() {
    QList<ContactViewItem> chosen =
        ContactsListContainer::choose(ContactsListContainer::current(), {.isSearch = m_isSearch, .fromCrm = m_fromCrm});
    QList<ContactSuspensionBean> entries;
    m_ownActions.clear();
    if (m_fromCrm) {
        std::reverse(chosen.begin(), chosen.end());
        for (const ContactViewItem& contact : chosen) {
            // Saved before the kind is overwritten with crm for drawing. One value is added per
            // entry in the same order, so position row - 1 in this list belongs to the tapped row;
            // filtering or sorting one without the other would break onTap.
            m_ownActions << contact.actionType;
            ContactSuspensionBean entry;
            entry.contact = contact;
            entry.contact.actionType = ContactActionType::crm;
            entries << entry;
        }
    } else {
        entries = azEntries(chosen);
    }
    // Read before the model reset and put back after it, so that a refresh or a newly loaded page
    // does not lose the user's place. The scroll bar clamps the value to its range.
    const int scroll = m_list->verticalScrollBar()->value();
    m_model->setEntries(entries, m_fromCrm);
    m_list->verticalScrollBar()->setValue(scroll);
    m_bar->setTags(m_model->tags());
    m_empty->setVisible(chosen.isEmpty());
    (m_refresher ? static_cast<QWidget*>(m_refresher) : m_list)->setVisible(!chosen.isEmpty());
    // The index bar has no use in the CRM list, which has no letter groups.
    m_bar->setVisible(!chosen.isEmpty() && !m_fromCrm);
}

void ContactsPopUpWidget::onTap(int row) {
    const ContactSuspensionBean* entry = m_model->entryAt(row);
    if (!entry) return;
    // A copy, because the popups open later, when a rebuild may have replaced the entries or the
    // picker may be gone.
    const ContactViewItem contact = entry->contact;
    const auto openRelationship = [contact] {
        // Started without a context object, so it still fires after the picker has been closed. A
        // contact without an id opens nothing.
        QTimer::singleShot(kOpenDelayMs, [contact] {
            if (contact.id) AppPopup::openRelationshipPopUpWidget(*contact.id, contact.crmId);
        });
    };
    const auto openForm = [contact] {
        QTimer::singleShot(kOpenDelayMs,
                           [contact] { AppPopup::openAddEditContactWidgetPopUp({.contactModel = contact}); });
    };
    // Every CRM row is drawn as one: the person's own kind decides.
    const std::optional<ContactActionType> own = m_fromCrm ? m_ownActions.value(row - 1) : contact.actionType;
    const bool withLeads = own == ContactActionType::crm && !contact.leadIds.isEmpty();
    // The order of the tests matters. In the normal picker a contactId wins even over leads; next
    // come CRM contacts with leads and an id, and the rest get the form. In the CRM import, leads
    // come first, then a details contact opens the relationship popup and others get the form.
    if (!m_fromCrm && !contact.contactId.isEmpty()) {
        openRelationship();
    } else if (withLeads && (m_fromCrm || contact.id)) {
        // The CRM contact's leads first; the picker stays beneath them. A
        // failed load opens nothing. A CRM person outside the network has no
        // id of ours: the CRM's own id finds them.
        const qint64 id = contact.id.value_or(0);
        // An id of 42 without a crmId asks for 42 and 42; a contact without an id but with crmId
        // 7001 asks for 0 and 7001.
        contactsController().getContactDetails(
            id, [](const ContactViewItem& loaded) { AppPopup::openCrmContactDetails(loaded); },
            contact.crmId.value_or(id));
    } else if (!m_fromCrm) {
        openForm();
    } else {
        // The CRM import leaves the picker first.
        shared::AppRouter::pop(this);
        // From here on only locals are used, not members, since closing the picker may end its
        // life. That is also why own was read before the pop.
        if (own == ContactActionType::details)
            openRelationship();
        else
            openForm();
    }
}

}  // namespace networking
