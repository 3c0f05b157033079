#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/date_time.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace shared {
class AnimatedSwitch;
}

class QVariantAnimation;

namespace conversation {

// What a published poll is made of.
struct PollDraft {
    bool anonymous = false;
    std::optional<common::DateTime> closesAt;
    bool multiple = false;
    QList<QString> options;
    QString question;

    bool operator==(const PollDraft&) const = default;
};

// How long after publishing a poll closes by itself.
enum class CloseAfter { hour, day, threeDays, week };

inline constexpr std::array<CloseAfter, 4> kCloseAfterChoices{CloseAfter::hour, CloseAfter::day, CloseAfter::threeDays,
                                                              CloseAfter::week};
std::chrono::seconds closeAfterDuration(CloseAfter choice);
QString closeAfterLabelKey(CloseAfter choice);

// The form in which a member writes a poll: the question, two to ten
// options that can be moved and removed, and anonymous voting, multiple
// answers and closing after a chosen time. Publishing hands the draft to
// `onCreate`; the sheet closes when it answers true and returns to editing,
// with everything kept, when it answers false.
class CreatePollSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxQuestion = 300;
    static constexpr int maxOption = 100;
    static constexpr int minOptions = 2;
    static constexpr int maxOptions = 10;

    using OnCreate = std::function<QCoro::Task<bool>(PollDraft)>;

    // `close` closes the sheet; by default it pops the sheet's route.
    CreatePollSheet(QString title, OnCreate onCreate, std::function<void()> close = {}, QWidget* parent = nullptr);

    // The trimmed texts of the options that are not blank, in display order.
    QList<QString> filledOptions() const;
    bool canPublish() const;
    bool busy() const { return m_busy; }
    CloseAfter closeAfter() const { return m_closeAfter; }

    // The parts a person uses, for tests.
    QPlainTextEdit* questionField() const { return m_question; }
    QLabel* questionCounter() const { return m_counter; }
    int optionCount() const { return int(m_options.size()); }
    QLineEdit* optionField(int index) const { return m_options.value(index).field; }
    QToolButton* upButton(int index) const { return m_options.value(index).up; }
    QToolButton* downButton(int index) const { return m_options.value(index).down; }
    QToolButton* removeButton(int index) const { return m_options.value(index).remove; }
    QWidget* addButton() const { return m_add; }
    QWidget* toggleRow(const QString& titleKey) const;
    QWidget* closeAfterChip(CloseAfter choice) const;
    // How far a close-after chip shows the chosen look, 0 to 1; it moves over `chipLookMs`.
    qreal chipLook(CloseAfter choice) const;
    static constexpr int chipLookMs = 150;
    QWidget* closeAfterPicker() const { return m_picker; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* publishButton() const { return m_publish; }
    QToolButton* closeButton() const { return m_closeButton; }
    QWidget* grabHandle() const { return m_handle; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OptionField {
        QWidget* row = nullptr;
        QLineEdit* field = nullptr;
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        QToolButton* remove = nullptr;
    };
    struct ToggleRow {
        QString titleKey;
        QWidget* row = nullptr;
        shared::AnimatedSwitch* toggle = nullptr;
        bool* flag = nullptr;
    };

    QWidget* buildHeader(const QString& title);
    QWidget* buildBody();
    QWidget* buildFooter();
    QWidget* buildToggleRow(const QString& titleKey, const QString& descriptionKey, bool* flag);
    QWidget* buildCloseAfterPicker();
    void addOption();
    void removeOption(QWidget* row);
    void moveOption(QWidget* row, int delta);
    void placeOptions();
    void refresh();
    void flip(bool* flag);
    void chooseCloseAfter(CloseAfter choice);
    QCoro::Task<> publish();

    QString m_title;
    OnCreate m_onCreate;
    std::function<void()> m_close;
    bool m_anonymous = false;
    bool m_multiple = false;
    bool m_closeAutomatically = false;
    CloseAfter m_closeAfter = CloseAfter::day;
    bool m_busy = false;
    bool m_dialog = false;

    QWidget* m_handle = nullptr;
    QToolButton* m_closeButton = nullptr;
    QPlainTextEdit* m_question = nullptr;
    QLabel* m_counter = nullptr;
    QVBoxLayout* m_optionsLayout = nullptr;
    QList<OptionField> m_options;
    QWidget* m_add = nullptr;
    QList<ToggleRow> m_toggles;
    QWidget* m_picker = nullptr;
    QList<std::pair<CloseAfter, QPushButton*>> m_chips;
    QHash<QPushButton*, QVariantAnimation*> m_chipLooks;
    void paintChip(QPushButton* chip, qreal chosen);
    QPushButton* m_cancel = nullptr;
    QPushButton* m_publish = nullptr;
};

}  // namespace conversation
