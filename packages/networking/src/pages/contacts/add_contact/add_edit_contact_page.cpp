/*
 * Shows the contact form as a scrolling column with the picture row on top and the form entries
 * below it, and passes user actions on to its controller. The controller publishes formItems; the
 * first non-empty list makes showEntries build the widgets, and later ones only refresh them.
 * Saving runs through the controller, which calls back with an error text, a saved contact or the
 * index of the entry to scroll to.
 */
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "networking/pages/contacts/add_contact/edit_section_widget.h"
#include "networking/pages/contacts/add_contact/select_picture_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/error_parser.h"
#include "shared/theme/screen_scale.h"

namespace networking {

namespace units = shared::units;

// Builds the frame with the picture row only and keeps the body hidden, since the form has no
// entries yet. The subscription has to be in place before initItems runs, or the first list of
// entries would be missed.
AddEditContactPage::AddEditContactPage(std::optional<ContactViewItem> contactModel, std::optional<qint64> contactId,
                                       bool editMode, bool updateProfile, QWidget* parent)
    : QWidget(parent),
      m_tag(QString::number(QDateTime::currentMSecsSinceEpoch())),
      m_contactModel(std::move(contactModel)),
      m_contactId(contactId),
      m_editMode(editMode),
      m_updateProfile(updateProfile) {
    setObjectName(QStringLiteral("addEditContactPage"));
    // The tag is the creation time in milliseconds and serves as the controller's object name.
    m_controller.setObjectName(m_tag);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("contactFormList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_column = new QVBoxLayout(m_body);
    const int side = int(units::w(16));
    m_column->setContentsMargins(side, int(units::h(12)), side, int(units::h(16)));
    m_column->setSpacing(int(units::h(20)));

    QPointer<AddEditContactPage> self(this);
    QList<shared::Rx<PictureViewItem>*> pictures{&m_controller.photo};
    // The company logo can be picked only on the profile form. The list holds pointers into the
    // controller, so the row shows its live pictures.
    if (m_updateProfile) pictures << &m_controller.companyLogo;
    m_pictures = new SelectPictureRowWidget(
        pictures,
        [self](const QString& file, const shared::Rx<PictureViewItem>& picture) {
            if (self) self->m_controller.onImagePicked(file, picture.value().isCompany);
        },
        m_updateProfile,
        [self](const shared::Rx<PictureViewItem>&) {
            if (self) self->m_controller.onDeletePicture();
        },
        m_body);
    m_column->addWidget(m_pictures);
    // This stretch stays the last item of the column and keeps short forms at the top. showEntries
    // relies on it when it works out where to insert.
    m_column->addStretch(1);
    m_scroll->setWidget(m_body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_body->setVisible(false);

    m_subscriptions.push_back(
        m_controller.formItems.listen([this](const QList<FormEntry>& entries) { showEntries(entries); }, this));

    // After the first frame, as the page is first laid out.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->m_controller.initItems(self->m_contactId, self->m_contactModel, self->m_editMode, self->m_updateProfile);
    });
}

AddEditContactPage::~AddEditContactPage() {
    // The subscriptions go first, because clearForm changes formItems and would otherwise call
    // showEntries on a page that is being destroyed.
    m_subscriptions.clear();
    m_controller.clearForm();
    m_controller.onClose();
}

// Switches the page to an existing contact and loads it again in edit mode. The same id is
// ignored, which avoids a needless reload. A null id is stored, but the form and its mode stay as
// they are.
void AddEditContactPage::setContactId(std::optional<qint64> contactId) {
    if (contactId == m_contactId) return;
    m_contactId = contactId;
    if (!contactId) return;
    m_editMode = true;
    m_controller.initItems(contactId, m_contactModel, true, m_updateProfile);
}

// Builds the widgets once and afterwards only refreshes them. That works because the widgets point
// to the controller's records, so new values need no new widgets. A later list with other sections
// or fields would not change what was built.
void AddEditContactPage::showEntries(const QList<FormEntry>& entries) {
    m_body->setVisible(!entries.isEmpty());
    if (entries.isEmpty()) return;
    if (m_entries.isEmpty()) {
        for (int i = 0; i < entries.size(); ++i) {
            QWidget* child = _childWidget(entries.at(i), i);
            // Inserts just above the closing stretch. With the picture row and the stretch the
            // count is 2, so entry 0 goes to position 1; the count is then 3, and entry 1 goes to
            // position 2.
            m_column->insertWidget(m_column->count() - 1, child);
            m_entries << child;
        }
        return;
    }
    for (QWidget* entry : m_entries) {
        if (auto* section = qobject_cast<EditSectionWidget*>(entry)) section->refresh();
        if (auto* group = qobject_cast<ExpandableWidget*>(entry)) group->refresh();
    }
}

QWidget* AddEditContactPage::_childWidget(const FormEntry& entry, int index) {
    QWidget* child = nullptr;
    if (const auto* section = std::get_if<EditSectionViewItem>(&entry)) {
        child = new EditSectionWidget(*section, m_body);
    } else if (const auto* group = std::get_if<ExpandableViewItem>(&entry)) {
        QPointer<AddEditContactPage> self(this);
        child = new ExpandableWidget(
            *group,
            [self](bool, int offset) {
                if (!self) return;
                // The scroll waits for the next turn of the event loop, and self is checked again
                // there because the page may have closed in between.
                QTimer::singleShot(0, self, [self, offset] {
                    if (self) self->m_scroll->verticalScrollBar()->setValue(offset);
                });
            },
            m_body);
    } else {
        child = new QWidget(m_body);
    }
    child->setProperty("entryIndex", index);
    return child;
}

EditSectionWidget* AddEditContactPage::mainSection() const {
    // value(0) gives null while no entries are built, and the cast passes null on, so callers must
    // check the result.
    return qobject_cast<EditSectionWidget*>(m_entries.value(0));
}

ExpandableWidget* AddEditContactPage::expandable() const { return qobject_cast<ExpandableWidget*>(m_entries.value(1)); }

void AddEditContactPage::scrollToEntry(int index) {
    QWidget* entry = m_entries.value(index);
    if (!entry) return;
    // The error texts just shown may still wait for their layout, which moves the entry and lengthens the page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Entry 0 sits under the picture row: the top of the page shows it whole.
    m_scroll->verticalScrollBar()->setValue(index == 0 ? 0 : entry->y());
}

// onDone runs only after a successful save, with the contact's id, or with null when the profile
// was saved. Errors are shown as a snack bar if they hold a QString; other types are ignored.
void AddEditContactPage::saveForm(std::function<void(std::optional<qint64>)> onDone) {
    QPointer<AddEditContactPage> self(this);
    m_controller.saveForm(
        m_contactId,
        [self](const std::any& error) {
            if (!self) return;
            if (const auto* text = std::any_cast<QString>(&error)) shared::AppRouter::showSnackBar(self, *text, true);
        },
        [onDone](const std::optional<ContactViewItem>& saved) {
            if (onDone) onDone(saved ? saved->id : std::nullopt);
        },
        [self](int index) {
            if (self) self->scrollToEntry(index);
        },
        m_updateProfile);
}

}  // namespace networking
