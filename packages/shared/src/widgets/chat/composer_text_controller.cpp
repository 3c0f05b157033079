/*
 * Keeps links written as "[label](address)" whole while the text is edited, and cuts the text into
 * the pieces the field draws. The links are found afresh from the text on each call, so no stored
 * positions can go stale after an edit. The editing rule compares the old value with the new one
 * and returns the value to keep; the drawing side marks brackets and address as hidden and leaves
 * the text itself alone.
 */
#include "shared/widgets/chat/composer_text_controller.h"

#include <algorithm>

#include "shared/widgets/chat/message_text_widget.h"

namespace shared {

namespace {

// One link of the text: where "[" is, the index of "]" and the index after ")".
struct LinkSpan {
    int start;
    int labelEnd;
    int end;
};

QList<LinkSpan> linksOf(const QString& text) {
    QList<LinkSpan> links;
    auto it = MessageTextWidget::linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = int(m.capturedStart(0));
        // "[ab](u)" gives start 0, labelEnd 3 and end 7.
        links.append({start, start + int(m.capturedLength(1)) + 1, int(m.capturedEnd(0))});
    }
    return links;
}

}  // namespace

ComposerValue ComposerTextController::_keepLinksWhole(const ComposerValue& old, const ComposerValue& next) {
    const QString& before = old.text;
    const QString& after = next.text;
    if (after.size() < before.size()) {
        int i = 0;
        while (i < after.size() && before.at(i) == after.at(i)) ++i;
        // The removed part of the old text is [i, d). Deleting ")" from "[ab](u)" gives 6 and 7,
        // which touches the hidden part, so the whole link goes; deleting "b" gives 2 and 3 and
        // the link stays.
        const int d = int(before.size()) + i - int(after.size());
        // A shorter text can also come from a replacement; then the tails differ and the deletion
        // rule does not apply.
        if (QStringView(after).mid(i) == QStringView(before).mid(d)) {
            for (const LinkSpan& link : linksOf(before)) {
                if (i <= link.start && link.end <= d) continue;
                const bool coversBracket = i <= link.start && link.start < d;
                const bool coversHidden = i < link.end && d > link.labelEnd;
                if (!coversBracket && !coversHidden) continue;
                const int from = std::min(i, link.start);
                const int to = std::max(d, link.end);
                QString kept = before;
                kept.remove(from, to - from);
                return ComposerValue::collapsed(std::move(kept), from);
            }
        }
    }
    if (!next.isCollapsed()) return next;
    const int caret = next.selectionStart;
    for (const LinkSpan& link : linksOf(after)) {
        if (!(link.labelEnd < caret && caret < link.end)) continue;
        ComposerValue moved = next;
        // In "[ab](u)" a step left from 7 to 6 lands on 3, and a step right from 3 to 4 lands on
        // 7. Without the direction, a step left would bounce back to the end.
        const bool movedLeft = old.hasSelection() && caret < old.selectionStart;
        moved.selectionStart = moved.selectionEnd = movedLeft ? link.labelEnd : link.end;
        return moved;
    }
    return next;
}

QList<ComposerSpan> ComposerTextController::displaySpans(const ComposerValue& value, bool withComposing) {
    const int size = int(value.text.size());
    const QList<LinkSpan> links = linksOf(value.text);
    if (links.isEmpty() || (withComposing && value.isComposing()))
        return size ? QList<ComposerSpan>{{0, size, ComposerSpan::Kind::plain}} : QList<ComposerSpan>{};
    QList<ComposerSpan> spans;
    int at = 0;
    for (const LinkSpan& link : links) {
        // The spans cover the text without gaps: "hi [ab](u)" becomes plain 0-3, hidden 3-4, link
        // 4-6, hidden 6-10.
        if (link.start > at) spans.append({at, link.start - at, ComposerSpan::Kind::plain});
        spans.append({link.start, 1, ComposerSpan::Kind::hidden});
        spans.append({link.start + 1, link.labelEnd - link.start - 1, ComposerSpan::Kind::link});
        spans.append({link.labelEnd, link.end - link.labelEnd, ComposerSpan::Kind::hidden});
        at = link.end;
    }
    if (at < size) spans.append({at, size - at, ComposerSpan::Kind::plain});
    return spans;
}

}  // namespace shared
