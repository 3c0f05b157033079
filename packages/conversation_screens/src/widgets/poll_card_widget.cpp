/*
 * Builds the poll card: a kind line, the question, one row per option with its mark, count and
 * bar, then a footer with the voter total, an optional close button and the message meta. The
 * layout runs a cursor y downwards and records painting steps in a PaintedCard, and element()
 * turns the result into what the chat list shows. A tap on an option goes through choiceAfterTap,
 * which computes the complete new selection and passes it to onVote; the card itself does not
 * change the poll. Marks and bars take their current values from the animate callback when the
 * card is built.
 */
#include "conversation_screens/widgets/poll_card_widget.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "painted_card.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/chat_list_rules.h"

// Makes the poll type known to QVariant, which pollOf relies on to recognise and extract it.
Q_DECLARE_METATYPE(conversation_domain::PollEntity)

namespace conversation {

using conversation_domain::PollEntity;
using conversation_domain::PollOptionEntity;
using shared::tr;

namespace poll_card_widget_parts {

constexpr qreal kPadding = 14;
constexpr qreal kMark = 20;

// Draws three bars standing on the bottom edge. The width is split into fifths, with bars in the
// first, third and fifth: a 13 pixel box gives bars 2.6 wide at 0, 5.2 and 10.4.
void paintChart(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal bar = box.width() / 5;
    const qreal heights[] = {0.55, 1.0, 0.75};
    for (int i = 0; i < 3; ++i) {
        const qreal h = box.height() * heights[i];
        p.drawRoundedRect(QRectF(box.left() + i * 2 * bar, box.bottom() - h, bar, h), bar / 2, bar / 2);
    }
    p.restore();
}

// The three points are fractions of the box, so the tick scales with it; the pen width does not
// and is chosen by the caller.
void paintCheck(QPainter& p, const QRectF& box, const QColor& color, qreal width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(box.left() + box.width() * 0.15, box.top() + box.height() * 0.52),
                              QPointF(box.left() + box.width() * 0.4, box.top() + box.height() * 0.76),
                              QPointF(box.left() + box.width() * 0.85, box.top() + box.height() * 0.26)}));
    p.restore();
}

// The mark of an option: a circle (single choice) or a rounded square
// (multiple); `mine` from 0 (white, grey border) to 1 (filled with a check).
void paintMark(QPainter& p, const QRectF& box, bool multiple, qreal mine) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(cards::mix(cards::kLightGrey, cards::kAccent, mine), 1.5));
    p.setBrush(cards::mix(Qt::white, cards::kAccent, mine));
    // Insets by half the 1.5 pen, so the outline is not cut at the edge of the box.
    const QRectF r = box.adjusted(0.75, 0.75, -0.75, -0.75);
    if (multiple) {
        p.drawRoundedRect(r, 5, 5);
    } else {
        p.drawEllipse(r);
    }
    if (mine > 0) {
        // The tick fades in along with the fill. The restore() below also resets this opacity for
        // later steps.
        p.setOpacity(mine);
        paintCheck(p, QRectF(box.center() - QPointF(7, 7), QSizeF(14, 14)), Qt::white, 1.8);
    }
    p.restore();
}

}  // namespace poll_card_widget_parts

// Yields a poll just for a custom row whose "poll" entry holds exactly this type. The type is
// compared first because value() would otherwise return a default-constructed poll for a missing
// or different entry.
std::optional<PollEntity> PollCardWidget::pollOf(const shared::ChatRow& row) {
    if (row.kind != shared::ChatRowKind::custom) return std::nullopt;
    const QVariant value = row.meta(QStringLiteral("poll"));
    if (value.metaType() != QMetaType::fromType<PollEntity>()) return std::nullopt;
    return value.value<PollEntity>();
}

// Gives the share as a whole percentage, with halves rounded away from zero, and 0 when there are
// no votes. The shares need not add up to 100: three options with one vote each show 33.
int PollCardWidget::percent(qint64 votes, qint64 totalVotes) {
    if (totalVotes == 0) return 0;
    // Whole numbers only, so a half is never lost to rounding of fractions.
    const bool negative = (votes < 0) != (totalVotes < 0);
    const qint64 v = std::abs(votes), t = std::abs(totalVotes);
    // Adding t before dividing by 2t adds one half to 100 * v / t. For 1 of 8 votes this is (200 +
    // 8) / 16 = 13, from 12.5; for 1 of 3 it is 203 / 6 = 33.
    const qint64 rounded = (200 * v + t) / (2 * t);
    return int(negative ? -rounded : rounded);
}

// Returns the full list of option ids that should be selected after the tap, not the difference.
// No value means the poll is closed and nothing should be sent; an empty list is a real answer
// that withdraws the vote.
std::optional<QList<qint64>> PollCardWidget::choiceAfterTap(const PollEntity& poll, qint64 optionId,
                                                            const common::DateTime& now) {
    if (poll.isClosed(now)) return std::nullopt;
    QList<qint64> choice = poll.myVotes;
    // In a multiple poll a tap toggles one option and keeps the rest: from 1 and 3, tapping 3
    // leaves 1, and tapping 2 gives 1, 3, 2.
    if (poll.multiple) {
        if (choice.contains(optionId)) {
            choice.removeAll(optionId);
        } else {
            choice << optionId;
        }
        return choice;
    }
    // In a single poll, tapping the chosen option clears it and tapping another replaces it.
    if (choice.contains(optionId)) return QList<qint64>();
    return QList<qint64>{optionId};
}

// Reads the closed state once, so the kind line, hint, tap actions and close button agree within
// one card.
cards::PaintedCard PollCardWidget::card(qreal width) const {
    using namespace poll_card_widget_parts;
    const PollEntity& poll = m_inputs.poll;
    const bool closed = poll.isClosed();
    const qreal w = qMin(maxWidth, width);
    const qreal inner = w - 2 * kPadding;
    cards::PaintedCard card;
    qreal y = kPadding;

    // Closed takes precedence: a closed anonymous poll is labelled as closed.
    const QString kind = closed ? tr(QStringLiteral("poll_closed"))
                                : tr(poll.anonymous ? QStringLiteral("poll_anonymous") : QStringLiteral("poll"));
    auto kindText = std::make_shared<cards::TextBlock>(
        kind, cards::TextBlock::Style{cards::font(500, 13), cards::kGrey}, inner - 20);
    const qreal kindHeight = kindText->size().height();
    card.draw([y, kindHeight](QPainter& p) {
        paintChart(p, QRectF(kPadding, y + (kindHeight - 13) / 2, 13, 13), cards::kGrey);
    });
    card.text(kindText, {kPadding + 20, y});
    y += kindHeight + 10;

    auto question = std::make_shared<cards::TextBlock>(
        poll.question, cards::TextBlock::Style{cards::font(700, 16), cards::kDark}, inner);
    card.text(question, {kPadding, y});
    y += question->size().height();
    if (poll.multiple && !closed) {
        auto hint =
            std::make_shared<cards::TextBlock>(tr(QStringLiteral("poll_multiple_hint")),
                                               cards::TextBlock::Style{cards::font(400, 12), cards::kGrey}, inner);
        card.text(hint, {kPadding, y + 4});
        y += 4 + hint->size().height();
    }
    y += 6;

    // Asks animate for the value to show now on the way to target; without the callback the target
    // applies at once. The steps capture the returned number, so an animation advances by building
    // the card again, not by repainting it.
    const auto moved = [animate = m_inputs.animate](const QString& key, qreal target, int ms) {
        return animate ? animate(key, target, ms) : target;
    };
    const qint64 total = poll.totalVotes();
    for (const PollOptionEntity& option : poll.options) {
        const bool mine = poll.myVotes.contains(option.id);
        const int share = percent(option.votes, total);
        const QString count = (option.votes == 1 ? tr(QStringLiteral("poll_votes_one"))
                                                 : tr(QStringLiteral("poll_votes"), {QString::number(option.votes)})) +
                              QStringLiteral(" · ") + QString::number(share) + u'%';
        // Limiting the count to half the inner width keeps a long count from taking the label's
        // room.
        auto countText = std::make_shared<cards::TextBlock>(
            count, cards::TextBlock::Style{cards::font(400, 13), cards::kGrey}, inner / 2);
        // What remains for the label after the mark, a gap of 10, the count and a gap of 8. With
        // an inner width of 272 and a count 80 wide that is 272 - 20 - 10 - 80 - 8 = 154.
        const qreal textWidth = inner - kMark - 10 - countText->size().width() - 8;
        auto label = std::make_shared<cards::TextBlock>(
            option.text, cards::TextBlock::Style{cards::font(500, 15), cards::kDark}, textWidth);
        const qreal top = y;
        y += 6;
        // At least the mark's height, so the mark, label and count can be centred on one another
        // however many lines the label takes.
        const qreal lineHeight = qMax(kMark, label->size().height());
        const QRectF markBox(kPadding, y + (lineHeight - kMark) / 2, kMark, kMark);
        const bool multiple = poll.multiple;
        // Keys come from the option's id, not its position, so a running animation stays with its
        // option if the order changes. The prefixes keep the mark and the bar of one option apart.
        const QString key = QString::number(option.id);
        const qreal markShown = moved(QStringLiteral("mark:") + key, mine ? 1 : 0, markMs);
        card.draw([markBox, multiple, markShown](QPainter& p) { paintMark(p, markBox, multiple, markShown); });
        card.text(label, {kPadding + kMark + 10, y + (lineHeight - label->size().height()) / 2});
        card.text(countText,
                  {w - kPadding - countText->size().width(), y + (lineHeight - countText->size().height()) / 2});
        y += lineHeight + 6;
        const QRectF track(kPadding, y, inner, 6);
        // The bar uses the exact fraction, not the rounded percentage, and the check on total
        // avoids a division by zero.
        const qreal fill =
            moved(QStringLiteral("fill:") + key, total > 0 ? qreal(option.votes) / qreal(total) : 0, fillMs);
        card.draw([track, fill, markShown](QPainter& p) {
            cards::roundedBox(p, track, 3, cards::kTrack);
            if (fill <= 0.001) return;
            QColor colour = cards::kAccent;
            // The bar strengthens with the mark, from an opacity of 0.45 for an option not chosen
            // to 1 for a chosen one.
            colour.setAlphaF(float(0.45 + 0.55 * markShown));
            cards::roundedBox(
                p, QRectF(track.topLeft(), QSizeF(qMax<qreal>(6, track.width() * qMin<qreal>(1, fill)), 6)), 3, colour);
        });
        y += 6 + 6;
        // Voter names are offered as a tool tip, but never for an anonymous poll, even if the
        // option carries names.
        const QString tip =
            !poll.anonymous && !option.voterNames.isEmpty() ? option.voterNames.join(QStringLiteral(", ")) : QString();
        // Left empty when the poll is closed or nobody listens for votes. The element then ignores
        // the row for taps but can still show its tool tip.
        std::function<void()> tap;
        if (!closed && m_inputs.onVote)
            tap = [poll, id = option.id, onVote = m_inputs.onVote] {
                if (const auto choice = choiceAfterTap(poll, id)) onVote(*choice);
            };
        // Covers the full width from the row's start to the start of the next, so neighbouring
        // rows meet without a gap that ignores taps. With a line height of 20 the row is 44 high.
        card.area(QStringLiteral("option:") + QString::number(option.id), QRectF(0, top, w, y - top), tap, tip);
    }

    y += 6;
    const QString voters = poll.totalVoters == 1
                               ? tr(QStringLiteral("poll_voted_one"))
                               : tr(QStringLiteral("poll_voted"), {QString::number(poll.totalVoters)});
    const bool closeButton = m_inputs.canClose && !closed;
    const QString closeText = tr(QStringLiteral("poll_close"));
    // Measured in the same font the button is painted with, plus 12 pixels on either side; the two
    // fonts must stay equal or the label will not fit as planned.
    const qreal closeWidth = closeButton ? QFontMetricsF(cards::font(500, 14)).horizontalAdvance(closeText) + 24 : 0;
    auto votersText = std::make_shared<cards::TextBlock>(
        voters, cards::TextBlock::Style{cards::font(400, 13), cards::kGrey}, inner - closeWidth - 8);
    // The button needs 32 pixels; without it the footer is as high as its text.
    const qreal footerHeight = qMax<qreal>(closeButton ? 32 : 0, votersText->size().height());
    card.text(votersText, {kPadding, y + (footerHeight - votersText->size().height()) / 2});
    if (closeButton) {
        const QRectF button(w - kPadding - closeWidth, y + (footerHeight - 32) / 2, closeWidth, 32);
        card.draw([button, closeText](QPainter& p) {
            cards::roundedBox(p, button, 8, Qt::white, cards::kBorder);
            p.setPen(cards::kDark);
            p.setFont(cards::font(500, 14));
            p.drawText(button, Qt::AlignCenter, closeText);
        });
        card.area(QStringLiteral("close"), button, m_inputs.onClose);
    }
    y += footerHeight + 6;

    // The meta line, always in its sent-by-me form: pin and edit marks, the time and the ticks.
    const QSizeF meta = shared::MessageMetaWidget::size(m_inputs.message, true);
    const qreal metaHeight = meta.height();
    card.draw([row = m_inputs.message, at = QPointF(w - kPadding - meta.width(), y)](QPainter& p) {
        shared::MessageMetaWidget::paint(p, row, true, at);
    });
    y += metaHeight + kPadding - 4;
    card.size = QSizeF(w, y);
    // Added once y is final, so the panel matches card.size and lies beneath the content recorded
    // above.
    card.underlay([w, y](QPainter& p) { cards::roundedBox(p, QRectF(0, 0, w, y), 14, cards::kPanel, cards::kBorder); });
    return card;
}

shared::ChatElement PollCardWidget::element(qreal width) const { return card(width).element(); }

}  // namespace conversation
