/*
 * Draws lists as single widgets: a card paints its header, rows and empty state itself and finds
 * the clicked row by geometry, with no child widgets. PaintedCard holds the frame, the link, the
 * flash and the hit test, and calls its subclasses for the header and row contents. The owner
 * fills the public data first and calls setRowCount last, which fixes the height and asks for a
 * repaint; paintRow then reads that data by row index. Clicks go out through onLink and onRow.
 */
#pragma once

// The home page's painted cards: the coming meetings and the latest messages.
#include "home/home_page_parts.h"
#include "shared/theme/motion.h"

namespace presentation {
namespace home_page_parts {

// ---- cards

struct homeCardLink {
    QRectF rect;
    std::function<void()> action;
};

// A white card with a header (title, optional count or badge, link) and
// painted rows of one height; rows light up for 200 ms when pressed.
class PaintedCard : public QWidget {
public:
    PaintedCard(QString objectName, QWidget* parent) : QWidget(parent) {
        setObjectName(std::move(objectName));
        m_flash.setDuration(shared::motion::duration(200));
        m_flash.setStartValue(1.0);
        m_flash.setEndValue(0.0);
        connect(&m_flash, &QVariantAnimation::valueChanged, this, [this] { update(); });
        setCursor(Qt::PointingHandCursor);
    }
    static constexpr int kHeader = 50;

    std::function<void(int row, QPointF at, QRectF rowRect)> onRow;
    std::function<void()> onLink;
    int rowHeight = 64;
    int rows = 0;
    QString emptyTitle, emptyLine;

    // Shared by painting and the hit test. With rows of 64, row 2 starts at 50 + 2 * 64 = 178.
    QRectF rowRect(int i) const { return QRectF(0, kHeader + i * rowHeight, width(), rowHeight); }
    // Whether the card has been given its rows once.
    bool filled = false;
    // Has to come after the subclass's lists are set, because `rows` bounds the indexes that
    // paintRow uses unchecked. Three rows of 68 make 50 + 204 = 254; an empty card is 138 high
    // with an emptyLine and 114 without. The explicit update() covers new contents at an unchanged
    // height, where no resize would cause a repaint.
    void setRowCount(int count) {
        filled = true;
        rows = count;
        setProperty("rows", count);
        setFixedHeight(kHeader + (rows > 0 ? rows * rowHeight : (emptyLine.isEmpty() ? 64 : 88)));
        update();
    }

protected:
    virtual void paintHeader(QPainter& p, const QRectF& r) = 0;
    virtual void paintRow(QPainter& p, int i, const QRectF& r) = 0;
    virtual QString linkKey() const = 0;

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(clip, Qt::white);
        // The rows, the flash and the lines have square corners; the clip cuts them to the card's
        // rounded shape.
        p.setClipPath(clip);
        const QRectF header(0, 0, width(), kHeader);
        p.fillRect(QRectF(0, kHeader - 1, width(), 1), kBorder);
        // The link at the right.
        p.setFont(textFont(14, 700));
        const QString link = shared::tr(linkKey());
        const qreal lw = QFontMetricsF(p.font()).horizontalAdvance(link);
        // Kept for mouseReleaseEvent. The width depends on the translated text, so the rectangle
        // is renewed at each paint; before the first one it is empty and takes no click.
        m_link = QRectF(width() - 14 - lw, 0, lw, kHeader);
        p.setPen(kTeal);
        p.drawText(m_link, Qt::AlignVCenter | Qt::AlignRight, link);
        paintHeader(p, header.adjusted(14, 0, -14 - lw - 8, 0));
        if (rows == 0) {
            p.setFont(textFont(14, 700));
            p.setPen(kInk);
            const qreal top = kHeader + 24;
            p.drawText(QRectF(16, top, width() - 32, 20), Qt::AlignCenter, emptyTitle);
            if (!emptyLine.isEmpty()) {
                p.setFont(textFont(13, 400));
                p.setPen(kGrey);
                p.drawText(QRectF(16, top + 26, width() - 32, 18), Qt::AlignCenter, emptyLine);
            }
        }
        for (int i = 0; i < rows; ++i) {
            const QRectF r = rowRect(i);
            // The flash value runs from 1 to 0 and serves as the highlight's opacity. Once the
            // animation has stopped, the state check leaves the row plain, though m_pressed keeps
            // its index.
            if (i == m_pressed && m_flash.state() == QAbstractAnimation::Running) {
                QColor c = QColor::fromRgb(0xF1F5F9);
                c.setAlphaF(float(m_flash.currentValue().toDouble()));
                p.fillRect(r, c);
            }
            paintRow(p, i, r);
            if (i < rows - 1) p.fillRect(QRectF(0, r.bottom() - 1, width(), 1), kRowLine);
        }
        // The border is centred on the clip's edge, so with the clip still on, its outer half
        // would be lost. It is drawn last to lie over the rows.
        p.setClipping(false);
        p.setPen(QPen(kBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPointF at = e->position();
        if (m_link.adjusted(-6, 0, 6, 0).contains(at)) {
            if (onLink) onLink();
            return;
        }
        // QRectF::contains counts the edges, so a point on the boundary between two rows fits
        // both; the loop takes the upper one and stops.
        for (int i = 0; i < rows; ++i)
            if (rowRect(i).contains(at)) {
                m_pressed = i;
                m_flash.start();
                if (onRow) onRow(i, at, rowRect(i));
                return;
            }
    }

    QRectF m_link;
    int m_pressed = -1;
    QVariantAnimation m_flash;
};

// `shown` and `views` run in parallel: entry i of both describes row i, so they have to be
// replaced together and be as long as the row count. `total` may be larger, as it also counts
// meetings beyond the rows.
class MeetingsCard : public PaintedCard {
public:
    explicit MeetingsCard(QWidget* parent) : PaintedCard(QStringLiteral("homeMeetings"), parent) {
        rowHeight = 64;
        emptyTitle = shared::tr(QStringLiteral("home_no_meetings_title"));
        emptyLine = shared::tr(QStringLiteral("home_no_meetings_desc"));
    }
    QList<UpcomingMeeting> shown;
    int total = 0;

    QList<MeetingRowView> views;
    bool hasCallButton(int i) const { return views[i].callButton; }
    // The paint code and the page's onRow handler share this rectangle, so the button reacts where
    // it is drawn. A label 60 wide gives a width of 84, and in a 328 px card the button covers 230
    // to 314.
    QRectF callButtonRect(int i) const {
        const QRectF r = rowRect(i);
        const qreal w = QFontMetricsF(textFont(13, 700)).horizontalAdvance(views[i].callLabel) + 24;
        return QRectF(r.right() - 14 - w, r.center().y() - 18, w, 36);
    }

protected:
    QString linkKey() const override { return QStringLiteral("home_open_calendar"); }
    void paintHeader(QPainter& p, const QRectF& r) override {
        p.setFont(textFont(17, 700));
        p.setPen(kInk);
        const QString title = shared::tr(QStringLiteral("home_upcoming_meetings"));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, title);
        if (total > 0) {
            // Measured before the font changes, since the count has to follow the title at the
            // title's own size.
            const qreal x = r.left() + QFontMetricsF(p.font()).horizontalAdvance(title) + 8;
            p.setFont(textFont(14, 500));
            p.setPen(kGrey);
            p.drawText(QRectF(x, r.top(), 60, r.height()), Qt::AlignVCenter | Qt::AlignLeft, QString::number(total));
        }
    }
    void paintRow(QPainter& p, int i, const QRectF& r) override {
        const MeetingEntity& m = shown[i].meeting;
        const qreal left = r.left() + 14;
        // The day label keeps to its column: a long one ("TOMORROW", "MORGEN") gets smaller, not cut.
        qreal daySize = 12;
        // The label shrinks in steps of 0.5 until it is at most 54 wide. At 8 it stops whatever
        // the width, so the loop ends after eight steps at the latest.
        while (daySize > 8 && QFontMetricsF(textFont(daySize, 700)).horizontalAdvance(views[i].dayLabel) > 54)
            daySize -= 0.5;
        p.setFont(textFont(daySize, 700));
        p.setPen(views[i].dayColor);
        p.drawText(QRectF(left, r.top() + 12, 56, 16), Qt::AlignVCenter | Qt::AlignLeft, views[i].dayLabel);
        p.setFont(textFont(16, 700));
        p.setPen(kInk);
        p.drawText(QRectF(left, r.top() + 30, 56, 20), Qt::AlignVCenter | Qt::AlignLeft, views[i].time);
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawRoundedRect(QRectF(left + 56, r.center().y() - 20, 3, 40), 2, 2);
        const qreal mid = left + 56 + 3 + 12;
        // With a button the texts end 12 px before it, otherwise 14 px before the row's edge;
        // title and detail are elided to that width.
        const qreal right = hasCallButton(i) ? callButtonRect(i).left() - 12 : r.right() - 14;
        p.setFont(textFont(15, 700));
        p.setPen(kInk);
        p.drawText(QRectF(mid, r.top() + 12, right - mid, 20), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(m.title, Qt::ElideRight, right - mid));
        p.setFont(textFont(13, 400));
        p.setPen(kGrey);
        p.drawText(QRectF(mid, r.top() + 35, right - mid, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(views[i].detail, Qt::ElideRight, right - mid));
        if (hasCallButton(i)) {
            const QRectF b = callButtonRect(i);
            p.setPen(Qt::NoPen);
            p.setBrush(kTeal);
            p.drawRoundedRect(b, 10, 10);
            p.setFont(textFont(13, 700));
            p.setPen(Qt::white);
            p.drawText(b, Qt::AlignCenter, views[i].callLabel);
        }
    }
};

// Row texts are not stored: paintRow gets them from HomePage::messageRow at each paint, using
// `shown` and `mySsoId`. `unread` is set from outside and is not summed from the rows.
class MessagesCard : public PaintedCard {
public:
    explicit MessagesCard(QWidget* parent) : PaintedCard(QStringLiteral("homeMessages"), parent) {
        rowHeight = 68;
        emptyTitle = shared::tr(QStringLiteral("no_messages"));
    }
    QList<ConversationViewItem> shown;
    qint64 unread = 0;
    QString mySsoId;

    // Falls back from the last message's send time to the conversation's own last-message time and
    // then to its creation. HomePage::latest sorts by the value that the row displays, so order
    // and labels agree. Callers have to handle an empty result.
    static std::optional<common::DateTime> timeOf(const ConversationViewItem& c) {
        if (c.lastMessage && c.lastMessage->sentAt) return c.lastMessage->sentAt;
        if (c.lastMessageAt) return c.lastMessageAt;
        return c.createdAt;
    }

protected:
    QString linkKey() const override { return QStringLiteral("home_open_chat"); }
    void paintHeader(QPainter& p, const QRectF& r) override {
        p.setFont(textFont(17, 700));
        p.setPen(kInk);
        const QString title = shared::tr(QStringLiteral("home_latest_messages"));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, title);
        if (unread >= 1) {
            const QFont f = textFont(12, 700);
            const QString text = shared::tr(QStringLiteral("home_unread_count"), {QString::number(unread)});
            const qreal w = QFontMetricsF(f).horizontalAdvance(text) + 14;
            const QRectF pill(r.left() + QFontMetricsF(textFont(17, 700)).horizontalAdvance(title) + 8,
                              r.center().y() - 10, w, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgb(0xC9372C));
            p.drawRoundedRect(pill, 9, 9);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(pill, Qt::AlignCenter, text);
        }
    }
    void paintRow(QPainter& p, int i, const QRectF& r) override {
        const ConversationViewItem& c = shown[i];
        const MessageRowView view = HomePage::messageRow(c, mySsoId);
        const bool isUnread = view.unread;
        const QRectF avatar(r.left() + 14, r.center().y() - 21, 42, 42);
        const bool group = c.kind == conversation_domain::ConversationKind::group ||
                           c.kind == conversation_domain::ConversationKind::channel;
        p.setPen(Qt::NoPen);
        p.setBrush(group ? shared::ColorUtils::colorForString(c.title) : QColor::fromRgb(0xCBD5E1));
        if (c.kind == conversation_domain::ConversationKind::channel)
            p.drawRoundedRect(avatar, 12, 12);
        else
            p.drawEllipse(avatar);
        p.setFont(textFont(14, 700));
        p.setPen(Qt::white);
        // A channel shows a hash sign; otherwise the title's first two words supply the initials,
        // the second being empty for a one-word title.
        const QString initials =
            c.kind == conversation_domain::ConversationKind::channel
                ? QStringLiteral("#")
                : MainAppRouter::userInitials(c.title.section(u' ', 0, 0), c.title.section(u' ', 1, 1));
        p.drawText(avatar, Qt::AlignCenter, initials);
        if (const auto dot = view.presence) {
            const QRectF d(avatar.right() + 1 - 13, avatar.bottom() + 1 - 13, 13, 13);
            p.setPen(QPen(Qt::white, 2.5));
            p.setBrush(*dot);
            p.drawEllipse(d);
        }
        const qreal left = avatar.right() + 12;
        qreal right = r.right() - 14;
        // The badge is painted before the texts because they depend on its size: the rectangle it
        // returns sets the right limit for title, time and preview.
        if (isUnread) {
            const QRectF badge =
                paintCountBadge(p, QPointF(right, r.center().y() - 10), c.unreadCount, view.badgeColor);
            right = badge.left() - 12;
        }
        const QString& time = view.time;
        const QFont timeFont = textFont(12, isUnread ? 700 : 500);
        const qreal tw = time.isEmpty() ? 0 : QFontMetricsF(timeFont).horizontalAdvance(time) + 1;
        const QFont titleFont = textFont(15, isUnread ? 700 : 500);
        // The time sits at the right and the title takes the rest: with left 68, right 314 and a
        // time 40 wide, the title gets 314 - 68 - 48 = 198 and the time starts at 274. Without a
        // time the gap goes too.
        const qreal titleW = right - left - (tw > 0 ? tw + 8 : 0);
        p.setFont(titleFont);
        p.setPen(kInk);
        p.drawText(QRectF(left, r.top() + 12, titleW, 20), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(titleFont).elidedText(c.title, Qt::ElideRight, titleW));
        if (tw > 0) {
            p.setFont(timeFont);
            p.setPen(isUnread ? QColor::fromRgb(0x115E59) : kGrey);
            p.drawText(QRectF(left + titleW + 8, r.top() + 12, tw, 20), Qt::AlignVCenter | Qt::AlignLeft, time);
        }
        p.setFont(textFont(14, 400));
        p.setPen(isUnread ? kInk : kGrey);
        p.drawText(QRectF(left, r.top() + 34, right - left, 20), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(view.preview, Qt::ElideRight, right - left));
    }
};

// The home tab's top bar.

}  // namespace home_page_parts
}  // namespace presentation
