/*
 * Drives the post editor with real mouse and key events and checks the body text, the selection
 * and what its callbacks reported. The editor runs as an inline box in a plain window or on a
 * page, as a routed phone sheet, and inside a desktop widget whose bar opens it. Pending pictures
 * and documents sit in lists the test owns and hands over by pointer, so a test changes them from
 * outside and watches the editor follow. Results come back through the post, close and remove
 * callbacks. Effects that arrive later are awaited by running the event loop, since reading them
 * right after the click would be too early.
 */
#include <gtest/gtest.h>

#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "conversation_screens/post_editor/new_post_sheet.h"
#include "conversation_screens/routing/message_sheets.h"
#include "menus_fixture.h"
#include "shared/widgets/chat/composer_text_field.h"

using conversation::DesktopNewPostWidget;
using conversation::NewPostButtonWidget;
using conversation::NewPostSheet;
using shared::ComposerValue;

namespace {

// Starts from a caret at start and then moves the end alone, so equal offsets give a plain caret.
// For "say hi" with 4 and 6 the selection covers "hi".
ComposerValue selected(const QString& text, int start, int end) {
    ComposerValue v = ComposerValue::collapsed(text, start);
    v.selectionEnd = end;
    return v;
}

// Flattens the map to one string so that a failed comparison shows every range. Ranges are half
// open and take in the markers: "**word**" gives "**[0,8)". Entries follow the map's own order, so
// expected strings must list the markers in that order.
QString activeText(const NewPostSheet::ActiveFormats& formats) {
    QStringList out;
    for (auto it = formats.begin(); it != formats.end(); ++it)
        out << QStringLiteral("%1[%2,%3)").arg(it.key()).arg(it.value().first).arg(it.value().second);
    return out.join(' ');
}

// An inline or phone editor in a window, with its pending lists and what it reported.
struct EditorFixture {
    // The callbacks capture this, so the fixture has to stay where it was built; copying or moving
    // it would leave them pointing at the old object.
    explicit EditorFixture(bool inlineBox) {
        NewPostSheet::Options o;
        o.title = QStringLiteral("Announcements");
        o.pictures = &pictures;
        o.documents = &documents;
        o.inline_ = inlineBox;
        // Each entry holds the body first and the subject second, the order all expectations on
        // posts use.
        o.onPost = [this](QString body, QString subject) { posts << QStringList{body, subject}; };
        o.onClose = [this] { ++closes; };
        // Picture numbers are turned into text so that both kinds of removal share one list and
        // their order can be compared. The entry itself stays in its pending list, as these
        // callbacks just take notes.
        o.onRemovePicture = [this](qint64 id) { removed << QString::number(id); };
        o.onRemoveDocument = [this](QString id) { removed << id; };
        editor = new NewPostSheet(std::move(o), &window);
        window.resize(520, inlineBox ? 320 : 600);
        editor->setGeometry(window.rect());
        window.show();
        // A constructor cannot use the ASSERT macros, which return from the function, so a window
        // that fails to show is recorded as a failure and the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(editor->bodyField(), key, modifiers);
    }

    // Parent and owner of the editor; the pointer below is not deleted separately.
    QWidget window;
    NewPostSheet* editor = nullptr;
    shared::RxList<conversation::PickedImage> pictures;
    shared::RxList<conversation::PendingDocument> documents;
    QList<QStringList> posts;
    QStringList removed;
    int closes = 0;
};

}  // namespace

// Covers the outcomes of a toggle. With no pair around the caret a pair is inserted and the caret
// put between its halves; an empty pair is removed; a caret inside filled markers steps past the
// closing one and leaves the text alone; a selection of exactly the inner text loses its markers
// and stays selected. In "**a ~~b~~ c**" the caret at 7 stands right after b, so it moves to 9,
// behind the closing "~~".
TEST(PostEditor, TheFormatsAtTheCaretAndTheirToggles) {
    const struct {
        const char* what;
        QString text;
        int start, end;
        QString marker;
        QString active;  // before the toggle
        QString after;
        int afterStart, afterEnd;
    } cases[] = {
        {"bold in an empty body", "", 0, 0, "**", "", "****", 2, 2},
        {"bold again removes the pair", "****", 2, 2, "**", "**[0,4)", "", 0, 0},
        {"the caret inside a bold word leaves it", "**word**", 4, 4, "**", "**[0,8)", "**word**", 8, 8},
        {"the whole inner word selected: unwrapped", "**word**", 2, 6, "**", "**[0,8)", "word", 0, 4},
        {"italic wraps a plain word", "say hi", 4, 6, "_", "", "say _hi_", 5, 7},
        {"an empty underline pair inside an empty bold pair", "**____**", 4, 4, "__", "**[0,8) __[2,6)", "****", 2, 2},
        {"underscores between letters open no italic", "snake_case_name", 7, 7, "_", "", "snake_c__ase_name", 8, 8},
        {"strikethrough inside bold", "**a ~~b~~ c**", 7, 7, "~~", "**[0,13) ~~[4,9)", "**a ~~b~~ c**", 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for each row keeps the text and selection of one case out of the next.
        EditorFixture f(true);
        f.editor->body().setValue(selected(c.text, c.start, c.end));
        EXPECT_EQ(activeText(NewPostSheet::activeFormats(f.editor->body().value())), c.active);
        // Every toolbar button must agree with the ranges computed from the body, not just the one
        // about to be pressed.
        for (const QString& m : NewPostSheet::toolbarMarkers())
            EXPECT_EQ(f.editor->formatOn(m), NewPostSheet::activeFormats(f.editor->body().value()).contains(m))
                << m.toStdString();
        // Pressing a real button also shows that the click does not cost the body its selection,
        // which the toggle still needs.
        QTest::mouseClick(f.editor->button(c.marker), Qt::LeftButton, {}, f.editor->button(c.marker)->rect().center());
        EXPECT_EQ(f.editor->body().text(), c.after);
        EXPECT_EQ(f.editor->body().value().selectionStart, c.afterStart);
        EXPECT_EQ(f.editor->body().value().selectionEnd, c.afterEnd);
    }
    // Italic never turns on in a body of words joined by single underscores.
    EditorFixture f(true);
    const QString words = "one_two_three";
    // The bound is inclusive because a caret can stand behind the last letter: 13 characters give
    // 14 positions. Position 5 matters most, as it has an underscore on either side.
    for (int caret = 0; caret <= words.size(); ++caret) {
        f.editor->body().setValue(ComposerValue::collapsed(words, caret));
        EXPECT_FALSE(NewPostSheet::activeFormats(f.editor->body().value()).contains("_")) << caret;
    }
}

TEST(PostEditor, AnEmojiGoesWhereTheSelectionWasWhenTheButtonWasPressed) {
    MenusFixture nav(1000);
    shared::RxList<conversation::PickedImage> pictures;
    shared::RxList<conversation::PendingDocument> documents;
    NewPostSheet::Options o;
    o.inline_ = true;
    o.pictures = &pictures;
    o.documents = &documents;
    auto* editor = new NewPostSheet(o, nav.page);
    editor->setGeometry(200, 300, 520, 320);
    editor->show();
    // Selects "brave". This is set once, so the second pass also relies on the dismissed picker
    // having left the selection in place.
    editor->body().setValue(selected("hello brave world", 6, 11));
    // The first pass dismisses the picker with Escape and expects an unchanged body; the second
    // picks an emoji.
    for (const bool pick : {false, true}) {
        QTest::mouseClick(editor->button("emoji"), Qt::LeftButton, {}, editor->button("emoji")->rect().center());
        ASSERT_TRUE(nav.waitForRoute("popupMenu"));
        if (!pick) {
            QTest::keyClick(nav.nav->focusWidget(), Qt::Key_Escape);
            ASSERT_TRUE(nav.waitForNoRoute());
            EXPECT_EQ(editor->body().text(), "hello brave world");
            continue;
        }
        // The caret moved meanwhile: the emoji still replaces what was selected.
        editor->body().setValue(ComposerValue::collapsed("hello brave world", 0));
        auto* grid = nav.shown<conversation::EmojiGridWidget>();
        // Cells count from zero, so this is the second one, and the test expects it to hold
        // U+1F603.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(1).center().toPoint());
        ASSERT_TRUE(nav.waitForNoRoute());
        const QString smile = QString::fromUtf16(u"\U0001F603");
        // The route can be gone before the emoji reaches the body, so the text is awaited
        // separately.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return editor->body().text().contains(smile); }));
        EXPECT_EQ(editor->body().text(), "hello " + smile + " world");
        // The emoji takes two UTF-16 units, and QString offsets count units: 6 for "hello " plus 2
        // puts the caret at 8, right behind it.
        EXPECT_EQ(editor->body().value().selectionStart, 6 + 2);
        EXPECT_TRUE(editor->body().value().isCollapsed());
    }
}

TEST(PostEditor, ThePostRuleTrimmingAndTheKeys) {
    EditorFixture f(true);
    // Blanks only: nothing to post.
    f.editor->body().setText("   \n ");
    EXPECT_FALSE(f.editor->canPost());
    EXPECT_FALSE(f.editor->button("post")->isEnabled());
    // The shortcut has to obey the same rule as the disabled button, or blanks could be posted
    // from the keyboard.
    f.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(f.posts.isEmpty());
    // One picked picture alone posts an empty body and subject.
    f.pictures.assignAll({conversation::PickedImage{7, QStringLiteral("/nonexistent.png")}});
    // Read without running the event loop first, so the list change must reach the button at once.
    EXPECT_TRUE(f.editor->button("post")->isEnabled());
    f.documents.assignAll({conversation::PendingDocument{"doc-1", "/tmp/v.mp4", "v.mp4", 10}});
    // Lets the strip settle with both tiles before its height is used and it is clicked.
    testing_support::flushEvents();
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!dir.isEmpty()) f.window.grab().save(dir + "/post_editor_inline.png");
    // The badges remove by the picture's number and the document's id.
    auto* strip = f.editor->mediaStrip();
    for (int i = 0; i < 2; ++i) {
        const int tile = 52;
        // Aims 3 px inside the top right corner of each tile. Tiles are 52 wide, 12 apart and
        // start at 8, so the badges lie at x = 57 and x = 121. Removing the picture does not shift
        // the document's tile, because the callback leaves the list as it is.
        const QPoint badge(8 + i * (tile + 12) + tile + 6 - 9, (strip->height() - tile) / 2 - 6 + 9);
        QTest::mouseClick(strip, Qt::LeftButton, {}, badge);
    }
    EXPECT_EQ(f.removed, QStringList({"7", "doc-1"}));
    f.key(Qt::Key_Return, Qt::MetaModifier);
    // The callback gets texts alone; the pending media stays in the lists for their owner to read.
    EXPECT_EQ(f.posts, QList<QStringList>({{"", ""}}));
    EXPECT_EQ(f.closes, 1);
    // Trimmed texts; Enter alone is a new line; Ctrl+Enter posts; Escape closes.
    f.pictures.clear();
    // With both lists empty, the next post has to be allowed by its text.
    f.documents.clear();
    f.editor->subject().setText("  Launch  ");
    f.editor->bodyField()->setFocus();
    f.editor->body().setText("  We ship");
    // Puts the caret behind the text so that Enter adds its line at the end, where trimming must
    // later remove it.
    f.editor->bodyField()->moveCursor(QTextCursor::End);
    f.key(Qt::Key_Return);
    EXPECT_TRUE(f.editor->body().text().endsWith("\n"));
    f.key(Qt::Key_Return, Qt::ControlModifier);
    // The body was "  We ship" plus a line break, so blanks go from both ends, and from the
    // subject as well.
    EXPECT_EQ(f.posts.last(), QStringList({"We ship", "Launch"}));
    f.key(Qt::Key_Escape);
    // Two posts and one Escape make three. The editor outlives them because onClose here just
    // counts.
    EXPECT_EQ(f.closes, 3);
}

TEST(PostEditor, EmptyingTheBodyResetsTheMentionList) {
    MenusFixture f(1000);
    NewPostSheet::Options o;
    o.inline_ = true;
    // The editor works on the controller's own composer, so the test can check the widget and the
    // data behind it.
    o.mentionComposer = &f.controller->mentionComposer;
    auto* editor = new NewPostSheet(o, f.page);
    editor->setGeometry(100, 200, 520, 400);
    editor->show();
    editor->bodyField()->setFocus();
    QTest::keyClicks(editor->bodyField(), "@b");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return editor->suggestions() != nullptr; }));
    f.screenshot("post_editor_mentions");
    // Set from code, not typed, so the reset has to follow the body's value and not key presses.
    editor->body().setText("");
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return editor->suggestions() == nullptr; }));
    EXPECT_TRUE(f.controller->mentionComposer.suggestions.value().isEmpty());
}

TEST(PostEditor, ThePhoneSheetPostsAndCloses) {
    MenusFixture f(600);
    shared::RxList<conversation::PickedImage> pictures;
    shared::RxList<conversation::PendingDocument> documents;
    QList<QStringList> posts;
    NewPostSheet::Options o;
    o.title = QStringLiteral("Announcements");
    o.subtitle = QStringLiteral("120 members");
    o.pictures = &pictures;
    o.documents = &documents;
    o.onPost = [&](QString body, QString subject) { posts << QStringList{body, subject}; };
    // The result completes when the sheet closes, so it is kept and awaited at the end.
    auto closed = conversation::ConversationAppRouter::openNewPostSheet(o);
    ASSERT_TRUE(f.waitForRoute("newPostSheet"));
    auto* sheet = f.nav->findChild<NewPostSheet*>();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return sheet->subjectField()->hasFocus(); }));
    EXPECT_FALSE(sheet->button("send")->isEnabled());
    QTest::keyClicks(sheet->subjectField(), "Hello");
    QTest::keyClick(sheet->subjectField(), Qt::Key_Return);
    EXPECT_TRUE(sheet->bodyField()->hasFocus()) << "the subject's action is next";
    QTest::keyClicks(sheet->bodyField(), "All hands on Friday");
    f.screenshot("post_editor_phone");
    // The phone layout names this button "send", while the inline box calls it "post".
    QTest::mouseClick(sheet->button("send"), Qt::LeftButton, {}, sheet->button("send")->rect().center());
    // Finishing here proves that posting closed the sheet. It also matters for lifetime, as onPost
    // refers to locals of this test.
    testing_support::await(std::move(closed));
    EXPECT_EQ(posts, QList<QStringList>({{"All hands on Friday", "Hello"}}));
}

TEST(PostEditor, TheBoxAndTheButtonReportTheRoomTheyNeed) {
    MenusFixture f(1000);
    shared::RxList<conversation::PickedImage> pictures;
    shared::RxList<conversation::PendingDocument> documents;
    pictures.assignAll({conversation::PickedImage{3, std::nullopt}});
    QList<qreal> reports;
    int closes = 0;
    NewPostSheet::Options o;
    o.title = QStringLiteral("Announcements");
    o.pictures = &pictures;
    o.documents = &documents;
    // Clearing the pictures on close makes an unwanted close visible: if opening the box called
    // this, the pending picture would be gone.
    o.onClose = [&] {
        ++closes;
        pictures.clear();
    };
    auto* widget = new DesktopNewPostWidget(
        o, [&](qreal h) { reports << h; }, 0.6, f.page);
    widget->setGeometry(0, 0, 1000, 600);
    widget->show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !reports.isEmpty(); }));
    // The reported room is the bar's height plus 28, and the open box below adds the same 28.
    EXPECT_EQ(reports.last(), widget->bar()->height() + 28);
    QTest::mouseClick(widget->bar(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(widget->isOpen());
    EXPECT_EQ(pictures.value().size(), 1) << "opening leaves the pending media";
    QElapsedTimer clock;
    clock.start();
    // Needs the final height and at least 260 ms together, so a matching report in the first
    // moments does not end the wait.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return reports.last() == widget->box()->height() + 28 && clock.elapsed() >= 260; }));
    // The factor 0.6 of the widget's 1000 px.
    EXPECT_EQ(widget->box()->width(), 600);
    f.screenshot("desktop_new_post_box");
    // What was typed goes with the closed box: a reopened box is empty.
    QTest::keyClicks(widget->box()->subjectField(), QStringLiteral("Draft title"));
    QTest::keyClicks(widget->box()->bodyField(), QStringLiteral("Draft body"));
    ASSERT_EQ(widget->box()->bodyField()->toPlainText(), QStringLiteral("Draft body"));
    QTest::keyClick(widget->box()->subjectField(), Qt::Key_Escape);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !widget->isOpen(); }));
    EXPECT_EQ(closes, 1);
    QTest::mouseClick(widget->bar(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(widget->isOpen());
    ASSERT_TRUE(widget->box());
    EXPECT_TRUE(widget->box()->subjectField()->toPlainText().isEmpty());
    EXPECT_TRUE(widget->box()->bodyField()->toPlainText().isEmpty());
    // Needs both texts empty and the picture gone, which onClose saw to.
    EXPECT_FALSE(widget->box()->canPost()) << "nothing of the closed box is left to post";
    EXPECT_EQ(closes, 1) << "opening closes nothing";
    QTest::keyClick(widget->box()->subjectField(), Qt::Key_Escape);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !widget->isOpen(); }));
    EXPECT_EQ(closes, 2);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return reports.last() == widget->bar()->height() + 28; }));
    const qsizetype count = reports.size();
    // Leaves time for further reports to arrive before the count is compared.
    QTest::qWait(300);
    EXPECT_EQ(reports.size(), count) << "told only when the height changes";

    QList<qreal> button;
    int taps = 0;
    // Lives on the stack with a parent. It is declared after the fixture and so destroyed first,
    // which detaches it from the page before the page deletes its children.
    NewPostButtonWidget floating([&] { ++taps; }, [&](qreal h) { button << h; }, f.page);
    floating.setGeometry(400, 400, 92, 92);
    floating.show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !button.isEmpty(); }));
    // Showing the button again at the same height must not repeat the report of 92.
    floating.hide();
    floating.show();
    testing_support::flushEvents();
    EXPECT_EQ(button, QList<qreal>({92}));
    QTest::mouseClick(floating.pressArea(), Qt::LeftButton, {}, floating.pressArea()->rect().center());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return taps == 1; }));
}
