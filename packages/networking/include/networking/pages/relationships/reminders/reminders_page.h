#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "networking/view_items/form_items.h"
#include "networking/view_items/view_items.h"

class QStackedWidget;
class QTabBar;
class QVariantAnimation;

namespace networking {

class CategoryRemindersListWidget;
class SearchWidget;

// The reminder categories under a tab bar, one tab per category item; the
// shown tab's list fills the rest (with a limit, the section takes only the
// shown list's height). A tab's tap shows its list at once and reports its
// index once; changeTabPosition moves the tab, shows its list once the move
// has settled and reports nothing. The box's height follows the shown list
// over kHeightMs and the list that goes fades out over kFadeMs above the one
// that comes; both stand still (take their end at once) while animations are
// disabled.
class YourRemindersSectionWidget : public QWidget {
    Q_OBJECT
public:
    YourRemindersSectionWidget(QList<ReminderCategoryViewItem> categories, std::optional<int> limit, bool searching,
                               std::optional<int> initialIndex = std::nullopt,
                               std::function<void(int)> onTabChange = {},
                               std::function<void(const ContactViewItem&)> onRowTap = {}, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    int shownIndex() const;
    CategoryRemindersListWidget* listAt(int index) const { return m_lists.value(index); }
    void setSearching(bool searching);
    static constexpr int kSettleMs = 300;
    static constexpr int kHeightMs = 350;
    static constexpr int kFadeMs = 250;
    void changeTabPosition(int index);

    // The box of the lists, and the picture of the list fading out while a
    // change of tab cross-fades (none otherwise).
    QStackedWidget* box() const { return m_stack; }
    QWidget* fadingList() const { return m_fade; }

private:
    void showList(int index);
    void fitHeight();

    std::optional<int> m_limit;
    bool m_moving = false;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    QList<CategoryRemindersListWidget*> m_lists;
    std::function<void(int)> m_onTabChange;
    QVariantAnimation* m_height = nullptr;
    QPointer<QWidget> m_fade;
};

// Every reminder category of the user, "your_reminder": the contact search
// above the missed, this week's and upcoming tabs. Typing searches the
// user's own contacts and every tab shows the results; clearing goes back.
class RemindersPage : public QWidget {
    Q_OBJECT
public:
    explicit RemindersPage(std::optional<int> firstTab = std::nullopt, QWidget* parent = nullptr);

    bool searching() const { return m_searching; }
    SearchWidget* search() const { return m_search; }
    YourRemindersSectionWidget* section() const { return m_section; }

private:
    void setSearching(bool searching);

    bool m_searching = false;
    SearchWidget* m_search;
    YourRemindersSectionWidget* m_section;
};

// The recent contacts, "recent_interactions": the contact search above the
// recent category's list. Typing searches the recent contacts (in lower
// case) and the list shows the results; clearing goes back to the list.
class RecentRemindersPage : public QWidget {
    Q_OBJECT
public:
    explicit RecentRemindersPage(QWidget* parent = nullptr);

    bool searching() const { return m_searching; }
    SearchWidget* search() const { return m_search; }
    CategoryRemindersListWidget* list() const { return m_list; }

private:
    void setSearching(bool searching);

    bool m_searching = false;
    SearchWidget* m_search;
    CategoryRemindersListWidget* m_list;
};

// The blank shape of the home page's reminders section while it loads: a
// white block 216 high with rounded corners, 24 in from either side.
class ReminderSectionPlaceholderWidget : public QWidget {
    Q_OBJECT
public:
    explicit ReminderSectionPlaceholderWidget(QWidget* parent = nullptr);
    // The block, in the widget's coordinates.
    QRectF block() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace networking
