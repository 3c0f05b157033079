#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/relationships/add_new_relationship_page.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/rx.h"

class QLabel;
class QPropertyAnimation;
class QStackedLayout;

namespace shared {
class BouncingWidget;
class TwoButtonsRowWidget;
class ToolbarWidget;
}  // namespace shared

namespace networking {

// The contact sheet: the contact form and, while a contact is being added,
// the new-relationship page beside it. A toolbar shows the title (and on the
// second page the tour's question mark and "skip"); the footer shows two
// page dots and the back and forward buttons.
class AddContactPage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int slideOffset READ slideOffset WRITE setSlideOffset)
public:
    static constexpr int kSlideMs = 500;

    AddContactPage(std::optional<ContactViewItem> contactModel = std::nullopt,
                   std::optional<qint64> contactId = std::nullopt, bool editMode = false, bool updateProfile = false,
                   std::function<void()> onSave = {}, QWidget* parent = nullptr);
    ~AddContactPage() override;

    bool isTwoPage() const { return m_twoPages; }
    shared::Rx<int> currentPage{0};
    shared::Rx<std::optional<qint64>> savedContactId;

    void getNextPage();
    void getPreviousPage();
    void changePage(int index);
    QString changeTitle() const;
    QString getLeftKey() const;
    QString getRightKey() const;
    bool isLoading() const;

    // For screens and tests: the parts as shown.
    AddEditContactPage* contactForm() const { return m_form; }
    AddNewRelationshipPage* relationshipPage() const { return m_relationship; }
    shared::ToolbarWidget* toolbar() const { return m_toolbar; }
    QLabel* title() const;
    shared::BouncingWidget* questionMark() const { return m_question; }
    shared::BouncingWidget* skip() const { return m_skip; }
    QList<QWidget*> dots() const { return m_dots; }
    shared::TwoButtonsRowWidget* buttons() const { return m_buttons; }
    // The dot's colour as painted.
    static QColor dotColor(const QWidget* dot);
    bool isSliding() const;
    int slideOffset() const { return m_offset; }
    void setSlideOffset(int offset);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close();
    void slideTo(int page);
    void showState();
    void layoutPages();

    std::optional<ContactViewItem> m_contactModel;
    std::optional<qint64> m_contactId;
    bool m_editMode;
    bool m_updateProfile;
    std::function<void()> m_onSave;
    bool m_twoPages;
    int m_offset = 0;

    shared::ToolbarWidget* m_toolbar = nullptr;
    shared::BouncingWidget* m_question = nullptr;
    shared::BouncingWidget* m_skip = nullptr;
    QWidget* m_viewport = nullptr;
    QPointer<AddEditContactPage> m_form;
    QPointer<AddNewRelationshipPage> m_relationship;
    qint64 m_relationshipFor = 0;  // the contact the second page works on
    QWidget* m_busy = nullptr;
    QList<QWidget*> m_dots;
    shared::TwoButtonsRowWidget* m_buttons = nullptr;
    QPropertyAnimation* m_slide = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
