#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QList>
#include <QWidget>

#include "common/date_time.h"
#include "common/stream.h"
#include "domain/modules/reminders/entities/reminder_entity.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace shared {
class EditTextRoundedWidget;
class SelectableFieldWidget;
}  // namespace shared

namespace networking {

// The rows of the mark-as-contacted sheet, in display order.
enum class ContactedFormRow { header, contactedDate, interactionKinds, note, nextReminder };

// The mark-as-contacted sheet's state, one per opening: when and how the
// user was in touch with the contact, a note, and a next reminder noted
// through the next-reminder field.
class MarkContactedController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Clock = std::function<common::DateTime()>;
    explicit MarkContactedController(Clock now = common::DateTime::now, QObject* parent = nullptr);

    shared::RxList<ContactedFormRow> formItems;
    shared::Rx<std::optional<ContactViewItem>> contactItem;
    shared::Rx<SelectedContactedDateViewItem> contactedDateItem;
    shared::Rx<ListInteractionInfoViewItem> interactionKinds;
    shared::Rx<shared::EditTextViewItem> notesItem;
    shared::Rx<std::optional<domain::ReminderEntity>> pendingReminder;
    std::optional<CurrentUserItem> header;
    std::optional<SetReminderViewItem> reminderItem;

    // Loads the contact silently, then the rows.
    void getUserDetails(qint64 contactId);
    void initItems();
    // The kind and the note; `onValid` only when both are there.
    void validateData(std::function<void()> onValid);
    // Logs the interaction and then adds the noted next reminder for the
    // contact; `onDone` once both are saved.
    void markAsContacted(std::function<void()> onDone);
    // Notes the next reminder chosen in the field.
    void setReminderParams(const QString& message, const common::DateTime& date);
    void selectKind(InteractionActionType action);
    void selectContactedDate(ContactedDateType type, const common::DateTime& date);

private:
    void addPendingReminder(std::function<void()> onDone);

    Clock m_now;
    bool m_interactionSaved = false;  // a retried save after a failed reminder logs no second interaction
};

// The contacted-date button: the chosen option's title, or a custom day as
// "5/3/2026"; a tap opens the contacted-date choice.
class SelectContactedDateWidget : public QWidget {
    Q_OBJECT
public:
    SelectContactedDateWidget(const SelectedContactedDateViewItem& item,
                              std::function<void(ContactedDateType, const common::DateTime&)> onChange,
                              QWidget* parent = nullptr);
    void setItem(const SelectedContactedDateViewItem& item);
    static QString textOf(const SelectedContactedDateViewItem& item);
    QPushButton* button() const { return m_button; }

private:
    QPushButton* m_button;
    std::function<void(ContactedDateType, const common::DateTime&)> m_onChange;
};

// One tile: the action's icon, its caption for the relationship facts, and
// the value or placeholder; teal while selected.
class InteractionsInfoWidget : public QWidget {
    Q_OBJECT
public:
    InteractionsInfoWidget(const InteractionsInfoViewItem& item, std::function<void()> onTap, int width,
                           QWidget* parent = nullptr);
    void setItem(const InteractionsInfoViewItem& item);
    const InteractionsInfoViewItem& item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    InteractionsInfoViewItem m_item;
    std::function<void()> m_onTap;
};

// A row of tiles, each a quarter (for four) of the width less 24, and the
// list's error line. In single-choice mode a tap selects that tile alone and
// clears the error; then the tap is reported.
class ListInteractionsInfoWidget : public QWidget {
    Q_OBJECT
public:
    ListInteractionsInfoWidget(bool singleChoice, std::function<void(const InteractionsInfoViewItem&)> onTap,
                               shared::Rx<ListInteractionInfoViewItem>* list, QWidget* parent = nullptr);
    QList<InteractionsInfoWidget*> tiles() const { return m_tiles; }
    QLabel* errorLine() const { return m_error; }
    static int tileWidth(int width, int count) { return count > 0 ? width / count - 24 : 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(const ListInteractionInfoViewItem& list);
    void place();

    bool m_singleChoice;
    std::function<void(const InteractionsInfoViewItem&)> m_onTap;
    shared::Rx<ListInteractionInfoViewItem>* m_list;
    QWidget* m_row;
    QLabel* m_error;
    QList<InteractionsInfoWidget*> m_tiles;
    common::Subscription m_subscription;
};

// One logged interaction: the kind's icon and title, the date at the end,
// and the message below when there is one.
class InteractionWidget : public QWidget {
    Q_OBJECT
public:
    explicit InteractionWidget(InteractionViewItem item, QWidget* parent = nullptr);
    QLabel* message() const { return m_message; }

private:
    QLabel* m_message = nullptr;
};

// The next-reminder field: shows the chosen time; a tap opens the catch-up
// sheet in reminder mode. Its save takes the note and id into the record
// and reports the time text, the note and the chosen moment.
class SetReminderWidget : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(const QString& text, const QString& note, const common::DateTime& moment)>;
    SetReminderWidget(SetReminderViewItem* item, OnChange onChange, bool isEditing, QWidget* parent = nullptr);
    void open();
    shared::SelectableFieldWidget* field() const { return m_field; }

private:
    SetReminderViewItem* m_item;
    OnChange m_onChange;
    bool m_isEditing;
    shared::SelectableFieldWidget* m_field;
};

// The mark-as-contacted sheet: the contact's card, the contacted date, the
// four kinds, the note and the next-reminder field. Save logs the
// interaction (and the noted reminder), shows "mark_contacted_done" and,
// 300 ms later, runs `onDone`.
class MarkAsContactedPage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDoneDelay{300};
    MarkAsContactedPage(qint64 contactId, std::function<void()> onDone,
                        MarkContactedController::Clock now = common::DateTime::now, QWidget* parent = nullptr);

    MarkContactedController* controller() const { return m_controller; }
    void onSave();

    SelectContactedDateWidget* contactedDate() const { return m_date; }
    ListInteractionsInfoWidget* kinds() const { return m_kinds; }
    shared::EditTextRoundedWidget* notesField() const { return m_notes; }
    SetReminderWidget* reminderField() const { return m_reminder; }
    QLabel* headerCard() const { return m_header; }

private:
    void build();

    MarkContactedController* m_controller;
    std::function<void()> m_onDone;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_header = nullptr;
    SelectContactedDateWidget* m_date = nullptr;
    ListInteractionsInfoWidget* m_kinds = nullptr;
    shared::EditTextRoundedWidget* m_notes = nullptr;
    SetReminderWidget* m_reminder = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
