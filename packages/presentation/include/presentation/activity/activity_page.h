#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include "presentation/activity/activity_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace presentation {

// The entry list of the activity page: period headings, rows, the empty
// block and the button for older entries, as one painted list.
class ActivityListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { heading, entry, empty, older };
    struct Line {
        Kind kind = Kind::entry;
        ActivityPeriod period = ActivityPeriod::today;
        ActivityViewItem item;
        bool unread = false;
        bool selected = false;
    };
    using QAbstractListModel::QAbstractListModel;
    // Takes the lines; true when rows came or went (the view must lay them
    // out again), false when only their marks changed.
    bool setLines(QList<Line> lines);
    const Line& line(int row) const { return m_lines.at(row); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    // The row of entry `id`; -1 when it is not listed.
    int rowOf(const QString& id) const;

private:
    QList<Line> m_lines;
};

class ActivityRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Paints the initials avatar of an entry, with the kind badge when asked.
void paintActivityAvatar(QPainter& p, const ActivityViewItem& item, const QRectF& box, const QColor& ring, bool badge);

// The detail pane of one entry: a header bar and, by source, the call, the
// conversation or the record layout.
class ActivityDetailWidget : public QWidget {
    Q_OBJECT
public:
    struct Args {
        ActivityViewItem item;
        bool unread = false;
        std::function<void()> onToggleRead;
        std::function<void()> onOpenSettings;
        std::function<void()> onComingSoon;
    };
    explicit ActivityDetailWidget(Args args, QWidget* parent = nullptr);
    void setUnread(bool unread);
    const ActivityViewItem& item() const { return m_args.item; }
    QWidget* toggleButton() const { return m_toggle; }
    QLineEdit* replyField() const { return m_reply; }

private:
    QWidget* callLayout(QWidget* parent);
    QWidget* conversationLayout(QWidget* parent);
    QWidget* recordLayout(QWidget* parent);

    Args m_args;
    QWidget* m_toggle = nullptr;
    QLineEdit* m_reply = nullptr;
};

// The activity feed as a two-pane desktop page: the list pane (header,
// filter tabs, unread-only switch, entries by day) and the selected entry's
// detail.
class ActivityPage : public QWidget, public shared::BaseState<ActivityController> {
    Q_OBJECT
public:
    static constexpr int kListWidth = 420;

    explicit ActivityPage(QWidget* parent = nullptr);
    ~ActivityPage() override;

    QLabel* summary() const { return m_summary; }
    QWidget* readAllButton() const { return m_readAll; }
    QWidget* settingsButton() const { return m_settings; }
    QWidget* filterTab(int index) const { return m_tabs.value(index); }
    QWidget* unreadSwitch() const { return m_switch; }
    QListView* list() const { return m_list; }
    ActivityListModel* model() const { return m_model; }
    ActivityDetailWidget* detail() const { return m_detail; }
    QWidget* emptyDetail() const { return m_emptyDetail; }

private:
    void refresh();
    void showDetail();
    void showComingSoon();

    QLabel* m_summary = nullptr;
    QWidget* m_readAll = nullptr;
    QWidget* m_settings = nullptr;
    QList<QWidget*> m_tabs;
    QWidget* m_switch = nullptr;
    QListView* m_list = nullptr;
    ActivityListModel* m_model = nullptr;
    QWidget* m_detailPane = nullptr;
    QWidget* m_emptyDetail = nullptr;
    ActivityDetailWidget* m_detail = nullptr;
};

}  // namespace presentation
