#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QStyledItemDelegate>

#include "common/date_time.h"
#include "crm/widgets/crm_rows_model.h"
#include "crm/widgets/crm_text_lines.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"

namespace shared {
class ChatPictures;
}

namespace crm {

// A due label: its text and colour.
struct CrmTaskDue {
    QString text;
    QColor color;
    bool operator==(const CrmTaskDue&) const = default;
};

struct CrmTaskTexts {
    // "No due date"; overdue: "Overdue 09:00" (earlier today), "3 days
    // overdue", "1 month overdue"; else "Today 09:00", "Tomorrow 09:00", or
    // the day ("Tue 12 May", "12 May 2027"). Days are calendar days, local.
    static CrmTaskDue due(const std::optional<common::DateTime>& deadline, const common::DateTime& now);
    // "2 overdue · 1 due today", "Nothing overdue"; red while one is overdue.
    static CrmTaskDue columnLine(const QList<crm_domain::TaskEntity>& tasks, const common::DateTime& now);
    // The column's colour: its own, else a light grey.
    static QColor columnColor(const crm_domain::TaskBoardColumnEntity& column);
};

// The rows of one column: its cards, then "More tasks in … on the web" when
// the service has more, then the "Add task" item.
class CrmTaskCardModel : public CrmCardsModel<crm_domain::TaskEntity> {
    Q_OBJECT
public:
    using CrmCardsModel::CrmCardsModel;
    enum class Item { card, more, add };
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Item itemAt(int row) const;
    void setColumn(const QString& label, const QColor& color, bool hasMore);
    const QString& label() const { return m_label; }
    QColor color() const { return m_color; }

private:
    QString m_label;
    QColor m_color;
    bool m_hasMore = false;
};

// Paints a task card: the ring in the column's colour, the title (three
// lines at most), the priority flag, the type and record chips, the due
// label, the subtasks done and the owner's avatar.
class CrmTaskCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CrmTaskCardDelegate(shared::ChatPictures* pictures, std::function<common::DateTime()> now, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintCard(QPainter& p, const QRectF& rect, const crm_domain::TaskEntity& task, const QColor& ring) const;
    qreal cardHeight(const crm_domain::TaskEntity& task, qreal width) const;
    static qreal gap();
    static QFont titleFont();
    // The title broken into at most three lines of `width` at its spaces (a
    // word wider than a line is cut where it stops fitting); the third line
    // holds the rest. Words are measured once, so that every card's height
    // is known before the first frame without laying out its text.
    QStringList titleLines(const QString& text, qreal width) const;

private:
    int titleLineCount(const QString& text, qreal width) const;

    CrmTextLines m_text;
    shared::ChatPictures* m_pictures;
    std::function<common::DateTime()> m_now;
};

}  // namespace crm
