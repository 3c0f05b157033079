#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include "presentation/tasks/task_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"

class QLineEdit;
class QVBoxLayout;

namespace shared {
class BouncingWidget;
class SmartRefresher;
}  // namespace shared

class QVariantAnimation;

namespace presentation {

class TaskListView;

// The tasks tab's search toggle: a search icon, or a close mark while
// searching; the two switch with a fade and a quarter turn.
class TaskSearchToggle : public QPushButton {
    Q_OBJECT
public:
    explicit TaskSearchToggle(QWidget* parent = nullptr);

    // How far the switch to the current icon has come (1 when it rests).
    qreal progress() const;
    bool searching() const { return m_searching; }
    void setSearching(bool searching);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_searching = false;
    QVariantAnimation* m_switch;
    QPixmap m_icons[2];  // the search icon and the close mark
    qreal m_iconRatio = 0;
};

// The tasks tab of the phone layout: the six smart lists as tiles with
// counts, the organisation's project lists, a search over the tasks created
// in this run and a button for a new task. It works on the untagged shared
// TaskController, registering one (and removing only that one) when none is.
class TaskPage : public QWidget {
    Q_OBJECT
public:
    explicit TaskPage(QWidget* parent = nullptr);
    ~TaskPage() override;

    // Whether the tab shows its search; the top bar and the page share it,
    // through the service locator (a reset locator starts with none).
    static shared::Rx<bool>& isSearching();
    // The tab's top bar: the title and today's date, the search toggle and the more button.
    static QWidget* navBar();
    static void closeSearch();
    // The more button's entries for the current state, by label key.
    static QStringList moreEntries();

    TaskController* controller() const { return m_controller; }
    bool madeController() const { return m_madeController; }
    QList<QWidget*> tiles() const { return m_tiles; }
    QWidget* projectsCard() const { return m_projects; }
    QWidget* projectsHeading() const { return m_heading; }
    QList<QWidget*> projectRows() const { return m_projectRows; }
    QLineEdit* searchField() const { return m_search; }
    // Pulling the home list down reloads the lists and the counts.
    shared::SmartRefresher* homeRefresher() const { return m_refresher; }
    TaskListView* searchResults() const { return m_results; }
    QPushButton* addButton() const { return m_addButton; }
    // The press wrappers that shrink the tiles and the add button while pressed.
    QList<shared::BouncingWidget*> tileTaps() const { return m_tileTaps; }
    shared::BouncingWidget* addTap() const { return m_add; }
    // The picture of the layer that is fading out, painted over the one
    // fading in while the search opens or closes; hidden at rest.
    QWidget* fadeCover() const { return m_cover; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showHome();
    QCoro::Task<> refreshHome();
    void showSearch(bool searching);
    void crossFade();

    TaskController* m_controller = nullptr;
    bool m_madeController = false;
    shared::Worker m_searchWorker;
    QLineEdit* m_search = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    QWidget* m_home = nullptr;
    QList<QWidget*> m_tiles;
    QWidget* m_heading = nullptr;
    QWidget* m_projects = nullptr;
    QVBoxLayout* m_projectColumn = nullptr;
    QList<QWidget*> m_projectRows;
    TaskListView* m_results = nullptr;
    QPushButton* m_addButton = nullptr;
    shared::BouncingWidget* m_add = nullptr;
    QList<shared::BouncingWidget*> m_tileTaps;
    QWidget* m_cover = nullptr;
    QVariantAnimation* m_fade = nullptr;
};

// One smart list of the shared TaskController on a page of its own.
class SmartListPage : public QWidget {
    Q_OBJECT
public:
    explicit SmartListPage(TaskSmartList smartList, QWidget* parent = nullptr);

    TaskSmartList smartList() const { return m_smartList; }
    TaskListView* listView() const { return m_list; }

private:
    TaskSmartList m_smartList;
    TaskListView* m_list = nullptr;
};

}  // namespace presentation
