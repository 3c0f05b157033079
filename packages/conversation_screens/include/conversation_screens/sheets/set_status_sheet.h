#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include "common/date_time.h"
#include "conversation_domain/entities/member_entity.h"

class QLineEdit;
class QLabel;

namespace conversation {

namespace sheets {
class SheetFrame;
class TapArea;
}  // namespace sheets

// When a custom status clears itself, in the order the sheet offers them.
enum class StatusClearAfter { never, thirtyMinutes, oneHour, fourHours, today, thisWeek };

struct StatusClearAfters {
    static QList<StatusClearAfter> all();
    static QString labelKey(StatusClearAfter value);
    // The end of a status set at `now` (local time); none for `never`.
    // "today" ends at 23:59:59 of the local date, "this week" at 23:59:59 of
    // the coming Sunday (today on a Sunday), reached by calendar days so a
    // clock change in between does not move it by an hour.
    static std::optional<common::DateTime> expiresAt(StatusClearAfter value,
                                                     const QDateTime& now = QDateTime::currentDateTime());
};

struct StatusPreset {
    QString emoji;
    QString textKey;
    StatusClearAfter clearAfter;
};

// Sets, changes or clears the user's custom status: an emoji, a short text
// and when it clears itself; five ready-made statuses and six clear-after
// choices. Saving goes through MyStatusSetting::save; the sheet closes when
// it succeeds and stays as it was when it fails. While a save or clear is
// under way the buttons do nothing, so one tap sends one request.
class SetStatusSheet : public QWidget {
    Q_OBJECT
public:
    explicit SetStatusSheet(QWidget* parent = nullptr);

    static const QList<StatusPreset>& presets();

    QLineEdit* field() const { return m_field; }
    QWidget* emojiButton() const;
    QWidget* saveButton() const;
    QWidget* clearButton() const;  // null without a status at opening
    QWidget* clearFieldButton() const;
    QWidget* closeButton() const;
    QWidget* handle() const;
    QList<QWidget*> presetRows() const { return m_presetRows; }
    QList<QWidget*> chips() const { return m_chips; }

    const QString& emoji() const { return m_emoji; }
    StatusClearAfter clearAfter() const { return m_clearAfter; }
    bool busy() const { return m_busy; }
    bool canSave() const;

    // What the emoji button picks, also used by tests in place of the picker.
    void setEmoji(const QString& emoji);
    void usePreset(const StatusPreset& preset);
    void chooseClearAfter(StatusClearAfter value);

private:
    QWidget* buildField();
    QWidget* buildPresets();
    QWidget* buildChips();
    QWidget* buildBottom();
    void refresh();
    void save();
    void clear();
    void pickEmoji();

    std::optional<conversation_domain::MemberStatusEntity> m_initial;
    QString m_emoji;
    StatusClearAfter m_clearAfter = StatusClearAfter::today;
    bool m_busy = false;
    sheets::SheetFrame* m_frame = nullptr;
    QWidget* m_close = nullptr;
    QLineEdit* m_field = nullptr;
    sheets::TapArea* m_emojiButton = nullptr;
    QWidget* m_clearField = nullptr;
    QWidget* m_save = nullptr;
    QWidget* m_clear = nullptr;
    QList<QWidget*> m_presetRows;
    QList<QWidget*> m_chips;
};

}  // namespace conversation
