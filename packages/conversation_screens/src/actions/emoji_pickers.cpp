/*
 * Draws two emoji choosers and hands the picked emoji back as a string: a row of quick reactions
 * that sits inside a popup menu, and a scrolling grid that is a popup of its own. Each widget
 * paints and hit-tests through one geometry function, so what is drawn and what is clicked stay in
 * step. A left-button release calls the close callback given at construction. The row sends a
 * prefixed value that emojiOf unwraps, while the grid sends the bare emoji.
 */
#include "conversation_screens/actions/emoji_pickers.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "shared/framework/navigator.h"
#include "widgets/painted_card.h"

namespace conversation {

namespace {

constexpr QColor kPickerTeal = cards::kAccent;
constexpr QColor kCellHover = shared::argb(0xFFF1F4F8);
constexpr int kQuickSide = 6;
constexpr int kQuickVertical = 4;

// The literals are null-terminated, so no length is passed. An emoji can take several UTF-16 units
// (U+1F44D becomes D83D DC4D), so entries are strings, not single characters.
QStringList fromUtf16(std::initializer_list<const char16_t*> list) {
    QStringList out;
    for (const char16_t* text : list) out << QString::fromUtf16(text);
    return out;
}

}  // namespace

QFont emojiFont(qreal pixels) {
    QFont font = cards::font(400, pixels);
    font.setFamilies({QStringLiteral("Noto Color Emoji"), font.family()});
    return font;
}

// Built once on first use and then shared by reference. Painting, highlighting and clicking all
// identify an entry by its position here.
const QStringList& ReactionPickerMenuEntry::quickEmoji() {
    static const QStringList list =
        fromUtf16({u"\U0001F44D", u"\u2764\uFE0F", u"\U0001F602", u"\U0001F62E", u"\U0001F622", u"\U0001F64F"});
    return list;
}

QString ReactionPickerMenuEntry::valueFor(const QString& emoji) { return QStringLiteral("react:") + emoji; }

// Reverses valueFor: "react:" is six characters, so mid(6) leaves the emoji. A value such as
// "copy" gives nullopt, which lets reactions and ordinary menu actions share one popup result.
std::optional<QString> ReactionPickerMenuEntry::emojiOf(const std::optional<QString>& value) {
    if (!value || !value->startsWith(QLatin1String("react:"))) return std::nullopt;
    return value->mid(6);
}

PopupMenuEntry ReactionPickerMenuEntry::entry(QSet<QString> reacted) {
    return {[reacted](QWidget* parent, std::function<void(QString)> close) -> QWidget* {
        return new ReactionPickerRow(reacted, std::move(close), parent);
    }};
}

ReactionPickerRow::ReactionPickerRow(QSet<QString> reacted, std::function<void(QString)> close, QWidget* parent)
    : QWidget(parent), m_reacted(std::move(reacted)), m_close(std::move(close)) {
    setObjectName(QStringLiteral("reactionPickerRow"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kCircle + 2 * kQuickVertical);
}

QSize ReactionPickerRow::sizeHint() const {
    return {int(ReactionPickerMenuEntry::quickEmoji().size()) * kCircle + 2 * kQuickSide, kCircle + 2 * kQuickVertical};
}

// At a width of 300 the step is (300 - 12) / 6 = 48, so slot 2 starts at 6 + 96 = 102 and its
// circle is centred there. At the sizeHint width the step equals kCircle and the circles touch.
QRect ReactionPickerRow::circleRect(int index) const {
    const int count = int(ReactionPickerMenuEntry::quickEmoji().size());
    // The circles share the row's width between the side insets.
    const qreal step = (width() - 2.0 * kQuickSide) / count;
    const int x = int(kQuickSide + step * index + (step - kCircle) / 2);
    return QRect(x, kQuickVertical, kCircle, kCircle);
}

bool ReactionPickerRow::highlighted(int index) const {
    // The whole string must match, variation selector included: a heart stored without U+FE0F is a
    // different key from the one listed.
    return m_reacted.contains(ReactionPickerMenuEntry::quickEmoji().value(index));
}

void ReactionPickerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(emojiFont(22));
    const QStringList& list = ReactionPickerMenuEntry::quickEmoji();
    for (int i = 0; i < list.size(); ++i) {
        const QRect circle = circleRect(i);
        if (highlighted(i)) {
            QColor fill = kPickerTeal;
            fill.setAlphaF(0.15);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawEllipse(circle);
        }
        // Needed on each pass, because a highlight leaves NoPen set and text is not drawn without
        // a pen.
        p.setPen(cards::kDark);
        p.drawText(circle, Qt::AlignCenter, list[i]);
    }
}

void ReactionPickerRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QStringList& list = ReactionPickerMenuEntry::quickEmoji();
    for (int i = 0; i < list.size(); ++i)
        if (circleRect(i).contains(event->position().toPoint())) {
            m_close(ReactionPickerMenuEntry::valueFor(list[i]));
            return;
        }
}

const QStringList& EmojiGridWidget::emoji() {
    static const QStringList list =
        fromUtf16({u"\U0001F600",   u"\U0001F603", u"\U0001F604",   u"\U0001F601", u"\U0001F606", u"\U0001F605",
                   u"\U0001F602",   u"\U0001F923", u"\U0001F642",   u"\U0001F609", u"\U0001F60A", u"\U0001F607",
                   u"\U0001F970",   u"\U0001F60D", u"\U0001F929",   u"\U0001F618", u"\U0001F60B", u"\U0001F61B",
                   u"\U0001F61C",   u"\U0001F92A", u"\U0001F917",   u"\U0001F92D", u"\U0001F914", u"\U0001F928",
                   u"\U0001F610",   u"\U0001F611", u"\U0001F636",   u"\U0001F644", u"\U0001F60F", u"\U0001F62C",
                   u"\U0001F60C",   u"\U0001F614", u"\U0001F634",   u"\U0001F637", u"\U0001F912", u"\U0001F92F",
                   u"\U0001F973",   u"\U0001F60E", u"\U0001F913",   u"\U0001F9D0", u"\U0001F615", u"\U0001F61F",
                   u"\U0001F641",   u"\U0001F62E", u"\U0001F632",   u"\U0001F633", u"\U0001F97A", u"\U0001F622",
                   u"\U0001F62D",   u"\U0001F631", u"\U0001F624",   u"\U0001F621", u"\U0001F92C", u"\U0001F44D",
                   u"\U0001F44E",   u"\U0001F44C", u"\u270C\uFE0F", u"\U0001F91E", u"\U0001F91D", u"\U0001F44F",
                   u"\U0001F64C",   u"\U0001F64F", u"\U0001F4AA",   u"\U0001F44B", u"\U0001F440", u"\U0001FAF6",
                   u"\u2764\uFE0F", u"\U0001F9E1", u"\U0001F49B",   u"\U0001F49A", u"\U0001F499", u"\U0001F49C",
                   u"\U0001F5A4",   u"\U0001F494", u"\U0001F4AF",   u"\u2728",     u"\U0001F525", u"\u2B50",
                   u"\U0001F389",   u"\U0001F38A", u"\U0001F381",   u"\U0001F382", u"\U0001F3C6", u"\U0001F680",
                   u"\U0001F4A1",   u"\U0001F4CC", u"\U0001F4C5",   u"\u2705",     u"\u274C",     u"\u26A0\uFE0F",
                   u"\u2753",       u"\u2615",     u"\U0001F355",   u"\U0001F342", u"\U0001F31E", u"\U0001F327\uFE0F"});
    return list;
}

EmojiGridWidget::EmojiGridWidget(std::function<void(QString)> close, QWidget* parent)
    : QWidget(parent), m_close(std::move(close)) {
    setObjectName(QStringLiteral("emojiGrid"));
    // Without tracking, Qt sends move events only while a button is held, and the hover cell would
    // not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kWidth, kHeight);
}

QRectF EmojiGridWidget::cellRect(int index) const {
    const qreal cell = (kWidth - 2.0 * kInset) / kColumns;
    // Subtracting m_scroll here shifts drawing and hit-testing together. Cells fill row by row:
    // with 8 columns, index 10 would be column 2 of row 1.
    return QRectF(kInset + (index % kColumns) * cell, kInset + (index / kColumns) * cell - m_scroll, cell, cell);
}

qreal EmojiGridWidget::maxScroll() const {
    const qreal cell = (kWidth - 2.0 * kInset) / kColumns;
    // The row count is rounded up so that a partly filled last row can still be reached: 96
    // entries in 7 columns would need 14 rows. Content shorter than kHeight gives 0, which keeps
    // the upper bound of the clamp in scrollTo valid.
    const qreal content = 2.0 * kInset + std::ceil(emoji().size() / double(kColumns)) * cell;
    return std::max<qreal>(0, content - kHeight);
}

void EmojiGridWidget::scrollTo(qreal offset) {
    m_scroll = std::clamp<qreal>(offset, 0, maxScroll());
    update();
}

int EmojiGridWidget::indexAt(const QPointF& point) const {
    // QRectF counts its edges as inside, so a point on a shared border goes to the lower index.
    // The insets and the unused end of the last row give -1.
    for (int i = 0; i < emoji().size(); ++i)
        if (cellRect(i).contains(point)) return i;
    return -1;
}

void EmojiGridWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    p.setFont(emojiFont(22));
    const QStringList& list = emoji();
    for (int i = 0; i < list.size(); ++i) {
        const QRectF cell = cellRect(i);
        if (!cell.intersects(rect())) continue;
        if (i == m_hover) cards::roundedBox(p, cell, 8, kCellHover);
        p.setPen(cards::kDark);
        p.drawText(cell, Qt::AlignCenter, list[i]);
    }
}

void EmojiGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const int at = indexAt(event->position());
    if (at == m_hover) return;
    m_hover = at;
    update();
}

void EmojiGridWidget::leaveEvent(QEvent*) {
    m_hover = -1;
    update();
}

void EmojiGridWidget::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units and moves the grid 48 pixels. Turning the wheel away from the
    // user gives a positive delta and lowers the offset, for example from 100 to 52.
    scrollTo(m_scroll - event->angleDelta().y() / 120.0 * 48);
    event->accept();
}

void EmojiGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int at = indexAt(event->position());
    if (at >= 0) m_close(emoji()[at]);
}

QRect emojiPickerPosition(const QPoint& anchorTopLeft) {
    // The grid ends 8 pixels above the anchor whatever its height: an anchor at y = 600 puts the
    // bottom edge at 592.
    return QRect(anchorTopLeft.x(), anchorTopLeft.y() - EmojiGridWidget::kHeight - 8, EmojiGridWidget::kWidth,
                 EmojiGridWidget::kHeight);
}

QCoro::Task<std::optional<QString>> showEmojiPicker(QWidget* anchor) {
    shared::Navigator* nav = shared::Navigator::rootOf(anchor);
    if (!anchor || !nav) co_return std::nullopt;
    const QPoint topLeft = anchor->mapTo(nav, QPoint(0, 0));
    PopupMenuOptions options;
    options.width = EmojiGridWidget::kWidth;
    // The popup is exactly as wide as the fixed-size grid, which already keeps its own kInset
    // margin.
    options.padding = 0;
    co_return co_await showPopupMenu(
        anchor, emojiPickerPosition(topLeft),
        {PopupMenuEntry{[](QWidget* parent, std::function<void(QString)> close) -> QWidget* {
            return new EmojiGridWidget(std::move(close), parent);
        }}},
        options);
}

}  // namespace conversation
