/*
 * Turns tasks into what a board column shows: short due texts with a colour, list rows, and
 * painted cards. A view reads its rows from the model, and the delegate asks the model's itemAt()
 * which kind of row it has before measuring or painting it. Height and painting are computed
 * apart, in cardHeight() and paintCard(), from the same fonts, paddings and chip list, so a change
 * of layout in one has to be made in the other. Wrapped and elided text comes from m_text, which
 * both paths share.
 */
#include "crm/pages/tasks/crm_task_cards.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include "crm/pages/pipeline/crm_pipeline_cards.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_task_record.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::TaskBoardColumnEntity;
using crm_domain::TaskEntity;
using shared::argb;

namespace {

// Red marks overdue, amber due later today, dark any later date, and grey no deadline. Grey also
// stands in for a priority flag whose colour can't be read.
const QColor kRed = argb(0xFFC9372C);
const QColor kAmber = argb(0xFFB54708);
const QColor kDark = argb(0xFF3D4550);
const QColor kGrey = argb(0xFF5B6470);

// The singular is used for exactly 1: "1 day", but "0 days" and "2 days".
QString plural(qint64 n, const char* one, const char* many) {
    return QString::number(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
}

// Prints the time as it stands in `at`, so callers convert to local time first.
QString clock(const QDateTime& at) { return QLocale().toString(at.time(), QStringLiteral("HH:mm")); }

}  // namespace

// Whether a task is late is decided on the instants, and the wording on local calendar days. A
// deadline at 23:59 yesterday seen at 00:01 today is therefore "1 day overdue", though only two
// minutes have passed.
CrmTaskDue CrmTaskTexts::due(const std::optional<common::DateTime>& deadline, const common::DateTime& now) {
    if (!deadline) return {QStringLiteral("No due date"), kGrey};
    const QDateTime at = deadline->toLocal().toQDateTime();
    // Both dates must be local before they are subtracted. `days` is positive for a past date, 0
    // for today and -1 for tomorrow.
    const QDate today = now.toLocal().date();
    // Calendar days, so that a day of 23 or 25 hours counts as one.
    const qint64 days = at.date().daysTo(today);
    if (deadline->isBefore(now)) {
        // Late but still on today's date: the hour says more than a count of 0 days would.
        if (days < 1) return {QStringLiteral("Overdue ") + clock(at), kRed};
        if (days <= 29) return {plural(days, "day", "days") + QStringLiteral(" overdue"), kRed};
        // Months are blocks of 30 days, rounded down: 30 to 59 days give "1 month", 60 give "2
        // months".
        return {plural(days / 30, "month", "months") + QStringLiteral(" overdue"), kRed};
    }
    // From here on the deadline is now or later, so a deadline exactly at `now` reads as today,
    // not as overdue.
    if (days == 0) return {QStringLiteral("Today ") + clock(at), kAmber};
    if (days == -1) return {QStringLiteral("Tomorrow ") + clock(at), kDark};
    // The weekday helps for dates in the current year; in another year the year takes its place.
    // On 30 December a deadline on 2 January is already shown with its year.
    const QString pattern =
        at.date().year() == today.year() ? QStringLiteral("ddd d MMM") : QStringLiteral("d MMM yyyy");
    return {QLocale().toString(at.date(), pattern), kDark};
}

// Summarises the tasks in one pass, counting each in at most one group. Two late tasks and one due
// later today give "2 overdue · 1 due today" in red.
CrmTaskDue CrmTaskTexts::columnLine(const QList<TaskEntity>& tasks, const common::DateTime& now) {
    int overdue = 0;
    int today = 0;
    // Today's local bounds as instants, found once: a column holds thousands of tasks.
    const QDate day = now.toLocal().date();
    // Local midnight of the next day, an exclusive bound. It is built from the date instead of
    // adding 24 hours, so it holds on days when the clock changes.
    const qint64 tomorrow = QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    for (const TaskEntity& t : tasks) {
        if (!t.deadline) continue;
        // Lateness is tested first, so a task that was due earlier today counts as overdue and not
        // as due today too.
        if (t.deadline->isBefore(now))
            ++overdue;
        else if (t.deadline->millisecondsSinceEpoch() < tomorrow)
            ++today;
    }
    QStringList parts;
    if (overdue > 0) parts << QString::number(overdue) + QStringLiteral(" overdue");
    if (today > 0) parts << QString::number(today) + QStringLiteral(" due today");
    if (parts.isEmpty()) return {QStringLiteral("Nothing overdue"), kGrey};
    // One overdue task is enough for red; tasks that are merely due today leave the line grey.
    return {parts.join(QStringLiteral(" \u00B7 ")), overdue > 0 ? kRed : kGrey};
}

// Falls back to a light grey when crmHexColor() yields no colour.
QColor CrmTaskTexts::columnColor(const TaskBoardColumnEntity& column) {
    return crmHexColor(column.color).value_or(argb(0xFFB5BCC5));
}

// ---- the model ----

int CrmTaskCardModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: rows have no children.
    if (parent.isValid()) return 0;
    // The cards come first, then the optional "more" row, then the "add" row. With 20 tasks and
    // m_hasMore there are 22 rows: 0 to 19 are cards, 20 is "more" and 21 is "add". An empty
    // column still has its "add" row.
    return int(m_rows.size()) + (m_hasMore ? 1 : 0) + 1;
}

// Mirrors the order that rowCount() counts in. Data, size and painting all branch on this answer,
// and m_rows may be indexed only when it is Item::card.
CrmTaskCardModel::Item CrmTaskCardModel::itemAt(int row) const {
    if (row < m_rows.size()) return Item::card;
    if (m_hasMore && row == m_rows.size()) return Item::more;
    return Item::add;
}

QVariant CrmTaskCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    switch (itemAt(index.row())) {
        case Item::card: return m_rows[index.row()].title;
        case Item::more: return QStringLiteral("More tasks in ") + m_label + QStringLiteral(" on the web");
        case Item::add: return QStringLiteral("Add task");
    }
    return {};
}

// Returns early when nothing differs, because a model reset makes views drop their selection and
// current item. A real change needs the reset, as `hasMore` adds or removes a row.
void CrmTaskCardModel::setColumn(const QString& label, const QColor& color, bool hasMore) {
    if (label == m_label && color == m_color && hasMore == m_hasMore) return;
    beginResetModel();
    m_label = label;
    m_color = color;
    m_hasMore = hasMore;
    endResetModel();
}

// ---- the delegate ----

namespace {

QFont smallFont() { return shared::TextStyles::medium.builder(units::h(12), {}).font(); }
QFont chipFont() { return shared::TextStyles::bold.builder(units::h(11), {}).font(); }
// Functions instead of constants, so the scaled size is worked out at each call. cardHeight() and
// paintCard() both measure with them.
qreal pad() { return units::w(12); }
qreal ringSize() { return units::h(16); }
qreal lineHeight() { return units::h(22); }
qreal chipHeight() { return units::h(22); }

// The type, if it has a name, always comes before the record. paintCard() relies on this order to
// colour the first chip.
QStringList chipsOf(const TaskEntity& t) {
    QStringList out;
    if (t.type && !t.type->name.isEmpty()) out << t.type->name;
    if (const auto label = recordLabel(t)) out << *label;
    return out;
}

}  // namespace

// `now` may be empty, in which case paintCard() takes the system time.
CrmTaskCardDelegate::CrmTaskCardDelegate(shared::ChatPictures* pictures, std::function<common::DateTime()> now,
                                         QObject* parent)
    : QStyledItemDelegate(parent), m_pictures(pictures), m_now(std::move(now)) {}

// The space below a card is part of its row: sizeHint() adds it and paint() takes it off again.
qreal CrmTaskCardDelegate::gap() { return units::h(8); }

QFont CrmTaskCardDelegate::titleFont() { return shared::TextStyles::bold.builder(units::h(14), {}).font(); }

// Wraps with the font and the limit of three lines that the painted title has.
QStringList CrmTaskCardDelegate::titleLines(const QString& text, qreal width) const {
    return m_text.lines(titleFont(), text, width, 3);
}

int CrmTaskCardDelegate::titleLineCount(const QString& text, qreal width) const {
    return m_text.lineCount(titleFont(), text, width, 3);
}

qreal CrmTaskCardDelegate::cardHeight(const TaskEntity& task, qreal width) const {
    const qreal inner = width - 2 * pad();
    // The title shares its row with the ring and, if there is a priority, the flag. At a scale of
    // 1 a card 300 wide leaves 300 - 24 - 16 - 8 = 252, or 230 with a flag.
    const qreal titleRoom = inner - ringSize() - units::w(8) - (task.priority ? units::h(16) + units::w(6) : 0);
    // The floor of 20 matches the one in paintCard(), so very narrow cards wrap to the same number
    // of lines in both.
    const qreal titleHeight =
        QFontMetricsF(titleFont()).lineSpacing() * titleLineCount(task.title, std::max<qreal>(20, titleRoom));
    qreal h = units::h(12) + std::max(ringSize(), titleHeight);
    if (!chipsOf(task).isEmpty()) h += units::h(8) + chipHeight();
    h += units::h(8) + lineHeight() + units::h(10);
    return h;
}

// Only the height carries meaning: the width of 1 keeps a row from asking for horizontal room. An
// index of another model gets an invalid size.
QSize CrmTaskCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmTaskCardModel*>(index.model());
    if (!model) return {};
    // Before the view has been laid out its rectangle can be empty, so a usual column width is
    // assumed for wrapping the title.
    const qreal width = option.rect.width() > 0 ? option.rect.width() : units::w(300);
    switch (model->itemAt(index.row())) {
        case CrmTaskCardModel::Item::card: return {1, qRound(cardHeight(model->at(index.row()), width) + gap())};
        case CrmTaskCardModel::Item::more: return {1, qRound(units::h(30))};
        case CrmTaskCardModel::Item::add: return {1, qRound(units::h(36))};
    }
    return {};
}

void CrmTaskCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmTaskCardModel*>(index.model());
    if (!model) return;
    const QRectF box(option.rect);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    switch (model->itemAt(index.row())) {
        case CrmTaskCardModel::Item::card: {
            const TaskEntity& task = model->at(index.row());
            // The card being dragged stays in its place, faded. The restore() at the end brings
            // the opacity back for the next row.
            if (model->dragging() == task.id) p->setOpacity(0.3);
            paintCard(*p, box.adjusted(0, 0, 0, -gap()), task, model->color());
            break;
        }
        case CrmTaskCardModel::Item::more: {
            const QFont font = smallFont();
            p->setFont(font);
            p->setPen(shared::MiniAppColors::muted);
            p->drawText(box, Qt::AlignCenter,
                        QFontMetricsF(font).elidedText(index.data().toString(), Qt::ElideRight, box.width()));
            break;
        }
        case CrmTaskCardModel::Item::add: {
            const QFont font = shared::MiniAppText::small({.color = CrmColors::accent, .weight = 700}).font();
            const qreal icon = units::h(14);
            const qreal w =
                pad() * 2 + icon + units::w(6) + QFontMetricsF(font).horizontalAdvance(QStringLiteral("Add task"));
            // The button is as wide as its content, capped at the row. Hovering anywhere in the
            // row lights it up, as the view reports the mouse for the whole row.
            const QRectF button(box.left(), box.top(), std::min(w, box.width()), box.height());
            if (option.state & QStyle::State_MouseOver) {
                p->setPen(Qt::NoPen);
                p->setBrush(shared::MiniAppColors::accentSoft);
                p->drawRoundedRect(button, units::r(8), units::r(8));
            }
            shared::AppIcons::plusIcon({.color = CrmColors::accent, .width = icon})
                .paint(*p, QRectF(button.left() + pad(), button.center().y() - icon / 2, icon, icon));
            p->setFont(font);
            p->setPen(CrmColors::accent);
            p->drawText(button.adjusted(pad() + icon + units::w(6), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("Add task"));
            break;
        }
    }
    p->restore();
}

// Works downwards with `y`: title row, chips, then the bottom line. `ring` is the column's colour,
// passed by paint().
void CrmTaskCardDelegate::paintCard(QPainter& p, const QRectF& rect, const TaskEntity& task, const QColor& ring) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = units::h(12);
    p.setPen(QPen(shared::MiniAppColors::border, 1));
    p.setBrush(Qt::white);
    // The inset of half a pixel keeps the one-pixel border, which is centred on its path, within
    // the card's rectangle.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const QRectF inner = rect.adjusted(pad(), units::h(12), -pad(), -units::h(10));
    // The ring, the title and the priority's flag.
    const qreal r = ringSize();
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    // A pen 2 wide reaches 1 to each side of the path, so the inset of 1 makes the ring fill
    // exactly its `r` square.
    p.drawEllipse(QRectF(inner.left() + 1, inner.top() + 1, r - 2, r - 2));
    qreal titleRight = inner.right();
    if (task.priority) {
        const qreal flag = units::h(16);
        const QColor color = crmHexColor(task.priority->color).value_or(kGrey);
        shared::AppIcons::taskFlagFilled({.color = color, .width = flag})
            .paint(p, QRectF(inner.right() - flag, inner.top(), flag, flag));
        titleRight -= flag + units::w(6);
    }
    const qreal titleLeft = inner.left() + r + units::w(8);
    const qreal titleWidth = std::max<qreal>(20, titleRight - titleLeft);
    const QFont titleFace = titleFont();
    p.setFont(titleFace);
    p.setPen(shared::MiniAppColors::ink);
    p.drawStaticText(QPointF(titleLeft, inner.top() - units::h(1)), m_text.block(titleFace, task.title, titleWidth, 3));
    // Moves past the taller of ring and title, just as cardHeight() reserves it.
    qreal y =
        inner.top() + std::max(r, QFontMetricsF(titleFace).lineSpacing() * titleLineCount(task.title, titleWidth));
    // The type and the record.
    const QStringList chips = chipsOf(task);
    if (!chips.isEmpty()) {
        y += units::h(8);
        qreal x = inner.left();
        const QFont font = chipFont();
        for (qsizetype i = 0; i < chips.size(); ++i) {
            // Only the first chip can be the type, and only if the task has a named one; otherwise
            // the first chip is the record and takes the blue look.
            const bool type = i == 0 && task.type && !task.type->name.isEmpty();
            const qreal room = std::max<qreal>(0, inner.right() - x - units::w(16));
            // Too little room for readable text, so the remaining chips are dropped. The chip row
            // keeps its height regardless, because cardHeight() counted it.
            if (room < units::w(24)) break;
            const QStaticText& text = m_text.line(font, chips[i], room);
            const qreal w = text.size().width() + units::w(16);
            p.setPen(Qt::NoPen);
            p.setBrush(type ? argb(0xFFF1F3F5) : argb(0xFFEEF3FD));
            p.drawRoundedRect(QRectF(x, y, w, chipHeight()), units::r(6), units::r(6));
            p.setFont(font);
            p.setPen(type ? kDark : argb(0xFF1D4FB8));
            p.drawStaticText(QPointF(x + units::w(8), y + (chipHeight() - text.size().height()) / 2), text);
            x += w + units::w(6);
        }
        y += chipHeight();
    }
    // The due label, the subtasks and the owner.
    y += units::h(8);
    const qreal lh = lineHeight();
    // The bottom line is filled from the right: the owner, then the checklist count, each moving
    // `right` to the left. The due text gets what remains and is elided to fit.
    qreal right = inner.right();
    if (task.owner) {
        const qreal avatar = units::h(24);
        const QRectF box(right - avatar, y + (lh - avatar) / 2, avatar, avatar);
        CrmCardTexts::paintOwner(p, box, task.owner->name, task.owner->id, task.owner->photoUrl, units::h(9),
                                 m_pictures);
        right = box.left() - units::w(8);
    }
    const QFont font = smallFont();
    const qreal icon = units::h(13);
    if (task.checklistTotal > 0) {
        const QString done = QString::number(task.checklistDone) + u'/' + QString::number(task.checklistTotal);
        // The huge width means that the count, such as "3/5", is not shortened.
        const QStaticText& text = m_text.line(font, done, 1e5);
        const qreal w = icon + units::w(4) + text.size().width();
        shared::AppIcons::cardChecklist({.color = shared::MiniAppColors::muted, .width = icon})
            .paint(p, QRectF(right - w, y + (lh - icon) / 2, icon, icon));
        p.setFont(font);
        p.setPen(shared::MiniAppColors::muted);
        p.drawStaticText(QPointF(right - text.size().width(), y + (lh - text.size().height()) / 2), text);
        right -= w + units::w(10);
    }
    const CrmTaskDue due = CrmTaskTexts::due(task.deadline, m_now ? m_now() : common::DateTime::now());
    shared::AppIcons::clockIcon({.color = due.color, .width = icon})
        .paint(p, QRectF(inner.left(), y + (lh - icon) / 2, icon, icon));
    const qreal tx = inner.left() + icon + units::w(4);
    const QStaticText& text = m_text.line(font, due.text, std::max<qreal>(0, right - tx));
    p.setFont(font);
    p.setPen(due.color);
    p.drawStaticText(QPointF(tx, y + (lh - text.size().height()) / 2), text);
    p.restore();
}

}  // namespace crm
