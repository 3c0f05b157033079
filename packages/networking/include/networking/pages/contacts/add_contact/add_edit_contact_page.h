#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QList>
#include <QString>
#include <QWidget>

#include "networking/pages/contacts/add_contact/add_edit_contact_controller.h"

class QScrollArea;
class QVBoxLayout;

namespace networking {

class EditSectionWidget;
class ExpandableWidget;
class SelectPictureRowWidget;

// The contact form: the picture row, then the form's sections in one
// scrolled column. Creates a contact, edits one (`editMode` with its id) or
// edits the signed-in user's profile (`updateProfile`). Built once when the
// sections first arrive; later changes show in the same fields.
class AddEditContactPage : public QWidget {
    Q_OBJECT
public:
    AddEditContactPage(std::optional<ContactViewItem> contactModel, std::optional<qint64> contactId, bool editMode,
                       bool updateProfile, QWidget* parent = nullptr);
    ~AddEditContactPage() override;

    AddEditContactController& controller() { return m_controller; }
    // The tag of this page's controller: the time the page was made, in
    // milliseconds since the epoch.
    QString getTag() const { return m_tag; }
    // The id of the contact the form saves; another id than before turns
    // the form into an edit form of that contact.
    void setContactId(std::optional<qint64> contactId);
    std::optional<qint64> contactId() const { return m_contactId; }

    // Validates and saves; `onDone` with the saved contact's id (none for
    // the profile). Field errors show under their fields; a text error as
    // an error snack bar.
    void saveForm(std::function<void(std::optional<qint64> id)> onDone);
    bool isLoading() const { return m_controller.isLoading.value(); }

    QScrollArea* scrollArea() const { return m_scroll; }
    SelectPictureRowWidget* pictureRow() const { return m_pictures; }
    // The widget of entry `index` of the sections, once built.
    QWidget* entryWidget(int index) const { return m_entries.value(index); }
    EditSectionWidget* mainSection() const;
    ExpandableWidget* expandable() const;
    // Scrolls so that entry `index` is at the top.
    void scrollToEntry(int index);

private:
    void showEntries(const QList<FormEntry>& entries);
    QWidget* _childWidget(const FormEntry& entry, int index);

    AddEditContactController m_controller;
    QString m_tag;
    std::optional<ContactViewItem> m_contactModel;
    std::optional<qint64> m_contactId;
    bool m_editMode;
    bool m_updateProfile;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    SelectPictureRowWidget* m_pictures = nullptr;
    QList<QWidget*> m_entries;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
