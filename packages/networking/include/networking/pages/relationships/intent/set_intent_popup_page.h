#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "common/stream.h"
#include "networking/pages/relationships/intent/set_intent_controller.h"

class QLabel;
class QVariantAnimation;
class QPushButton;
class QStackedLayout;

namespace shared {
class EditTextRoundedWidget;
}

namespace networking {

class RecipientContactWidget;

// One chip of a catch-up row: a rounded pill with the translated title, teal
// while selected, with a selection circle when asked for.
class CatchUpChip : public QAbstractButton {
    Q_OBJECT
public:
    CatchUpChip(const ChipViewItem& chip, bool showMark, QWidget* parent = nullptr);
    void setChip(const ChipViewItem& chip);
    const ChipViewItem& chip() const { return m_chip; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChipViewItem m_chip;
    bool m_showMark;
};

// A titled row of chips with its error line. With `onIndex` a tap only
// reports the chip's position; otherwise it selects that chip alone and,
// 350 ms later while the row is still there, reports it to `onChip`.
class CatchUpWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReportDelay{350};
    CatchUpWidget(const shared::Rx<ChipListViewItem>& list, std::function<void(const ChipViewItem&)> onChip,
                  std::function<void(int)> onIndex = {}, bool showMark = false, QWidget* parent = nullptr);

    QList<CatchUpChip*> chips() const { return m_chips; }
    QLabel* title() const { return m_title; }
    QLabel* errorLine() const { return m_error; }

private:
    void show(const ChipListViewItem& list);
    void tap(int position);

    const shared::Rx<ChipListViewItem>& m_list;
    std::function<void(const ChipViewItem&)> m_onChip;
    std::function<void(int)> m_onIndex;
    bool m_showMark;
    QLabel* m_title;
    QWidget* m_row;
    QLabel* m_error;
    QList<CatchUpChip*> m_chips;
    common::Subscription m_subscription;
};

// Pages side by side, one shown; moving to another slides over 500 ms
// (ease-in) and jumping shows it at once. Only code moves it.
class StepPager : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMoveMs = 500;
    explicit StepPager(QList<QWidget*> pages, QWidget* parent = nullptr);
    int currentIndex() const { return m_index; }
    void animateTo(int index);
    void jumpTo(int index);
    QWidget* page(int index) const { return m_pages.value(index); }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_pages;
    QVariantAnimation* m_slide;
    int m_index = 0;
    qreal m_offset = 0;  // the shown position, between two pages while sliding
};

// The catch-up sheet: the contact, a note and, by the intent's mode, the
// three interaction steps (how, when, the summary) or the two reminder
// steps (a quick choice, then the chosen moment with the calendar), above
// "cancel" and "save". Save hands the next-reminder text, the note and the
// record's id to `onSave`: at once in editing mode, after the interaction or
// reminder was saved otherwise.
class SetIntentPopupPage : public QWidget {
    Q_OBJECT
public:
    using OnSave =
        std::function<void(std::optional<QString> text, std::optional<QString> note, std::optional<qint64> id)>;
    static constexpr std::chrono::milliseconds kInitialJump{300};

    SetIntentPopupPage(IntentViewItem intent, OnSave onSave, bool isEditing,
                       SetIntentController::Clock now = common::DateTime::now, QWidget* parent = nullptr);

    SetIntentController* controller() const { return m_controller; }
    const IntentViewItem& intent() const { return m_intent; }
    bool validateSaveBtn() const;
    void onSave();
    void selectHowInteraction();
    void selectWhenInteraction();
    void editSelectedTags(int index);

    StepPager* pager() const { return m_pager; }
    CatchUpWidget* howRow() const { return m_how; }
    CatchUpWidget* whenRow() const { return m_when; }
    CatchUpWidget* summaryRow() const { return m_summary; }
    CatchUpWidget* nextReminderRow() const { return m_next; }
    QPushButton* customDateLine() const { return m_customDate; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    shared::EditTextRoundedWidget* notesField() const { return m_notes; }
    bool showsLoading() const;
    RecipientContactWidget* recipient() const { return m_recipient; }

private:
    void build();
    void refreshSave();
    void moveOn();
    void _customDate();

    IntentViewItem m_intent;
    OnSave m_onSave;
    bool m_isEditing;
    SetIntentController* m_controller;
    QStackedLayout* m_stack = nullptr;
    RecipientContactWidget* m_recipient = nullptr;
    shared::EditTextRoundedWidget* m_notes = nullptr;
    StepPager* m_pager = nullptr;
    CatchUpWidget* m_how = nullptr;
    CatchUpWidget* m_when = nullptr;
    CatchUpWidget* m_summary = nullptr;
    CatchUpWidget* m_next = nullptr;
    QPushButton* m_customDate = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
