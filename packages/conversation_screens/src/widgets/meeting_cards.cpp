/*
 * Builds the painted meeting items of a conversation: an invitation card with title, time, guests
 * and answer buttons, and an announcement text with a link that opens the meeting. Each card()
 * call lays everything out anew from the current state and records drawing closures and named tap
 * areas, so a state change shows only after a redraw. Loading, answering, joining, sheets and
 * error messages go through a set of replaceable functions. The tap closures hold weak pointers,
 * so both objects must be owned by a shared_ptr, and the coroutines that change them lock them
 * again after waiting.
 */
#include "conversation_screens/widgets/meeting_cards.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

#include "common/detach.h"
#include "conversation/display/message_display.h"
#include "conversation/meetings/meeting_calendar_entries.h"
#include "painted_card.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace conversation {

using conversation_domain::MeetingEntity;
using conversation_domain::MeetingInvitationEntity;
using shared::CalendarEntryViewItem;
using shared::CalendarRsvp;
using shared::tr;

namespace meeting_cards_parts {

constexpr qreal kPadding = 16;
// The outer size, including a white rim of 1.5 on each side, so the face itself is 23 wide.
constexpr qreal kGuestAvatar = 26;
constexpr qreal kRsvpButtonHeight = 36;

// The switch has no default, so a compiler that warns about unhandled enumerators reports an
// answer added later. Until it has a case, such an answer gets an empty icon name.
QString rsvpIcon(CalendarRsvp answer) {
    switch (answer) {
        case CalendarRsvp::accepted: return QStringLiteral("simple_check_mark.svg");
        case CalendarRsvp::tentative: return QStringLiteral("question_icon.svg");
        case CalendarRsvp::declined: return QStringLiteral("close_thin.svg");
    }
    return {};
}

}  // namespace meeting_cards_parts

MeetingCardServices MeetingCardServices::standard() {
    MeetingCardServices services;
    const QString me = currentSsoId();
    // An unknown user leaves myId unset rather than empty. Code that looks for the own invitation
    // tests for that and then finds none, instead of comparing guests with an empty id.
    if (!me.isEmpty()) services.myId = me;
    services.rsvp = &CalendarEntryMeeting::rsvp;
    services.join = &CalendarEntryMeeting::joinMeeting;
    services.loadMeeting = &CalendarEntryMeeting::loadMeeting;
    services.openSheet = [](CalendarEntryViewItem entry, std::function<void()> onJoin,
                            shared::CalendarRsvpSender onRsvp) {
        common::detach(shared::MobileEventSheet::open(std::move(entry), std::move(onJoin), std::move(onRsvp)),
                       QStringLiteral("open a meeting's event sheet"));
    };
    // Pops the router at its current context, not one particular sheet, so it may be called only
    // while the sheet is open.
    services.closeSheet = [] { shared::AppRouter::pop(shared::AppRouter::currentContext()); };
    // Expects a translation key, not finished text; the translation happens here.
    services.showError = [](const QString& key) {
        shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), tr(key), true);
    };
    return services;
}

// Both parameters are taken by value because the coroutine can run on after its caller has
// returned. The sheet is closed before the join starts, so a failure message appears without it. A
// missing join function counts as a failed join.
QCoro::Task<> joinMeetingFromSheet(MeetingCardServices services, CalendarEntryViewItem entry) {
    if (services.closeSheet) services.closeSheet();
    const bool joined = services.join ? co_await services.join(entry) : false;
    if (!joined && services.showError) services.showError(QStringLiteral("meeting_join_failed"));
}

MeetingInvitationCardWidget::MeetingInvitationCardWidget(MeetingEntity meeting, MeetingChanged meetingChanged,
                                                         MeetingCardServices services, std::function<void()> redraw)
    : m_meeting(std::move(meeting)),
      m_meetingChanged(std::move(meetingChanged)),
      m_services(std::move(services)),
      m_redraw(std::move(redraw)) {
    // Set in the body because answerOf reads m_services, which must be initialised by then.
    m_answer = answerOf(m_meeting);
}

// Takes over newer data from the owner. The callback is replaced even when the rest is skipped, so
// the card does not keep calling an old one.
void MeetingInvitationCardWidget::update(const MeetingEntity& meeting, MeetingChanged meetingChanged) {
    m_meetingChanged = std::move(meetingChanged);
    // While an answer is being sent the incoming meeting is dropped, not stored for later; taking
    // it would overwrite the answer shown ahead of the reply.
    if (m_busy || meeting == m_meeting) return;
    m_meeting = meeting;
    m_answer = answerOf(m_meeting);
}

// An empty result covers several cases alike: the user is unknown, is not invited, or has a
// response that maps to no answer. The card then highlights no button.
std::optional<CalendarRsvp> MeetingInvitationCardWidget::answerOf(const MeetingEntity& meeting) const {
    if (!m_services.myId) return std::nullopt;
    const auto mine = meeting.invitationOf(*m_services.myId);
    if (!mine) return std::nullopt;
    return shared::calendarRsvpFromValue(mine->response);
}

// Worked out anew on each call. Without an entry the card has no time row, no answer buttons and
// no tap action, and open and rsvp do nothing.
std::optional<CalendarEntryViewItem> MeetingInvitationCardWidget::calendarEntry() const {
    return MeetingCalendarEntries::nextCalendarEntry(m_meeting, m_services.myId);
}

// The weekday follows the app's language, while the hours are always written as HH:mm. An entry
// from 14:00 to 15:30 ends in "14:00-15:30"; without an end only the start is shown. The end's
// date is not shown.
QString MeetingInvitationCardWidget::when(const CalendarEntryViewItem& entry) {
    const QLocale locale(shared::Translations::instance().locale().value());
    QString text = locale.toString(entry.startsAt, QStringLiteral("ddd dd.MM")) + QStringLiteral(" · ") +
                   entry.startsAt.toString(QStringLiteral("HH:mm"));
    if (entry.endsAt) text += QStringLiteral("-") + entry.endsAt->toString(QStringLiteral("HH:mm"));
    return text;
}

// Counts the guests by answer and leaves out groups that are empty. Two accepted, one tentative
// and one without a reply give three parts: going 2, maybe 1, no reply 1.
QString MeetingInvitationCardWidget::answers(const QList<MeetingInvitationEntity>& guests) const {
    int going = 0, maybe = 0, notGoing = 0, none = 0;
    for (const MeetingInvitationEntity& invitation : guests) {
        const bool mine = m_services.myId && invitation.user && invitation.user->ssoId == *m_services.myId;
        // The own answer comes from m_answer, not from the invitation, so a tapped button is
        // counted at once while m_meeting still holds the old response.
        const auto answer = mine ? m_answer : shared::calendarRsvpFromValue(invitation.response);
        if (!answer) {
            ++none;
        } else if (*answer == CalendarRsvp::accepted) {
            ++going;
        } else if (*answer == CalendarRsvp::tentative) {
            ++maybe;
        } else {
            ++notGoing;
        }
    }
    QStringList parts;
    const auto add = [&parts](const char* key, int count) {
        if (count > 0) parts << tr(QString::fromLatin1(key), {QString::number(count)});
    };
    add("meeting_going_count", going);
    add("meeting_maybe_count", maybe);
    add("meeting_not_going_count", notGoing);
    add("meeting_no_reply_count", none);
    return parts.join(QStringLiteral(" · "));
}

// Falls back from the display name to first and last name, and to the email when the invitation
// has no user. The outer trim removes the joining blank when one of the two names is missing.
QString MeetingInvitationCardWidget::guestName(const MeetingInvitationEntity& invitation) {
    if (!invitation.user) return invitation.email;
    if (!invitation.user->displayName.isEmpty()) return invitation.user->displayName;
    return (invitation.user->firstName.trimmed() + u' ' + invitation.user->lastName.trimmed()).trimmed();
}

cards::PaintedCard MeetingInvitationCardWidget::card(qreal width) const {
    using namespace meeting_cards_parts;
    cards::PaintedCard card;
    const qreal w = qMin(maxWidth, width);
    const qreal inner = w - 2 * kPadding;
    const auto entry = calendarEntry();
    // shared_from_this needs a shared_ptr owner and throws without one. In a const method it
    // yields a pointer to const, hence the cast. The closures get the weak form, so a recorded
    // card does not keep the widget alive.
    const auto self = std::const_pointer_cast<MeetingInvitationCardWidget>(shared_from_this());
    const std::weak_ptr<MeetingInvitationCardWidget> weak = self;
    qreal y = kPadding;
    // The whole card opens the sheet; the controls lie above it.
    if (entry)
        card.area(QStringLiteral("card"), QRectF(0, 0, w, 0), [weak] {
            if (auto c = weak.lock()) c->open();
        });

    auto kind = std::make_shared<cards::TextBlock>(tr(QStringLiteral("meeting_invitation")),
                                                   cards::TextBlock::Style{cards::font(500, 13), cards::kGrey}, inner);
    card.text(kind, {kPadding, y});
    y += kind->size().height() + 10;
    auto title = std::make_shared<cards::TextBlock>(m_meeting.title,
                                                    cards::TextBlock::Style{cards::font(700, 17), cards::kDark}, inner);
    card.text(title, {kPadding, y});
    y += title->size().height();

    if (entry) {
        y += 10;
        auto time = std::make_shared<cards::TextBlock>(
            when(*entry), cards::TextBlock::Style{cards::font(500, 14), cards::kDark}, inner - 24);
        // The icon takes 18 and a gap of 6, which is the 24 taken off the text width. The row is
        // as tall as the taller of the two and both are centred in it, so a wrapped time still
        // lines up with its icon.
        const qreal rowHeight = qMax<qreal>(18, time->size().height());
        const QRectF icon(kPadding, y + (rowHeight - 18) / 2, 18, 18);
        card.draw([icon](QPainter& p) { cards::paintIcon(p, QStringLiteral("calendar.svg"), icon, cards::kDark); });
        card.text(time, {kPadding + 24, y + (rowHeight - time->size().height()) / 2});
        y += rowHeight;
    }

    const QList<MeetingInvitationEntity> guests = m_meeting.guestInvitations();
    if (!guests.isEmpty()) {
        y += 10;
        const int shown = qMin<int>(3, guests.size());
        // Neighbouring avatars overlap, each starting 0.65 of a width after the last. Three take 2
        // * 16.9 + 26 = 59.8. At most three are drawn, but the summary beside them counts every
        // guest.
        const qreal group = (shown - 1) * 0.65 * kGuestAvatar + kGuestAvatar;
        auto summary = std::make_shared<cards::TextBlock>(
            answers(guests), cards::TextBlock::Style{cards::font(500, 14), cards::kGrey}, inner - group - 8);
        const qreal rowHeight = qMax(kGuestAvatar, summary->size().height());
        for (int i = 0; i < shown; ++i) {
            const QString name = guestName(guests[i]);
            const QRectF ring(kPadding + i * 0.65 * kGuestAvatar, y + (rowHeight - kGuestAvatar) / 2, kGuestAvatar,
                              kGuestAvatar);
            const QString url = guests[i].user ? guests[i].user->photoUrl.value_or(QString()).trimmed() : QString();
            // Read while the card is built, not while it is painted, so a photo that arrives later
            // shows only in the next card. Until then the initials stand in.
            const QImage photo = !url.isEmpty() && m_photoOf ? m_photoOf(url) : QImage();
            card.area(QStringLiteral("avatar:") + QString::number(i), ring, {});
            // Captures by value, since the closure runs later, when the locals of this loop are
            // gone.
            card.draw([ring, name, photo](QPainter& p) {
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                // The white disc under the face leaves the rim that sets overlapping avatars
                // apart.
                p.setBrush(Qt::white);
                p.drawEllipse(ring);
                const QRectF face = ring.adjusted(1.5, 1.5, -1.5, -1.5);
                if (!photo.isNull()) {
                    QPainterPath round;
                    round.addEllipse(face);
                    p.setClipPath(round);
                    const QSizeF size = QSizeF(photo.size()).scaled(face.size(), Qt::KeepAspectRatioByExpanding);
                    p.drawImage(QRectF(face.center() - QPointF(size.width() / 2, size.height() / 2), size), photo);
                } else {
                    p.setBrush(shared::ColorUtils::colorForString(name));
                    p.drawEllipse(face);
                    p.setPen(Qt::white);
                    p.setFont(cards::font(600, 9));
                    p.drawText(face, Qt::AlignCenter, shared::UserAvatarWidget::initials(name).left(2));
                }
                p.restore();
            });
        }
        card.text(summary, {kPadding + group + 8, y + (rowHeight - summary->size().height()) / 2});
        y += rowHeight;
    }

    std::vector<std::pair<CalendarRsvp, QRectF>> buttons;
    if (entry && entry->canRespond) {
        y += 12;
        qreal x = kPadding;
        for (const CalendarRsvp answer : shared::kCalendarRsvps) {
            const QString label = tr(shared::calendarRsvpLabelKey(answer));
            // Left padding 12, icon 17, gap 6, label, right padding 12. The first three add up to
            // the 35 at which the label is drawn below, so change them together.
            const qreal bw = 12 + 17 + 6 + QFontMetricsF(cards::font(500, 14)).horizontalAdvance(label) + 12;
            // Wraps to a new row when the button would pass the right padding. On a card of 300
            // the limit is 284: a button of 90 at x 200 would end at 290, so it moves to x 16 and
            // 44 further down. The first button of a row never wraps, even if too wide, which
            // avoids an empty row.
            if (x > kPadding && x + bw > w - kPadding) {
                x = kPadding;
                y += kRsvpButtonHeight + 8;
            }
            const QRectF rect(x, y, bw, kRsvpButtonHeight);
            // With no answer yet this is false for each button.
            const bool selected = m_answer == answer;
            card.draw([rect, label, answer, selected](QPainter& p) {
                cards::roundedBox(p, rect, 8, selected ? cards::kAccent : QColor(Qt::white),
                                  selected ? std::nullopt : std::optional<QColor>(cards::kBorder));
                const QColor ink = selected ? QColor(Qt::white) : cards::kDark;
                cards::paintIcon(p, rsvpIcon(answer), QRectF(rect.left() + 12, rect.center().y() - 8.5, 17, 17), ink);
                p.setPen(ink);
                p.setFont(cards::font(500, 14));
                p.drawText(QRectF(rect.left() + 35, rect.top(), rect.width() - 35, rect.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, label);
            });
            buttons.emplace_back(answer, rect);
            x += bw + 8;
        }
        // Adds only the last row; the rows before it were added when wrapping.
        y += kRsvpButtonHeight;
    }
    y += kPadding;
    card.size = QSizeF(w, y);

    if (const auto ripple = rippleProgress(); ripple && m_ripple) {
        // The ink spreads from the tap over the card and fades as it goes.
        const QPointF origin = m_ripple->first;
        const qreal t = *ripple;
        card.underlay([w, y, origin, t](QPainter& p) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(0, 0, w, y), 14, 14);
            p.setClipPath(shape);
            QColor ink = cards::kDark;
            ink.setAlphaF(float(0.1 * (1 - t)));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // The full radius is the card's diagonal, so the circle covers the card from any tap
            // point. Halfway through, at t 0.5, the easing gives 0.875 of the diagonal while the
            // alpha has fallen from 0.1 to 0.05.
            const qreal radius = std::hypot(w, y) * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
            p.drawEllipse(origin, radius, radius);
            p.restore();
        });
    }
    // Placed after the layout because it needs the final height.
    card.underlay([w, y](QPainter& p) { cards::roundedBox(p, QRectF(0, 0, w, y), 14, Qt::white, cards::kBorder); });
    card.resizeArea(QStringLiteral("card"), QRectF(0, 0, w, y));
    if (entry)
        card.onPressedAt(QStringLiteral("card"), [weak](const QPointF& at) {
            const auto c = weak.lock();
            if (!c) return;
            // Only the point and the start time are stored; each repaint derives the progress from
            // the clock. A new press overwrites both and so restarts the ripple.
            c->m_ripple = std::pair(at, QDateTime::currentMSecsSinceEpoch());
            if (!c->m_rippleFrames) {
                // Created on the first press and reused after that. It asks for a redraw about
                // every 16 ms.
                c->m_rippleFrames = std::make_shared<QTimer>();
                c->m_rippleFrames->setInterval(16);
                // The widget owns the timer and the timer owns this closure, so a strong pointer
                // here would form a cycle and neither would be freed.
                QObject::connect(c->m_rippleFrames.get(), &QTimer::timeout, [weak] {
                    const auto card = weak.lock();
                    if (!card) return;
                    // After the last step the ripple is cleared and the timer stopped, but the
                    // redraw below still runs once more to wipe the ink from the card.
                    if (!card->rippleProgress()) {
                        card->m_ripple.reset();
                        card->m_rippleFrames->stop();
                    }
                    if (card->m_redraw) card->m_redraw();
                });
            }
            c->m_rippleFrames->start();
        });
    for (const auto& button : buttons) {
        const CalendarRsvp answer = button.first;
        card.area(QStringLiteral("rsvp:") + shared::calendarRsvpValue(answer), button.second, [weak, answer] {
            if (auto c = weak.lock()) common::detach(c->rsvp(answer), QStringLiteral("answer a meeting invitation"));
        });
    }
    return card;
}

shared::ChatElement MeetingInvitationCardWidget::element(qreal width) const { return card(width).element(); }

// Returns true when the answer stands, either newly sent or already chosen. It returns false when
// there is no entry, when another answer is still being sent, or when sending fails.
QCoro::Task<bool> MeetingInvitationCardWidget::rsvp(CalendarRsvp answer) {
    const auto entry = calendarEntry();
    if (!entry || m_busy) co_return false;
    if (m_answer == answer) co_return true;
    const std::weak_ptr<MeetingInvitationCardWidget> weak = weak_from_this();
    const auto previous = m_answer;
    // The answer is shown before it is sent, and the previous one is kept so that a failure can
    // restore it. m_busy blocks a second answer and update() until the result is in.
    m_answer = answer;
    m_busy = true;
    if (m_redraw) m_redraw();
    // Copied into the coroutine, so the function still exists if the card is destroyed while it
    // runs.
    const auto send = m_services.rsvp;
    const bool ok = send ? co_await send(*entry, answer) : false;
    // The widget may be gone after the wait, so from here on members are reached only through this
    // locked pointer, which also keeps the widget alive to the end.
    const auto card = weak.lock();
    // A card no longer shown changes nothing.
    if (!card) co_return ok;
    card->m_busy = false;
    if (!ok) card->m_answer = previous;
    if (card->m_redraw) card->m_redraw();
    if (!ok) {
        if (card->m_services.showError) card->m_services.showError(QStringLiteral("calendar_rsvp_failed"));
        co_return false;
    }
    // Writes the new answer into the own invitation, so m_meeting agrees with m_answer again, and
    // hands the changed meeting to the owner. Without a known user no invitation is changed.
    MeetingEntity changed = card->m_meeting;
    for (MeetingInvitationEntity& invitation : changed.invitations)
        if (card->m_services.myId && invitation.user && invitation.user->ssoId == *card->m_services.myId) {
            invitation.response = shared::calendarRsvpValue(answer);
            invitation.respondedAt = common::DateTime::now();
        }
    card->m_meeting = changed;
    if (card->m_meetingChanged) card->m_meetingChanged(changed);
    co_return true;
}

// Runs from 0 at the press to 1 at rippleMs and is empty after that or without a press. If
// rippleMs were 400, an elapsed time of 100 would give 0.25.
std::optional<qreal> MeetingInvitationCardWidget::rippleProgress() const {
    if (!m_ripple) return std::nullopt;
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_ripple->second;
    if (elapsed > rippleMs) return std::nullopt;
    return qreal(elapsed) / rippleMs;
}

void MeetingInvitationCardWidget::open() {
    const auto entry = calendarEntry();
    if (!entry || !m_services.openSheet) return;
    const std::weak_ptr<MeetingInvitationCardWidget> weak = weak_from_this();
    // The join action works on copies of the services and the entry, so it still runs if the card
    // disappears while the sheet is open.
    const MeetingCardServices services = m_services;
    m_services.openSheet(
        *entry,
        [services, entry = *entry] {
            common::detach(joinMeetingFromSheet(services, entry), QStringLiteral("join a meeting"));
        },
        [weak](CalendarRsvp answer) -> QCoro::Task<bool> {
            // Answers from the sheet go through the card's own rsvp, so its buttons and counts
            // change too. The locked pointer lives in the coroutine and keeps the card alive until
            // the answer is done; if the card is already gone, the sheet gets false.
            const auto card = weak.lock();
            if (!card) co_return false;
            co_return co_await card->rsvp(answer);
        });
}

// Holds only the meeting's id; the meeting itself is loaded when the link is tapped.
MeetingScheduledView::MeetingScheduledView(QString meetingId, MeetingCardServices services,
                                           std::function<void()> redraw)
    : m_meetingId(std::move(meetingId)), m_services(std::move(services)), m_redraw(std::move(redraw)) {}

cards::PaintedCard MeetingScheduledView::card(const QString& text, qreal width) const {
    cards::PaintedCard card;
    const QString see = tr(QStringLiteral("system_meeting_see"));
    const QFont linkFont = cards::font(700, 12);
    const qreal linkWidth = std::ceil(QFontMetricsF(linkFont).horizontalAdvance(see));
    const qreal blank = QFontMetricsF(cards::font(400, 12)).horizontalAdvance(u' ');
    auto block =
        std::make_shared<cards::TextBlock>(text, cards::TextBlock::Style{cards::font(400, 12), cards::kGrey}, width);
    const qreal lineHeight = QFontMetricsF(cards::font(400, 12)).height();
    QRectF link;
    // Text and link share a line only if the text fits on one line, with 0.5 of tolerance for
    // rounding, and leaves room for the rest. At a width of 300, a text of 180, a blank of 3 and a
    // link of 60 make 243 and fit; a text of 250 makes 313 and does not.
    if (block->size().height() <= lineHeight + 0.5 && block->size().width() + blank + linkWidth <= width) {
        // One centred line: the text, a blank and the link.
        const qreal total = block->size().width() + blank + linkWidth;
        // Rebuilt at its own measured width, since the first block was laid out for the full width
        // only to measure it.
        block = std::make_shared<cards::TextBlock>(text, cards::TextBlock::Style{cards::font(400, 12), cards::kGrey},
                                                   block->size().width());
        card.text(block, {0, 0});
        link = QRectF(block->size().width() + blank, 0, linkWidth, lineHeight);
        card.size = QSizeF(total, lineHeight);
    } else {
        block = std::make_shared<cards::TextBlock>(
            text, cards::TextBlock::Style{cards::font(400, 12), cards::kGrey, 0, 0, Qt::AlignHCenter}, width);
        card.text(block, {0, 0});
        // The link gets a line of its own below the text, centred like it, and its bottom edge
        // gives the card's height.
        link = QRectF((width - linkWidth) / 2, block->size().height(), linkWidth, lineHeight);
        card.size = QSizeF(width, link.bottom());
    }
    // Copied when the card is built, so the dimmed link appears only in the card built after
    // open() asks for a redraw.
    const bool busy = m_busy;
    card.draw([link, see, linkFont, busy](QPainter& p) {
        p.save();
        p.setOpacity(busy ? 0.5 : 1);
        p.setPen(cards::kAccent);
        p.setFont(linkFont);
        p.drawText(link, Qt::AlignCenter, see);
        p.restore();
    });
    const std::weak_ptr<MeetingScheduledView> weak = std::const_pointer_cast<MeetingScheduledView>(shared_from_this());
    card.area(QStringLiteral("see"), link, [weak] {
        if (auto view = weak.lock()) common::detach(view->open(), QStringLiteral("open an announced meeting"));
    });
    return card;
}

QCoro::Task<> MeetingScheduledView::open() {
    // Taps during loading are ignored, so one load runs at a time and one sheet opens.
    if (m_busy) co_return;
    m_busy = true;
    if (m_redraw) m_redraw();
    const std::weak_ptr<MeetingScheduledView> weak = weak_from_this();
    const auto load = m_services.loadMeeting;
    const std::optional<MeetingEntity> meeting = load ? co_await load(m_meetingId) : std::nullopt;
    const auto view = weak.lock();
    // If the view has gone during the load, neither a sheet nor an error is shown.
    if (!view) co_return;
    // Cleared before the result is looked at, so the link can be tapped again after success and
    // failure alike.
    view->m_busy = false;
    if (view->m_redraw) view->m_redraw();
    const MeetingCardServices services = view->m_services;
    // A failed load and a meeting without a next entry both end up empty here and show the same
    // message.
    const auto entry = meeting ? MeetingCalendarEntries::nextCalendarEntry(*meeting, services.myId) : std::nullopt;
    if (!entry) {
        if (services.showError) services.showError(QStringLiteral("meeting_join_failed"));
        co_return;
    }
    if (!services.openSheet) co_return;
    // An answer given in this sheet changes no card of the conversation.
    services.openSheet(
        *entry,
        [services, entry = *entry] {
            common::detach(joinMeetingFromSheet(services, entry), QStringLiteral("join a meeting"));
        },
        [rsvp = services.rsvp, entry = *entry](CalendarRsvp answer) -> QCoro::Task<bool> {
            // Without a function to send it, the answer is reported to the sheet as failed.
            if (!rsvp) co_return false;
            co_return co_await rsvp(entry, answer);
        });
}

}  // namespace conversation
