/*
 * Shows the contacts related to one record, or a loading or empty page in their place. The
 * controller owns the data. Its observable values are bound to this widget, and each change leads
 * to showState(), which picks the page. A click on a contact opens the contact form.
 */
#include "networking/view/popup/related_contacts_popup_widget.h"

#include <QVBoxLayout>

#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/routing/app_popup.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/cards/section_card_widget.h"

namespace networking {

namespace units = shared::units;

RelatedContactsPopUpWidget::RelatedContactsPopUpWidget(qint64 id, CrmOptionType kind, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<RelatedContactsController>(); }) {
    setObjectName(QStringLiteral("relatedContacts"));
    // Must come before controller() is used further down. The destructor's dispose() is its
    // counterpart.
    initState();
    // Pages are addressed by the order in which they are added: 0 loading, 1 empty, 2 list.
    // showState() depends on these numbers.
    m_stack = new QStackedLayout(this);

    auto* busy = new QWidget(this);
    auto* busyLayout = new QVBoxLayout(busy);
    busyLayout->addWidget(new shared::LoadingIndicatorWidget(30, std::nullopt, busy), 0, Qt::AlignCenter);
    m_stack->addWidget(busy);
    auto* empty = new shared::EmptyDataWidget({.text = QStringLiteral("empty_related_contacts")}, this);
    empty->setObjectName(QStringLiteral("relatedContactsEmpty"));
    m_stack->addWidget(empty);

    auto* inset = new QWidget(this);
    auto* insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(int(units::w(12)), 0, 0, 0);
    m_list = new QListView(inset);
    insetLayout->addWidget(m_list);
    m_list->setObjectName(QStringLiteral("relatedContactsList"));
    // A view does not own its model or delegate, so both get the list as parent and are destroyed
    // with it.
    m_model = new FilteredContactsModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SectionRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->viewport()->setAutoFillBackground(false);
    m_stack->addWidget(inset);
    // A related contact becomes one of the user's through the contact form, pre-filled with it.
    connect(m_list, &QListView::clicked, this, [](const QModelIndex& index) {
        if (const SectionNode* node = SectionTreeModel::nodeOf(index))
            AppPopup::openAddEditContactWidgetPopUp({.contactModel = node->contact()});
    });

    RelatedContactsController* c = controller();
    // The bindings are in place before initItems() starts the request, so changes it causes reach
    // the widget.
    shared::bind<QList<ContactViewItem>>(c->relatedContacts, this, [this](const QList<ContactViewItem>& contacts) {
        m_model->setContacts(contacts);
        showState();
    });
    // The ids themselves are ignored. Their change is just the cue to ask loadingState() again,
    // which matters when loading ends without any contacts.
    shared::bind<QList<QString>>(c->pendingIds, this, [this](const QList<QString>&) { showState(); });
    c->initItems(id, kind);
    showState();
}

RelatedContactsPopUpWidget::~RelatedContactsPopUpWidget() { dispose(); }

void RelatedContactsPopUpWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A quarter of the window's height.
    if (const QWidget* top = window()) setFixedHeight(std::max(1, top->height() / 4));
}

// Contacts take priority over loading, so a list already on screen is not swapped for the spinner
// while more is pending.
void RelatedContactsPopUpWidget::showState() {
    const RelatedContactsController* c = controller();
    if (!c) return;
    if (!c->relatedContacts.value().isEmpty())
        m_stack->setCurrentIndex(2);
    else
        m_stack->setCurrentIndex(c->loadingState() ? 0 : 1);
}

}  // namespace networking
