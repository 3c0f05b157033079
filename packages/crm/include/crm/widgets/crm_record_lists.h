#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

#include "common/date_time.h"
#include "crm/widgets/crm_opportunity_section.h"
#include "crm/widgets/crm_rows_model.h"
#include "crm/widgets/crm_text_lines.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

// What a record page's list tab shows in place of its rows.
enum class CrmSectionShows { items, loading, failed, empty };

// Items loaded earlier stay on screen while a reload runs or after it
// fails; a first load under way (or none yet) shows a spinner.
CrmSectionShows crmSectionShows(bool hasItems, bool isLoading, bool loaded, bool hasError);

// The view in place of the rows: none with items; a spinner; "Couldn't load
// them" with "Try again" (running `retry`); or the list's own empty card.
QWidget* crmSectionState(CrmSectionShows shows, const std::function<QWidget*()>& emptyCard,
                         const std::function<void()>& retry, QWidget* parent = nullptr);

// A task row's texts: the deadline ("d MMM, HH:mm", "No due date"), then
// " · " and the owner's name; overdue when not done and past its deadline.
struct CrmTaskRowLook {
    QString meta;
    bool done = false;
    bool overdue = false;
};
CrmTaskRowLook crmTaskRowLook(const crm_domain::TaskEntity& task, const common::DateTime& now);

// A meeting row's texts: the time ("d MMM, HH:mm – HH:mm", or "d MMM y"
// all day), the location and "Canceled", joined by " · "; past when
// cancelled or ended.
struct CrmMeetingRowLook {
    QString meta;
    bool canceled = false;
    bool past = false;
};
CrmMeetingRowLook crmMeetingRowLook(const crm_domain::CrmMeetingEntity& meeting, const common::DateTime& now);

// A row of a record's lists: the leading view, the title over its meta line
// (none without), then the trailing parts (chips, a chevron); a divider
// below unless last. Named `name` + "Row", its labels + "Title" and "Meta".
struct CrmListRowArgs {
    QWidget* leading = nullptr;
    QString title;
    shared::MiniAppTextStyle titleStyle;
    bool struck = false;
    std::optional<QString> meta;
    shared::MiniAppTextStyle metaStyle;
    QString name;
    bool isLast = false;
    std::function<void()> onTap;
    QList<QWidget*> trailing;
};
QWidget* crmListRow(CrmListRowArgs args, QWidget* parent = nullptr);

// A painted row of a record's lists, as the card's rows look: a ring or a
// tinted icon (or nothing), the title (`titleLines` at most) over its meta
// line, the trailing text at the end; a divider below unless last.
struct CrmListRowPaint {
    enum class Leading { none, ring, icon };
    Leading leading = Leading::none;
    QColor leadingColor;  // the ring, or the icon's glyph
    QColor leadingFill;   // behind the icon
    shared::IconBuilder icon = nullptr;
    QString title;
    QColor titleColor = shared::MiniAppColors::ink;
    int titleWeight = 600;
    int titleLines = 2;
    bool struck = false;
    std::optional<QString> meta;
    QColor metaColor = shared::MiniAppColors::muted;
    int metaWeight = 400;
    std::optional<QString> trailing;
    QColor trailingColor = shared::MiniAppColors::ink;
    int trailingWeight = 600;
    QColor fill = Qt::transparent;
    bool tappable = false;
    bool operator==(const CrmListRowPaint&) const = default;
};
CrmListRowPaint crmTaskRowPaint(const crm_domain::TaskEntity& task, const common::DateTime& now);
CrmListRowPaint crmMeetingRowPaint(const crm_domain::CrmMeetingEntity& meeting, const common::DateTime& now);

// The rows of one painted list; rows added at the end are put in place.
class CrmListRowsModel : public CrmRowsModel<CrmListRowPaint> {
    Q_OBJECT
public:
    using CrmRowsModel::CrmRowsModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// Paints the rows of a record's lists. Every row's height is known from its
// words measured once per font, and only the rows painted lay out their
// text, kept per width.
class CrmListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int rowHeight(const CrmListRowPaint& row, int width, bool isLast) const;
    void paintRow(QPainter& p, const QRect& rect, const CrmListRowPaint& row, bool isLast, bool pressed) const;

private:
    struct Parts {
        QRectF leading;
        QRectF title;
        QRectF meta;
        QRectF trailing;
    };
    Parts partsOf(const CrmListRowPaint& row, const QRect& rect) const;

    CrmTextLines m_text;
};

// A card's rows as one painted list, as tall as its rows at its width (the
// page around it scrolls); a tap on a tappable row runs `onOpen` with its
// row. Shows only the rows in view and lays out only theirs.
class CrmListRows : public QListView {
    Q_OBJECT
public:
    explicit CrmListRows(std::function<void(int)> onOpen, QWidget* parent = nullptr);
    void setRows(QList<CrmListRowPaint> rows);
    const QList<CrmListRowPaint>& rows() const { return m_model->rows(); }
    // Where row `row` stands in the viewport.
    QRect rowRect(int row) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CrmListRowsModel* m_model;
    CrmListRowDelegate* m_delegate;
    std::function<void(int)> m_onOpen;
    int m_pressedRow = -1;
    mutable int m_heightWidth = -1;  // the width `m_height` was summed at
    mutable int m_height = 0;
};

// A card of task rows named "crmTasksCard" over its list "crmTasksList";
// a tap on a row runs `onOpen` with its task.
QWidget* crmTaskCard(const QList<crm_domain::TaskEntity>& tasks, const common::DateTime& now,
                     std::function<void(const crm_domain::TaskEntity&)> onOpen, QWidget* parent = nullptr);

// Takes every item out of a layout; its widgets go once the event in hand
// is over (a tap on one may be what changed it).
void crmClearLayout(QLayout* layout);

// The head of a record page's card: its title, the count beside it and an
// action at the end (none without).
QWidget* crmCardHead(const QString& title, qsizetype count, QWidget* action, QWidget* parent = nullptr);

// A card's "Show all " row with the count; a tap runs `onTap`.
QWidget* crmShowAllRow(qsizetype count, std::function<void()> onTap, const QString& name, QWidget* parent = nullptr);
// A card's one line of text in place of its rows ("Not linked to a company").
QLabel* crmCardLine(const QString& text, const QString& name, QWidget* parent = nullptr);

// The one filled button of the record pages: full green, a bold white
// label, 40 high with corners of 10.
QPushButton* crmFilledButton(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

// Waits until the page `opened` pushed has closed, then runs `reload`
// while `page` is still shown.
QCoro::Task<> crmThenReload(QPointer<QObject> page, QCoro::Task<> opened, std::function<QCoro::Task<>()> reload);

// A record page's tasks tab: the list's state or one card of task rows
// (a row opens its task; the list loads again once it closes), then "+ Add
// task". `reload` loads the list again ("Try again" too).
struct CrmTaskListArgs {
    const CrmOpportunitySection<crm_domain::TaskEntity>* section = nullptr;
    QString empty;  // the empty card's title
    std::function<QCoro::Task<>()> reload;
    std::function<void()> add;
    common::DateTime now = common::DateTime::now();
};
void crmAddTaskList(QVBoxLayout* column, const CrmTaskListArgs& args, QWidget* page);

// A record page's meetings tab: the list's state (its empty card with
// "Schedule meeting") or one card of meeting rows (a row opens the
// calendar) and "+ Schedule meeting" (the new-meeting page); the list loads
// again once either closes.
struct CrmMeetingListArgs {
    const CrmOpportunitySection<crm_domain::CrmMeetingEntity>* section = nullptr;
    QString empty;
    std::optional<QString> emptyHint;
    std::function<QCoro::Task<>()> reload;
    common::DateTime now = common::DateTime::now();
};
void crmAddMeetingList(QVBoxLayout* column, const CrmMeetingListArgs& args, QWidget* page);

// A product's line: quantity " × " price with the currency, and its total.
struct CrmProductLine {
    QString detail;
    QString total;
};
CrmProductLine crmProductLine(const crm_domain::CrmOpportunityProductEntity& product);
// A product's painted row: its name over the detail, the total at the end.
CrmListRowPaint crmProductRowPaint(const crm_domain::CrmOpportunityProductEntity& product);
// The products' total: one sum per currency in order of first appearance,
// those without currency apart (first where they first appear); amounts of
// different currencies are never added together.
QStringList crmProductTotals(const QList<crm_domain::CrmOpportunityProductEntity>& products);
// The "Total" row under the products, its sums joined by " · ".
CrmListRowPaint crmProductsTotalPaint(const QList<crm_domain::CrmOpportunityProductEntity>& products);

}  // namespace crm
