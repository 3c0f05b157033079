/*
 * Shows reminders as rounded cards in a list that grows to its full content height, leaving
 * scrolling to the page around it. setReminders() feeds the model, picks the list or the empty
 * label and calls fitHeight(), which adds up the delegate's size hints. Those hints and the
 * painting share one layout per reminder and width, so the space reserved matches the lines drawn.
 * The date's colour is instead worked out at each paint, because it depends on the current time. A
 * click opens the reminder's menu, whose completion callback reports back through m_onChanged.
 */
#include "networking/pages/relationships/reminders/reminder_list_widget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTextLayout>

#include "common/parser.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace colors = relationship_colors;

namespace {

constexpr int kRowPad = 16;
constexpr int kRowCircle = 40;
constexpr int kRowLine = 22;
constexpr int kRowNoteLine = 18;
// The same 12 also separates the circle from the text, so changing it alters the note wrapping as
// well as the row spacing.
constexpr int kRowGap = 12;  // between rows
const QColor kRowBorder(0xE2, 0xE4, 0xE2);
const QColor kRowTint(0xE7, 0xF1, 0xF0);

shared::TextStyle titleStyle() { return shared::TextStyles::medium.style(colors::ink, 14); }
shared::TextStyle noteStyle() { return shared::TextStyles::regular.style(colors::grey, 12); }

// The note's lines at `width`.
QStringList wrapped(const QString& text, const QFont& font, int width) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    // setLineWidth() must come before the text range is read, because it decides how much text the
    // line takes. createLine() returns an invalid line once the text is used up, which ends the
    // loop. Trimming drops the space left at a break; no line positions are set, since paint()
    // places the strings itself.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QString ReminderRowTexts::displayDate(const ReminderViewItem& reminder) {
    return common::FormatDateTimeExtension::formatToDisplay(reminder.dateStart);
}

// The repetition rule is read from the parent reminder; without a parent the text is empty. A
// missing frequency counts as daily and a missing interval as 1. Specific days are added for types
// other than day: "Mon" and "Wed" append ", (Mon, Wed)".
QString ReminderRowTexts::recurrenceText(const ReminderViewItem& reminder) {
    const ReminderViewItem* parent = reminder.parentReminderItem.get();
    if (!parent) return {};
    const RecurrenceType type = parent->repetitionFreq.value_or(RecurrenceType::day);
    QString text = getRecurrenceFreq(type, parent->repetitionInterval.value_or(1));
    if (type != RecurrenceType::day && !parent->specificDays.isEmpty())
        text += QStringLiteral(", (") + QStringList(parent->specificDays).join(QStringLiteral(", ")) + u')';
    return text;
}

// Needs an active status and a difference of more than ten minutes. 900,000,000 microseconds
// divide to 15 and pass, while 600,000,000 give exactly 10 and fail. paint() shows the date in red
// whenever this is false, so reminders that are not active turn red whatever their date.
bool ReminderRowTexts::isAvailable(const ReminderViewItem& reminder, const common::DateTime& now) {
    return reminder.statusType == ReminderStatusType::active &&
           reminder.dateStart.differenceInMicroseconds(now) / 60'000'000 > 10;
}

const ReminderRowDelegate::Layout& ReminderRowDelegate::layoutOf(const QModelIndex& index, int width) const {
    const ReminderViewItem* reminder = ReminderListModel::recordOf(index);
    const quint64 revision = index.data(ReminderListModel::kRevisionRole).value<quint64>();
    // Width belongs in the key because the note wraps differently at each width, which also
    // changes the row's height.
    return m_cache.get(reminder ? reminder->id : -1, width, revision, [&] {
        Layout layout;
        if (!reminder) {
            // An index without a record still gets a height of one pixel, and paint() draws
            // nothing for it.
            layout.height = 1;
            return layout;
        }
        layout.date = ReminderRowTexts::displayDate(*reminder);
        layout.recurring = reminder->parentReminderItem != nullptr;
        layout.recurrence = ReminderRowTexts::recurrenceText(*reminder);
        // At a width of 360 the note gets 360 - 32 - 40 - 12 = 276 pixels. The lower bound of 40
        // below keeps the wrapping width positive in very narrow views.
        const int textWidth = width - 2 * kRowPad - kRowCircle - kRowGap;
        if (reminder->message && !reminder->message->isEmpty())
            layout.message = wrapped(*reminder->message, noteStyle().font(), std::max(textWidth, 40));
        const int content = kRowLine + (layout.recurring ? kRowLine : 0) + int(layout.message.size()) * kRowNoteLine;
        // The circle sets the minimum content height. A plain reminder has 22 of content, so its
        // row is 40 + 32 + 12 = 84 high; a recurring one with two note lines has 22 + 22 + 36 = 80
        // and needs 124.
        layout.height = std::max(content, kRowCircle) + 2 * kRowPad + kRowGap;
        return layout;
    });
}

void ReminderRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ReminderViewItem* reminder = ReminderListModel::recordOf(index);
    if (!reminder) return;
    const Layout& layout = layoutOf(index, option.rect.width());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The card ends kRowGap above the bottom of its row, which creates the space between cards.
    // The half-pixel inset puts the one-pixel border on pixel centres, so it stays sharp with
    // antialiasing.
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5 - kRowGap);
    p->setPen(QPen(option.state.testFlag(QStyle::State_HasFocus) ? colors::secondary : kRowBorder,
                   option.state.testFlag(QStyle::State_HasFocus) ? 2 : 1));
    p->setBrush(colors::white);
    p->drawRoundedRect(box, 25, 25);
    // Must follow the same formula as in layoutOf(), otherwise the text no longer fits the height
    // reserved for it.
    const int content = kRowLine + (layout.recurring ? kRowLine : 0) + int(layout.message.size()) * kRowNoteLine;
    // Recurring rows start at the top padding, others are centred. In an 84 high plain row the
    // card's centre lies 36 below the row's top, so the title starts at 36 - 11 = 25 and the
    // circle at 36 - 20 = 16.
    const qreal top = layout.recurring ? box.top() + kRowPad : box.center().y() - content / 2.0;
    const qreal circleTop = layout.recurring ? box.top() + kRowPad : box.center().y() - kRowCircle / 2.0;
    const QRectF circle(box.left() + kRowPad, circleTop, kRowCircle, kRowCircle);
    p->setPen(Qt::NoPen);
    p->setBrush(kRowTint);
    p->drawEllipse(circle);
    shared::AppIcons::bellRing({.color = colors::secondary, .width = 20})
        .paint(*p, QRectF(circle.center() - QPointF(10, 10), QSizeF(20, 20)));
    const qreal left = circle.right() + kRowGap;
    const qreal right = box.right() - kRowPad;
    const shared::TextStyle title = titleStyle();
    p->setFont(title.font());
    p->setPen(title.color);
    const QRectF firstLine(left, top, right - left, kRowLine);
    p->drawText(firstLine, Qt::AlignVCenter | Qt::AlignLeft, shared::tr(QStringLiteral("next_reminder")));
    // Evaluated here and not stored in the layout, since the answer changes as time passes while
    // the reminder, its revision and the width stay the same.
    const bool available = ReminderRowTexts::isAvailable(*reminder, m_now());
    const shared::TextStyle date = shared::TextStyles::medium.style(available ? colors::ink : colors::red, 13);
    p->setFont(date.font());
    p->setPen(date.color);
    // Shares the title's rectangle: the title is aligned left and the date right on one line.
    p->drawText(firstLine, Qt::AlignVCenter | Qt::AlignRight, layout.date);
    qreal y = firstLine.bottom();
    if (layout.recurring) {
        shared::AppIcons::repeat({.color = colors::grey, .width = 14}).paint(*p, QRectF(left, y + 4, 14, 14));
        const shared::TextStyle repeat = shared::TextStyles::medium.style(colors::grey, 12);
        p->setFont(repeat.font());
        p->setPen(repeat.color);
        const QRectF line(left + 20, y, right - left - 20, kRowLine);
        // Elided at paint time to what remains after the 20 pixels for the icon; layoutOf() keeps
        // the full text.
        p->drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(repeat.font()).elidedText(layout.recurrence, Qt::ElideRight, int(line.width())));
        y += kRowLine;
    }
    const shared::TextStyle note = noteStyle();
    p->setFont(note.font());
    p->setPen(note.color);
    // Each string was wrapped with the noteStyle() font, so drawing with another font could make
    // lines overrun the card.
    for (const QString& line : layout.message) {
        p->drawText(QRectF(left, y, right - left, kRowNoteLine), Qt::AlignVCenter | Qt::AlignLeft, line);
        y += kRowNoteLine;
    }
    p->restore();
}

QSize ReminderRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A view that has no width yet would leave nothing to wrap into, so 360 stands in.
    const int width = option.rect.width() > 0 ? option.rect.width() : 360;
    return {width, layoutOf(index, width).height};
}

ReminderListWidget::ReminderListWidget(QList<ReminderViewItem> reminders, std::function<void()> onChanged,
                                       QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("reminderList"));
    m_model =
        new ReminderListModel([](const ReminderViewItem& r) { return r.id; },
                              [](const ReminderViewItem& a, const ReminderViewItem& b) {
                                  // The recurrence texts are compared as well because the
                                  // repetition rule sits in the parent item and can differ while
                                  // date, message, status and parentReminder are equal.
                                  return a.dateStart == b.dateStart && a.message == b.message &&
                                         a.statusType == b.statusType && a.parentReminder == b.parentReminder &&
                                         ReminderRowTexts::recurrenceText(a) == ReminderRowTexts::recurrenceText(b);
                              },
                              this);
    m_delegate = new ReminderRowDelegate(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("reminderRows"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    // Heights vary with the note and the recurrence line, so the view must not apply the first
    // row's size to the rest.
    m_list->setUniformItemSizes(false);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Together with the viewport setting below, this lets the page background show through the
    // gaps between the cards.
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setCursor(Qt::PointingHandCursor);
    m_empty = new QLabel(shared::tr(QStringLiteral("empty_reminders")), this);
    m_empty->setObjectName(QStringLiteral("emptyReminders"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    const shared::TextStyle emptyStyle = shared::TextStyles::medium.style(colors::grey, 14);
    m_empty->setFont(emptyStyle.font());
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(emptyStyle.color.name()));
    m_empty->setMinimumHeight(64);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 24, 0, 24);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const ReminderViewItem* reminder = ReminderListModel::recordOf(index);
        if (!reminder) return;
        // The popup may outlive this widget, so the callback holds a QPointer, which turns null on
        // destruction, and checks it before touching m_onChanged.
        QPointer<ReminderListWidget> self(this);
        AppPopup::openReminderMenuPopUpWidget(*reminder, [self] {
            if (self && self->m_onChanged) self->m_onChanged();
        });
    });
    // Row changes made through the model alter the total height too, so these signals lead to a
    // new measurement.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ReminderListWidget::fitHeight);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ReminderListWidget::fitHeight);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ReminderListWidget::fitHeight);
    // Comes last because it uses the model, the delegate, both pages and the stack.
    setReminders(reminders);
}

void ReminderListWidget::setReminders(const QList<ReminderViewItem>& reminders) {
    m_model->setRecords(reminders);
    // The cast gives both branches a common type; QLabel* and QListView* do not convert to each
    // other.
    m_stack->setCurrentWidget(reminders.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    // Called directly as well, so the height is also set when the model emits none of the
    // connected signals.
    fitHeight();
}

bool ReminderListWidget::showsEmpty() const { return m_stack->currentWidget() == m_empty; }

void ReminderListWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can rewrap the notes. Changing the list's height here may cause another resize,
    // but the sum depends on width and records, not on height, so at an unchanged width it
    // settles.
    fitHeight();
}

void ReminderListWidget::fitHeight() {
    // As tall as its rows: the page it lies in scrolls.
    int height = 0;
    QStyleOptionViewItem option;
    // The minimum of 200 covers a viewport that has not been laid out yet, where a tiny width
    // would wrap notes into far too many lines.
    option.rect = QRect(0, 0, std::max(m_list->viewport()->width(), 200), 0);
    for (int row = 0; row < m_model->rowCount(); ++row)
        height += m_delegate->sizeHint(option, m_model->index(row)).height();
    // With no rows the sum is 0, and the list keeps a height of one pixel.
    m_list->setFixedHeight(std::max(height, 1));
}

}  // namespace networking
