/*
 * Exercises the two composers that work on a message's text field: one suggests members after an
 * "@" and encodes picked names as tokens, the other swaps a typed emoticon for its emoji. For
 * mentions, the members are set first, a change opens a query, a pick writes the name and
 * remembers it, and encoding relies on those remembered picks. The emoticon composer is called
 * from the field's own listener and writes back to that field. The last test runs both through a
 * real controller. Carets count UTF-16 units, so an emoji can take two.
 */
#include <gtest/gtest.h>

#include "conversation/composers/emoticon_composer.h"
#include "conversation/composers/mention_composer.h"
#include "shared/framework/translations.h"
#include "thread_fixture.h"

using conversation::EmoticonComposer;
using conversation::EncodedMentions;
using conversation::MentionComposer;
using conversation::MentionSuggestion;
using conversation_domain::ConversationMemberEntity;
using shared::ComposerTextController;
using shared::ComposerValue;

namespace shared {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ComposerValue; in the unnamed namespace below it would not be picked up for failure messages.
void PrintTo(const ComposerValue& v, std::ostream* os) {
    *os << '"' << v.text.toStdString() << "\" [" << v.selectionStart << ", " << v.selectionEnd << "]";
}
}  // namespace shared

namespace {

ConversationMemberEntity member(const char* ssoId, const char* display, const char* first = "", const char* last = "",
                                const char* email = "") {
    ConversationMemberEntity m;
    m.ssoId = ssoId;
    m.displayName = display;
    m.firstName = first;
    m.lastName = last;
    m.email = email;
    return m;
}

QStringList names(const QList<MentionSuggestion>& list) {
    QStringList out;
    for (const auto& s : list) out << s.name;
    return out;
}

// A group of the user "me" and six others; the everyone entry is offered.
struct MentionsFixture {
    MentionsFixture() {
        // The label of the everyone entry is translated, and a test below types "@al" to find it,
        // so the language has to be fixed.
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        composer.setMembers({member("me", "Me Myself"), member("a2", "Ann Lee"), member("a1", " Ann "),
                             member("b1", "", "Bob", "Stone"), member("d1", "", "", "", "dee@x.test"), member("z1", ""),
                             member("c1", "carl Ray"), member("", "No Id")},
                            true, QStringLiteral("me"));
    }
    MentionComposer composer;
    ComposerTextController field;
};

}  // namespace

TEST(MentionComposer, MembersAreNamedAndSortedWithoutTheUserSelf) {
    MentionsFixture f;
    EXPECT_EQ(names(f.composer.memberSuggestions),
              QStringList({"Ann", "Ann Lee", "Bob Stone", "carl Ray", "dee@x.test", "z1"}));
}

TEST(MentionComposer, SuggestionsFollowTheQueryBeforeTheCaret) {
    const QString all = shared::tr(QStringLiteral("all_key"));
    const QString face = QStringLiteral("\U0001F600");  // two UTF-16 units
    // queryStart is the index of the "@": with the two-unit face and a space before it, that is 3.
    // A bare "@" matches seven entries but lists five, so the list is capped. "@nn" matches nobody
    // yet keeps its query open at 0, while a space after the query, or an "@" inside a word,
    // leaves no query at all. Text behind the caret does not count.
    const struct {
        QString text;
        int caret;
        QStringList expected;
        std::optional<int> queryStart;
    } cases[] = {
        {"@", 1, {all, "Ann", "Ann Lee", "Bob Stone", "carl Ray"}, 0},
        {"hi @an", 6, {"Ann", "Ann Lee"}, 3},
        {face + " @st", 6, {"Bob Stone"}, 3},  // the second word of the name
        {"hi @RA", 6, {"carl Ray"}, 3},
        {"@al", 3, {all}, 0},
        {"@nn", 3, {}, 0},  // inside a word only
        {"mail a@b", 8, {}, std::nullopt},
        {"@an x", 5, {}, std::nullopt},
        {"@an@b", 5, {}, std::nullopt},
        {"@an later", 3, {"Ann", "Ann Lee"}, 0},
        {"@an", 9, {}, std::nullopt},  // a caret beyond the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.caret));
        MentionsFixture f;
        f.composer.onChanged({c.text, c.caret, c.caret});
        EXPECT_EQ(names(f.composer.suggestions.value()), c.expected);
        EXPECT_EQ(f.composer.queryStart, c.queryStart);
    }
}

TEST(MentionComposer, ADirectConversationNeverOpensTheList) {
    MentionComposer composer;
    // The second argument withholds the everyone entry. With no members either, even a bare "@"
    // must not open a query, unlike "@nn" above, which stays open with an empty list.
    composer.setMembers({}, false, QStringLiteral("me"));
    composer.onChanged({"@", 1, 1});
    EXPECT_TRUE(composer.suggestions.isEmpty());
    EXPECT_FALSE(composer.queryStart);
}

TEST(MentionComposer, PickingWritesTheNameAndEncodingTurnsItIntoTokens) {
    MentionsFixture f;
    const QString face = QStringLiteral("\U0001F600");
    f.field.setValue({face + " @bo tail", 6, 6});
    f.composer.onChanged(f.field.value());
    ASSERT_EQ(names(f.composer.suggestions.value()), QStringList({"Bob Stone"}));
    f.composer.pick(f.composer.suggestions.at(0), f.field);
    // The pick replaces units 3 to 6, "@bo", with "@Bob Stone" and a space, 11 units, so the caret
    // lands at 3 + 11 = 14. The space that already stood before "tail" stays, hence two in a row.
    EXPECT_EQ(f.field.value(), ComposerValue::collapsed(face + " @Bob Stone  tail", 14));
    EXPECT_TRUE(f.composer.suggestions.isEmpty());
    EXPECT_FALSE(f.composer.queryStart);

    // The new caret is the old length plus the three units of " @a", which is the end of the text.
    f.field.setValue(ComposerValue::collapsed(f.field.text() + " @a", int(f.field.text().size()) + 3));
    f.composer.onChanged(f.field.value());
    f.composer.pick(f.composer.suggestions.at(0), f.field);  // everyone
    const QString all = shared::tr(QStringLiteral("all_key"));
    EXPECT_TRUE(f.field.text().endsWith(" @" + all + " "));
    const EncodedMentions encoded = f.composer.encode(f.field.text());
    EXPECT_EQ(encoded.text, face + " <@b1>  tail <!all> ");
    // The everyone pick is reported through mentionsAll alone and gets no entry among the users.
    EXPECT_EQ(encoded.mentionedUsers, conversation_domain::TextMap({{"b1", "Bob Stone"}}));
    EXPECT_TRUE(encoded.mentionsAll);
    // A pick with no open query changes nothing.
    const ComposerValue before = f.field.value();
    f.composer.pick({QStringLiteral("a1"), QStringLiteral("Ann")}, f.field);
    EXPECT_EQ(f.field.value(), before);
    // An entry here would make encode() turn a hand-typed "@Ann" into a token.
    EXPECT_FALSE(f.composer.picked.contains("Ann"));
}

TEST(MentionComposer, EncodingReplacesWholePickedNamesLongestFirst) {
    const struct {
        QString text;
        QString encoded;
        conversation_domain::TextMap users;
        bool all;
    } cases[] = {
        {"@Ann Lee and @Ann", "<@a2> and <@a1>", {{"a2", "Ann Lee"}, {"a1", "Ann"}}, false},
        {"@Ann, @Ann!", "<@a1>, <@a1>!", {{"a1", "Ann"}}, false},
        {"@Anna and @Ann2", "@Anna and @Ann2", {}, false},
        {"@Ann Leeward", "<@a1> Leeward", {{"a1", "Ann"}}, false},
        {"@ann @all", "@ann <!all>", {}, true},
        {"no names", "no names", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        MentionComposer composer;
        // Name to id, with no id for everyone. QMap keeps "Ann" before "Ann Lee", so replacing in
        // map order would turn "@Ann Lee" into "<@a1> Lee"; the longer name has to be tried first.
        // In "@Ann Leeward" the longer one fails, since a letter follows it, and "Ann" matches
        // instead. A letter or digit right after a name prevents the match, punctuation does not,
        // and case must agree.
        composer.picked = {{"Ann", QStringLiteral("a1")}, {"Ann Lee", QStringLiteral("a2")}, {"all", std::nullopt}};
        const EncodedMentions encoded = composer.encode(c.text);
        EXPECT_EQ(encoded.text, c.encoded);
        EXPECT_EQ(encoded.mentionedUsers, c.users);
        EXPECT_EQ(encoded.mentionsAll, c.all);
    }
}

TEST(MentionComposer, LoadingAMessageTurnsKnownTokensBackIntoNames) {
    MentionsFixture f;
    // Loading has to replace the earlier picks, not add to them; this entry must be gone
    // afterwards.
    f.composer.picked.insert("stale", std::nullopt);
    conversation_domain::MessageEntity message;
    // "zz" is not among the message's mentioned users, so its token stays as plain text. The
    // everyone token is recognised in capitals too, and encoding it again gives the lower-case
    // form.
    message.text = QStringLiteral("hi <@a1> and <@zz> <!ALL>");
    message.mentionedUsers = {{"a1", "Ann"}};
    f.composer.load(message, f.field);
    const QString all = shared::tr(QStringLiteral("all_key"));
    const QString loaded = "hi @Ann and <@zz> @" + all;
    EXPECT_EQ(f.field.value(), ComposerValue::collapsed(loaded, int(loaded.size())));
    EXPECT_EQ(f.composer.picked, (QMap<QString, std::optional<QString>>{{"Ann", "a1"}, {all, std::nullopt}}));
    EXPECT_EQ(f.composer.encode(f.field.text()).text, "hi <@a1> and <@zz> <!all>");
}

namespace {

// A composer field whose changes reach the emoticon composer as the chat
// controller hands them on.
struct EmoticonField {
    EmoticonField() {
        // The composer may set the field from inside this call, which runs the listener again. The
        // sum counts the calls that report a rewrite.
        sub = field.listen([this](const ComposerValue&) { rewrites += composer.onChanged(field); });
    }
    // Sends one change for each UTF-16 unit, as a keyboard would. The value is read afresh each
    // time, because the composer may have changed the text and the caret after the previous unit.
    void type(const QString& units) {
        for (QChar c : units) {
            const ComposerValue v = field.value();
            const QString text = v.text.left(v.selectionStart) + c + v.text.mid(v.selectionStart);
            field.setValue(ComposerValue::collapsed(text, v.selectionStart + 1));
        }
    }
    // Removes one UTF-16 unit, not a whole emoji, and needs a caret beyond 0.
    void backspace() {
        const ComposerValue v = field.value();
        QString text = v.text;
        text.remove(v.selectionStart - 1, 1);
        field.setValue(ComposerValue::collapsed(text, v.selectionStart - 1));
    }
    ComposerTextController field;
    EmoticonComposer composer;
    int rewrites = 0;
    // Declared last, so it is destroyed first, before the field and the composer that its listener
    // uses.
    common::Subscription sub;
};

}  // namespace

TEST(EmoticonComposer, EachEmoticonTurnsIntoItsEmojiAndBackspaceUndoesIt) {
    const struct {
        const char* emoticon;
        const char16_t* emoji;
    } table[] = {
        {":)", u"\U0001F642"}, {":-)", u"\U0001F642"},  {":D", u"\U0001F603"}, {":-D", u"\U0001F603"},
        {";)", u"\U0001F609"}, {";-)", u"\U0001F609"},  {":(", u"\U0001F641"}, {":-(", u"\U0001F641"},
        {":P", u"\U0001F61B"}, {":-P", u"\U0001F61B"},  {":p", u"\U0001F61B"}, {":O", u"\U0001F62E"},
        {":o", u"\U0001F62E"}, {"<3", u"\u2764\uFE0F"}, {"XD", u"\U0001F606"}, {"xD", u"\U0001F606"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.emoticon);
        const QString emoticon = QString::fromLatin1(row.emoticon);
        const QString emoji = QString::fromUtf16(row.emoji);
        // Each emoji here is two units, a surrogate pair or, for the heart, a sign and its
        // variation selector. That makes the caret below 3 + 2 + 1 = 6 in every row.
        ASSERT_EQ(emoji.size(), 2);
        EmoticonField f;
        f.type("ok " + emoticon + " ");
        EXPECT_EQ(f.field.value(), ComposerValue::collapsed("ok " + emoji + " ", 6));
        // Deleting the space right after a replacement brings the emoticon back, without that
        // space: for ":-)" the caret ends at 3 + 3 = 6.
        f.backspace();
        EXPECT_EQ(f.field.value(), ComposerValue::collapsed("ok " + emoticon, 3 + int(emoticon.size())));
        f.type(" ");  // just restored: kept
        EXPECT_EQ(f.field.text(), "ok " + emoticon + " ");
        f.type("x " + emoticon + "\t");  // a later one turns again
        EXPECT_EQ(f.field.text(), "ok " + emoticon + " x " + emoji + "\t");
        // The first replacement, its undo and the later replacement; the space typed after the
        // undo adds none.
        EXPECT_EQ(f.rewrites, 3);
    }
}

TEST(EmoticonComposer, OnlyALoneEmoticonTypedUnitByUnitTurns) {
    // Each row breaks one condition. The paste adds four units in one change; the selection row
    // adds a single space but leaves a range selected instead of a caret; ":-O" has no entry
    // although ":O" does. In the last row the first backspace removes the "a", so the second,
    // which removes the space, no longer follows the replacement directly and the emoji stays.
    const struct {
        const char* what;
        std::function<void(EmoticonField&)> act;
        QString expected;
    } cases[] = {
        {"after letters", [](EmoticonField& f) { f.type("a:) "); }, "a:) "},
        {"pasted with its space",
         [](EmoticonField& f) {
             f.type("x");
             f.field.setValue(ComposerValue::collapsed("x :) ", 5));
         },
         "x :) "},
        {"not in the table", [](EmoticonField& f) { f.type(":-O "); }, ":-O "},
        {"a selection",
         [](EmoticonField& f) {
             f.type(":)");
             f.field.setValue({":) ", 0, 3});
         },
         ":) "},
        {"a later backspace does not undo",
         [](EmoticonField& f) {
             f.type(":) a");
             f.backspace();
             f.backspace();
         },
         QStringLiteral("\U0001F642")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmoticonField f;
        c.act(f);
        EXPECT_EQ(f.field.text(), c.expected);
    }
}

TEST(ComposerWiring, TheControllerHandsEveryChangeToBothComposers) {
    ThreadFixture f;
    conversation::MessagesController& c = f.open();
    // The members arrive after open() returns; typing "@" earlier could find the list still
    // without them.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.mentionComposer.memberSuggestions.size() == 2; }));
    const QString all = shared::tr(QStringLiteral("all_key"));
    c.composerText.setText("@");
    EXPECT_EQ(names(c.mentionComposer.suggestions.value()), QStringList({all, "bo Name", "cy Name"}));
    c.composerText.setText("@c");
    c.mentionComposer.pick(c.mentionComposer.suggestions.at(0), c.composerText);
    EXPECT_EQ(c.composerText.text(), "@cy Name ");
    c.composerText.setText("@cy Name :)");
    // The space comes as a change of its own, with the caret behind it at 12. Set together with
    // ":)", it would count as a paste and the emoticon would stay.
    c.composerText.setValue(ComposerValue::collapsed("@cy Name :) ", 12));
    EXPECT_EQ(c.composerText.text(), QStringLiteral("@cy Name \U0001F642 "));
    // The pick of "cy Name" has survived both the replaced text and the emoji rewrite, so the name
    // still becomes a token.
    EXPECT_EQ(c.mentionComposer.encode(c.composerText.text()).text, QStringLiteral("<@cy> \U0001F642 "));
    // An emptied composer forgets the picks.
    c.composerText.clear();
    EXPECT_TRUE(c.mentionComposer.picked.isEmpty());
}
