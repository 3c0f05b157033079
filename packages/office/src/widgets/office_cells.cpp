/*
 * Lays out and paints the cards of an office page by hand with QPainter: room cards, office cards,
 * the floor list, a loading placeholder and a view that leaves its painting to a callback. The
 * room card, the floor list and the placeholder each have a layOut that serves two passes, one
 * with a null painter that only measures for heightFor and one that draws, so the height asked for
 * and the picture come from the same sums. The office card has a fixed height and draws directly.
 * Setters store their data and then ask for a repaint. While drawing, a view adds named hits that
 * carry a rectangle, a tip and an action, looks up hover amounts by the same names, and finally
 * reports through setAnimates whether anything on it moves.
 */
#include "widgets/office_cells.h"

#include <cmath>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "shared/framework/translations.h"
#include "widgets/office_controls.h"

namespace office {

using namespace kit;
using namespace controls;
using office_domain::OfficeEntity;
using office_domain::OfficeFloorEntity;
using office_domain::OfficePersonEntity;
using office_domain::OfficeRoomEntity;
using office_domain::OfficeRoomKind;
using office_domain::OfficeStatus;

// The user is matched by id, so someone the room already lists is not counted twice and keeps
// their place. A user who is not listed yet goes last. Counts, seats and status texts are built on
// this merged list.
QList<OfficePersonEntity> presentWith(const OfficeRoomEntity& room, const std::optional<OfficePersonEntity>& me) {
    QList<OfficePersonEntity> people = room.present;
    if (me && std::none_of(people.begin(), people.end(), [&](const OfficePersonEntity& p) { return p.id == me->id; }))
        people.append(*me);
    return people;
}

// Places items left to right and starts a new run when the next one would pass maxWidth. The
// offsets keep the order of sizes, one for each item. With widths 50, 50, 50, a maxWidth of 110
// and a gap of 10, the first two sit at x 0 and 60 and end exactly at 110; the third would start
// at 120, so it opens a second run at x 0.
WrapResult wrapItems(const QList<QSizeF>& sizes, double maxWidth, double gap, double runGap, bool centre) {
    WrapResult result;
    result.offsets.resize(sizes.size());
    double y = 0;
    int runStart = 0;
    double x = 0;
    double runHeight = 0;
    // A run's height is known only once its last item has been seen, so the y offsets are filled
    // in here, in a second step that keeps the x already stored. The gap between runs is left to
    // the caller, so that no gap trails after the last run.
    auto closeRun = [&](int end) {
        for (int i = runStart; i < end; ++i)
            result.offsets[i] =
                QPointF(result.offsets[i].x(), y + (centre ? (runHeight - sizes[i].height()) / 2 : 0.0));
        y += runHeight;
    };
    for (int i = 0; i < sizes.size(); ++i) {
        // An item wider than the line counts as exactly one line wide, so it takes a run to
        // itself. Callers that draw such an item have to cut it to the same width.
        const double w = std::min(sizes[i].width(), maxWidth);
        // The first test keeps an empty run from being closed. The 0.01 absorbs rounding errors,
        // so items that fill the line exactly are not pushed to the next one.
        if (i > runStart && x + w > maxWidth + 0.01) {
            closeRun(i);
            y += runGap;
            runStart = i;
            x = 0;
            runHeight = 0;
        }
        result.offsets[i] = QPointF(x, 0);
        x += w + gap;
        runHeight = std::max(runHeight, sizes[i].height());
    }
    // No later item closes the last run, so it is closed here. An empty list skips this and gives
    // a height of 0.
    if (!sizes.isEmpty()) closeRun(int(sizes.size()));
    result.height = y;
    return result;
}

namespace {

constexpr double kTitleLine = 14 * 1.3;
constexpr double kSmallLine = 12.5 * 1.3;

// The head of a room card: icon, the wrapping title line and the trailing control.
struct HeadItem {
    // The kind decides which field counts: a clock reads seconds, the other kinds read text.
    enum Kind { title, subtitle, badge, liveBadge, clock } kind;
    QString text;
    qint64 seconds = 0;
};

// Measures with the same fonts and badge styles that RoomCard::layOut draws with. A change to one
// has to be made to the other, or the head's items overlap or wrap at the wrong place.
double headItemWidth(const HeadItem& item) {
    switch (item.kind) {
        case HeadItem::title: return textWidth(item.text, officeFont(14, 600));
        case HeadItem::subtitle: return textWidth(item.text, officeFont(12.5));
        case HeadItem::badge: return badgeWidth(item.text, false);
        case HeadItem::liveBadge: return badgeWidth(item.text, true);
        case HeadItem::clock: return clockWidth(item.seconds);
    }
    return 0;
}

double headItemHeight(const HeadItem& item) {
    switch (item.kind) {
        case HeadItem::title: return kTitleLine;
        case HeadItem::subtitle: return kSmallLine;
        case HeadItem::clock: return 19;
        // Both badge kinds end up here.
        default: return kBadgeHeight;
    }
}

}  // namespace

RoomCard::RoomCard(QWidget* parent) : OfficeView(parent) {
    // The cards stand on the page.
    setBackdrop(colors::page);
    setLayered(true);
}

// A value in me means that the user sits in this room: the free seats then stop being offered. The
// number of people and the status line can change the card's height, so the layout is told before
// the repaint.
void RoomCard::setRoom(const OfficeRoomEntity& room, std::optional<OfficePersonEntity> me,
                       std::function<void()> onEnter) {
    m_room = room;
    m_me = std::move(me);
    m_onEnter = std::move(onEnter);
    updateGeometry();
    refresh();
}

void RoomCard::setNow(const QDateTime& now) {
    // Read before m_now is replaced, as it stands for what the card shows at present. A room
    // without a clock gives an empty value both times, so ticks do not repaint it.
    const std::optional<qint64> shown = clockSeconds();
    m_now = now;
    // The clock shows whole seconds: the card changes only when they do.
    if (clockSeconds() != shown) refresh();
}

// The measuring pass returns before any hit is added or setAnimates is called; the const_cast
// relies on that. Rounding up keeps a fractional height from cutting off the bottom edge.
int RoomCard::heightFor(int width) const { return int(std::ceil(const_cast<RoomCard*>(this)->layOut(nullptr, width))); }

// Builds one line for meeting rooms, with the speaker first and then the raised hands in the order
// of the people list. An id that matches nobody in that list adds nothing. An empty result also
// removes the status row from the card's height.
QString RoomCard::statusText() const {
    if (m_room.kind != OfficeRoomKind::meeting) return {};
    const QList<OfficePersonEntity> people = presentWith(m_room, m_me);
    QStringList parts;
    if (m_room.speakerId)
        for (const auto& person : people)
            if (person.id == *m_room.speakerId) {
                parts << shared::tr(QStringLiteral("office_is_speaking"), {person.name});
                break;
            }
    for (const auto& person : people)
        if (m_room.raisedHandIds.contains(person.id))
            parts << shared::tr(QStringLiteral("office_raised_hand"), {person.name});
    return parts.join(QStringLiteral(" · "));
}

QString RoomCard::subtitle() const {
    // The user counts too: three people listed plus the user in a room for eight reads "4 / 8".
    return QString::number(presentWith(m_room, m_me).size()) + QStringLiteral(" / ") + QString::number(m_room.capacity);
}

QString RoomCard::screenText() const {
    // Goes by the room's own list and not the merged one, so the user alone does not turn up here
    // as presenting. The first person listed is the one named.
    return m_room.present.isEmpty() ? shared::tr(QStringLiteral("office_no_one_presenting"))
                                    : shared::tr(QStringLiteral("office_is_presenting"), {m_room.present.first().name});
}

// Has a value only for a meeting room with a start time, and layOut dereferences it under exactly
// those conditions. Until setNow has supplied a valid time, the system clock is used. A meeting
// that began 61,900 ms ago gives 61.
std::optional<qint64> RoomCard::clockSeconds() const {
    if (m_room.kind != OfficeRoomKind::meeting || !m_room.liveSince) return std::nullopt;
    const QDateTime now = m_now.isValid() ? m_now : QDateTime::currentDateTime();
    const qint64 ms = now.toMSecsSinceEpoch() - m_room.liveSince->microsecondsSinceEpoch() / 1000;
    // Whole seconds, truncated towards zero.
    return ms / 1000;
}

void RoomCard::paintView(QPainter& painter) { layOut(&painter, width()); }

// Everything up to the early return is plain measuring, and the drawing after it reuses the same
// numbers. Anything that changes the height must therefore be worked out before that return.
double RoomCard::layOut(QPainter* p, double width) {
    const QList<OfficePersonEntity> people = presentWith(m_room, m_me);
    const int n = int(people.size());
    const bool seated = m_me.has_value();
    const double t = loopTime();
    const double left = 16;
    // The card has 16 of padding on each side. The clamp keeps the width from going negative on a
    // very narrow widget.
    const double cw = std::max(0.0, width - 32);
    bool animated = false;

    // The head's items.
    QList<HeadItem> items{{HeadItem::title, m_room.name}, {HeadItem::subtitle, subtitle()}};
    QString trailingBadge;
    bool trailingLive = false;
    switch (m_room.kind) {
        case OfficeRoomKind::reception:
            if (n == 0) items.append({HeadItem::badge, shared::tr(QStringLiteral("office_free"))});
            break;
        case OfficeRoomKind::stage:
            trailingBadge = m_room.liveSince ? shared::tr(QStringLiteral("office_live"))
                                             : shared::tr(QStringLiteral("office_idle"));
            trailingLive = m_room.liveSince.has_value();
            break;
        case OfficeRoomKind::meeting:
            if (m_room.liveSince) {
                items.append({HeadItem::liveBadge, shared::tr(QStringLiteral("office_live"))});
                // The case and the test above match the conditions under which clockSeconds
                // returns a value, so the dereference holds.
                items.append({HeadItem::clock, {}, *clockSeconds()});
            } else if (n == 0) {
                items.append({HeadItem::badge, shared::tr(QStringLiteral("office_free"))});
            }
            break;
    }
    // The trailing control is a 28 wide button for a reception, a badge for a stage and nothing
    // for a meeting room.
    double trailingWidth = 0;
    if (m_room.kind == OfficeRoomKind::reception) trailingWidth = 28;
    if (!trailingBadge.isEmpty()) trailingWidth = badgeWidth(trailingBadge, trailingLive);
    // 24 is the 16 wide icon plus a gap of 8, and a trailing control takes its own width plus
    // another 8. A reception card 300 wide has cw 268 and leaves 268 - 24 - 36 = 208 for the title
    // line.
    const double lineWidth = std::max(0.0, cw - 24 - (trailingWidth > 0 ? trailingWidth + 8 : 0));
    QList<QSizeF> sizes;
    for (const auto& item : items) sizes.append(QSizeF(headItemWidth(item), headItemHeight(item)));
    const WrapResult head = wrapItems(sizes, lineWidth, 8, 8, true);
    // 28 is the height of the reception's button, so a single line of text still leaves room for
    // it. A title line that wraps makes the head taller.
    const double headHeight = std::max(28.0, head.height);
    const double top = 14;
    const Frame frame = (m_room.kind == OfficeRoomKind::meeting && m_room.liveSince) ? Frame::voice : Frame::none;

    // The body.
    double bodyTop = top + headHeight + 12;
    double bodyHeight = 0;
    QList<QSizeF> bodySizes;
    int avatars = 0;
    int seats = 0;
    int more = 0;
    // A reception shows at most six places, people first, and the tag holds the capacity that is
    // left over. With capacity 10 and two people this gives 2 avatars, 4 seats and "+4". With more
    // people than capacity the remainder drops below zero and no tag is added.
    if (m_room.kind == OfficeRoomKind::reception) {
        avatars = std::min(n, 6);
        seats = std::max(int(std::min<qint64>(m_room.capacity, 6)) - avatars, 0);
        more = int(m_room.capacity) - avatars - seats;
        for (int i = 0; i < avatars + seats; ++i) bodySizes.append(QSizeF(32, 32));
        if (more > 0) bodySizes.append(QSizeF(tagWidth(QStringLiteral("+") + QString::number(more)), kTagHeight));
    } else if (m_room.kind == OfficeRoomKind::meeting) {
        // A meeting room shows everybody, even beyond its capacity, and fills up with free seats
        // only as far as the capacity goes.
        avatars = n;
        seats = std::max(0, int(m_room.capacity) - n);
        for (int i = 0; i < avatars + seats; ++i) bodySizes.append(QSizeF(32, 32));
    }
    WrapResult body;
    const int slotCount = m_room.kind == OfficeRoomKind::stage ? int(std::max<qint64>(m_room.capacity, 0)) : 0;
    // Rounds up to full rows of six: 7 slots make 2 rows, 0 slots make none. For 7 slots the body
    // below is 88 + 12 + 2 * 14 + 6 = 134 high.
    const int slotRows = (slotCount + 5) / 6;
    if (m_room.kind == OfficeRoomKind::stage) {
        bodyHeight = 88 + (slotRows > 0 ? 12 + slotRows * 14 + (slotRows - 1) * 6 : 0);
    } else {
        body = wrapItems(bodySizes, cw, 8, 8, m_room.kind == OfficeRoomKind::reception);
        bodyHeight = body.height;
    }
    const QString status = statusText();
    const double statusTop = bodyTop + bodyHeight + 12;
    // With no places to show, the card ends right under its head, and the gap before the body is
    // dropped as well.
    double total = (bodySizes.isEmpty() && m_room.kind != OfficeRoomKind::stage) ? top + headHeight + 14
                                                                                 : bodyTop + bodyHeight + 14;
    // The status row sits below the body and replaces the total worked out above, even if the body
    // is empty.
    if (!status.isEmpty()) total = statusTop + 28 + 14;
    if (!p) return total;

    const QRectF card(0, 0, width, height());
    drawCard(*p, card, 12, frame, false, false, t);
    animated |= frameAnimates(frame);
    // Head.
    drawIcon(*p,
             m_room.kind == OfficeRoomKind::reception ? Icon::reception
             : m_room.kind == OfficeRoomKind::stage   ? Icon::stage
                                                      : Icon::users,
             QPointF(left, top + headHeight / 2 - 8), 16, colors::text);
    const double lineLeft = left + 24;
    for (int i = 0; i < items.size(); ++i) {
        // A head lower than 28 is centred in that height, which keeps the text level with the icon
        // and the trailing control.
        const QPointF at = QPointF(lineLeft, top + (headHeight - head.height) / 2) + head.offsets[i];
        const HeadItem& item = items[i];
        switch (item.kind) {
            case HeadItem::title:
                // Only the title gets a width limit. wrapItems counted a long title as one line
                // wide, so it has to be drawn within that width.
                drawText(*p, at, kTitleLine, item.text, officeFont(14, 600), colors::text, lineWidth);
                break;
            case HeadItem::subtitle: drawText(*p, at, kSmallLine, item.text, officeFont(12.5), colors::muted); break;
            case HeadItem::badge: drawBadge(*p, at, item.text, false, t); break;
            case HeadItem::liveBadge:
                drawBadge(*p, at, item.text, true, t);
                animated = true;
                break;
            case HeadItem::clock: drawClock(*p, at, item.seconds); break;
        }
    }
    if (m_room.kind == OfficeRoomKind::reception) {
        const QPointF at(left + cw - 28, top + headHeight / 2 - 14);
        const QString tip = shared::tr(QStringLiteral("office_invite_guest"), {m_room.name});
        addHit({QStringLiteral("invite"), QRectF(at, QSizeF(28, 28)), tip, [] {}});
        drawIconBtn(*p, at, Icon::mail, false, hoverAmount(QStringLiteral("invite")));
    } else if (!trailingBadge.isEmpty()) {
        drawBadge(*p, QPointF(left + cw - trailingWidth, top + headHeight / 2 - kBadgeHeight / 2), trailingBadge,
                  trailingLive, t);
        animated |= trailingLive;
    }

    // Free seats and slotCount: offered unless the user sits in this room.
    auto freeSpot = [&](const QString& name, const QRectF& rect) {
        Hit hit{name, rect, shared::tr(QStringLiteral("office_take_seat"), {m_room.name}), m_onEnter};
        // For a seated user the spot is still added, but without a tip and without an action.
        if (seated) hit = Hit{name, rect, QString(), nullptr, false};
        addHit(hit);
    };
    if (m_room.kind == OfficeRoomKind::stage) {
        const QRectF screen(left, bodyTop, cw, 88);
        p->save();
        p->setPen(QPen(colors::border, 1));
        p->setBrush(colors::fillDim);
        p->drawRoundedRect(screen.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p->restore();
        const QString presenting = screenText();
        const QFont f = officeFont(12.5);
        const QString shown = elided(presenting, f, cw - 16);
        drawText(*p, QPointF(screen.center().x() - textWidth(shown, f) / 2, screen.top()), 88, shown, f, colors::muted);
        // Six columns with five gaps of 6 between them; with cw 268 a cell is (268 - 30) / 6,
        // about 39.7 wide.
        const double cell = (cw - 5 * 6) / 6;
        for (int i = 0; i < slotCount; ++i) {
            // A row step of 20 is the 14 high pill plus a gap of 6, the same figures that went
            // into bodyHeight.
            const QRectF box(left + (i % 6) * (cell + 6), bodyTop + 88 + 12 + (i / 6) * 20, cell, 14);
            if (i < n) {
                drawPill(*p, box, people[i], false);
                addHit({QStringLiteral("pill"), box, people[i].name, nullptr});
            } else {
                freeSpot(QStringLiteral("slot"), box);
                // The index counts free slots only, from 0, because only those are added under the
                // name "slot". Slot 5 with three people present is free slot 2.
                drawPill(*p, box, std::nullopt, seated ? 0.0 : hoverAmount(QStringLiteral("slot"), i - n));
            }
        }
    } else {
        for (int i = 0; i < avatars; ++i) {
            const QPointF at = QPointF(left, bodyTop) + body.offsets[i];
            const OfficePersonEntity& person = people[i];
            const bool meeting = m_room.kind == OfficeRoomKind::meeting;
            // Speaking and the raised hand are shown in meeting rooms only. An empty speakerId
            // equals no person's id, so nobody is marked then.
            AvatarLook look{true, person.idle, meeting && m_room.speakerId == person.id, false,
                            meeting && m_room.raisedHandIds.contains(person.id)};
            animated |= drawAvatar(*p, at, person, look, t);
            addHit({QStringLiteral("avatar"), QRectF(at, QSizeF(32, 32)), person.name, nullptr});
        }
        for (int i = 0; i < seats; ++i) {
            // Avatars and seats were wrapped as one list, with the seats after the avatars, hence
            // the shifted index.
            const QPointF at = QPointF(left, bodyTop) + body.offsets[avatars + i];
            freeSpot(QStringLiteral("seat"), QRectF(at, QSizeF(32, 32)));
            // Hovering anywhere on the card lights the first free seat; the others light only
            // under the pointer itself. A seated user sees none lit.
            const double lit =
                seated ? 0.0 : std::max(hoverAmount(QStringLiteral("seat"), i), i == 0 ? cardHoverAmount() : 0.0);
            // Reception seats always show their plus; a meeting room's only while lit.
            drawSeat(*p, at, false, lit, m_room.kind == OfficeRoomKind::reception || lit > 0);
        }
        if (more > 0) {
            // The tag was appended last to the body's sizes, so its offset follows those of the
            // avatars and seats.
            const QPointF at = QPointF(left, bodyTop) + body.offsets[avatars + seats];
            const QString tag = QStringLiteral("+") + QString::number(more);
            drawTag(*p, at, tag);
            addHit({QStringLiteral("tag"), QRectF(at, QSizeF(tagWidth(tag), kTagHeight)), tag, nullptr, false});
        }
    }
    if (!status.isEmpty())
        drawStatus(*p, QRectF(left, statusTop, cw, 28), Mark::eq, std::nullopt, {}, status, colors::secondary, 400, t),
            animated = true;
    // Only the drawing pass gets here, so measuring leaves the animation state alone.
    setAnimates(animated);
    return total;
}

// ---- OfficeCard ----

OfficeCard::OfficeCard(QWidget* parent) : OfficeView(parent) {
    setBackdrop(colors::page);
    setLayered(true);
}

// The height does not depend on the office, so a repaint is enough and the layout need not be
// told.
void OfficeCard::setOffice(const OfficeEntity& office, bool knocking, Actions actions) {
    m_office = office;
    m_knocking = knocking;
    m_actions = std::move(actions);
    refresh();
}

// Top padding, title row, gap, people row, gap, status row and bottom padding, 124 in all.
// paintView moves y by the same steps, so both have to change together.
int OfficeCard::heightFor(int) const { return 10 + 28 + 8 + 34 + 8 + 28 + 8; }

// Gates the card's hover light, the knock seat and the hit over the whole card, so all three stop
// as soon as a knock is under way.
bool OfficeCard::knockOffered() const { return m_office.status == OfficeStatus::inOffice && !m_knocking; }

Frame OfficeCard::frame() const {
    switch (m_office.status) {
        case OfficeStatus::focus: return Frame::focus;
        case OfficeStatus::talking: return Frame::voice;
        // A waiting knocker takes precedence over the plain frame of the user's own office.
        case OfficeStatus::mine: return m_office.knocker ? Frame::knock : Frame::self;
        case OfficeStatus::away: return m_office.mine ? Frame::self : Frame::none;
        default: return Frame::none;
    }
}

// The service names the user's own office in English: it reads in the interface language.
QString OfficeCard::titleText() const {
    return m_office.mine ? shared::tr(QStringLiteral("office_yours")) : m_office.title;
}

// The knocking flag and the knocker are opposite directions: the first means the user knocks at
// this office, the second that someone knocks at the user's.
QString OfficeCard::statusText() const {
    switch (m_office.status) {
        case OfficeStatus::offline: return shared::tr(QStringLiteral("office_offline"));
        case OfficeStatus::inOffice:
            return m_knocking ? shared::tr(QStringLiteral("office_knocking"))
                              : shared::tr(QStringLiteral("office_knock_to_enter"));
        case OfficeStatus::focus: return shared::tr(QStringLiteral("office_focus"));
        case OfficeStatus::talking: return shared::tr(QStringLiteral("office_in_conversation"));
        case OfficeStatus::idle: return shared::tr(QStringLiteral("office_away"));
        case OfficeStatus::mine:
            return m_office.knocker ? shared::tr(QStringLiteral("office_is_knocking"), {m_office.knocker->name})
                                    : shared::tr(QStringLiteral("office_door_closed"));
        // The text is the office's own where value; without one the row stays without words.
        case OfficeStatus::away: return m_office.where.value_or(QString());
    }
    return {};
}

// Paints three rows from top to bottom and adds the hits on the way. The order of the hits matters
// where they overlap: the smaller spots have to come before the one that covers the whole card.
void OfficeCard::paintView(QPainter& p) {
    const double t = loopTime();
    const bool offline = m_office.status == OfficeStatus::offline;
    const Frame fr = frame();
    const QRectF card(0, 0, width(), height());
    bool animated = frameAnimates(fr);
    drawCard(p, card, 8, fr, offline, knockOffered() ? cardHoverAmount() : 0.0, t);
    const double left = 14;
    // 14 of padding on the left and 12 on the right, never below zero.
    const double cw = std::max(0.0, width() - 14.0 - 12.0);
    double y = 10;

    // Title row.
    double titleWidth = cw;
    if (m_office.occupant) {
        const QPointF at(left + cw - 28, y);
        const QString tip = m_office.mine ? shared::tr(QStringLiteral("office_open_my_calendar"))
                                          : shared::tr(QStringLiteral("office_schedule_with"), {m_office.title});
        addHit({QStringLiteral("calendar"), QRectF(at, QSizeF(28, 28)), tip, [] {}});
        drawIconBtn(p, at, Icon::calendar, false, hoverAmount(QStringLiteral("calendar")));
        // The title gives up the calendar button's width and a gap of 6, so that the two do not
        // overlap.
        titleWidth -= 28 + 6;
    }
    drawText(p, QPointF(left, y), 28, titleText(), officeFont(13.5, offline ? 500 : 600),
             offline ? colors::secondary : colors::text, titleWidth);
    y += 28 + 8;

    // People row.
    double x = left;
    // Centres the 32 high avatars in the 34 high row.
    const double rowTop = y + 1;
    if (m_office.occupant) {
        AvatarLook look{true, m_office.status == OfficeStatus::idle, m_office.status == OfficeStatus::talking, false,
                        false};
        animated |= drawAvatar(p, QPointF(x, rowTop), *m_office.occupant, look, t);
        addHit(
            {QStringLiteral("occupant"), QRectF(QPointF(x, rowTop), QSizeF(32, 32)), m_office.occupant->name, nullptr});
        x += 32 + 10;
    }
    // The place beside the occupant holds one person, and a visitor goes before a knocker. Without
    // either it becomes the user's way back, a seat to knock at or a plain empty seat, whichever
    // condition holds first.
    const std::optional<OfficePersonEntity> visitor = m_office.visitor ? m_office.visitor : m_office.knocker;
    if (visitor) {
        AvatarLook look{false, false, false, m_office.knocker.has_value(), false};
        animated |= drawAvatar(p, QPointF(x, rowTop), *visitor, look, t);
        addHit({QStringLiteral("visitor"), QRectF(QPointF(x, rowTop), QSizeF(32, 32)), visitor->name, nullptr});
    } else if (m_office.mine && m_office.status == OfficeStatus::away) {
        addHit({QStringLiteral("backSeat"), QRectF(QPointF(x, rowTop), QSizeF(32, 32)),
                shared::tr(QStringLiteral("office_back_to_yours")), m_actions.back});
        drawSeat(p, QPointF(x, rowTop), false, hoverAmount(QStringLiteral("backSeat")), true);
    } else if (knockOffered()) {
        addHit({QStringLiteral("knockSeat"), QRectF(QPointF(x, rowTop), QSizeF(32, 32)),
                shared::tr(QStringLiteral("office_knock_to_enter")), m_actions.knock});
        // A click anywhere on the card knocks, so hovering the card lights the seat as well as
        // pointing at it does.
        const double lit = std::max(hoverAmount(QStringLiteral("knockSeat")), cardHoverAmount());
        drawSeat(p, QPointF(x, rowTop), false, lit, lit > 0);
    } else {
        drawSeat(p, QPointF(x, rowTop), offline, false, false);
    }
    if (m_office.knocker) {
        // The buttons are placed from the right edge: decline first, then admit 4 to its left. The
        // offset of 3 centres their 28 in the 34 high row.
        const QPointF decline(left + cw - 28, y + 3);
        const QPointF admit(decline.x() - 4 - 28, y + 3);
        // Copied so that each hit owns its callback and does not depend on m_actions. It is tested
        // before the call because calling an empty std::function throws.
        auto answer = m_actions.answer;
        addHit({QStringLiteral("admit"), QRectF(admit, QSizeF(28, 28)),
                shared::tr(QStringLiteral("office_let_in"), {m_office.knocker->name}), [answer] {
                    if (answer) answer(true);
                }});
        addHit({QStringLiteral("decline"), QRectF(decline, QSizeF(28, 28)),
                shared::tr(QStringLiteral("office_decline")), [answer] {
                    if (answer) answer(false);
                }});
        drawIconBtn(p, admit, Icon::check, true, hoverAmount(QStringLiteral("admit")), colors::accent);
        drawIconBtn(p, decline, Icon::x, false, hoverAmount(QStringLiteral("decline")));
    }
    y += 34 + 8;

    // Status row.
    const QRectF row(left, y, cw, 28);
    switch (m_office.status) {
        case OfficeStatus::offline:
            drawStatus(p, row, Mark::icon, Icon::moon, colors::muted, statusText(), colors::muted, 400, t);
            break;
        case OfficeStatus::inOffice:
            if (m_knocking) {
                const QString label = shared::tr(QStringLiteral("office_cancel"));
                const double w = btnWidth(label, false, false);
                const QRectF button(row.right() - w, row.top(), w, 28);
                addHit({QStringLiteral("cancel"), button, QString(), m_actions.cancel});
                // The text gets what the cancel button leaves, less a gap of 6.
                drawStatus(p, QRectF(row.left(), row.top(), row.width() - w - 6, 28), Mark::icon, Icon::door,
                           colors::knockingText, statusText(), colors::knockingText, 500, t);
                drawBtn(p, button, label, false, true, std::nullopt, false, hoverAmount(QStringLiteral("cancel")));
            } else {
                // Here the button takes the place of the status text. It is capped at the row's
                // width so that a long translation cannot run past the card's padding.
                const QString label = shared::tr(QStringLiteral("office_knock_to_enter"));
                const QRectF button(row.left(), row.top(), std::min(btnWidth(label, true, false), cw), 28);
                addHit({QStringLiteral("knockButton"), button, QString(), m_actions.knock});
                drawBtn(p, button, label, false, false, Icon::door, false, hoverAmount(QStringLiteral("knockButton")));
            }
            break;
        case OfficeStatus::focus:
            drawStatus(p, row, Mark::icon, Icon::headphones, colors::secondary, statusText(), colors::secondary, 400,
                       t);
            break;
        case OfficeStatus::talking:
            drawStatus(p, row, Mark::eq, std::nullopt, {}, statusText(), colors::secondary, 400, t);
            // The frame and avatars may have set this already; the moving mark in the row needs it
            // in any case.
            animated = true;
            break;
        case OfficeStatus::idle:
            drawStatus(p, row, Mark::icon, Icon::clock, colors::idleText, statusText(), colors::idleText, 400, t);
            break;
        case OfficeStatus::mine:
            if (m_office.knocker)
                drawStatus(p, row, Mark::icon, Icon::door, colors::knockingText, statusText(), colors::knockingText,
                           500, t);
            else
                drawStatus(p, row, Mark::icon, Icon::door, colors::secondary, statusText(), colors::secondary, 400, t);
            break;
        case OfficeStatus::away:
            drawStatus(p, row, Mark::here, std::nullopt, {}, statusText(), colors::secondary, 400, t);
            break;
    }
    // The whole card knocks while a knock is offered: listed last, under every other spot.
    if (knockOffered()) addHit({QStringLiteral("card"), card, QString(), m_actions.knock});
    setAnimates(animated);
}

// ---- FloorAside ----

FloorAside::FloorAside(QWidget* parent) : OfficeView(parent) {
    // Its title and legend stand on the page.
    setBackdrop(colors::page);
    setLayered(true);
}

// The number of floors and their desks decide the height, so the layout has to be told as well as
// the view repainted.
void FloorAside::setFloors(const QList<OfficeFloorEntity>& floors, const QString& shownId,
                           std::function<void(const OfficeFloorEntity&)> onOpen) {
    m_floors = floors;
    m_shownId = shownId;
    m_onOpen = std::move(onOpen);
    updateGeometry();
    refresh();
}

// With a null painter, layOut skips the hits, the pending arrow list and setAnimates, which the
// const_cast relies on.
int FloorAside::heightFor(int width) const {
    return int(std::ceil(const_cast<FloorAside*>(this)->layOut(nullptr, width)));
}

void FloorAside::paintView(QPainter& painter) { layOut(&painter, width()); }

namespace {

void drawMiniDesk(QPainter& p, const QRectF& cell, const std::optional<OfficePersonEntity>& person, bool live,
                  bool legend, bool on, double t) {
    // The ripple goes first so that the desk and the face lie on top of it.
    if (live) drawRipple(p, cell, liveDeskRipple(), t);
    p.save();
    p.setPen(Qt::NoPen);
    // A desk has the filled colour when someone sits at it or when on is set. The floor grid
    // passes false for on, so there only a person fills a desk; the legend has no persons and uses
    // on instead.
    p.setBrush(person || on ? (legend ? colors::secondary : colors::chip) : colors::border);
    p.drawRoundedRect(cell, 4, 4);
    p.restore();
    if (person) drawFace(p, cell, person->name, person->photo, 4.0, 10);
}

}  // namespace

// Adds up y in both passes and draws only when there is a painter. The height of each card is
// therefore worked out outside the drawing branch.
double FloorAside::layOut(QPainter* p, double width) {
    const double t = loopTime();
    bool animated = false;
    double y = 0;
    if (p)
        drawSectionTitle(*p, QRectF(0, 0, width, kSectionTitleHeight), shared::tr(QStringLiteral("office_floors")),
                         Icon::building);
    y += kSectionTitleHeight + 10;
    // The padding inside a card is 14 on the left and 12 on the right. A cell is what remains
    // after five gaps of 6, divided by six: a width of 232 gives (206 - 30) / 6, about 29.3.
    const double cw = std::max(0.0, width - 26);
    const double cell = (cw - 30) / 6;
    for (int f = 0; f < m_floors.size(); ++f) {
        const OfficeFloorEntity& floor = m_floors[f];
        const bool shown = floor.id == m_shownId;
        const int desks = int(floor.desks.size());
        // At most 12 tiles are shown, which makes two rows of six. A floor without desks has no
        // rows, and its card also loses the gap below the grid.
        const int k = std::min(desks, 12);
        const int rows = (k + 5) / 6;
        const double gridHeight = rows > 0 ? rows * cell + (rows - 1) * 6 : 0;
        const double cardHeight = 10 + 28 + 10 + (rows > 0 ? gridHeight + 10 : 0) + 28 + 8;
        if (p) {
            const QRectF card(0, y, width, cardHeight);
            if (!shown)
                addHit({QStringLiteral("floor:") + floor.id, card, QString(), [this, floor] {
                            if (m_onOpen) m_onOpen(floor);
                        }});
            // The floor that is shown has no hit of its own and so does not light up either. The
            // other cards also stay lit while the pointer is on their arrow.
            const double hovered = shown ? 0.0 : hoverAmount(QStringLiteral("floor:") + floor.id);
            drawCard(*p, card, 8, Frame::none, false,
                     std::max(hovered, hoverAmount(QStringLiteral("open:") + floor.id)), t);
            double x = 14;
            const double rowTop = y + 10;
            drawIcon(*p, Icon::layers, QPointF(x, rowTop + 7), 14, colors::text);
            x += 14 + 6;
            const QString count = QString::number(floor.online()) + QStringLiteral(" / ") + QString::number(desks);
            const double countWidth = textWidth(count, officeFont(12.5));
            // The right edge moves inwards as the arrow and then the count are placed, and the
            // floor's name gets whatever width is left.
            double right = width - 12;
            if (!shown) {
                const QPointF at(right - 28, rowTop);
                // Listed before the card, so the arrow wins over the card's own tap.
                m_hitsFront.append({QStringLiteral("open:") + floor.id, QRectF(at, QSizeF(28, 28)),
                                    shared::tr(QStringLiteral("office_open_floor"), {floor.name}), [this, floor] {
                                        if (m_onOpen) m_onOpen(floor);
                                    }});
                drawIconBtn(*p, at, Icon::arrowRight, false, hoverAmount(QStringLiteral("open:") + floor.id));
                right -= 28 + 6;
            }
            drawText(*p, QPointF(right - countWidth, rowTop), 28, count, officeFont(12.5), colors::muted);
            drawText(*p, QPointF(x, rowTop), 28, floor.name, officeFont(13.5, 600), colors::text,
                     std::max(0.0, right - countWidth - 6 - x));
            double gy = rowTop + 28 + 10;
            for (int i = 0; i < k; ++i) {
                const QRectF box(14 + (i % 6) * (cell + 6), gy + (i / 6) * (cell + 6), cell, cell);
                // Beyond 12 desks the last tile becomes a count of those not drawn: 15 desks show
                // 11 and "+4". Exactly 12 desks all fit, so no count appears.
                if (desks > 12 && i == 11) {
                    const QString more = QStringLiteral("+") + QString::number(desks - 11);
                    addHit({QStringLiteral("more"), box, more, nullptr, false});
                    drawText(*p, QPointF(box.center().x() - textWidth(more, officeFont(11.5)) / 2, box.top()),
                             box.height(), more, officeFont(11.5), colors::muted);
                    continue;
                }
                const auto& desk = floor.desks[i];
                drawMiniDesk(*p, box, desk.person, desk.live, false, false, t);
                animated |= desk.live;
                if (desk.person) addHit({QStringLiteral("desk"), box, desk.person->name, nullptr});
            }
            if (rows > 0) gy += gridHeight + 10;
            const int live = floor.liveRooms();
            const QRectF line(14, gy, cw, 28);
            if (live < 1)
                drawStatus(*p, line, Mark::none, std::nullopt, {}, shared::tr(QStringLiteral("office_no_live_rooms")),
                           colors::muted, 400, t);
            else
                drawStatus(*p, line, Mark::eq, std::nullopt, {},
                           shared::trCount(QStringLiteral("office_live_rooms"), live), colors::secondary, 400, t),
                    animated = true;
            // Drawn last so that nothing on the card covers the outline. The inset of 0.75 is half
            // the pen's width and keeps the stroke inside the card.
            if (shown) {
                p->save();
                p->setBrush(Qt::NoBrush);
                p->setPen(QPen(colors::accent, 1.5));
                p->drawRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
                p->restore();
            }
        }
        y += cardHeight + 10;
    }
    // The legend, 2 below the last card.
    y += 2 - 10 + 10;
    struct KeyItem {
        QString label;
        bool on;
        bool live;
    };
    const QList<KeyItem> keys{{shared::tr(QStringLiteral("office_online")), true, false},
                              {shared::tr(QStringLiteral("office_offline")), false, false},
                              {shared::tr(QStringLiteral("office_live_room")), true, true}};
    // Each entry is a 10 wide desk, a gap of 6 and its label. The live entry is 16 wide in place
    // of 10, with 3 on each side as room for its ripple.
    QList<QSizeF> sizes;
    for (const auto& key : keys)
        sizes.append(QSizeF((key.live ? 16 : 10) + 6 + textWidth(key.label, officeFont(12)), 12 * 1.3));
    const WrapResult legend = wrapItems(sizes, width, 14, 6, true);
    if (p) {
        for (int i = 0; i < keys.size(); ++i) {
            const QPointF at = QPointF(0, y) + legend.offsets[i];
            // The live desk moves in by the 3 reserved on its left, and its label skips the 3 on
            // the right in the same way.
            const double deskLeft = at.x() + (keys[i].live ? 3 : 0);
            drawMiniDesk(*p, QRectF(deskLeft, at.y() + (sizes[i].height() - 10) / 2, 10, 10), std::nullopt,
                         keys[i].live, true, keys[i].on, t);
            drawText(*p, QPointF(deskLeft + 10 + (keys[i].live ? 3 : 0) + 6, at.y()), sizes[i].height(), keys[i].label,
                     officeFont(12), colors::muted);
        }
        // The live desk in the legend ripples even when no floor has a live room, so this view
        // animates whenever it is drawn.
        animated = true;
        // The arrows first: they sit on their cards.
        for (auto it = m_hitsFront.rbegin(); it != m_hitsFront.rend(); ++it) prependHit(*it);
        // The arrows are prepended from last to first, which leaves them in floor order. The list
        // is emptied here so that the next paint does not add this one's arrows again.
        m_hitsFront.clear();
        setAnimates(animated);
    }
    return y + legend.height;
}

// ---- OfficeSkeleton ----

OfficeSkeleton::OfficeSkeleton(QWidget* parent) : OfficeView(parent) {}

// From a width of 968 the floor list gets a column of 232 with a gap of 16. Rooms are reckoned at
// 280 and offices at 176, each plus a gap of 10. A width of 968 leaves 720, which gives 2 rooms
// and 3 office columns, so 6 offices in two rows. At least one column is kept because layOut
// divides by that number.
OfficeSkeleton::Counts OfficeSkeleton::countsFor(double width) {
    const bool beside = width >= 968;
    const double main = beside ? width - 16 - 232 : width;
    const int r = std::clamp(int(std::floor((main + 10) / 290)), 1, 3);
    const int c = std::max(int(std::floor((main + 10) / 186)), 1);
    return {r, 2 * c, beside};
}

// The drawing helpers in layOut do nothing without a painter, so this pass only adds up heights.
int OfficeSkeleton::heightFor(int width) const {
    return int(std::ceil(const_cast<OfficeSkeleton*>(this)->layOut(nullptr, width)));
}

void OfficeSkeleton::paintView(QPainter& painter) {
    // Drawn apart, so that the shimmer lights the placeholders and not the page behind them.
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels and then given the ratio, so the code below draws in the
    // widget's own units and stays sharp on high-density screens.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double total = layOut(&p, width());
    // A light band sweeps from left to right once per 1400 ms.
    const double v = loopValue({1400, false, 0, std::nullopt}, loopTime());
    const QRectF box(0, 0, width(), total);
    // Turns coordinates from -1 to 1 into points of the box, with 0 in the middle. For v 0 the
    // band spans -2.5 to -1.0, to the left of the box; for v 1 it spans 1.5 to 3.0, to the right,
    // so the jump back falls outside the picture.
    auto at = [&](double ax, double ay) {
        return QPointF(box.center().x() + ax * box.width() / 2, box.center().y() + ay * box.height() / 2);
    };
    QLinearGradient band(at(4 * v - 2.5, -0.2), at(4 * v - 1.0, 0.2));
    band.setColorAt(0, QColor(255, 255, 255, 0));
    band.setColorAt(0.5, QColor(255, 255, 255, 153));
    band.setColorAt(1, QColor(255, 255, 255, 0));
    // This mode paints only where the image already has pixels and keeps their opacity. With the
    // default mode the band would also show in the gaps between the placeholders.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(box, band);
    // The painter has to be finished with the image before the image is drawn onto the widget.
    p.end();
    painter.drawImage(QPointF(0, 0), image);
    setAnimates(true);
}

// Goes down the main column, heading, rooms and two rows of offices, then places the floor list
// beside or below it. The helpers check for a painter themselves, so the sums run the same way in
// both passes.
double OfficeSkeleton::layOut(QPainter* p, double width) {
    const Counts counts = countsFor(width);
    const double main = counts.floorsBeside ? width - 16 - 232 : width;
    const QColor grey(0xE9, 0xED, 0xF2);
    auto bar = [&](const QRectF& r, double radius = 6) {
        if (!p) return;
        p->setPen(Qt::NoPen);
        p->setBrush(grey);
        p->drawRoundedRect(r, radius, radius);
    };
    auto circle = [&](const QPointF& at) {
        if (!p) return;
        p->setPen(Qt::NoPen);
        p->setBrush(grey);
        p->drawEllipse(QRectF(at, QSizeF(34, 34)));
    };
    auto card = [&](const QRectF& r) {
        if (!p) return;
        p->setPen(QPen(colors::borderDim, 1));
        p->setBrush(Qt::white);
        p->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    };
    if (p) p->save();
    double y = 0;
    bar(QRectF(0, y, 120, 16));
    y += 16 + 10;
    // Room placeholders.
    const double roomWidth = counts.rooms == 1 ? main : 280;
    QList<QSizeF> roomSizes;
    QList<int> circles;
    for (int i = 0; i < counts.rooms; ++i) {
        // The second room gets twice the circles, so the cards differ in height. In a room of 280
        // the inner width is 248 and six circles need 244, so 6 make one row and 12 make two; the
        // cards come out 96 and 138 high.
        const int k = i == 1 ? 12 : 6;
        circles.append(k);
        const WrapResult dots = wrapItems(QList<QSizeF>(k, QSizeF(34, 34)), roomWidth - 32, 8, 8, false);
        roomSizes.append(QSizeF(roomWidth, 16 + 16 + 14 + dots.height + 16));
    }
    const WrapResult rooms = wrapItems(roomSizes, main, 10, 10, false);
    for (int i = 0; i < counts.rooms; ++i) {
        const QRectF r(QPointF(0, y) + rooms.offsets[i], roomSizes[i]);
        card(r);
        bar(QRectF(r.left() + 16, r.top() + 16, 16, 16), 4);
        bar(QRectF(r.left() + 40, r.top() + 18, 90, 12));
        bar(QRectF(r.left() + 138, r.top() + 18, 30, 12));
        // Wrapped again with the same arguments as in the loop above, so the circles fit the
        // height reserved for them.
        const WrapResult dots = wrapItems(QList<QSizeF>(circles[i], QSizeF(34, 34)), roomWidth - 32, 8, 8, false);
        for (const QPointF& d : dots.offsets) circle(QPointF(r.left() + 16, r.top() + 46) + d);
    }
    y += rooms.height + 14;
    bar(QRectF(0, y, 140, 14));
    y += 14 + 2 + 10;
    // The offices fill two rows, so half their number is the number of columns.
    const int c = counts.offices / 2;
    const double officeWidth = (main - (c - 1) * 10) / c;
    // Padding, title bar, gap, circle, gap, text bar and padding add up to 104. The fixed offsets
    // 12, 36 and 82 below follow from the same figures.
    const double officeHeight = 12 + 12 + 12 + 34 + 12 + 10 + 12;
    for (int i = 0; i < counts.offices; ++i) {
        const QRectF r((i % c) * (officeWidth + 10), y + (i / c) * (officeHeight + 10), officeWidth, officeHeight);
        card(r);
        bar(QRectF(r.left() + 14, r.top() + 12, officeWidth / 2, 12));
        circle(QPointF(r.left() + 14, r.top() + 36));
        bar(QRectF(r.left() + 14, r.top() + 82, officeWidth * 0.35, 10));
    }
    y += 2 * officeHeight + 10;
    // The floor-list part.
    double fx = 0;
    double fy = y + 16;
    double fw = width;
    if (counts.floorsBeside) {
        fx = main + 16;
        fy = 0;
        fw = 232;
    }
    bar(QRectF(fx, fy, 70, 14));
    fy += 14 + 10;
    // 28 is the padding of 14 on both sides and 30 the five gaps of 6. A list 232 wide gives tiles
    // of 29 and floors 130 high.
    const double tile = (fw - 28 - 30) / 6;
    const double floorHeight = 12 + 12 + 10 + 2 * tile + 6 + 10 + 10 + 12;
    for (int f = 0; f < 2; ++f) {
        const QRectF r(fx, fy, fw, floorHeight);
        card(r);
        bar(QRectF(r.left() + 14, r.top() + 12, 90, 12));
        for (int i = 0; i < 12; ++i)
            bar(QRectF(r.left() + 14 + (i % 6) * (tile + 6), r.top() + 34 + (i / 6) * (tile + 6), tile, tile), 4);
        bar(QRectF(r.left() + 14, r.top() + 34 + 2 * tile + 6 + 10, 80, 10));
        fy += floorHeight + 10;
    }
    // fy has already moved past the gap after the last floor, so 10 comes off again. Side by side,
    // the taller column decides.
    const double total = counts.floorsBeside ? std::max(y, fy - 10) : fy - 10;
    if (p) p->restore();
    return total;
}

// ---- BlockView ----

BlockView::BlockView(QWidget* parent) : OfficeView(parent) {}

// The callback is called with a null painter to measure and with a real one to draw. It has to
// cope with both and return its height for the given width. A new callback may need another
// height, so the layout is told too.
void BlockView::setPainter(Painter painter) {
    m_painter = std::move(painter);
    updateGeometry();
    update();
}

int BlockView::heightFor(int width) const {
    // Without a callback the view takes no height, and calling an empty std::function would throw.
    if (!m_painter) return 0;
    return int(std::ceil(m_painter(nullptr, width, const_cast<BlockView&>(*this))));
}

void BlockView::paintView(QPainter& painter) {
    // The returned height is ignored here; it matters only when measuring.
    if (m_painter) m_painter(&painter, width(), *this);
}

}  // namespace office
