/*
 * Lays out, paints and lists HRM tasks as the rows of one rounded card. A row's text, colours and
 * boxes are worked out once for a given width into a HrmTaskRowLayout, and painting then just
 * draws them at an offset, adding what changes with time or touch. The model follows an observable
 * task list and caches one layout per row; the delegate asks it for the same layout both to size a
 * row and to paint it. The view wires these together, places the rows and turns clicks and Enter
 * into the tap callback.
 */
#include "hrm/widgets/hrm_task_row.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/utils/name_badges.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace hrm {

using hrm_domain::TaskEntity;
using shared::MiniAppColors;
using shared::MiniAppText;
namespace units = shared::units;

namespace {

// Makes the comparisons in statusLook() blind to case and outer spaces: " In_Progress " becomes
// "in_progress".
QString normalisedStatus(const TaskEntity& task) { return task.status.trimmed().toLower(); }

struct StatusLook {
    QString label;
    QColor color;
};

// The text and the colour come from one place so that they agree. With a blank status the
// completion time decides between Done and To Do. A status not listed is shown as it came, made
// readable: "on_hold" gives "On hold" in the faint colour.
StatusLook statusLook(const TaskEntity& task) {
    const QString s = normalisedStatus(task);
    if (s == u"open" || s == u"todo" || s == u"to_do") return {QStringLiteral("To Do"), MiniAppColors::warning};
    if (s == u"in_progress") return {QStringLiteral("In progress"), MiniAppColors::progress};
    if (s == u"overdue") return {QStringLiteral("Overdue"), MiniAppColors::danger};
    if (s == u"done" || s == u"completed") return {QStringLiteral("Done"), MiniAppColors::accent};
    if (s == u"closed") return {QStringLiteral("Closed"), MiniAppColors::accent};
    if (s.isEmpty())
        return task.completedAt ? StatusLook{QStringLiteral("Done"), MiniAppColors::accent}
                                : StatusLook{QStringLiteral("To Do"), MiniAppColors::warning};
    QString label = s;
    label.replace(u'_', u' ');
    // Indexing the first character needs a non-empty string, which the isEmpty() return above
    // guarantees.
    label[0] = label[0].toUpper();
    return {label, MiniAppColors::faint};
}

// The row's fonts at the current scale, made again only when the scale
// changes: a list lays out many rows one after another.
struct RowFonts {
    // rowFonts() fills these by position, so the order here and the order of its initialiser must
    // change together.
    QFont title, small, small500, small600, small700, tiny, initials;
};

// The result refers to one static object: after a scale change the next call overwrites the fonts
// behind references handed out earlier. Code that keeps a font for later, as HrmRowText does,
// takes it into its own field.
const RowFonts& rowFonts() {
    static qreal madeAt = -1;
    static RowFonts fonts;
    // A scaled 100 stands in for the scale itself; the fonts are rebuilt when it differs from the
    // value they were made at. The initial -1 makes the first call build them.
    const qreal scale = units::sp(100);
    if (scale != madeAt) {
        madeAt = scale;
        fonts = {MiniAppText::rowTitle({.weight = 700}).font(),       MiniAppText::small().font(),
                 MiniAppText::small({.weight = 500}).font(),          MiniAppText::small({.weight = 600}).font(),
                 MiniAppText::small({.weight = 700}).font(),          MiniAppText::tiny().font(),
                 shared::TextStyles::black.style(Qt::white, 8).font()};
    }
    return fonts;
}

const QFont& titleFont() { return rowFonts().title; }
// Weights other than 500, 600 and 700 fall back to the regular font, so a new weight needs a field
// in RowFonts and a case here.
const QFont& smallFont(int weight = 400) {
    const RowFonts& f = rowFonts();
    switch (weight) {
        case 500: return f.small500;
        case 600: return f.small600;
        case 700: return f.small700;
        default: return f.small;
    }
}
const QFont& tinyFont() { return rowFonts().tiny; }
const QFont& initialsFont() { return rowFonts().initials; }

qreal lineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

// The box height follows from the number of lines, so callers can advance by it: two lines at a
// spacing of 18 give 36, and no lines give 0. paintText() steps by the same lineHeight().
HrmRowText textAt(QStringList lines, const QFont& font, QColor color, QPointF at, qreal width) {
    return {lines, QRectF(at, QSizeF(width, lines.size() * lineHeight(font))), font, color};
}

// Draws lines that are already wrapped or elided, one spacing apart. A given color replaces the
// stored one, which lets a cached layout be drawn in a colour decided at paint time.
void paintText(QPainter& p, const HrmRowText& text, QPointF origin, std::optional<QColor> color = std::nullopt) {
    p.setFont(text.font);
    p.setPen(color.value_or(text.color));
    const qreal step = lineHeight(text.font);
    // One unit wider than the box, because drawText() clips to its rectangle and text measured to
    // exactly this width could lose its edge to rounding.
    QRectF line(text.box.topLeft() + origin, QSizeF(text.box.width() + 1, step));
    for (const QString& l : text.lines) {
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, l);
        line.translate(0, step);
    }
}

// ownerColor() takes a hash modulo 6 into this array, so that number must change with the entries.
constexpr QColor kBadgePalette[] = {MiniAppColors::badgeBlue,  MiniAppColors::badgeGreen,  MiniAppColors::badgeRose,
                                    MiniAppColors::badgeAmber, MiniAppColors::badgeViolet, MiniAppColors::badgeTeal};

}  // namespace

QString HrmTaskStatus::statusLabel(const TaskEntity& task) { return statusLook(task).label; }
QColor HrmTaskStatus::statusColor(const TaskEntity& task) { return statusLook(task).color; }

namespace task_row {

// The time is converted to the viewer's time zone before formatting, giving text such as
// "05.03.2024 · 14:07".
QString formatDateTime(const common::DateTime& value) {
    return value.toQDateTime().toLocalTime().toString(QStringLiteral("dd.MM.yyyy · HH:mm"));
}

// Goes by the times and not by the status text. A completed task or one without a deadline is not
// overdue, and a deadline equal to now is not yet overdue.
bool isOverdue(const TaskEntity& task, const QDateTime& now) {
    return !task.completedAt && task.deadline && task.deadline->toQDateTime() < now;
}

// Either part may be missing: both give "Created 05.03.2024 · 14:07 · by Ann", a name alone gives
// "Created · by Ann", a time alone leaves out the name. With neither there is no line, and the
// layout then reserves no height for it. A blank name counts as missing.
std::optional<QString> createdLine(const TaskEntity& task) {
    const QString name = task.createdBy ? task.createdBy->name.trimmed() : QString();
    if (!task.createdAt && name.isEmpty()) return std::nullopt;
    QStringList parts;
    parts << (task.createdAt ? QStringLiteral("Created ") + formatDateTime(*task.createdAt)
                             : QStringLiteral("Created"));
    if (!name.isEmpty()) parts << QStringLiteral("by ") + name;
    return parts.join(QStringLiteral(" · "));
}

// The colour depends on the id alone, so an owner keeps it from row to row and when renamed.
QColor ownerColor(const QString& ownerId) { return kBadgePalette[shared::textHash(ownerId) % 6]; }

}  // namespace task_row

// ---- layout ----

HrmTaskRowLayout HrmTaskRowLayout::of(const TaskEntity& task, int width, bool last) {
    // Works from top to bottom with y as the top of the next block. Each block that is present
    // adds its height and the gap, so an absent one leaves no hole. Coordinates are relative to
    // the row's own corner; paint() adds the origin.
    HrmTaskRowLayout l;
    l.width = width;
    l.last = last;
    const qreal padX = units::w(16);
    const qreal padY = units::h(14);
    const qreal gap = units::h(6);
    // Kept at 1 or more so that a very narrow view does not hand a zero or negative width to the
    // wrapping and eliding.
    const qreal inner = std::max<qreal>(1, width - 2 * padX);
    qreal y = padY;

    // The title and, at its right, the status.
    const StatusLook status = statusLook(task);
    const QFont& statusFont = smallFont(600);
    const qreal dot = units::h(7);
    // The status is measured first because the title gets what it leaves. With unscaled units, a
    // width of 360 has 328 inside the padding; a label 60 wide makes the status 7 + 5 + 60 + 1 =
    // 73, and the title gets 328 - 73 - 10 = 245.
    const qreal statusWidth = dot + units::w(5) + QFontMetricsF(statusFont).horizontalAdvance(status.label) + 1;
    const QFont& title = titleFont();
    const qreal titleWidth = std::max<qreal>(1, inner - statusWidth - units::w(10));
    l.title = textAt(shared::mini_app_paint::wrapLines(task.title, title, titleWidth, 2), title, MiniAppColors::ink,
                     {padX, y}, titleWidth);
    const qreal firstLine = lineHeight(title);
    const qreal statusLine = lineHeight(statusFont);
    // Centred on the title's first line rather than on its whole box, so the status stays at the
    // top beside a title of two lines. The dot below is centred the same way.
    l.status = textAt({status.label}, statusFont, status.color,
                      {width - padX - (statusWidth - dot - units::w(5)), y + (firstLine - statusLine) / 2},
                      statusWidth - dot - units::w(5));
    l.statusDot = QRectF(width - padX - statusWidth, y + (firstLine - dot) / 2, dot, dot);
    y += l.title.box.height() + gap;

    // The description.
    const QString description = task.description.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        const QFont& small = smallFont();
        l.description = textAt(shared::mini_app_paint::wrapLines(description, small, inner, 2), small,
                               MiniAppColors::muted, {padX, y}, inner);
        y += l.description->box.height() + gap;
    }

    // The chips: type, priority, candidate; each only with a text.
    QList<shared::MiniAppChipPaint> chips;
    const QString type = task.type ? task.type->name.trimmed() : QString();
    const QString priority = task.priority ? task.priority->name.trimmed() : QString();
    const QString candidate = task.candidate ? task.candidate->name.trimmed() : QString();
    const shared::MiniAppTint plain{MiniAppColors::neutralSoft, MiniAppColors::groupLabel};
    if (!type.isEmpty()) chips.append({type, plain});
    if (!priority.isEmpty()) chips.append({priority, plain, shared::AppIcons::taskFlag});
    if (!candidate.isEmpty())
        chips.append({candidate, {MiniAppColors::personSoft, MiniAppColors::link}, shared::AppIcons::taskPerson});
    if (!chips.isEmpty()) {
        const QList<QRectF> boxes = shared::mini_app_paint::flowChips(chips, inner, units::w(6));
        // The chip boxes are laid out from zero, so they are moved to the padding and the current
        // y here. For the same reason the bottom of the last box serves as the height of the whole
        // block.
        for (qsizetype i = 0; i < chips.size(); ++i) l.chips.append({boxes[i].translated(padX, y), chips[i]});
        y += boxes.last().bottom() + gap;
    }

    // The deadline and the assignee.
    const QFont& small = smallFont();
    const QFont& deadlineFont = smallFont(500);
    // At least as tall as the avatar, which is also h(22), so the avatar fits; the items on this
    // line are each centred within lineH.
    const qreal lineH = std::max(units::h(22), lineHeight(small));
    const QString ownerName = task.owner ? task.owner->name : QString();
    // An owner whose name is blank is treated like no owner: the row shows a dash and no avatar.
    const bool hasOwner = task.owner && !ownerName.trimmed().isEmpty();
    const QFont& ownerFont = smallFont(700);
    qreal ownerWidth = 0;
    if (hasOwner) {
        const qreal avatar = units::h(22);
        // Avatar, space and name together take at most about 55% of the inner width, which leaves
        // room for the deadline. With 328 inside and unscaled units the name gets 180.4 - 22 - 6 =
        // 152.4 before it is elided. A shorter name takes just its own width and sits against the
        // right padding.
        const qreal nameRoom = std::max<qreal>(0, inner * 0.55 - avatar - units::w(6));
        const QString name = QFontMetricsF(ownerFont).elidedText(ownerName, Qt::ElideRight, nameRoom);
        const qreal nameWidth = QFontMetricsF(ownerFont).horizontalAdvance(name) + 1;
        ownerWidth = avatar + units::w(6) + nameWidth;
        const qreal x = width - padX - ownerWidth;
        // Set for a real owner alone; paint() takes its presence as the sign to draw the picture
        // or initials.
        l.avatar = QRectF(x, y + (lineH - avatar) / 2, avatar, avatar);
        l.initials = shared::twoInitials(ownerName);
        l.avatarColor = task_row::ownerColor(task.owner->id);
        l.photo = task.owner->photo.value_or(QString());
        l.owner = textAt({name}, ownerFont, MiniAppColors::ink,
                         {x + avatar + units::w(6), y + (lineH - lineHeight(ownerFont)) / 2}, nameWidth);
    } else {
        const QString dash = QStringLiteral("—");
        ownerWidth = QFontMetricsF(small).horizontalAdvance(dash) + 1;
        l.owner = textAt({dash}, small, MiniAppColors::muted,
                         {width - padX - ownerWidth, y + (lineH - lineHeight(small)) / 2}, ownerWidth);
    }
    // The deadline gets what the owner leaves over, which is why the owner is laid out first.
    const qreal deadlineRoom = std::max<qreal>(1, inner - ownerWidth - units::w(10));
    if (task.deadline) {
        const qreal icon = units::h(15);
        // The clock's box also tells paint() that there is a deadline, so it must stay unset in
        // the other branch.
        l.clock = QRectF(padX, y + (lineH - icon) / 2, icon, icon);
        const qreal textRoom = std::max<qreal>(1, deadlineRoom - icon - units::w(5));
        const QString text =
            QFontMetricsF(deadlineFont).elidedText(task_row::formatDateTime(*task.deadline), Qt::ElideRight, textRoom);
        // Stored in the neutral colour even when the deadline has passed: the layout is cached
        // while time goes on, so paint() decides about overdue.
        l.deadline = textAt({text}, deadlineFont, MiniAppColors::groupLabel,
                            {padX + icon + units::w(5), y + (lineH - lineHeight(deadlineFont)) / 2}, textRoom);
    } else {
        l.deadline =
            textAt({QFontMetricsF(small).elidedText(QStringLiteral("No deadline"), Qt::ElideRight, deadlineRoom)},
                   small, MiniAppColors::muted, {padX, y + (lineH - lineHeight(small)) / 2}, deadlineRoom);
    }
    y += lineH;

    // The created line.
    if (const auto created = task_row::createdLine(task)) {
        // The gap is added here and not after the deadline line, so a row without a created line
        // ends with the bottom padding alone.
        y += gap;
        const QFont& tiny = tinyFont();
        l.created = textAt({QFontMetricsF(tiny).elidedText(*created, Qt::ElideRight, inner)}, tiny,
                           MiniAppColors::muted, {padX, y}, inner);
        y += l.created->box.height();
    }
    // Rounded up because item heights are whole pixels: 115.2 becomes 116, and the bottom of the
    // row is not cut off.
    l.height = int(std::ceil(y + padY));
    return l;
}

// The task is needed for the overdue check alone; everything else drawn comes from the layout, so
// task must be the one it was made from. The painter's state is restored at the end.
void HrmTaskRowLayout::paint(QPainter& p, QPointF origin, const TaskEntity& task, const QDateTime& now,
                             shared::ChatPictures* photos, bool pressed) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row(origin, QSizeF(width, height));
    p.fillRect(row, pressed ? MiniAppColors::neutralSoft : QColor(Qt::white));
    if (!last) {
        p.setPen(QPen(MiniAppColors::rowDivider, 1));
        // Half a pixel up, so that the one-pixel line falls inside this row and not partly in the
        // next one, which would paint over it.
        const qreal y = row.bottom() - 0.5;
        p.drawLine(QPointF(row.left() + units::w(16), y), QPointF(row.right(), y));
    }
    paintText(p, title, origin);
    p.setPen(Qt::NoPen);
    p.setBrush(status.color);
    p.drawEllipse(statusDot.translated(origin));
    paintText(p, status, origin);
    if (description) paintText(p, *description, origin);
    for (const HrmRowChip& chip : chips) shared::mini_app_paint::paintChip(p, chip.box.translated(origin), chip.chip);
    if (clock) {
        const QColor color = task_row::isOverdue(task, now) ? MiniAppColors::danger : MiniAppColors::groupLabel;
        shared::AppIcons::taskClock({.color = color, .width = clock->width()}).paint(p, clock->translated(origin));
        paintText(p, deadline, origin, color);
    } else {
        paintText(p, deadline, origin);
    }
    if (avatar)
        shared::mini_app_paint::paintAvatar(
            p, avatar->translated(origin),
            {.initials = initials, .color = avatarColor, .font = initialsFont(), .photoUrl = photo}, photos);
    paintText(p, owner, origin);
    if (created) paintText(p, *created, origin);
    p.restore();
}

// ---- model ----

HrmTaskListModel::HrmTaskListModel(const shared::RxList<TaskEntity>* tasks, QObject* parent)
    : QAbstractListModel(parent), m_tasks(tasks) {
    // The current tasks are taken over first, since listening serves the later changes. The list
    // is borrowed and read directly by taskAt(), so it must outlive the model.
    follow(tasks->value());
    m_subscription = tasks->listen([this](const QList<TaskEntity>& list) { follow(list); }, this);
}

// A flat list: rows have no children, so a valid parent has none.
int HrmTaskListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count; }

QVariant HrmTaskListModel::data(const QModelIndex& index, int role) const {
    const TaskEntity* task = taskAt(index.row());
    if (!task) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return task->title;
    return {};
}

// Checks the count announced to the views as well as the list's present size, since the two can
// differ until follow() has run. The pointer leads into the list itself, so use it at once and do
// not keep it across a change. An invalid index has row -1 and gives null.
const TaskEntity* HrmTaskListModel::taskAt(int row) const {
    if (row < 0 || row >= m_count || row >= m_tasks->size()) return nullptr;
    return &m_tasks->at(row);
}

// The row must exist, as neither the cache slot nor the task is checked here; the delegate calls
// taskAt() first. One layout is kept per row, so asking for another width replaces it, and the
// reference should not be held across calls.
const HrmTaskRowLayout& HrmTaskListModel::layoutAt(int row, int width) const {
    auto& cached = m_layouts[row];
    const bool last = row == m_count - 1;
    // Being last is part of the test because the layout carries it to decide on the divider.
    if (!cached || cached->width != width || cached->last != last)
        cached = HrmTaskRowLayout::of(*taskAt(row), width, last);
    return *cached;
}

int HrmTaskListModel::laidOutCount() const {
    int n = 0;
    for (const auto& l : m_layouts) n += l.has_value();
    return n;
}

// Tells the views of a change in the cheapest form it can recognise. Rows added at the end keep
// the other layouts and the scroll position; any other change, even an edit with the same number
// of tasks, resets the model and drops every layout.
void HrmTaskListModel::follow(const QList<TaskEntity>& tasks) {
    const int size = int(tasks.size());
    // Grown at its end, the rows before it unchanged: insert only the new ones.
    const bool grew =
        m_count > 0 && size > m_count && tasks.first().id == m_firstId && tasks.at(m_count - 1).id == m_lastId;
    if (grew) {
        const int old = m_count;
        beginInsertRows({}, old, size - 1);
        // The old last row loses its "last" look: its layout is made again.
        m_layouts[old - 1].reset();
        m_layouts.resize(size);
        m_count = size;
        m_lastId = tasks.last().id;
        endInsertRows();
        // Sent after the insertion has ended, when the model is consistent again, so that the old
        // last row is repainted with its divider and without round corners.
        emit dataChanged(index(old - 1), index(old - 1));
        return;
    }
    beginResetModel();
    m_count = size;
    m_layouts.clear();
    m_layouts.resize(size);
    // The zeros for an empty list are not compared with anything, since growing requires m_count
    // above 0.
    m_firstId = size ? tasks.first().id : 0;
    m_lastId = size ? tasks.last().id : 0;
    endResetModel();
}

// ---- delegate ----

HrmTaskRowDelegate::HrmTaskRowDelegate(HrmTaskListModel* model, shared::ChatPictures* photos, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_photos(photos) {}

// An inset set by the caller wins, even 0; otherwise it follows the screen scale.
int HrmTaskRowDelegate::rowInset() const { return m_inset.value_or(qRound(units::w(16))); }

void HrmTaskRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TaskEntity* task = m_model->taskAt(index.row());
    if (!task) return;
    const int inset = rowInset();
    const QRect box = option.rect.adjusted(inset, 0, -inset, 0);
    const HrmTaskRowLayout& layout = m_model->layoutAt(index.row(), box.width());
    painter->save();
    // The rows make one card: the first and the last row round its corners.
    QPainterPath clip;
    const qreal radius = units::r(16);
    const bool first = index.row() == 0;
    const bool last = index.row() == m_model->rowCount() - 1;
    QRectF shape(box);
    // Edges that join a neighbour are pushed out by the radius, so their rounded corners fall
    // outside the row and the visible edge is straight. A middle row 50 tall with radius 16 gets a
    // shape 82 tall; a sole row keeps all four corners round.
    if (!first) shape.adjust(0, -radius, 0, 0);
    if (!last) shape.adjust(0, 0, 0, radius);
    clip.addRoundedRect(shape, radius, radius);
    // The extended shape reaches into the neighbouring rows, so the clip is first limited to this
    // row and then intersected with the shape.
    painter->setClipRect(box);
    painter->setClipPath(clip, Qt::IntersectClip);
    const bool pressed = (option.state & QStyle::State_Sunken) && (option.state & QStyle::State_MouseOver);
    // The time is read at each paint, so a deadline turns overdue without a new layout. A clock
    // set from outside takes the place of the system time.
    layout.paint(*painter, box.topLeft(), *task, m_clock ? m_clock() : QDateTime::currentDateTime(), m_photos, pressed);
    painter->restore();
}

// Takes the inset off both sides as paint() does, so both ask for the same layout width and share
// the cached one. The returned width is the full item, inset included.
QSize HrmTaskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!m_model->taskAt(index.row())) return {};
    const int width = std::max(1, option.rect.width() - 2 * rowInset());
    return {option.rect.width(), m_model->layoutAt(index.row(), width).height};
}

// ---- view ----

HrmTaskListView::HrmTaskListView(const shared::RxList<TaskEntity>* tasks, QWidget* parent)
    : QListView(parent),
      m_model(new HrmTaskListModel(tasks, this)),
      m_photos(new shared::ChatPictures(this)),
      m_delegate(new HrmTaskRowDelegate(m_model, m_photos, this)) {
    // Members are initialised in the order of their declaration, so the model and the pictures
    // must be declared before the delegate, which is given both. All three are children of the
    // view and are deleted with it.
    setObjectName(QStringLiteral("hrmTaskList"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setResizeMode(QListView::Adjust);
    // Rows differ in height, so each is laid out to be placed: a long list
    // is placed a batch at a time, the first batch before the first frame
    // and the rest while the event loop runs.
    setLayoutMode(QListView::Batched);
    setBatchSize(kLayoutBatch);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, MiniAppColors::page);
    viewport()->setPalette(pal);
    viewport()->setCursor(Qt::PointingHandCursor);
    // A picture changes no row's size, so a repaint is enough and no layout is needed.
    connect(m_photos, &shared::ChatPictures::pictureReady, viewport(), [this] { viewport()->update(); });
}

QRect HrmTaskListView::rowRect(int row) const { return visualRect(m_model->index(row)); }

QSize HrmTaskListView::contentSize() const { return QListView::contentsSize(); }

// The inset changes the width left for each row and with it the wrapping and the heights, so the
// rows must be placed again.
void HrmTaskListView::setRowInset(int inset) {
    m_delegate->setRowInset(inset);
    scheduleDelayedItemsLayout();
}

// When fitting, the view is as tall as its rows and has no scroll bar. That needs the height of
// all rows at once, hence the single pass: with batches the contents size would at first cover
// just the rows placed so far.
void HrmTaskListView::setFitsRows(bool fits) {
    m_fitsRows = fits;
    setLayoutMode(fits ? QListView::SinglePass : QListView::Batched);
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, fits ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    scheduleDelayedItemsLayout();
}

void HrmTaskListView::updateGeometries() {
    QListView::updateGeometries();
    // Placed again: as tall as the rows now are.
    if (m_fitsRows) {
        const int height = std::max(0, contentsSize().height()) + contentsMargins().top() + contentsMargins().bottom();
        // Set just when it differs, because a new height resizes the view and leads back here; the
        // equal height then ends the round.
        if (height != this->height()) setFixedHeight(height);
    }
}

void HrmTaskListView::tap(const QModelIndex& index) {
    const TaskEntity* task = m_model->taskAt(index.row());
    if (task && m_onTap) m_onTap(*task);
}

void HrmTaskListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    // An item spans the full width, but the strips beside the card are not part of it. With an
    // inset of 16 in a viewport of 360, clicks count from x = 16 up to just below 344.
    const int inset = m_delegate->rowInset();
    if (event->button() == Qt::LeftButton && index.isValid() && event->position().x() >= inset &&
        event->position().x() < viewport()->width() - inset)
        tap(index);
}

void HrmTaskListView::keyPressEvent(QKeyEvent* event) {
    // Handled here without going on to the base class, so one key press gives one tap. With no
    // current row the key takes its usual way.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        tap(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void HrmTaskListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Heights follow the width: a new width lays the rows out again.
    if (viewport()->width() != m_laidOutWidth) {
        m_laidOutWidth = viewport()->width();
        scheduleDelayedItemsLayout();
    }
}

}  // namespace hrm
