/*
 * Shows tasks as a scrolling list of rows whose heights vary with their wrapped titles. The view
 * owns the model and the delegate: sizeHint asks the model for a height, the model calls back into
 * rowHeight only when it holds none for that width, and paint draws the same layout through
 * paintRow. Measuring and painting read one shared set of scaled measures, so a change to a line's
 * height has to be made in both rowHeight and paintRow. A click or Enter on a row ends in the
 * m_onOpen callback.
 */
#include "presentation/tasks/task_row_delegate.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "presentation/tasks/task_styles.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace presentation {

using shared::TextStyles;
namespace units = shared::units;

namespace {

// The row's design measures, scaled at each use.
struct Metrics {
    // The initialisers read the scale when a Metrics is built, so a fresh Metrics{} is a full set
    // for the current scale, while an existing one does not adjust itself.
    qreal padH = units::w(16);
    qreal padV = units::h(12);
    qreal mark = units::h(20);
    qreal markGap = units::w(12);
    qreal lineGap = units::h(5);
    qreal chipHeight = units::h(20);
    qreal chipPad = units::w(6);
    qreal smallIcon = units::h(12);
    qreal dueIcon = units::h(14);
    QFont title = TextStyles::bold.style({.size = 17}).font();
    QFont tag = TextStyles::medium.style({.size = 13.5}).font();
    QFont subtitle = TextStyles::regular.style({.size = 15}).font();
    QFont due = TextStyles::medium.style({.size = 15}).font();
    QFont dueBold = TextStyles::bold.style({.size = 15}).font();
    QFont priority = TextStyles::medium.style({.size = 15}).font();
};

// The reference points at one static object that a scale change overwrites in place, so callers
// fetch it anew in each call.
const Metrics& metrics() {
    // Rebuilt when the view's scale changes.
    static Metrics m;
    static shared::ScaleFactors scale = shared::ScreenScale::instance().factors();
    if (!(scale == shared::ScreenScale::instance().factors())) {
        scale = shared::ScreenScale::instance().factors();
        m = Metrics{};
    }
    return m;
}

const QColor kHover = QColor::fromRgba(0xFFF1F5F9);
const QColor kDivider = QColor::fromRgba(0xFFEAEEF2);
const QColor kSubtitle = shared::AppColors::foreground.s3;
const QColor kPriorityText = QColor::fromRgba(0xFF3F4A5A);
const QColor kOpenTint = QColor::fromRgba(0x99D3EBE2);  // #D3EBE2 at 60 %

// Width between the status mark and the right padding, at least 1 so that wrapping has something
// to work with. Unscaled, a row of 360 gives 360 - 32 - 20 - 12 = 296.
int textWidth(int rowWidth) {
    const Metrics& m = metrics();
    return std::max(1, int(rowWidth - 2 * m.padH - m.mark - m.markGap));
}

// The box is 1 << 20 pixels high, so it sets no practical limit on the number of lines. Both
// callers raise the result to one line of the font, which keeps room for an empty title.
int titleHeight(const QString& title, int width) {
    const QFontMetrics fm(metrics().title);
    return fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, title).height();
}

void paintStatusMark(QPainter& p, const QRectF& box, TaskStatus status) {
    const qreal unit = box.width() / 20.0;
    const QPointF c = box.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (status == TaskStatus::todo) {
        p.setPen(QPen(QColor::fromRgba(0xFFB5BCC5), 2 * unit));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 9 * unit, 9 * unit);
    } else {
        const QColor color = QColor::fromRgba(status == TaskStatus::inProgress ? 0xFF2F6FED : 0xFFC2410C);
        p.setPen(QPen(color, 2 * unit));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 8.5 * unit, 8.5 * unit);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const QRectF inner(c.x() - 5.5 * unit, c.y() - 5.5 * unit, 11 * unit, 11 * unit);
        // From twelve o'clock clockwise: half the disc, or three quarters.
        p.drawPie(inner, 90 * 16, (status == TaskStatus::inProgress ? -180 : -270) * 16);
    }
    p.restore();
}

// Each part is a fraction of the width of a square box. The white bar runs from 0.22 to 0.58 and
// the dot from 0.67 to 0.81, which together read as an exclamation mark.
void paintUrgentDisc(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(box);
    p.setBrush(Qt::white);
    const qreal w = box.width();
    p.drawRoundedRect(QRectF(box.center().x() - w * 0.06, box.top() + w * 0.22, w * 0.12, w * 0.36), w * 0.06,
                      w * 0.06);
    p.drawEllipse(QPointF(box.center().x(), box.top() + w * 0.74), w * 0.07, w * 0.07);
    p.restore();
}

}  // namespace

// Overdue wins over urgent for the colour alone: a task that is both takes the overdue colour, yet
// stays bold and keeps the urgent disc.
TaskDueLook taskDueLook(const TaskViewItem& item) {
    TaskDueLook look;
    const TaskPeriod period = item.period();
    if (period == TaskPeriod::overdue)
        look.color = QColor::fromRgba(0xFFB91C1C);
    else if (item.isUrgent)
        look.color = QColor::fromRgba(0xFFB54708);
    else
        look.color = QColor::fromRgba(0xFF0B1420);
    look.bold = item.isUrgent;
    look.urgentIcon = item.isUrgent;
    // Has to come before dueDate is dereferenced. Colour and weight are set by now, so an undated
    // urgent task keeps them.
    if (!item.dueDate) {
        look.label = shared::tr(QStringLiteral("task_no_due_date"));
        return look;
    }
    const QDateTime due = item.dueDate->toLocalTime();
    switch (period) {
        case TaskPeriod::overdue: look.label = taskDateText(due.date(), QStringLiteral("d MMM")); break;
        case TaskPeriod::today:
            look.label = shared::tr(QStringLiteral("today"));
            // A task due today at 14:30 with hasDueTime set shows the translated word, a space and
            // 14:30; the other periods show no time.
            if (item.hasDueTime) look.label += u' ' + due.toString(QStringLiteral("HH:mm"));
            break;
        case TaskPeriod::next: look.label = taskDateText(due.date(), QStringLiteral("ddd d MMM")); break;
        case TaskPeriod::noDate: look.label = shared::tr(QStringLiteral("task_no_due_date")); break;
    }
    return look;
}

// ---- model -----------------------------------------------------------------

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    const TaskRow row = rowAt(index.row());
    if (!row) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return row->title;
    if (role == Qt::UserRole) return row->key;
    return {};
}

void TaskListModel::setRows(const QList<TaskRow>& rows) {
    // Rows the list held already keep their measured heights.
    QHash<const TaskViewItem*, Cached> kept;
    // The key is the item's address. Old and new rows are both alive here, so an equal address
    // means the very same item, while a reloaded copy of a task is measured again. m_heights runs
    // index for index with m_rows.
    for (qsizetype i = 0; i < m_rows.size() && i < m_heights.size(); ++i) kept.insert(m_rows[i].get(), m_heights[i]);
    beginResetModel();
    m_rows = rows;
    m_heights.clear();
    m_heights.reserve(rows.size());
    for (const TaskRow& row : rows) m_heights << kept.value(row.get());
    endResetModel();
}

void TaskListModel::setOpenTask(const TaskRow& task) {
    if (m_open == task) return;
    m_open = task;
    // Covers the whole list, since the row that was open and the one that now is both need a
    // repaint. An empty list has no last index to name.
    if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

// Matching by key as well keeps the mark on a task after setRows brings a new object for it.
bool TaskListModel::isOpen(int row) const {
    const TaskRow r = rowAt(row);
    return r && m_open && (r == m_open || r->key == m_open->key);
}

// Each row remembers one width only: a call for 300 after one for 360 measures again and replaces
// the entry. compute must leave the rows alone, because a reference into m_heights is held across
// it.
int TaskListModel::heightFor(int row, int width, const std::function<int()>& compute) const {
    if (row < 0 || row >= m_heights.size()) return compute();
    Cached& cached = m_heights[row];
    if (cached.width != width) cached = {width, compute()};
    return cached.height;
}

void TaskListModel::clearLayoutCache() {
    for (Cached& c : m_heights) c = {};
}

// ---- delegate --------------------------------------------------------------

int TaskRowDelegate::rowHeight(const TaskViewItem& item, int width) {
    const Metrics& m = metrics();
    const int title = std::max(titleHeight(item.title, textWidth(width)), QFontMetrics(m.title).height());
    const qreal source = std::max(m.chipHeight, qreal(QFontMetrics(m.subtitle).height()));
    const qreal due = std::max<qreal>(m.dueIcon, QFontMetrics(m.due).height());
    // Adds the same blocks that paintRow steps through with y, then rounds up so that the last
    // line does not lose a fraction of a pixel.
    return qCeil(m.padV + title + m.lineGap + source + m.lineGap + due + m.padV);
}

void TaskRowDelegate::paintRow(QPainter& p, const QRect& rect, const TaskViewItem& item, bool hovered, bool open) {
    const Metrics& m = metrics();
    p.save();
    if (open) p.fillRect(rect, kOpenTint);
    // kHover is opaque and comes second, so a hovered row shows it in place of the open tint.
    if (hovered) p.fillRect(rect, kHover);
    // QRect::bottom() is top + height - 1, so the divider takes the last pixel line inside the
    // row: 89 for a row 90 high that starts at 0.
    p.fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1), kDivider);

    const qreal left = rect.left() + m.padH;
    const qreal textLeft = left + m.mark + m.markGap;
    const int width = textWidth(rect.width());
    qreal y = rect.top() + m.padV;

    // The status mark beside the title's first line.
    const qreal firstLine = QFontMetrics(m.title).height();
    paintStatusMark(p, QRectF(left, y + (firstLine - m.mark) / 2, m.mark, m.mark), item.status);

    // The title, wrapping.
    const int tHeight = std::max(titleHeight(item.title, width), int(firstLine));
    p.setFont(m.title);
    p.setPen(shared::argb(0xFF0B1420));
    p.drawText(QRectF(textLeft, y, width, tHeight), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, item.title);
    y += tHeight + m.lineGap;

    // The source tag and the subtitle.
    const qreal sourceHeight = std::max(m.chipHeight, qreal(QFontMetrics(m.subtitle).height()));
    const QString tag = shared::tr(TaskSourceStyle::tagKey(item.source));
    const QColor tagColor = TaskSourceStyle::tagColor(item.source);
    const qreal tagText = QFontMetricsF(m.tag).horizontalAdvance(tag);
    const QRectF chip(textLeft, y + (sourceHeight - m.chipHeight) / 2,
                      m.chipPad + m.smallIcon + units::w(4) + tagText + m.chipPad, m.chipHeight);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(TaskSourceStyle::tagBackground(item.source));
    p.drawRoundedRect(chip, units::r(6), units::r(6));
    taskIcon(TaskSourceStyle::tagIconName(item.source), tagColor, m.smallIcon)
        .paint(p, QRectF(chip.left() + m.chipPad, chip.center().y() - m.smallIcon / 2, m.smallIcon, m.smallIcon));
    p.setFont(m.tag);
    p.setPen(tagColor);
    p.drawText(QRectF(chip.left() + m.chipPad + m.smallIcon + units::w(4), chip.top(), tagText + 1, chip.height()),
               Qt::AlignLeft | Qt::AlignVCenter, tag);
    const qreal subLeft = chip.right() + units::w(8);
    // The subtitle gets what the chip leaves of the text column. Unscaled, the column of a 360 row
    // runs from 48 to 344; a tag text 50 wide makes a chip of 6 + 12 + 4 + 50 + 6 = 78 that ends
    // at 126, so the subtitle starts at 134 and has 210.
    const qreal subWidth = textLeft + width - subLeft;
    if (!item.subtitle.isEmpty() && subWidth > 0) {
        p.setFont(m.subtitle);
        p.setPen(kSubtitle);
        const QString shown = QFontMetrics(m.subtitle).elidedText(item.subtitle, Qt::ElideRight, int(subWidth));
        p.drawText(QRectF(subLeft, y, subWidth, sourceHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    y += sourceHeight + m.lineGap;

    // The due line and the priority.
    const TaskDueLook due = taskDueLook(item);
    const qreal dueHeight = std::max<qreal>(m.dueIcon, QFontMetrics(m.due).height());
    const QRectF iconBox(textLeft, y + (dueHeight - m.dueIcon) / 2, m.dueIcon, m.dueIcon);
    if (due.urgentIcon)
        paintUrgentDisc(p, iconBox, due.color);
    else
        taskIcon(QStringLiteral("calendar"), due.color, m.dueIcon).paint(p, iconBox);
    qreal x = iconBox.right() + units::w(5);
    const QFont& dueFont = due.bold ? m.dueBold : m.due;
    const qreal dueWidth = QFontMetricsF(dueFont).horizontalAdvance(due.label);
    p.setFont(dueFont);
    p.setPen(due.color);
    p.drawText(QRectF(x, y, dueWidth + 1, dueHeight), Qt::AlignLeft | Qt::AlignVCenter, due.label);
    x += dueWidth + units::w(12);
    const QRectF flagBox(x, y + (dueHeight - m.dueIcon) / 2, m.dueIcon, m.dueIcon);
    taskIcon(QStringLiteral("flag_filled"), TaskPriorityStyle::flagColor(item.priority), m.dueIcon).paint(p, flagBox);
    x = flagBox.right() + units::w(4);
    // The due label is drawn at its full length and pushes the flag along; only the priority text
    // is shortened, or dropped when no width is left.
    const qreal priorityWidth = textLeft + width - x;
    if (priorityWidth > 0) {
        p.setFont(m.priority);
        p.setPen(kPriorityText);
        const QString priority =
            QFontMetrics(m.priority)
                .elidedText(shared::tr(TaskPriorityStyle::labelKey(item.priority)), Qt::ElideRight, int(priorityWidth));
        p.drawText(QRectF(x, y, priorityWidth, dueHeight), Qt::AlignLeft | Qt::AlignVCenter, priority);
    }
    p.restore();
}

void TaskRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const TaskListModel*>(index.model());
    const TaskRow row = model ? model->rowAt(index.row()) : nullptr;
    if (!row) return;
    const bool hovered = option.state & (QStyle::State_MouseOver | QStyle::State_Sunken);
    paintRow(*painter, option.rect, *row, hovered, model->isOpen(index.row()));
}

QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const TaskListModel*>(index.model());
    const TaskRow row = model ? model->rowAt(index.row()) : nullptr;
    if (!row) return {};
    // 360 stands in while the option carries no width. The height is then cached for 360 and
    // measured again once the real width arrives.
    const int width = option.rect.width() > 0 ? option.rect.width() : 360;
    const int height = model->heightFor(index.row(), width, [&] { return rowHeight(*row, width); });
    return {width, height};
}

// ---- view ------------------------------------------------------------------

TaskRowsView::TaskRowsView(QWidget* parent) : QListView(parent), m_model(new TaskListModel(this)) {
    setObjectName(QStringLiteral("taskRows"));
    // Model and delegate have the view as their parent and are deleted with it; setModel and
    // setItemDelegate take no ownership.
    setModel(m_model);
    setItemDelegate(new TaskRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setMouseTracking(true);
    setResizeMode(QListView::Adjust);
    // Batches of 100 spread the measuring of a long list over several turns of the event loop.
    setLayoutMode(QListView::Batched);
    setBatchSize(100);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    connect(this, &QListView::clicked, this, &TaskRowsView::open);
    // A new language changes the texts, and so the heights.
    shared::onLanguage(this, [this] {
        // The width stays the same on a language change, so without this heightFor would keep
        // returning the old heights to the new layout.
        m_model->clearLayoutCache();
        scheduleDelayedItemsLayout();
    });
}

void TaskRowsView::open(const QModelIndex& index) {
    const TaskRow row = m_model->rowAt(index.row());
    if (row && m_onOpen) m_onOpen(row);
}

// Searches from the top and returns the first match in viewport coordinates, or an empty rectangle
// when no row has the key.
QRect TaskRowsView::rectOfKey(const QString& key) const {
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (m_model->rowAt(i)->key == key) return visualRect(m_model->index(i));
    return {};
}

void TaskRowsView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        open(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void TaskRowsView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Row heights depend on the width alone, so a change of height needs no new layout.
    if (viewport()->width() != m_laidOutWidth) {
        m_laidOutWidth = viewport()->width();
        scheduleDelayedItemsLayout();
    }
}

bool TaskRowsView::viewportEvent(QEvent* event) {
    // Rows follow the pointer: repaint the one it leaves.
    if (event->type() == QEvent::Leave) viewport()->update();
    return QListView::viewportEvent(event);
}

}  // namespace presentation
