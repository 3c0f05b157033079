/*
 * Keeps the draft of one meeting in plain members, beside pointers to the widgets of the form.
 * Changes to the draft have public methods of their own, and the inline accessors only read, so
 * they can be called at any time without altering the form. Searching, creating and picking a
 * value are coroutines, which may suspend midway while the event loop goes on and other methods
 * run. The member functions among them use the sheet itself after resuming, so it has to outlive
 * them.
 */
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "presentation/calendar/calendar_controller.h"
#include "presentation/calendar/new_meeting_rules.h"

// Declarations are enough here because the header only stores and returns pointers to these types;
// code that calls into them includes the Qt headers itself.
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace presentation {

namespace tasks_detail {
class TaskSheetSurface;
}

// The form of a new meeting: a scheduled one with its day, time, length,
// repetition and reminder, or a link that works from now on; colleagues
// (unless it belongs to a conversation) and guests by e-mail. It searches
// and creates through its CalendarController.
class NewMeetingSheet : public QWidget {
    Q_OBJECT
public:
    NewMeetingSheet(CalendarController* controller, std::optional<QDateTime> start = std::nullopt,
                    std::optional<QString> title = std::nullopt, std::optional<QString> conversationId = std::nullopt,
                    bool desktop = true, QWidget* parent = nullptr);

    // Shows the sheet over `controller` through the app router; completes when it closes.
    static QCoro::Task<> open(CalendarController* controller, std::optional<QDateTime> start = std::nullopt,
                              std::optional<QString> title = std::nullopt,
                              std::optional<QString> conversationId = std::nullopt);

    bool isDesktop() const { return m_desktop; }
    MeetingKind kind() const { return m_kind; }
    const QDateTime& start() const { return m_start; }
    // Derived on every call, so it cannot drift from the start or the length. addSecs takes
    // seconds, hence the factor 60: 45 minutes from 23:30 add 2700 s and end at 00:15 on the next
    // day.
    QDateTime end() const { return m_start.addSecs(m_duration * 60); }
    int duration() const { return m_duration; }
    MeetingRepeat repeat() const { return m_repeat; }
    int reminder() const { return m_reminder; }
    // A reference to the sheet's own list, as with results(): it shows later changes and must not
    // outlive the sheet, whereas pickedSsoIds() returns a list by value.
    const QList<QString>& guests() const { return m_guests; }
    QList<QString> pickedSsoIds() const;
    const QList<conversation_domain::UserEntity>& results() const { return m_results; }
    bool searching() const { return m_searching; }
    bool creating() const { return m_creating; }
    bool canCreate() const;
    bool pickerOpen() const { return m_pickerOpen; }

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* guestField() const { return m_guestInput; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* kindButton(MeetingKind kind) const;
    QPushButton* durationChip(int minutes) const;
    QPushButton* dateField() const { return m_date; }
    QPushButton* timeField() const { return m_time; }
    QLabel* endsLine() const { return m_ends; }
    QPushButton* repeatField() const { return m_repeatField; }
    QPushButton* reminderField() const { return m_reminderField; }
    QPushButton* addPeopleChip() const { return m_addPeople; }
    QWidget* colleaguesSection() const { return m_colleagues; }
    QWidget* whenSection() const { return m_when; }
    QWidget* reminderSection() const { return m_reminderSection; }
    QWidget* resultsList() const { return m_resultsBox; }
    QList<QPushButton*> resultRows() const { return m_resultRows; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* closeButton() const { return m_close; }

    void setKind(MeetingKind kind);
    void setDuration(int minutes);
    void setRepeat(MeetingRepeat repeat);
    void setReminder(int minutes);
    void setStart(const QDateTime& start);
    void addGuest();
    void togglePeople();
    void togglePicked(const conversation_domain::UserEntity& user);
    QCoro::Task<> searchPeople();
    QCoro::Task<> create();

private:
    void refresh();
    void showGuests();
    void showPicked();
    void showResults();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();
    // T is deduced from `label`, `current` and `apply` together, so all three must agree: with
    // MeetingRepeat, NewMeetingRules::repeatLabel and setRepeat fit as they are. A label function
    // that takes only the minutes needs an adapter with the second parameter. `values` is held by
    // reference across suspensions, so pass a container that outlives the task, such as the
    // namespace-level arrays of the rules header.
    template <class T, class Values>
    QCoro::Task<> pickFrom(QPushButton* anchor, const Values& values, QString (*label)(T, const QDateTime&), T current,
                           void (NewMeetingSheet::*apply)(T));

    // Not owned: the QPointer turns null when the controller is destroyed, which can happen while
    // a coroutine is suspended, so a check made before a co_await doesn't hold after it.
    QPointer<CalendarController> m_controller;
    std::optional<QString> m_conversationId;
    // Has no initializer, unlike the flags below, so the constructor has to set it.
    bool m_desktop;
    MeetingKind m_kind = MeetingKind::scheduled;
    QDateTime m_start;
    // In minutes, like the reminder; both defaults match those of NewMeetingRules::Form and occur
    // in kMeetingDurations and kMeetingReminders.
    int m_duration = 30;
    MeetingRepeat m_repeat = MeetingRepeat::none;
    int m_reminder = 10;
    // Whole entities, held apart from m_results, so a pick doesn't depend on its person being in
    // the latest search results.
    QList<conversation_domain::UserEntity> m_picked;
    QList<QString> m_guests;
    bool m_pickerOpen = false;
    QList<conversation_domain::UserEntity> m_results;
    bool m_searching = false;
    int m_searchCount = 0;
    bool m_creating = false;

    // The pointers from here on free nothing themselves, and the class declares no destructor; the
    // widgets' lifetime rests on Qt's parent-child ownership.
    tasks_detail::TaskSheetSurface* m_surface = nullptr;
    QWidget* m_close = nullptr;
    QLineEdit* m_title = nullptr;
    QList<QPushButton*> m_kinds;
    QWidget* m_when = nullptr;
    QWidget* m_linkNote = nullptr;
    QPushButton* m_date = nullptr;
    QPushButton* m_time = nullptr;
    QList<QPushButton*> m_durations;
    QLabel* m_ends = nullptr;
    QPushButton* m_repeatField = nullptr;
    QWidget* m_colleagues = nullptr;
    QWidget* m_pickedBox = nullptr;
    QPushButton* m_addPeople = nullptr;
    QWidget* m_picker = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_searchBusy = nullptr;
    QScrollArea* m_resultsScroll = nullptr;
    QWidget* m_resultsBox = nullptr;
    QVBoxLayout* m_resultsColumn = nullptr;
    QList<QPushButton*> m_resultRows;
    QWidget* m_guestBox = nullptr;
    QLineEdit* m_guestInput = nullptr;
    QWidget* m_reminderSection = nullptr;
    QPushButton* m_reminderField = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace presentation
