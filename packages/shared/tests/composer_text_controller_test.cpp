/*
 * Pins down how the composer treats a link whose address part is hidden: a deletion that would
 * leave a broken link takes the link out whole, and a lone caret is moved out of the hidden part.
 * The rule is a static function from the old and the proposed value to the value to keep, so the
 * first test runs it on a table of pairs without a controller. The second test writes through a
 * controller's setters and compares what its listener received.
 */
#include <gtest/gtest.h>

#include "shared/widgets/chat/composer_text_controller.h"

using shared::ComposerTextController;
using shared::ComposerValue;

namespace {

// "see [docs](https://x.io) ok": "[" at 4, the label 5-8, "]" at 9, ")" at 23.
const QString kText = QStringLiteral("see [docs](https://x.io) ok");
constexpr int kOpen = 4;
constexpr int kLabelEnd = 9;
constexpr int kEnd = 24;

ComposerValue at(int caret, const QString& text = kText) { return ComposerValue::collapsed(text, caret); }
// Takes out the half-open range from..to of kText. The caret counts in the shortened text, so a
// backspace at 24 is removed(23, 24, 23).
ComposerValue removed(int from, int to, int caret) {
    QString text = kText;
    text.remove(from, to - from);
    return ComposerValue::collapsed(text, caret);
}

}  // namespace

TEST(ComposerText, KeepsLinksWholeOnDeletionAndCaretMoves) {
    ASSERT_EQ(kText.mid(kOpen, kEnd - kOpen), "[docs](https://x.io)");
    ASSERT_EQ(kText.at(kLabelEnd), u']');
    // A position of -1 stands for no caret, so the rule has no old position from which to tell a
    // direction.
    const ComposerValue none{kText, -1, -1};
    const struct {
        const char* what;
        ComposerValue old;
        ComposerValue next;
        ComposerValue expected;
    } cases[] = {
        {"backspace after the closing parenthesis", at(kEnd), removed(kEnd - 1, kEnd, kEnd - 1),
         removed(kOpen, kEnd, kOpen)},
        {"backspace inside the address", at(15), removed(14, 15, 14), removed(kOpen, kEnd, kOpen)},
        {"backspace over the opening bracket", at(kOpen + 1), removed(kOpen, kOpen + 1, kOpen),
         removed(kOpen, kEnd, kOpen)},
        {"the label's last character edits the label", at(kLabelEnd), removed(kLabelEnd - 1, kLabelEnd, 8),
         removed(kLabelEnd - 1, kLabelEnd, 8)},
        {"plain text into the label takes the link", {kText, 1, 6}, removed(1, 6, 1), removed(1, kEnd, 1)},
        {"a deletion holding the whole link stays", {kText, 2, 26}, removed(2, 26, 2), removed(2, 26, 2)},
        {"typing never deletes", at(kEnd), at(kEnd + 1, kText.left(kEnd) + "!" + kText.mid(kEnd)),
         at(kEnd + 1, kText.left(kEnd) + "!" + kText.mid(kEnd))},
        {"right from the label's end lands after the link", at(kLabelEnd), at(kLabelEnd + 1), at(kEnd)},
        {"left from after the link lands at the label's end", at(kEnd), at(kEnd - 1), at(kLabelEnd)},
        {"a click into the hidden part lands after the link", none, at(15), at(kEnd)},
        {"a selection is left as it is", at(2), {kText, 12, 15}, {kText, 12, 15}},
        {"a caret on the label is left", at(2), at(6), at(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComposerTextController::_keepLinksWhole(c.old, c.next), c.expected);
    }
}

TEST(ComposerText, EveryWriteGoesThroughTheRuleAndIsAnnounced) {
    ComposerTextController field;
    QList<ComposerValue> seen;
    auto sub = field.listen([&](const ComposerValue& v) { seen << v; });
    field.setText(kText);
    field.setValue(removed(kEnd - 1, kEnd, kEnd - 1));
    EXPECT_EQ(field.value(), removed(kOpen, kEnd, kOpen));
    field.setValue({field.text(), 0, 0});  // the caret alone
    field.clear();
    // One announcement for each write: the text, the deletion, the caret move and the clear. The
    // deletion is told once, with the link already gone.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen.at(2), ComposerValue({"see  ok", 0, 0}));
    EXPECT_EQ(seen.at(3), ComposerValue());
}
