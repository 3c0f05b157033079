#pragma once

#include <array>

#include <optional>

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QMarginsF>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

#include "shared/widgets/chat/chat_row.h"

// The rules of the chat list that depend on a row's neighbours and on the
// layout: grouping, day separators, insets and spacing, big emoji, bubble
// shapes, the meta line and highlighting. All pure; the painted list and its
// tests read them.
namespace shared {

// The four layouts a chat list can have.
struct ChatListStyle {
    bool isPeopleChat = false;
    bool isDesktop = false;

    bool operator==(const ChatListStyle&) const = default;
};

class ChatListRules {
public:
    // The row's created time in local time.
    static QDateTime localTime(const ChatRow& row);
    // Same local calendar day.
    static bool isSameDay(const QDateTime& a, const QDateTime& b);
    // `a` (before) and `b` group: same author, neither a system row nor a
    // thread post, same local day, and under five minutes apart.
    static bool joins(const ChatRow* a, const ChatRow* b);
    // "today", "yesterday" or "d/M/yyyy" for a time (its own calendar day), counted in
    // calendar days from `today` (so a clock change never shifts a day).
    static QString formatDateSeparator(const QDateTime& time, const QDate& today = QDate::currentDate());
    // Left and right insets of a row on its side, in logical pixels (the
    // desktop people chat) or design units (everything else).
    static QMarginsF sideInsets(ChatListStyle style, bool mine);
    // Spacing above or below a row, by whether it joins as text on that edge.
    static qreal verticalSpacing(ChatListStyle style, bool joinedAsText);
    // Rows of the message `highlighted` (the id itself or "<id>:...") light up.
    static bool isHighlighted(const QString& rowId, const std::optional<QString>& highlighted);
    // The address a link text opens: "https://" before a "www." text; none
    // when it does not parse.
    static std::optional<QUrl> linkAddress(const QString& text);
    // The agent placeholder authors that never get the desktop row.
    static bool isAgentRow(const ChatRow& row);
};

// The font size of a text shown as big emoji (one to three emoji), or none.
std::optional<qreal> jumboEmojiSize(const QString& text);

// The outline of a chat bubble: corner 18, joined corners 6, and with a
// tail a spur at the inner bottom corner that sticks out 7.
struct ChatBubbleBorder {
    bool isMine = false;
    bool tail = false;
    bool joinedAbove = false;
    bool joinedBelow = false;

    static constexpr qreal radius = 18;
    static constexpr qreal joinedRadius = 6;

    // The corner on the bubble's own side, at its top and at its bottom.
    qreal innerTopRadius() const { return joinedAbove ? joinedRadius : radius; }
    qreal innerBottomRadius() const { return tail ? 0 : joinedBelow ? joinedRadius : radius; }
    // The corners clockwise from the top-left.
    std::array<qreal, 4> cornerRadii() const;
    QPainterPath path(const QRectF& box) const;
    // The tail alone (an empty path without one).
    QPainterPath spur(const QRectF& box) const;
};

struct ChatBubbleColors {
    static QColor meta(bool mine);
    static QColor fill(bool mine);
};

// The delivery state a meta line shows for a row.
enum class ResolvedStatus { sending, sent, error, seen };

// Which mark a meta line ends with.
enum class StatusMark { clock, exclamation, singleTick, doubleTick };

class MessageMetaWidget {
public:
    // "HH:mm" of the time in local time.
    static QString formatTime(const common::DateTime& time);
    // The row's status; without one, sending while "sending" is true and an
    // error when it failed.
    static ResolvedStatus resolvedStatus(const ChatRow& row);
    static StatusMark mark(ResolvedStatus status);
    // The colour of the mark: red for errors, `color` or teal when seen, else `metaColor`.
    static QColor markColor(ResolvedStatus status, const std::optional<QColor>& color, const QColor& metaColor);
    // The default colour of time, marks and ticks.
    static QColor defaultColor();
    // The size of a row's meta line (pin and edit marks, the time and, when
    // `mine`, the status mark), and the line painted with its top left at `at`.
    static QSizeF size(const ChatRow& row, bool mine);
    static void paint(QPainter& painter, const ChatRow& row, bool mine, const QPointF& at);
};

}  // namespace shared
