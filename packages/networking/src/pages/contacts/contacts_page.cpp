/*
 * Shows the contacts as a tree of sections, or as a flat list while a search has results, and runs
 * the guided tour over them. The page listens to the controllers: whole section lists, single row
 * changes and search results flow from them into the two models, and showList picks the view. Taps
 * and keys come back from the tree through onActivate and onLongPress and end in controller calls
 * or popups. Whether a section is open is decided by the section's own controller; the tree
 * follows it and animates the rows. Those animations are found by text keys, so they carry on when
 * a reload replaces the section objects.
 */
#include "networking/pages/contacts/contacts_page.h"

#include <algorithm>

#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/contacts/contact_action_widget_factory.h"
#include "networking/view/section_header_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/rx.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/rows/support_row_widget.h"
#include "shared/widgets/tour/coach_mark_overlay.h"
#include "shared/widgets/tour/target_content_widget.h"

namespace networking {

namespace units = shared::units;

SectionTreeView::SectionTreeView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("contactsSections"));
    m_model = new SectionTreeModel(this);
    setModel(m_model);
    auto* delegate = new SectionRowDelegate(this);
    m_presence = new PresenceAnimations(this);
    // The delegate asks the view for the share of each row that is present, so heights and fades
    // come from the same numbers.
    delegate->presenceOf = [this](const SectionNode& node) { return presenceOf(node); };
    setItemDelegate(delegate);
    // Rows that come or go change their heights on every frame: laid out at
    // once, so that a row's height and its fade are of the same moment.
    connect(m_presence, &PresenceAnimations::changed, this, &SectionTreeView::layOutMovingRows);
    setHeaderHidden(true);
    setIndentation(0);
    setRootIsDecorated(false);
    // Qt's own folding by click is switched off here and on the next line. A section opens through
    // its controller, and the tree just follows, so the two cannot drift apart.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Rows differ in height and change it while they move. Qt's shortcut of measuring one row for
    // all, and its own expand animation, are therefore off.
    setUniformRowHeights(false);
    setAnimated(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    viewport()->setAutoFillBackground(false);
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMs);
    // The list may have been rebuilt while the button was held, so the row is looked up again.
    // Setting m_longPressed makes the release that follows skip the activation.
    connect(m_longPress, &QTimer::timeout, this, [this] {
        const QModelIndex pressed = pressedIndex();
        if (!pressed.isValid()) return;
        m_longPressed = true;
        if (onLongPress) onLongPress(pressed);
    });
}

namespace {

// A section by what it shows, so that a reload's new section objects are the
// same sections: a group by its id, a fixed section by its key text.
QString sectionKey(const GroupParentViewItem& section) {
    // A group with id 7 gives "group:7". A section without a group, or with one that has no
    // positive id yet, goes by its title text.
    if (section.group && section.group->id > 0) return QStringLiteral("group:") + QString::number(section.group->id);
    return QStringLiteral("key:") + section.groupTitle;
}

// Names the opening and closing of a section's contents, while rowKey names the coming and going
// of its own header row. The prefix keeps these two animations apart. Both keys are stored in the
// node after the first use, as they are asked for on every frame.
const QString& openKey(const SectionNode& node) {
    if (node.openKey.isEmpty()) node.openKey = QStringLiteral("open/") + sectionKey(*node.section);
    return node.openKey;
}

// A row under its section: a group by its section, a contact by its id (its
// name and phone without one), a load-more row as its section's only one.
const QString& rowKey(const SectionNode& node) {
    // A contact with id 42 in group 7 gets "group:7/contact/42". The section in front keeps the
    // same contact apart when it is listed in two sections.
    if (!node.rowKey.isEmpty()) return node.rowKey;
    const QString under = node.parent && node.parent->section ? sectionKey(*node.parent->section) : QString();
    switch (node.kind) {
        case SectionNode::Kind::contact: {
            const ContactViewItem& contact = node.contact();
            const QString who =
                contact.id ? QString::number(*contact.id) : contact.getFullName() + u'/' + contact.phone;
            node.rowKey = under + QStringLiteral("/contact/") + who;
            break;
        }
        case SectionNode::Kind::loadMore: node.rowKey = under + QStringLiteral("/more"); break;
        case SectionNode::Kind::section: node.rowKey = under + u'/' + sectionKey(*node.section); break;
    }
    return node.rowKey;
}

// Zero means that changes are shown at once. This is the case for a hidden view, where nobody
// would see the motion, and when animations are disabled.
int motionMs(const QWidget* view) {
    return view->isVisible() && !shared::motion::animationsDisabled()
               ? shared::motion::duration(SectionTreeView::kOpenCloseMs)
               : 0;
}

}  // namespace

// Rows of closed sections are left out, and the key of each open section is added. setSections can
// thus tell a new row in a section that was open from one that was merely folded away.
QSet<QString> SectionTreeView::shownRowKeys() const {
    QSet<QString> keys;
    for (const QModelIndex& index : m_model->sectionIndexes()) {
        if (!isExpanded(index)) continue;
        keys.insert(openKey(*SectionTreeModel::nodeOf(index)));
        for (int row = 0; row < m_model->rowCount(index); ++row)
            keys.insert(rowKey(*SectionTreeModel::nodeOf(m_model->index(row, 0, index))));
    }
    return keys;
}

// The scroll position and the shown keys must be read before the model takes the new list, because
// the old nodes are gone afterwards. The position is put back after followControllers, since the
// sections have to be open again before the scroll range is long enough.
void SectionTreeView::setSections(const QList<SectionPtr>& sections) {
    const int scrolled = verticalScrollBar()->value();
    const int ms = motionMs(this);
    const QSet<QString> before = ms > 0 ? shownRowKeys() : QSet<QString>{};
    m_model->setSections(sections);
    followControllers();
    verticalScrollBar()->setValue(scrolled);
    // Nothing was open before, as on the first load, or motion is off: the rows simply appear.
    if (before.isEmpty()) return;
    // The rows a page added to a section that was open and stays so come in.
    for (const QModelIndex& index : m_model->sectionIndexes()) {
        // A section that has just opened is passed over, otherwise all of its rows would count as
        // new and come in one by one.
        if (!isExpanded(index) || !before.contains(openKey(*SectionTreeModel::nodeOf(index)))) continue;
        for (int row = 0; row < m_model->rowCount(index); ++row) {
            const SectionNode& node = *SectionTreeModel::nodeOf(m_model->index(row, 0, index));
            if (const QString& key = rowKey(node); !before.contains(key)) {
                // The section is noted as well as the row, because layOutMovingRows asks for new
                // heights section by section and would otherwise not visit this one.
                m_movingParents.insert(openKey(*SectionTreeModel::nodeOf(index)));
                m_presence->run(key, 1, ms);
            }
        }
    }
}

// Runs on each step of the animations. It relies on sectionIndexes giving a section after the one
// that holds it, since the state of the outer section is looked up in carried.
void SectionTreeView::layOutMovingRows() {
    // Only the moving rows' heights are asked for again: a whole layout asks
    // every row of every open block on every frame.
    QSet<QString> laidOut;
    QHash<const SectionNode*, bool> carried;  // the section's rows move with it or a section around it
    for (const QModelIndex& index : m_model->sectionIndexes()) {
        const SectionNode* node = SectionTreeModel::nodeOf(index);
        const QString& key = openKey(*node);
        const bool moves =
            carried.value(node->parent, false) || m_presence->isRunning(key) || m_presence->isRunning(rowKey(*node));
        carried.insert(node, moves);
        // A section that moved in the previous pass is visited once more after it has stopped, so
        // that its rows settle at their final height. The others are skipped.
        if (!moves && !m_movingParents.contains(key) && !m_laidOutMoving.contains(key)) continue;
        if (moves || m_movingParents.contains(key)) laidOut.insert(key);
        if (isExpanded(index)) m_model->rowSizesChanged(index);
    }
    m_laidOutMoving = std::move(laidOut);
    // Cleared after the loop, so that the pass in which the last animation ends still lays out the
    // sections whose rows were coming in.
    if (m_presence->isEmpty()) m_movingParents.clear();
    viewport()->update();
}

// Tells how much of a row is present, from 0 for gone to 1 for fully there. The smallest value on
// the way up wins: a row at 1 inside a section that is 0.4 open gives 0.4.
qreal SectionTreeView::presenceOf(const SectionNode& node) const {
    // The usual case with nothing in motion, answered without building any keys.
    if (m_presence->isEmpty()) return 1;
    qreal presence = m_presence->value(rowKey(node));
    // The sections around the row that come, go, open or close carry it with them.
    for (const SectionNode* up = node.parent; up && up->section; up = up->parent)
        presence = std::min({presence, m_presence->value(openKey(*up)), m_presence->value(rowKey(*up))});
    return presence;
}

// Opens or closes a section with motion where there is something to move. A section that is
// missing, has no rows or must not animate is switched at once, and an animation still running for
// it is stopped first.
void SectionTreeView::showOpen(const SectionPtr& section, bool open) {
    const QModelIndex index = m_model->indexOf(section);
    const QString key = index.isValid() ? openKey(*SectionTreeModel::nodeOf(index)) : QString();
    const int ms = motionMs(this);
    if (!index.isValid() || m_model->rowCount(index) == 0 || ms <= 0) {
        m_presence->stop(key);
        setExpanded(index, open);
        return;
    }
    if (open) {
        // An expanded section whose closing is still running does not count as open: it goes on to
        // the next line and is turned back towards 1.
        if (isExpanded(index) && !m_presence->isRunning(key)) return;  // open already
        // Started before the tree expands the section. Without a running animation presenceOf
        // gives 1, so in the other order the rows could be laid out at full height first.
        m_presence->run(key, 1, ms);
        setExpanded(index, true);
        return;
    }
    if (!isExpanded(index)) {
        m_presence->stop(key);
        return;
    }
    // Closing: the rows stay until they have gone.
    const std::weak_ptr<GroupParentViewItem> weak = section;
    // The section may have been opened again, moved or dropped by the time the rows have gone. Its
    // state and index are therefore looked up at the end, and the weak pointer keeps the animation
    // from holding a dropped section alive.
    m_presence->run(key, 0, ms, [this, weak] {
        const SectionPtr closed = weak.lock();
        if (closed && !closed->isOpen()) setExpanded(m_model->indexOf(closed), false);
    });
}

// Called after the model has a new list. The old subscriptions are dropped first, so that sections
// no longer shown stop driving the tree and those that stay are not heard twice.
void SectionTreeView::followControllers() {
    m_open.clear();
    for (const QModelIndex& index : m_model->sectionIndexes()) follow(index);
}

void SectionTreeView::follow(const QModelIndex& index) {
    const SectionPtr section = SectionTreeModel::nodeOf(index)->section;
    // The present state is applied without motion; just the later changes go through showOpen.
    setExpanded(index, section->isOpen());
    const std::weak_ptr<GroupParentViewItem> weak = section;
    // The listener is stored in the section's own controller. Holding the section strongly in it
    // would form a cycle and neither would be freed, hence the weak pointer.
    m_open.push_back(section->expandableController->listen(
        [this, weak](const bool& open) {
            const SectionPtr s = weak.lock();
            if (!s) return;
            // Keeps the plain flag on the section equal to the controller's state.
            s->isExpanded = open;
            showOpen(s, open);
            viewport()->update();
        },
        this));
}

// Applies one change in place, without a rebuild. The model comes first, because the row numbers
// of an insertion are valid only once it has taken the change. Other kinds of change need nothing
// more here.
void SectionTreeView::take(const SectionChange& change) {
    m_model->take(change);
    if (change.kind != SectionChange::Kind::inserted) return;
    const QModelIndex parent = m_model->indexOf(change.section);
    if (!parent.isValid()) return;
    const int ms = motionMs(this);
    const QString& open = openKey(*SectionTreeModel::nodeOf(parent));
    // The end is exclusive: from 20 with a count of 10 covers rows 20 to 29.
    for (int row = int(change.from); row < int(change.from + change.count); ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        const SectionNode& node = *SectionTreeModel::nodeOf(index);
        // A section that comes is followed (with the sections inside it).
        if (node.kind == SectionNode::Kind::section) {
            follow(index);
            for (const QModelIndex& inner : m_model->sectionIndexes(index)) follow(inner);
        }
        // The rows that come into an open section come in.
        if (ms > 0 && isExpanded(parent)) {
            m_movingParents.insert(open);
            m_presence->run(rowKey(node), 1, ms);
        }
    }
}

// The rectangle is empty for a section that is not in the tree or lies in a closed one.
// ContactsPage::anchorOf relies on that.
QRect SectionTreeView::rectOf(const SectionPtr& section) const { return visualRect(m_model->indexOf(section)); }

// Finds the pressed row again. The persistent index is enough while the model changes in place;
// after a rebuild it is invalid, and the row is searched by the section or load-more object
// remembered at the press. The result is invalid when that is gone too.
QModelIndex SectionTreeView::pressedIndex() const {
    if (m_pressed.isValid()) return m_pressed;
    if (m_pressedSection) return m_model->indexOf(m_pressedSection);
    if (m_pressedLoadMore)
        for (const QModelIndex& section : m_model->sectionIndexes())
            for (int row = 0; row < m_model->rowCount(section); ++row) {
                const QModelIndex child = m_model->index(row, 0, section);
                if (SectionTreeModel::nodeOf(child)->loadMore == m_pressedLoadMore) return child;
            }
    return {};
}

// Remembers the row in three ways for pressedIndex. The base class is not called, so its own
// selection and folding do not take part. The pressed row becomes the current one, so that the
// keyboard carries on from there.
void SectionTreeView::mousePressEvent(QMouseEvent* event) {
    m_longPressed = false;
    m_pressed = indexAt(event->position().toPoint());
    const SectionNode* node = m_pressed.isValid() ? SectionTreeModel::nodeOf(m_pressed) : nullptr;
    m_pressedSection = node ? node->section : nullptr;
    m_pressedLoadMore = node ? node->loadMore : nullptr;
    m_pressAt = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pressed.isValid()) {
        setCurrentIndex(m_pressed);
        m_longPress->start();
    }
    event->accept();
}

void SectionTreeView::mouseMoveEvent(QMouseEvent* event) {
    // A small tremble is allowed: 4 right and 4 down makes 8 and keeps the long press, while 5 and
    // 4 makes 9 and ends it.
    if ((event->position().toPoint() - m_pressAt).manhattanLength() > 8) m_longPress->stop();
    QTreeView::mouseMoveEvent(event);
}

void SectionTreeView::mouseReleaseEvent(QMouseEvent* event) {
    m_longPress->stop();
    const QModelIndex at = indexAt(event->position().toPoint());
    // A tap counts when the left button is released on the row where it went down and no long
    // press has fired. Releasing on another row does nothing.
    if (event->button() == Qt::LeftButton && !m_longPressed && at.isValid() && at == pressedIndex() && onActivate)
        onActivate(at, event->position().toPoint());
    m_pressed = QPersistentModelIndex();
    m_pressedSection.reset();
    m_pressedLoadMore.reset();
    event->accept();
}

void SectionTreeView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        // The point is left empty for the keyboard, which ContactsPage::activate reads as not
        // being on the "more" mark, so the row itself is opened.
        if (onActivate) onActivate(currentIndex(), {});
        event->accept();
        return;
    }
    // The menu key does what a long press does with the mouse.
    if (key == Qt::Key_Menu && currentIndex().isValid() && onLongPress) {
        onLongPress(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Rebuilds the whole list from copies that the nodes own, so the caller's list need not stay. The
// old nodes are freed between the begin and end of the reset, because the model's indexes point
// straight at them.
void FilteredContactsModel::setContacts(const QList<ContactViewItem>& contacts) {
    beginResetModel();
    m_rows.clear();
    for (const ContactViewItem& contact : contacts) {
        auto node = std::make_unique<SectionNode>();
        node->kind = SectionNode::Kind::contact;
        node->ownContact = std::make_shared<ContactViewItem>(contact);
        node->row = int(m_rows.size());
        node->depth = 1;
        // The filtered list's contacts show the details mark unless they carry their own action.
        if (!node->ownContact->actionType && node->ownContact->id.value_or(0) != 0)
            node->ownContact->actionType = ContactActionType::details;
        // Taken after the default above has been filled in, so that the node and its contact name
        // the same action.
        node->actionType = node->ownContact->actionType;
        m_rows.push_back(std::move(node));
    }
    endResetModel();
}

// The list is flat, so an index below another row is refused. The index carries a bare pointer to
// the node, which nodeOf reads back; it is valid until the next setContacts.
QModelIndex FilteredContactsModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= int(m_rows.size())) return {};
    return createIndex(row, 0, m_rows[size_t(row)].get());
}

int FilteredContactsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FilteredContactsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return SectionTreeModel::nodeOf(index)->contact().getFullName();
}

// Builds the widgets first, then connects them to the controllers, and starts loading last, so
// that the results find everything in place. The step list is shared with the tour overlay, which
// sees steps added while it runs.
ContactsPage::ContactsPage(std::function<void()> onReset, QWidget* parent)
    : QWidget(parent), m_onReset(std::move(onReset)), m_steps(std::make_shared<QList<shared::CoachTarget>>()) {
    setObjectName(QStringLiteral("networkingContactsPage"));
    auto* column = new QVBoxLayout(this);
    const int inset = int(units::w(24));
    column->setContentsMargins(inset, inset, inset, 0);
    column->setSpacing(0);

    m_header = new SectionHeaderWidget(
        [this] {
            searchContactsController().resetFiler();
            contactsController().setHeaderViewItem(false);
            if (m_onReset) m_onReset();
        },
        // The add button opens the groups; they load again, synced, when it closes.
        [] { AppPopup::openGroupPage([] { contactsController().getGroups({}, true); }); }, 0, this);
    m_header->setObjectName(QStringLiteral("contactsHeader"));
    column->addWidget(m_header);
    shared::bind<SectionHeaderViewItem>(contactsController().headerViewItem, m_header,
                                        [this](const SectionHeaderViewItem& item) { m_header->setItem(item); });

    column->addSpacing(int(units::h(8)));
    // The row starts the tour again, from its first step.
    m_support = new shared::SupportRowWidget([this] { initOnboarding(); }, false, this);
    m_support->setObjectName(QStringLiteral("contactsSupportRow"));
    column->addWidget(m_support);
    column->addSpacing(int(units::h(8)));

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("contactsListRegion"));
    m_loading = new shared::LoadingIndicatorWidget(30, std::nullopt, m_stack);
    m_tree = new SectionTreeView(m_stack);
    m_filtered = new QListView(m_stack);
    m_filtered->setObjectName(QStringLiteral("contactsFiltered"));
    m_filteredModel = new FilteredContactsModel(m_filtered);
    m_filtered->setModel(m_filteredModel);
    m_filtered->setItemDelegate(new SectionRowDelegate(m_filtered));
    // Takes the clicks on the mark at the spot moreMarkOf gives for the row and runs the contact's
    // action; opening the contact itself is connected separately below.
    new ContactActionClicks(
        m_filtered,
        [](const QModelIndex& index, const QRect& row) {
            return SectionRowDelegate::moreMarkOf(*SectionTreeModel::nodeOf(index), row);
        },
        [](const QModelIndex& index) {
            const SectionNode* node = SectionTreeModel::nodeOf(index);
            ContactActionWidgetFactory::onTap(node->actionType, node->contact());
        });
    m_filtered->setFrameShape(QFrame::NoFrame);
    m_filtered->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette white = m_filtered->palette();
    white.setColor(QPalette::Base, relationship_colors::white);
    m_filtered->setPalette(white);
    // Pulling the sections down drops the search and loads them again.
    m_refresher = new shared::SmartRefresher(m_tree,
                                             {.onRefresh =
                                                  [this] {
                                                      // The load can end after the page has gone, so the
                                                      // refresher is held weakly and told of the end only
                                                      // if it still exists.
                                                      const QPointer<shared::SmartRefresher> refresher(m_refresher);
                                                      searchContactsController().resetFiler();
                                                      contactsController().getGroups([refresher] {
                                                          if (refresher) refresher->refreshCompleted();
                                                      });
                                                  }},
                                             m_stack);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_refresher);
    m_stack->addWidget(m_filtered);
    column->addWidget(m_stack, 1);

    m_tree->onActivate = [this](const QModelIndex& index, const QPoint& at) { activate(index, at); };
    m_tree->onLongPress = [this](const QModelIndex& index) { longPress(index); };
    connect(m_filtered, &QListView::clicked, this, [](const QModelIndex& index) {
        if (const SectionNode* node = SectionTreeModel::nodeOf(index)) openFoundContact(node->contact());
    });

    // The tree gets its rows before showList may bring it to the front in place of the loading
    // indicator.
    shared::bind<QList<SectionPtr>>(contactsController().groupSections, m_tree, [this](const QList<SectionPtr>& s) {
        m_tree->setSections(s);
        showList();
    });
    // A page of a group and a row's busy state change the rows in place.
    auto* changes = new shared::BindingHolder(m_tree);
    // Complements the binding above: that one replaces the whole list, while this passes single
    // changes to take, which can animate the new rows.
    changes->keep(contactsController().sectionChanges().listen(
        [tree = QPointer<SectionTreeView>(m_tree)](const SectionChange& change) {
            if (tree) tree->take(change);
        },
        m_tree));
    shared::bind<QList<ContactViewItem>>(searchContactsController().searchResults, m_filtered,
                                         [this](const QList<ContactViewItem>& found) {
                                             m_filteredModel->setContacts(found);
                                             showList();
                                         });

    // The first load syncs the device contacts too, and offers the tour
    // until it was passed; an older search goes.
    const QPointer<ContactsPage> self(this);
    contactsController().getGroups(
        [self] {
            // The answer may come after the page was closed, hence the check of self. A user who
            // has passed the contacts tour does not get it offered again.
            if (self && !nomenclatureController().isPassed(OnboardingStateType::contacts)) self->initOnboarding();
        },
        true);
    searchContactsController().resetFiler();
    contactsController().setHeaderViewItem(false);
}

// Search results come first, and the support row is hidden while they are shown. Without results
// the tree is shown, or the loading indicator as long as there are no sections. It has to be
// called after each change to either list.
void ContactsPage::showList() {
    const bool filter = !searchContactsController().searchResults.isEmpty();
    m_support->setVisible(!filter);
    if (filter)
        m_stack->setCurrentWidget(m_filtered);
    else if (contactsController().groupSections.isEmpty())
        m_stack->setCurrentWidget(m_loading);
    else
        m_stack->setCurrentWidget(m_refresher);
}

bool ContactsPage::showsSections() const { return m_stack->currentWidget() == m_refresher; }

// An id of 0 counts as no id. The dereference in the second branch is valid because the condition
// has already sent a contact without an id to the form.
void ContactsPage::openFoundContact(const ContactViewItem& contact) {
    // A CRM person, or one the service does not know yet, becomes a contact through the form.
    if (contact.actionType == ContactActionType::crm || contact.id.value_or(0) == 0)
        AppPopup::openAddEditContactWidgetPopUp({.contactModel = contact});
    else
        AppPopup::openRelationshipPopUpWidget(*contact.id, contact.crmId);
}

void ContactsPage::onVisibilityGained() {
    // The constructor has already started the first load, so the first time the page comes into
    // view must not start another.
    if (m_firstVisibility) {
        m_firstVisibility = false;
        return;
    }
    // One reload: the search is dropped and the groups come again.
    contactsController().resetContacts();
}

void ContactsPage::animateToTop() {
    QScrollBar* bar = m_tree->verticalScrollBar();
    if (shared::motion::animationsDisabled()) {
        bar->setValue(0);
        return;
    }
    // No start value is given, so the slide begins wherever the bar stands. The bar owns the
    // animation, which deletes itself when it stops.
    auto* slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(shared::motion::duration(800));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(0);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Handles a tap or key press on a row of the tree. The point is in viewport coordinates, the same
// as visualRect, and is null when the row was activated by the keyboard.
void ContactsPage::activate(const QModelIndex& index, const QPoint& at) {
    const SectionNode* node = SectionTreeModel::nodeOf(index);
    if (!node) return;
    switch (node->kind) {
        case SectionNode::Kind::section: {
            const SectionPtr section = node->section;
            // A fixed section's header is what the contacts tour explains: tapping one passes it.
            if (node->depth == 0)
                common::detach(nomenclatureController().markOnboardingPassed(OnboardingStateType::contacts),
                               QStringLiteral("pass the contacts tour"));
            // The All and CRM headers open the contact picker, of all contacts or of the CRM import.
            if (node->depth == 0 && (section->groupTitle == GroupParentViewItem::kAll ||
                                     section->groupTitle == GroupParentViewItem::kCrm)) {
                AppPopup::openContactsPopupWidget(section->groupTitle == GroupParentViewItem::kCrm);
                return;
            }
            // Just the section's state is changed here. The tree hears of it through the listener
            // set in SectionTreeView::follow and moves the rows.
            section->setOpen(!section->isOpen());
            return;
        }
        case SectionNode::Kind::contact: {
            const ContactViewItem& contact = node->contact();
            // The tab's rows act as details rows: their "more" mark opens the contact's menu.
            if (!at.isNull() && SectionRowDelegate::moreMarkOf(*node, m_tree->visualRect(index)).contains(at)) {
                ContactActionWidgetFactory::onTap(node->actionType, contact);
                return;
            }
            // A server contact without an id does nothing.
            if (!contact.localData && !contact.id) return;
            if (contact.id && !contact.localData) {
                AppPopup::openRelationshipPopUpWidget(*contact.id, contact.crmId, contact);
                return;
            }
            // A device contact becomes a relationship through the contact form.
            AppPopup::openAddEditContactWidgetPopUp({.contactModel = contact});
            return;
        }
        case SectionNode::Kind::loadMore: {
            // The rows are rebuilt while the page starts: the row is held, not its node.
            const CTAPtr row = node->loadMore;
            contactsController().loadMoreContacts(row);
            return;
        }
    }
}

// Just groups below the top level have a menu; contacts, load-more rows and the fixed sections do
// nothing. The loop climbs to the fixed section at depth 0, whose open state selectAction needs.
void ContactsPage::longPress(const QModelIndex& index) {
    const SectionNode* node = SectionTreeModel::nodeOf(index);
    if (!node || node->kind != SectionNode::Kind::section || node->depth == 0 || !node->section->group) return;
    const SectionNode* top = node;
    while (top->parent && top->depth > 0) top = top->parent;
    selectAction(*node->section->group, *top->section);
}

void ContactsPage::selectAction(const GroupViewItem& group, const GroupParentViewItem& parent) {
    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("groupMenu"));
    auto* rows = new QVBoxLayout(menu);
    rows->setSpacing(int(units::h(8)));
    const QPointer<ContactsPage> page(this);
    const QPointer<QWidget> sheet(menu);
    // The builder captures by reference and is used just inside this function. The button's own
    // callback outlives it and so holds copies of the sheet pointer and the action. The sheet is
    // closed before the action runs, so that a popup opened by the action is not the one that gets
    // closed.
    const auto row = [&](const char* key, std::function<void()> choose) {
        auto* button = new shared::ButtonWidget({.onPressed =
                                                     [sheet, choose = std::move(choose)] {
                                                         if (sheet) shared::AppRouter::pop(sheet);
                                                         choose();
                                                     },
                                                 .text = QString::fromLatin1(key)},
                                                menu);
        button->setObjectName(QStringLiteral("groupMenu_%1").arg(QLatin1String(key)));
        rows->addWidget(button);
    };
    // The edited group comes back open exactly when the block that held it was.
    const bool parentOpen = parent.isOpen();
    row("edit_group", [group, parentOpen] {
        AppPopup::openAddGroupWidgetPopUp(group,
                                          [group, parentOpen](const QString&, const QStringList&) {
                                              contactsController().getGroupContacts(group, {}, parentOpen);
                                          },
                                          QStringLiteral("edit_group"), {.editMode = true});
    });
    const qint64 id = group.id;
    row("remove", [page, id] {
        contactsController().removeGroup(id);
        // The removal works without the page, as it needs the id alone; the scroll is left out
        // when the page has gone.
        if (page) page->animateToTop();
    });
    AppPopup::_openBottomSheet(menu, true, false, {.showCancelButton = false});
}

void ContactsPage::initOnboarding() {
    // A load that ends while the page is hidden does not start the tour, whose steps need rows
    // that are on screen.
    if (isVisible()) createTutorial();
}

// Finds the area a tour step points at, in the coordinates of the overlay's parent. A key names a
// fixed section, and an empty key stands for the first group inside my networking. The rectangle
// is empty when the section is missing or its row is not laid out.
QRect ContactsPage::anchorOf(const QString& key, const QWidget* overlay) const {
    SectionPtr section;
    const QList<SectionPtr>& top = contactsController().groupParents.value();
    if (!key.isEmpty()) {
        section = sectionByKey(top, key);
    } else if (const SectionPtr mine = sectionByKey(top, GroupParentViewItem::kMyNetworking)) {
        for (const SectionChild& child : mine->children)
            if (const auto* group = std::get_if<SectionPtr>(&child)) {
                section = *group;
                break;
            }
    }
    if (!section) return {};
    const QRect row = m_tree->rectOf(section);
    if (row.isEmpty()) return {};
    const SectionNode* node = SectionTreeModel::nodeOf(m_tree->sectionModel()->indexOf(section));
    const QRect box = SectionRowDelegate::boxOf(*node, row);
    // The box lies in the scrolled viewport, so it is mapped to the widget the overlay covers.
    // QWidget::mapTo needs that widget to be an ancestor of the viewport.
    return QRect(m_tree->viewport()->mapTo(const_cast<QWidget*>(overlay->parentWidget()), box.topLeft()), box.size());
}

// Prepares the tree for the tour as well as checking it: my networking is opened if it has
// children, and its first group is closed so that it shows as a single row. Returns true if there
// is such a group.
bool ContactsPage::validateMyNetworking() {
    const SectionPtr mine = sectionByKey(contactsController().groupParents.value(), GroupParentViewItem::kMyNetworking);
    if (!mine) return false;
    if (!mine->isOpen() && !mine->children.isEmpty()) mine->setOpen(true);
    for (const SectionChild& child : mine->children)
        if (const auto* group = std::get_if<SectionPtr>(&child)) {
            (*group)->setOpen(false);
            return true;
        }
    return false;
}

namespace {

using shared::CoachMarkOverlay;
using shared::CoachTarget;

// The area is a function and not a rectangle, so that it can be worked out when it is needed,
// after the rows have moved.
CoachTarget step(std::function<QRect(const QWidget*)> area, CoachTarget::Place place, CoachTarget::Corner skip,
                 qreal padding, std::function<QWidget*(CoachMarkOverlay&)> content) {
    CoachTarget t;
    t.area = std::move(area);
    t.radius = 12;
    t.place = place;
    t.skipCorner = skip;
    t.focusPadding = padding;
    t.content = std::move(content);
    return t;
}

}  // namespace

// Starts with two steps, for all contacts and for CRM. The steps for my network and its first
// group are added on the way, because they depend on what the tree holds at that moment.
void ContactsPage::createTutorial() {
    // Steps left from an earlier run would otherwise come before the new ones.
    m_steps->clear();
    const QPointer<ContactsPage> self(this);
    const auto anchor = [self](QString key) {
        return [self, key](const QWidget* overlay) { return self ? self->anchorOf(key, overlay) : QRect(); };
    };
    m_steps->append(step(anchor(GroupParentViewItem::kAll), CoachTarget::Place::below, CoachTarget::Corner::bottomRight,
                         0, [](CoachMarkOverlay& tour) {
                             return new shared::TargetContentWidget(
                                 {.title = QStringLiteral("all_contacts_title"),
                                  .description = QStringLiteral("all_contacts_description"),
                                  .onNext = [&tour] { tour.next(); }});
                         }));
    // Leaving the CRM step adds my network's step (and the first group's) as it goes.
    m_steps->append(step(
        anchor(GroupParentViewItem::kCrm), CoachTarget::Place::below, CoachTarget::Corner::topRight, 0,
        [self, anchor](CoachMarkOverlay& tour) {
            return new shared::TargetContentWidget(
                {.title = QStringLiteral("crm_contacts_title"),
                 .description = QStringLiteral("crm_contacts_description"),
                 .onNext =
                     [self, anchor, &tour] {
                         if (!self) return;
                         // Called before the step is built, because the result decides its place,
                         // its skip corner and its buttons.
                         const bool hasGroup = self->validateMyNetworking();
                         while (self->m_steps->size() > 2) self->m_steps->removeLast();
                         // The loop above has cut the list back to the first two steps. A user who
                         // went back from step four to CRM and goes on again thus gets 2 + 1
                         // steps, not a second copy of the same one.
                         self->m_steps->append(step(
                             anchor(GroupParentViewItem::kMyNetworking),
                             hasGroup ? CoachTarget::Place::above : CoachTarget::Place::below,
                             hasGroup ? CoachTarget::Corner::bottomRight : CoachTarget::Corner::topRight, 16,
                             [self, anchor, hasGroup](CoachMarkOverlay& tour) {
                                 shared::TargetContentArgs args{
                                     .title = QStringLiteral("my_networking_title"),
                                     .description = QStringLiteral("my_networking_description"),
                                     .onPrevious = [&tour] { tour.previous(); }};
                                 // Without a group this is the last step, so it gets a done button
                                 // and the hint on how to restart the tour.
                                 if (!hasGroup) {
                                     args.onDone = [&tour] { tour.next(); };
                                     args.showRestartHint = true;
                                 } else {
                                     args.onNext = [self, anchor, &tour] {
                                         if (!self) return;
                                         while (self->m_steps->size() > 3) self->m_steps->removeLast();
                                         // The empty key makes anchorOf point at the first group.
                                         // The list was cut to three steps just before, so going
                                         // back and forth does not pile up this fourth one.
                                         self->m_steps->append(step(
                                             anchor(QString()), CoachTarget::Place::above,
                                             CoachTarget::Corner::topRight, 22, [](CoachMarkOverlay& tour) {
                                                 return new shared::TargetContentWidget(
                                                     {.title = QStringLiteral("my_networking_tip_title"),
                                                      .description = QStringLiteral("my_networking_tip_description"),
                                                      .illustration = shared::AppIcons::touchIcon(
                                                          {.color = Qt::white, .width = units::h(48)}),
                                                      .onDone = [&tour] { tour.next(); },
                                                      .onPrevious = [&tour] { tour.previous(); },
                                                      .showRestartHint = true});
                                             }));
                                         // The scroll to the top starts before the tour moves on,
                                         // so that the row the next step points at comes into
                                         // view.
                                         self->animateToTop();
                                         tour.next();
                                     };
                                 }
                                 return new shared::TargetContentWidget(std::move(args));
                             }));
                         if (!shared::motion::animationsDisabled() && self->m_support->isVisible())
                             self->m_support->initLoop();
                         self->animateToTop();
                         tour.next();
                     },
                 .onPrevious = [&tour] { tour.previous(); }});
        }));
    // The overlay is made once and used again for later tours. It holds the same step list, so the
    // steps filled in above are the ones it shows.
    if (!m_tour)
        m_tour = new shared::CoachMarkOverlay(
            this, m_steps,
            [self] {
                if (self) self->m_steps->clear();
            },
            [self] {
                if (self) self->m_steps->clear();
                return true;
            });
    m_tour->show(0);
}

// Can be called at any time: without a tour, or with one that is not on screen, nothing happens.
void ContactsPage::finishTutorial() {
    if (m_tour && m_tour->isVisible()) m_tour->finish();
}

}  // namespace networking
