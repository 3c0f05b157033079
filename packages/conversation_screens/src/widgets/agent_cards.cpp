/*
 * Lays out and records the chat's two agent cards: a question with option chips, and an action
 * waiting for approval. Each card() walks a running y down the card, measures a part, records its
 * drawing and tap area at that place and adds its height. cardFrame comes last, because the
 * background and the face need the final height. The cards hold no state: selection, answers,
 * animation and callbacks come in through Inputs, so a change shows when the card is built again.
 * Drawing and tap closures copy what they need, as they run after card() has returned.
 */
#include "conversation_screens/widgets/agent_cards.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "painted_card.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"

namespace conversation {

using shared::tr;
using squad_domain::ApprovalsEntity;
using squad_domain::ApprovalSeverityType;

namespace agent_cards_parts {

// The face and a gap of 8 stand left of the card, so content starts at 28 + 8 + 14 = 50 in both
// cards. Both card() methods and cardFrame must agree on this sum.
constexpr qreal kCardFace = 28;
constexpr qreal kCardPad = 14;
constexpr QColor kCardBorder = shared::argb(0xFFE3E8EE);
constexpr QColor kNeutral = shared::AppColors::foreground.s3;
constexpr QColor kGreen = shared::argb(0xFF15803D);
constexpr QColor kDarkRed = shared::argb(0xFFB91C1C);
constexpr QColor kRed = shared::argb(0xFFEF4444);
constexpr QColor kInactive = shared::argb(0xFFD7DCE2);

QColor withAlpha(QColor c, qreal alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// The card's frame around content laid out from (0, 0) at `inner` wide:
// the face at the bottom left and the white card with a received bubble's corners.
void cardFrame(cards::PaintedCard& card, const AgentFace& face, const QImage& photo, const QColor& border,
               qreal contentHeight, qreal cardWidth) {
    // The callers start y at kCardPad and pass y - kCardPad, so the padding is added back here
    // once for the top and once for the bottom: y = 100 passes 86 and gives a height of 114.
    const qreal left = kCardFace + 8;
    const qreal height = contentHeight + 2 * kCardPad;
    // Recorded after the content but as an underlay, since the white fill would hide content
    // painted before it.
    card.underlay([=](QPainter& p) {
        AgentAvatarWidget::paint(p, QRectF(0, height - kCardFace, kCardFace, kCardFace), face.name, photo);
        // The half-pixel inset keeps the border, 1 wide and centred on the path, inside the card's
        // bounds.
        const QRectF box(left + 0.5, 0.5, cardWidth - 1, height - 1);
        QPainterPath path;
        // The path runs clockwise from the top left, each arc turning by -90 degrees. The corner
        // beside the face has the small radius `b`, the other three `r`.
        const qreal r = 18, b = 6;
        path.moveTo(box.left() + r, box.top());
        path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * b, 2 * b, 2 * b), 270, -90);
        path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
        path.closeSubpath();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::white);
        p.setPen(QPen(border, 1));
        p.drawPath(path);
        p.restore();
    });
    // The size includes the face's column, not just the white card.
    card.size = QSizeF(left + cardWidth, height);
}

// The label of a card: the icon and the text in capitals, spaced out.
qreal cardLabel(cards::PaintedCard& card, const QString& icon, const QString& text, const QColor& color,
                const QPointF& at) {
    QFont f = cards::font(700, 11);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const QString upper = text.toUpper();
    // Measured with the letter spacing already set and on the capitals, so the width matches what
    // is drawn.
    const QFontMetricsF metrics(f);
    // At least the icon's 15, so a small font does not cut it. The caller adds the returned height
    // to its y.
    const qreal height = qMax<qreal>(15, metrics.height());
    card.draw([=](QPainter& p) {
        cards::paintIcon(p, icon, QRectF(at.x(), at.y() + (height - 15) / 2, 15, 15), color);
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(at.x() + 20, at.y(), metrics.horizontalAdvance(upper) + 2, height), Qt::AlignVCenter, upper);
    });
    return height;
}

using Chip = AgentQuestionCardWidget::Chip;

// Must match the steps in paintChip: 12 of padding at both ends and, with an icon, 15 plus a gap
// of 6. A selected chip shows a check even without an icon of its own, so a label 60 wide goes
// from 84 to 105 when chosen and may move to another row.
QSizeF chipSize(const Chip& chip) {
    const qreal icon = chip.selected || !chip.icon.isEmpty() ? 15 + 6 : 0;
    return {12 + icon + QFontMetricsF(cards::font(500, 14)).horizontalAdvance(chip.label) + 12, 16 + 20};
}

// A chip at `selected` (0 to 1: white with a grey border to filled with the
// accent) and `dimmed` (0 to 1: full to 40 % opacity), as they move.
void paintChip(QPainter& p, const QRectF& box, const Chip& chip, const QColor& accent, qreal selected, qreal dimmed) {
    p.save();
    // Fully dimmed gives 1 - 0.6 = 0.4.
    p.setOpacity(1 - 0.6 * dimmed);
    cards::roundedBox(p, box, 14, cards::mix(Qt::white, accent, selected),
                      cards::mix(cards::kBorder, accent, selected));
    qreal x = box.left() + 12;
    // The icon follows the chip's final state and switches at once, while the colours follow
    // `selected` as it moves from 0 to 1.
    const QString icon = chip.selected ? QStringLiteral("card_check.svg") : chip.icon;
    const QColor content = cards::mix(cards::kDark, Qt::white, selected);
    if (!icon.isEmpty()) {
        cards::paintIcon(p, icon, QRectF(x, box.center().y() - 7.5, 15, 15), chip.selected ? content : cards::kGrey);
        x += 21;
    }
    p.setFont(cards::font(500, 14));
    p.setPen(content);
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignVCenter | Qt::AlignLeft, chip.label);
    p.restore();
}

// Places boxes of `sizes` in rows `width` wide, `gap` apart both ways; gives each box and the total height.
std::pair<QList<QRectF>, qreal> wrapRows(const QList<QSizeF>& sizes, qreal width, qreal gap, const QPointF& at) {
    QList<QRectF> boxes;
    qreal x = 0, y = 0, line = 0;
    for (const QSizeF& s : sizes) {
        // The test for x > 0 keeps a box wider than the row at the start of its line instead of
        // leaving an empty line above it. Widths of 100, 120 and 90, all 36 high, in 300 with a
        // gap of 8: the third would end at 236 + 90 = 326, so it wraps to y = 44 and the total
        // height is 80.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += line + gap;
            line = 0;
        }
        boxes << QRectF(at + QPointF(x, y), s);
        x += s.width() + gap;
        line = qMax(line, s.height());
    }
    return {boxes, sizes.isEmpty() ? 0 : y + line};
}

}  // namespace agent_cards_parts

// Matches the option as it arrives, not its translation, ignoring case and outer spaces: " Others
// " counts, "Other tools" does not.
bool AgentQuestionCardWidget::isOther(const QString& option) {
    const QString t = option.trimmed().toLower();
    return t == QStringLiteral("other") || t == QStringLiteral("others");
}

// Gives one chip for each option in the same order, which card() relies on to pair options, chips
// and boxes by index. Once there are answers they decide the look and the selection is ignored. An
// answer that is not among the options leaves the chips unselected and dimmed.
QList<AgentQuestionCardWidget::Chip> AgentQuestionCardWidget::chips(const Inputs& in) {
    using namespace agent_cards_parts;
    const bool answered = in.answers.has_value();
    QList<Chip> out;
    for (const QString& option : in.approval.options.value_or(QList<QString>())) {
        Chip chip;
        const bool other = isOther(option);
        chip.label = other ? tr(QStringLiteral("agent_question_other")) : option;
        chip.icon = other ? QStringLiteral("card_pencil.svg") : QString();
        chip.selected = answered ? in.answers->contains(option) : in.selection.contains(option);
        chip.dimmed = answered && !in.answers->contains(option);
        out << chip;
    }
    return out;
}

cards::PaintedCard AgentQuestionCardWidget::card(const Inputs& in, qreal width) {
    using namespace agent_cards_parts;
    // At most 420 wide, else what the face leaves: a width of 400 gives a card of 364 and content
    // of 336.
    const qreal cardWidth = qMin<qreal>(420, width - kCardFace - 8);
    const qreal inner = cardWidth - 2 * kCardPad;
    const qreal x0 = kCardFace + 8 + kCardPad;
    const bool answered = in.answers.has_value();
    const bool canAnswer = in.enabled && !answered;
    // Without an animator the target value applies at once. The keys name the moving value, so
    // they must be unique within the card and stay the same from one build to the next.
    const auto moved = [animate = in.animate](const QString& key, qreal target, int ms) {
        return animate ? animate(key, target, ms) : target;
    };
    cards::PaintedCard card;
    qreal y = kCardPad;
    y += cardLabel(card, QStringLiteral("card_help.svg"), tr(QStringLiteral("agent_question_label")), in.accent,
                   {x0, y});
    const QString question = in.text.trimmed();
    if (!question.isEmpty()) {
        y += 8;
        // The block is laid out at the inner width first, as its wrapped height decides where the
        // next part starts.
        auto block = std::make_shared<cards::TextBlock>(
            question, cards::TextBlock::Style{cards::font(500, 15), cards::kDark, 1.4}, inner);
        card.text(block, {x0, y});
        y += block->size().height();
    }
    const QList<QString> options = in.approval.options.value_or(QList<QString>());
    if (!options.isEmpty()) {
        y += 12;
        const QList<Chip> chipList = chips(in);
        QList<QSizeF> sizes;
        for (const Chip& chip : chipList) sizes << chipSize(chip);
        // The chips are measured in their final state, so the rows take their new places at once
        // while the colours still move.
        const auto [boxes, height] = wrapRows(sizes, inner, 8, {x0, y});
        for (int i = 0; i < chipList.size(); ++i) {
            const QString option = options[i];
            const Chip& chip = chipList[i];
            const QString key = QString::number(i);
            const qreal selected = moved(QStringLiteral("chip:") + key, chip.selected ? 1 : 0, chipMs);
            const qreal dimmed = moved(QStringLiteral("dim:") + key, chip.dimmed ? 1 : 0, chipMs);
            card.draw([box = boxes[i], chip, accent = in.accent, selected, dimmed](QPainter& p) {
                paintChip(p, box, chip, accent, selected, dimmed);
            });
            // Stays empty when the card is disabled or answered; the area is still recorded,
            // without an action.
            std::function<void()> tap;
            if (canAnswer)
                tap = [in, option] {
                    // The free answer is typed, so this chip moves the focus to the composer and
                    // submits nothing, also when several options may be picked.
                    if (isOther(option)) {
                        if (in.focusComposer) in.focusComposer();
                        return;
                    }
                    if (in.approval.allowMultiple) {
                        // Toggles the option in a copy of the selection taken when the card was
                        // built: with A chosen, tapping B reports A and B, and tapping A reports
                        // none. The card must be built again with the reported selection before
                        // the next tap can add to it.
                        QList<QString> selection = in.selection;
                        if (!selection.removeOne(option)) selection << option;
                        if (in.onSelectionChanged) in.onSelectionChanged(selection);
                        return;
                    }
                    // With a single choice the tap itself is the answer; there is no send button.
                    if (in.submit) in.submit({option});
                };
            card.area(QStringLiteral("option:") + QString::number(i), boxes[i], tap);
        }
        y += height;
        if (in.approval.allowMultiple && !answered) {
            y += 12;
            const QString sendText = tr(QStringLiteral("send"));
            const QFont sendFont = cards::font(700, 13);
            // Right-aligned, with 16 of padding on both sides of the text; the hint gets the width
            // to its left less a gap of 8.
            const QRectF button(x0 + inner - QFontMetricsF(sendFont).horizontalAdvance(sendText) - 32, y,
                                QFontMetricsF(sendFont).horizontalAdvance(sendText) + 32, 34);
            auto hint = std::make_shared<cards::TextBlock>(tr(QStringLiteral("agent_question_pick_many")),
                                                           cards::TextBlock::Style{cards::font(400, 12), cards::kGrey},
                                                           button.left() - x0 - 8);
            // Centres the hint on the button's height of 34, using its measured height.
            card.text(hint, {x0, y + (34 - hint->size().height()) / 2});
            // An empty selection cannot be sent: the button fades to the inactive colour and its
            // area gets no action.
            const bool active = canAnswer && !in.selection.isEmpty();
            const qreal lit = moved(QStringLiteral("send"), active ? 1 : 0, sendMs);
            card.draw([=](QPainter& p) {
                cards::roundedBox(p, button, 17, cards::mix(kInactive, in.accent, lit));
                p.setFont(sendFont);
                p.setPen(Qt::white);
                p.drawText(button, Qt::AlignCenter, sendText);
            });
            std::function<void()> send;
            if (active)
                send = [in] {
                    if (in.submit) in.submit(in.selection);
                };
            card.area(QStringLiteral("send"), button, send);
            y += 34;
        }
    }
    // Before an answer the border carries a faint accent; afterwards it turns to the plain grey.
    cardFrame(card, in.face, in.photo, answered ? kCardBorder : withAlpha(in.accent, 0.35), y - kCardPad, cardWidth);
    return card;
}

shared::ChatElement AgentQuestionCardWidget::element(const Inputs& inputs, qreal width) {
    return card(inputs, width).element();
}

// The message's own text wins over the approval's. Both may be blank, and card() then leaves the
// headline and its gap out.
QString AgentActionCardWidget::headline(const QString& text, const ApprovalsEntity& approval) {
    if (!text.trimmed().isEmpty()) return text.trimmed();
    return approval.actionRequires.value_or(QString()).trimmed();
}

// Blank entries are dropped, so they make no empty bullet, and a list of blanks alone hides the
// whole section.
QStringList AgentActionCardWidget::bullets(const ApprovalsEntity& approval) {
    QStringList out;
    for (const QString& entry : approval.actionDescription.value_or(QList<QString>()))
        if (!entry.trimmed().isEmpty()) out << entry.trimmed();
    return out;
}

// Accepts a fraction or a percentage: 0.85 and 85 both give 85. The value 1 counts as a fraction
// and gives 100; 150 is held to 100 and -0.2 to 0.
qreal AgentActionCardWidget::confidence(double value) {
    double c = value;
    if (c <= 1) c *= 100;
    return std::clamp(c, 0.0, 100.0);
}

// Colours the label, the risk pill and the open card's border alike. The last return covers a
// value outside the named ones.
QColor AgentActionCardWidget::severityColor(const std::optional<ApprovalSeverityType>& severity) {
    using namespace agent_cards_parts;
    if (!severity) return kNeutral;
    switch (*severity) {
        case ApprovalSeverityType::high: return kDarkRed;
        case ApprovalSeverityType::medium: return shared::argb(0xFFC2410C);
        case ApprovalSeverityType::low: return kGreen;
    }
    return kNeutral;
}

// Reads just the first answer. An empty list or an unknown value gets the general key, so the card
// still shows as answered. card() compares these keys to pick an icon and a colour, so change them
// in both places.
QString AgentActionCardWidget::answeredKey(const QList<QString>& answers) {
    const auto found = answers.isEmpty() ? std::nullopt : agentActionAnswerFromWire(answers.first());
    if (!found) return QStringLiteral("agent_action_answered");
    switch (*found) {
        case AgentActionAnswer::approve: return QStringLiteral("agent_action_approved");
        case AgentActionAnswer::alwaysApprove: return QStringLiteral("agent_action_always_approved");
        case AgentActionAnswer::reject: return QStringLiteral("agent_action_rejected");
    }
    return QStringLiteral("agent_action_answered");
}

cards::PaintedCard AgentActionCardWidget::card(const Inputs& in, qreal width) {
    using namespace agent_cards_parts;
    // Laid out as the question card is, but up to 440 wide: a width of 600 gives a card of 440 and
    // content of 412.
    const qreal cardWidth = qMin<qreal>(440, width - kCardFace - 8);
    const qreal inner = cardWidth - 2 * kCardPad;
    const qreal x0 = kCardFace + 8 + kCardPad;
    const bool answered = in.answers.has_value();
    const QColor severity = severityColor(in.approval.severity);
    cards::PaintedCard card;
    qreal y = kCardPad;

    // The header: the label and, with a severity, its pill at the end.
    const qreal labelHeight =
        cardLabel(card, QStringLiteral("card_shield.svg"), tr(QStringLiteral("agent_action_label")), severity, {x0, y});
    qreal headerHeight = labelHeight;
    if (in.approval.severity) {
        // Indexed by the enum's integer value, so the keys must stand in the order of its values
        // and a new severity needs an entry here.
        static const char* const keys[] = {"agent_action_risk_low", "agent_action_risk_medium",
                                           "agent_action_risk_high"};
        const QString risk = tr(QString::fromLatin1(keys[int(*in.approval.severity)]));
        const QFont f = cards::font(700, 11);
        const QSizeF pill(QFontMetricsF(f).horizontalAdvance(risk) + 16, 20);
        const QRectF box(x0 + inner - pill.width(), y, pill.width(), pill.height());
        card.draw([=](QPainter& p) {
            cards::roundedBox(p, box, 10, withAlpha(severity, 0.12));
            p.setFont(f);
            p.setPen(severity);
            p.drawText(box, Qt::AlignCenter, risk);
        });
        // The label and the pill share a row, and the taller one sets its height.
        headerHeight = qMax(headerHeight, pill.height());
    }
    y += headerHeight;

    const QString head = headline(in.text, in.approval);
    if (!head.isEmpty()) {
        y += 8;
        auto block = std::make_shared<cards::TextBlock>(
            head, cards::TextBlock::Style{cards::font(500, 15), cards::kDark, 1.4}, inner);
        card.text(block, {x0, y});
        y += block->size().height();
    }
    const QStringList points = bullets(in.approval);
    if (!points.isEmpty()) {
        y += 10;
        auto title =
            std::make_shared<cards::TextBlock>(tr(QStringLiteral("agent_action_what_happens")),
                                               cards::TextBlock::Style{cards::font(700, 12), cards::kGrey}, inner);
        card.text(title, {x0, y});
        y += title->size().height() + 6;
        for (const QString& point : points) {
            auto block = std::make_shared<cards::TextBlock>(
                point, cards::TextBlock::Style{cards::font(400, 11.2), cards::kDark, 1.4}, inner - 13);
            // The dot is placed from the point's top, not its middle, so it stays beside the first
            // line when the text wraps.
            card.draw([dot = QRectF(x0, y + 7, 5, 5)](QPainter& p) {
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(cards::kLightGrey);
                p.drawEllipse(dot);
                p.restore();
            });
            card.text(block, {x0 + 13, y});
            y += block->size().height() + 4;
        }
    }
    const qreal c = confidence(in.approval.confidence);
    // Zero, which negative values also become, hides the whole row with its gap.
    if (c > 0) {
        y += 10;
        const QString label = tr(QStringLiteral("agent_action_confidence"));
        // The number is rounded but the bar is not: 84.6 reads 85% and fills 84.6% of the track.
        const QString value = QString::number(qRound(c)) + u'%';
        const QFont labelFont = cards::font(400, 12), valueFont = cards::font(700, 12);
        const qreal labelWidth = QFontMetricsF(labelFont).horizontalAdvance(label);
        const qreal valueWidth = QFontMetricsF(valueFont).horizontalAdvance(value);
        const qreal h = QFontMetricsF(labelFont).height();
        // The bar takes what the label and the number leave, with 10 on both sides: content of
        // 412, a label of 70 and a value of 30 give 292. Its height of 5 is centred on the text
        // line.
        const QRectF bar(x0 + labelWidth + 10, y + (h - 5) / 2, inner - labelWidth - 20 - valueWidth, 5);
        card.draw([=, accent = in.accent](QPainter& p) {
            p.setFont(labelFont);
            p.setPen(cards::kGrey);
            p.drawText(QRectF(x0, y, labelWidth + 1, h), Qt::AlignVCenter, label);
            cards::roundedBox(p, bar, 3, cards::kTrack);
            cards::roundedBox(p, QRectF(bar.topLeft(), QSizeF(bar.width() * c / 100, bar.height())), 3, accent);
            p.setFont(valueFont);
            p.setPen(cards::kDark);
            p.drawText(QRectF(bar.right() + 10, y, valueWidth + 1, h), Qt::AlignVCenter, value);
        });
        // No action: the area puts the shown percentage in its id and covers the row.
        card.area(QStringLiteral("confidence:") + value, QRectF(x0, y, inner, h), {});
        y += h;
    }
    y += 14;

    const QFont buttonFont = cards::font(700, 13);
    if (!answered) {
        struct Button {
            AgentActionAnswer answer;
            // Pointers to string literals, which live as long as the program, so the drawing
            // closure can keep a copy of the struct.
            const char* key;
            const char* icon;
        };
        static const Button buttons[] = {{AgentActionAnswer::approve, "approve", "card_check.svg"},
                                         {AgentActionAnswer::alwaysApprove, "always_approve", "card_shield_check.svg"},
                                         {AgentActionAnswer::reject, "reject", "card_close.svg"}};
        QList<QSizeF> sizes;
        QStringList labels;
        for (const Button& b : buttons) {
            labels << tr(QString::fromLatin1(b.key));
            // Padding, icon, gap, text, padding. The text is drawn at 14 + 16 + 6 = 36 from the
            // left, so the two places must change together.
            sizes << QSizeF(14 + 16 + 6 + QFontMetricsF(buttonFont).horizontalAdvance(labels.last()) + 14, 36);
        }
        const auto [boxes, height] = wrapRows(sizes, inner, 8, {x0, y});
        // The count must match the entries of `buttons`, as sizes, labels and boxes have one for
        // each.
        for (int i = 0; i < 3; ++i) {
            const Button b = buttons[i];
            const QRectF box = boxes[i];
            const bool enabled = in.enabled;
            card.draw([=, label = labels[i], accent = in.accent](QPainter& p) {
                p.save();
                if (!enabled) p.setOpacity(0.5);
                // Approve is filled with the accent, reject is white with a red outline, and the
                // remaining choice is the neutral one. The icon takes the text's colour.
                QColor text = cards::kDark;
                if (b.answer == AgentActionAnswer::approve) {
                    cards::roundedBox(p, box, 12, accent);
                    text = Qt::white;
                } else if (b.answer == AgentActionAnswer::reject) {
                    cards::roundedBox(p, box, 12, Qt::white, withAlpha(kRed, 0.5));
                    text = kDarkRed;
                } else {
                    cards::roundedBox(p, box, 12, Qt::white, cards::kBorder);
                }
                cards::paintIcon(p, QString::fromLatin1(b.icon), QRectF(box.left() + 14, box.center().y() - 8, 16, 16),
                                 text);
                p.setFont(buttonFont);
                p.setPen(text);
                p.drawText(QRectF(box.left() + 36, box.top(), box.width() - 36, box.height()), Qt::AlignVCenter, label);
                p.restore();
            });
            std::function<void()> tap;
            // Copies just the callback and the value, not the whole Inputs. Without a callback the
            // button is still drawn at full strength but has no action.
            if (enabled && in.answer) tap = [answer = in.answer, value = b.answer] { answer(value); };
            card.area(QStringLiteral("answer:") + wireText(b.answer), box, tap);
        }
        y += height;
    } else {
        // The buttons give way to one pill with the outcome. The icon and colour set first serve
        // the general key; the three known answers replace them.
        const QString key = answeredKey(*in.answers);
        QString icon = QStringLiteral("card_checklist.svg");
        QColor color = kNeutral;
        if (key == QStringLiteral("agent_action_approved")) {
            icon = QStringLiteral("card_circle_check.svg");
            color = kGreen;
        } else if (key == QStringLiteral("agent_action_always_approved")) {
            icon = QStringLiteral("card_shield_check.svg");
            color = kGreen;
        } else if (key == QStringLiteral("agent_action_rejected")) {
            icon = QStringLiteral("card_circle_x.svg");
            color = kDarkRed;
        }
        const QString label = tr(key);
        // The text starts at 12 + 16 + 6 = 34, the offset the drawing below uses.
        const QRectF box(x0, y, 12 + 16 + 6 + QFontMetricsF(buttonFont).horizontalAdvance(label) + 12, 32);
        card.draw([=](QPainter& p) {
            cards::roundedBox(p, box, 10, withAlpha(color, 0.08));
            cards::paintIcon(p, icon, QRectF(box.left() + 12, box.center().y() - 8, 16, 16), color);
            p.setFont(buttonFont);
            p.setPen(color);
            p.drawText(QRectF(box.left() + 34, box.top(), box.width() - 34, box.height()), Qt::AlignVCenter, label);
        });
        card.area(QStringLiteral("answered:") + key, box, {});
        y += 32;
    }
    // While the action is open, the border shows its severity at 45% opacity; once answered it is
    // the same grey as on an answered question.
    cardFrame(card, in.face, in.photo, answered ? kCardBorder : withAlpha(severity, 0.45), y - kCardPad, cardWidth);
    return card;
}

shared::ChatElement AgentActionCardWidget::element(const Inputs& inputs, qreal width) {
    return card(inputs, width).element();
}

}  // namespace conversation
