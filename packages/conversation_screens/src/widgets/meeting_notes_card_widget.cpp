/*
 * Lays out a card of meeting notes from top to bottom and hands it to the chat list as a
 * paintable, tappable element. A cursor y walks down the card: each block is measured when it is
 * created, recorded as a painting step at the current y, and then y moves past it. The collapsed
 * card shows the header, title, meta line and a shortened overview, while the expanded one adds
 * decisions, action items, open questions and topics. The final y gives the card's height, so the
 * frame is added last, beneath everything else. Nothing is painted here; the steps run later, from
 * the element.
 */
#include "conversation_screens/widgets/meeting_notes_card_widget.h"

#include <QPainter>

#include "painted_card.h"
#include "shared/framework/translations.h"

namespace conversation {

using conversation_domain::MeetingNotesEntity;
using shared::ChatRow;
using shared::tr;

namespace meeting_notes_card_widget_parts {

// A compile-time constant, so the painting lambdas below can use it without capturing it.
constexpr qreal kPadding = 16;

cards::TextBlock::Style bodyStyle() { return {cards::font(400, 14), cards::kDark, 1.45}; }

}  // namespace meeting_notes_card_widget_parts

// Turns a duration into m:ss, or h:mm:ss from one hour up. Fractions of a second are cut, not
// rounded, and a negative duration counts as zero. 65,900 ms gives 1:05, and 3,725,000 ms gives h
// = 1, m = 62 % 60 = 2, s = 5, so 1:02:05.
QString MeetingNotesCardWidget::clock(std::chrono::milliseconds duration) {
    const qint64 total = qMax<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
    const qint64 h = total / 3600, m = total / 60 % 60, s = total % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (h < 1) return QString::number(m) + u':' + two(s);
    return QString::number(h) + u':' + two(m) + u':' + two(s);
}

// Decides whether the card offers its toggle. The overview's length is counted in UTF-16 units,
// not in wrapped lines, so the answer does not depend on the card's width.
bool MeetingNotesCardWidget::expandable(const MeetingNotesEntity& notes) {
    return notes.hasDetails() || notes.overview.size() > overviewLimit;
}

// Builds a new card for the given width, capped at maxWidth. The layout depends on m_notes and
// m_expanded, so a change to either needs another call. On a very narrow card the inner width may
// drop below zero; TextBlock then wraps to 1 pixel.
cards::PaintedCard MeetingNotesCardWidget::card(qreal width) const {
    using namespace meeting_notes_card_widget_parts;
    const MeetingNotesEntity& notes = m_notes;
    const qreal w = qMin(maxWidth, width);
    const qreal inner = w - 2 * kPadding;
    cards::PaintedCard card;
    qreal y = kPadding;

    // The 22 pixels taken off are the 16 pixel icon and a gap of 6; the text starts at the same
    // offset below.
    auto header = std::make_shared<cards::TextBlock>(
        tr(QStringLiteral("meeting_notes")), cards::TextBlock::Style{cards::font(500, 12.5), cards::kGrey}, inner - 22);
    const qreal headerHeight = qMax<qreal>(16, header->size().height());
    // y is captured by value because it keeps moving while the card is built and the step runs
    // afterwards.
    card.draw([y, headerHeight](QPainter& p) {
        cards::paintIcon(p, QStringLiteral("attach_document.svg"),
                         QRectF(kPadding, y + (headerHeight - 16) / 2, 16, 16), cards::kGrey);
    });
    card.text(header, {kPadding + 22, y + (headerHeight - header->size().height()) / 2});
    y += headerHeight + 8;

    if (!notes.title.isEmpty()) {
        auto title = std::make_shared<cards::TextBlock>(
            notes.title, cards::TextBlock::Style{cards::font(700, 16), cards::kDark, 1.3}, inner);
        card.text(title, {kPadding, y});
        y += title->size().height();
    }
    QStringList meta;
    // Tests that a duration is present, not that it is above zero: a stored zero shows as 0:00,
    // whereas a people count of zero is left out.
    if (notes.duration) meta << clock(*notes.duration);
    if (notes.people && *notes.people > 0)
        meta << (*notes.people == 1
                     ? tr(QStringLiteral("meeting_notes_people_one"))
                     : tr(QStringLiteral("meeting_notes_people_other"), {QString::number(*notes.people)}));
    if (!meta.isEmpty()) {
        auto line = std::make_shared<cards::TextBlock>(
            meta.join(QStringLiteral(" · ")), cards::TextBlock::Style{cards::font(400, 13), cards::kGrey}, inner);
        card.text(line, {kPadding, y + 4});
        y += 4 + line->size().height();
    }

    // Notes that are not ready show the preparing line in place of the overview and get no toggle
    // further down.
    const bool ready = notes.isReady();
    if (!ready) {
        auto preparing = std::make_shared<cards::TextBlock>(
            tr(QStringLiteral("meeting_notes_preparing")),
            cards::TextBlock::Style{cards::font(400, 14, true), cards::kGrey}, inner);
        card.text(preparing, {kPadding, y + 10});
        y += 10 + preparing->size().height();
    } else if (!notes.overview.isEmpty()) {
        cards::TextBlock::Style style = bodyStyle();
        // The four-line limit applies to the collapsed card; maxLines stays 0, meaning no limit,
        // once it is expanded.
        if (!m_expanded) style.maxLines = 4;
        auto overview = std::make_shared<cards::TextBlock>(notes.overview, style, inner);
        card.text(overview, {kPadding, y + 10});
        y += 10 + overview->size().height();
    }

    if (m_expanded) {
        // Both helpers capture by reference and advance the shared y, so they must be called in
        // the order the content appears and may not be stored in a painting step.
        const auto section = [&](const char* key) {
            y += 14;
            auto title = std::make_shared<cards::TextBlock>(
                tr(QString::fromLatin1(key)), cards::TextBlock::Style{cards::font(700, 13.5), cards::kDark}, inner);
            card.text(title, {kPadding, y});
            y += title->size().height() + 6;
        };
        // Draws the dot and the text as separate blocks, so wrapped lines align with the start of
        // the text and not with the dot. The trailing part follows the text in grey as part of the
        // same paragraph; an empty one adds no dash.
        const auto bullet = [&](const QString& text, const QString& trailing) {
            auto dot = std::make_shared<cards::TextBlock>(QStringLiteral("•  "), bodyStyle(), inner);
            const qreal indent = dot->size().width();
            card.text(dot, {kPadding, y});
            const QString tail = trailing.isEmpty() ? QString() : QStringLiteral(" — ") + trailing;
            auto body = std::make_shared<cards::TextBlock>(text, bodyStyle(), tail, cards::font(500, 14), cards::kGrey,
                                                           inner - indent);
            card.text(body, {kPadding + indent, y});
            y += body->size().height() + 4;
        };
        if (!notes.decisions.isEmpty()) {
            section("meeting_notes_decisions");
            for (const QString& d : notes.decisions) bullet(d, {});
        }
        if (!notes.actionItems.isEmpty()) {
            section("meeting_notes_action_items");
            for (const auto& item : notes.actionItems) {
                // Owner and due date are both optional. With owner A and due Friday the tail reads
                // " — A · Friday"; with neither, the join is empty and the bullet has no tail.
                QStringList trailing;
                if (item.ownerName) trailing << *item.ownerName;
                if (item.due) trailing << *item.due;
                bullet(item.text, trailing.join(QStringLiteral(" · ")));
            }
        }
        if (!notes.openQuestions.isEmpty()) {
            section("meeting_notes_open_questions");
            for (const QString& q : notes.openQuestions) bullet(q, {});
        }
        if (!notes.topics.isEmpty()) {
            section("meeting_notes_topics");
            for (const auto& topic : notes.topics) {
                // The title starts at x, which moves right by the width of the start time if there
                // is one. Its wrapping width shrinks by the same amount, so it still ends at the
                // right padding.
                qreal x = kPadding;
                qreal height = 0;
                if (topic.start) {
                    auto start = std::make_shared<cards::TextBlock>(
                        clock(*topic.start) + QStringLiteral("  "),
                        cards::TextBlock::Style{cards::font(500, 13), cards::kAccent}, inner);
                    card.text(start, {x, y + 1});
                    x += start->size().width();
                    height = start->size().height();
                }
                auto title = std::make_shared<cards::TextBlock>(
                    topic.title, cards::TextBlock::Style{cards::font(500, 14), cards::kDark}, inner - (x - kPadding));
                card.text(title, {x, y});
                // The time and the title share a row, so the taller of the two sets how far y
                // moves.
                y += qMax(height, title->size().height());
                if (!topic.summary.isEmpty()) {
                    auto summary = std::make_shared<cards::TextBlock>(topic.summary, bodyStyle(), inner);
                    card.text(summary, {kPadding, y + 2});
                    y += 2 + summary->size().height();
                }
                y += 8;
            }
        }
    }

    const bool toggle = ready && expandable(notes);
    if (toggle) {
        y += 8;
        auto label = std::make_shared<cards::TextBlock>(
            tr(m_expanded ? QStringLiteral("meeting_notes_show_less") : QStringLiteral("meeting_notes_show_all")),
            cards::TextBlock::Style{cards::font(500, 13.5), cards::kAccent}, inner - 22);
        const qreal rowHeight = qMax<qreal>(18, label->size().height());
        // A copy of the flag keeps the widget itself out of the step, which can outlive it inside
        // the element.
        const bool expanded = m_expanded;
        card.draw([y, rowHeight, expanded](QPainter& p) {
            cards::paintIcon(p, expanded ? QStringLiteral("chevron_up.svg") : QStringLiteral("chevron_down.svg"),
                             QRectF(kPadding, y + (rowHeight - 16) / 2, 16, 16), cards::kAccent);
        });
        card.text(label, {kPadding + 22, y + (rowHeight - label->size().height()) / 2});
        // The tap area spans the full card width and reaches 6 pixels above and below the row, so
        // a row of 18 gives a target 30 pixels high.
        card.area(QStringLiteral("toggle"), QRectF(0, y - 6, w, rowHeight + 12), m_onToggle);
        y += rowHeight;
    }
    // The 12 pixels under the toggle leave room for the 6 by which its tap area extends below the
    // row.
    y += toggle ? 12 : 28;
    card.size = QSizeF(w, y);
    // y is final here, so the frame gets the same size as the card. Content added after this point
    // would fall outside it.
    card.underlay([w, y](QPainter& p) { cards::roundedBox(p, QRectF(0, 0, w, y), 14, Qt::white, cards::kBorder); });
    return card;
}

shared::ChatElement MeetingNotesCardWidget::element(qreal width) const { return card(width).element(); }

}  // namespace conversation
