#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "presentation/tasks/task_view_item.h"

class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace presentation {

// The tones of the home page's pills, in their fixed order.
enum class HomePillTone { warn, info, neutral, done, quiet };

struct HomeItem {
    QString title;
    std::optional<QString> detail;
    std::optional<std::pair<QString, HomePillTone>> pill;
    QStringList tags;
    std::optional<QString> origin;
    std::function<void()> onTap;
};

struct HomeMeeting {
    QString time;
    QString title;
    std::optional<QString> brief;
    bool isPast = false;
    std::function<void()> onJoin;
    std::function<void()> onTap;
};

struct HomeChat {
    QString name;
    QString text;
    QString meta;
    std::optional<QColor> color;
    std::function<void()> onTap;
};

struct HomeGoal {
    QString label;
    QString value;
    QString suffix;
    QString note;
    int percent = 0;
};

// The home page's built-in sample day.
struct HomeSample {
    static const QList<HomeMeeting>& meetings();
    static QList<HomeItem> nextUp();
    static QList<HomeChat> catchUp();
    static HomeItem review();
    static QList<HomeGoal> goals();
    static QStringList suggestions();
    static QString summary();
};

namespace home_rules {
// The greeting key of the local hour: morning to 11, afternoon to 17, evening after.
QString greetingKey(int hour);
// The greeting line: greeting + ", " + first name + "." or greeting + ".".
QString greeting(const QDateTime& now, const QString& firstName);
// The pill colours (background, text) of a tone, by its position.
std::pair<QColor, QColor> pillColors(HomePillTone tone);
// The initials of a name: the first letters of its first two words.
QString initials(const QString& name);
bool isWide(int width);
}  // namespace home_rules

struct DesktopHomePageArgs {
    bool chatEnabled = false;
    std::function<void(const TaskRow&)> onOpenTask;
    std::function<void(const QString&)> onOpenChat;
    std::function<void()> onOpenCalendar;
    // The clock the date and the greeting read; empty, the wall clock (tests set their own).
    std::function<QDateTime()> clock;
};

// The desktop day view for users of the CRM: a greeting with an ask field
// and cards with the next things to do, today's meetings, chats to catch up
// on, agent work to review and this week's goals. The date and the greeting
// are live; the cards hold built-in sample content.
class DesktopHomePage : public QWidget {
    Q_OBJECT
public:
    explicit DesktopHomePage(DesktopHomePageArgs args, QWidget* parent = nullptr);
    ~DesktopHomePage() override;

    void setChatEnabled(bool chatEnabled);
    bool isExpanded() const { return m_expanded; }
    int shownNextUpRows() const;
    QString footerText() const;
    QWidget* footerButton() const;
    QString greetingText() const;
    QString dateText() const;
    QLineEdit* askField() const { return m_ask; }
    QList<QWidget*> chips() const { return m_chips; }
    bool twoColumns() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void relayout();
    void showNextUp();

    DesktopHomePageArgs m_args;
    QTimer* m_timer = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_greeting = nullptr;
    QLineEdit* m_ask = nullptr;
    QWidget* m_askBar = nullptr;
    QList<QWidget*> m_chips;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_cards = nullptr;
    QList<QWidget*> m_nextRows;
    QWidget* m_footer = nullptr;
    QLabel* m_footerText = nullptr;
    bool m_expanded = false;
    bool m_wide = false;
};

}  // namespace presentation
