#pragma once

#include <functional>
#include <optional>

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QListView>
#include <QRectF>
#include <QStyledItemDelegate>

#include "hrm_domain/entities/task_entity.h"
#include "shared/framework/rx.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"

namespace shared {
class ChatPictures;
}

namespace hrm {

// How a recruiting task's status reads: the status text trimmed and
// lower-cased picks a label and a colour; an unknown text reads as itself
// with its first letter upper-cased and "_" as spaces; an empty one reads
// "To Do", or "Done" once the task has a completion time.
struct HrmTaskStatus {
    static QString statusLabel(const hrm_domain::TaskEntity& task);
    static QColor statusColor(const hrm_domain::TaskEntity& task);
};

// The deadline, the created line and the assignee's badge of a row, as text
// and colour.
namespace task_row {
// "dd.MM.yyyy · HH:mm" in local time.
QString formatDateTime(const common::DateTime& value);
// Red exactly while the task has no completion time and the deadline lies
// before `now`.
bool isOverdue(const hrm_domain::TaskEntity& task, const QDateTime& now);
// "Created dd.MM.yyyy · HH:mm · by Name", "Created", "by Name"…; none
// without a creation time and a creator's name.
std::optional<QString> createdLine(const hrm_domain::TaskEntity& task);
// The badge colour of a person by the hash of their id.
QColor ownerColor(const QString& ownerId);
}  // namespace task_row

// One text of a painted row: its lines, where they go and how.
struct HrmRowText {
    QStringList lines;
    QRectF box;
    QFont font;
    QColor color;
};

struct HrmRowChip {
    QRectF box;
    shared::MiniAppChipPaint chip;
};

// A task row laid out at one width: every part's place. Only the deadline's
// colour is left to the moment the row is painted.
struct HrmTaskRowLayout {
    int width = 0;
    int height = 0;
    bool last = false;
    HrmRowText title;
    QRectF statusDot;
    HrmRowText status;
    std::optional<HrmRowText> description;
    QList<HrmRowChip> chips;
    std::optional<QRectF> clock;  // none: "No deadline"
    HrmRowText deadline;
    std::optional<QRectF> avatar;  // none: "—"
    QString initials;
    QColor avatarColor;
    QString photo;
    HrmRowText owner;
    std::optional<HrmRowText> created;

    static HrmTaskRowLayout of(const hrm_domain::TaskEntity& task, int width, bool last);
    void paint(QPainter& painter, QPointF origin, const hrm_domain::TaskEntity& task, const QDateTime& now,
               shared::ChatPictures* photos, bool pressed) const;
};

// The rows of a task list over the controller's observable list, without a
// widget per row. Keeps each row's layout for the width it was made at; a
// list that grew at its end inserts only the new rows.
class HrmTaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    HrmTaskListModel(const shared::RxList<hrm_domain::TaskEntity>* tasks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const hrm_domain::TaskEntity* taskAt(int row) const;
    // The row's layout at `width`, made once per width.
    const HrmTaskRowLayout& layoutAt(int row, int width) const;
    int laidOutCount() const;

private:
    void follow(const QList<hrm_domain::TaskEntity>& tasks);

    const shared::RxList<hrm_domain::TaskEntity>* m_tasks;
    common::Subscription m_subscription;
    int m_count = 0;
    qint64 m_firstId = 0;
    qint64 m_lastId = 0;
    mutable QList<std::optional<HrmTaskRowLayout>> m_layouts;
};

class HrmTaskRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    HrmTaskRowDelegate(HrmTaskListModel* model, shared::ChatPictures* photos, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // What "now" is while rows are painted (the current time when unset).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The room on each side of the rows' card: 16 unless set.
    int rowInset() const;
    void setRowInset(int inset) { m_inset = inset; }

private:
    HrmTaskListModel* m_model;
    shared::ChatPictures* m_photos;
    std::function<QDateTime()> m_clock;
    std::optional<int> m_inset;
};

// The painted list of HR task rows. A click on a row (or Enter on the
// current one) hands its task to onTap when it has one; the rows are one
// white card on the page's grey.
class HrmTaskListView : public QListView {
    Q_OBJECT
public:
    // Rows placed before the first frame; a screen shows fewer.
    static constexpr int kLayoutBatch = 24;

    HrmTaskListView(const shared::RxList<hrm_domain::TaskEntity>* tasks, QWidget* parent = nullptr);

    HrmTaskListModel* taskModel() const { return m_model; }
    HrmTaskRowDelegate* rowDelegate() const { return m_delegate; }
    shared::ChatPictures* photos() const { return m_photos; }
    // none: rows cannot be tapped.
    void setOnTap(std::function<void(const hrm_domain::TaskEntity&)> onTap) { m_onTap = std::move(onTap); }
    // The row's rectangle in viewport coordinates.
    QRect rowRect(int row) const;
    // The list as tall as its rows, for a list inside a scrolling page.
    QSize contentSize() const;
    // As tall as its rows, all placed at once, scrolling with the page it
    // sits in rather than by itself.
    void setFitsRows(bool fits);
    // The room on each side of the rows' card, for a list in a padded page.
    void setRowInset(int inset);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void tap(const QModelIndex& index);

    HrmTaskListModel* m_model;
    shared::ChatPictures* m_photos;
    HrmTaskRowDelegate* m_delegate;
    std::function<void(const hrm_domain::TaskEntity&)> m_onTap;
    int m_laidOutWidth = -1;
    bool m_fitsRows = false;
};

}  // namespace hrm
