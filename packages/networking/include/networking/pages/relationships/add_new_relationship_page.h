#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "networking/pages/relationships/add_new_relationship_controller.h"
#include "shared/widgets/tour/coach_mark_overlay.h"

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace shared {
class EditTextRoundedWidget;
}

namespace networking {

class GroupSelectWidget;
class SetRecurrencyWidget;
class SetReminderWidget;

// The add-contact wizard's second page for the contact just saved: its
// card, the recurring reminder, a one-time reminder, its groups and its
// notes, in one scrolled column. The reminders are stored by their own
// sheets; `onSaveData` stores the notes and groups, runs `onDone` and then
// opens the contact's relationship page. Until its reminder step is passed
// a guided tour points out the four fields when the contact has arrived.
class AddNewRelationshipPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTourDelayMs = 500;
    static constexpr int kOpenPageDelayMs = 500;

    // `contactId` 0: nothing saved yet, and the page stays empty.
    explicit AddNewRelationshipPage(qint64 contactId, QWidget* parent = nullptr);
    ~AddNewRelationshipPage() override;

    AddNewRelationshipController& controller() { return m_controller; }
    // The wizard's save: nothing without a contact or with a field missing.
    void onSaveData(std::function<void()> onDone);
    bool isLoading() const { return m_controller.isLoading.value(); }

    // Prepares the tour over the four fields and shows it 500 ms later, or
    // at once; nothing while the page is empty. The wizard's question mark
    // calls it undelayed.
    void initOnboarding(bool delayed = true);
    const shared::CoachMarkOverlay::Targets& targets() const { return m_targets; }
    shared::CoachMarkOverlay* tutorial() const { return m_tutorial; }

    QWidget* card() const { return m_card; }
    QLabel* cardName() const { return m_cardName; }
    SetRecurrencyWidget* recurrencyField() const { return m_recurrency; }
    SetReminderWidget* reminderField() const { return m_reminder; }
    GroupSelectWidget* groupsField() const { return m_groups; }
    shared::EditTextRoundedWidget* notesField() const { return m_notes; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    void showEntries(const QList<NewRelationshipEntry>& entries);
    QWidget* _childWidget(NewRelationshipEntry entry, int index);
    QWidget* widgetOf(NewRelationshipEntry entry) const;
    void showCard();
    void createTutorial();
    void _createTargets();
    shared::CoachTarget createTarget(NewRelationshipEntry entry, bool hasNext, bool hasPrevious);
    void showTutorial();

    AddNewRelationshipController m_controller;
    qint64 m_contactId;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_busy = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_card = nullptr;
    QWidget* m_avatarBox = nullptr;
    QLabel* m_cardName = nullptr;
    QLabel* m_cardCompany = nullptr;
    SetRecurrencyWidget* m_recurrency = nullptr;
    SetReminderWidget* m_reminder = nullptr;
    GroupSelectWidget* m_groups = nullptr;
    shared::EditTextRoundedWidget* m_notes = nullptr;
    shared::CoachMarkOverlay::Targets m_targets;
    QPointer<shared::CoachMarkOverlay> m_tutorial;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
