/*
 * Drives the desktop message composer through real key, mouse, clipboard and input method events
 * and checks what it sends, shows and measures. A shared text controller holds the text, the
 * composer's field edits it, and callbacks given in the options record the results. Some tests
 * show the composer alone, others place it over the foot of a chat list to check the height it
 * reports and what gets repainted. Much of the work finishes in the event loop, so the tests wait
 * for a condition or flush events before they check. The controller and the row store must outlive
 * the widgets that point to them.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "common/completer.h"
#include "screenshot.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "testing/await.h"

using namespace shared;
using testing_support::processEventsUntil;

TEST(ComposerDisplay, LinksShowTheirLabelUnlessAnInputMethodComposes) {
    using K = ComposerSpan::Kind;
    const QString text = QStringLiteral("see [docs](https://x.io) ok");
    const struct {
        const char* name;
        ComposerValue value;
        bool withComposing;
        QList<ComposerSpan> spans;
    } cases[] = {
        {"no link", ComposerValue::collapsed("plain", 5), true, {{0, 5, K::plain}}},
        {"empty", ComposerValue(), true, {}},
        {"a link",
         ComposerValue::collapsed(text, 0),
         true,
         {{0, 4, K::plain}, {4, 1, K::hidden}, {5, 4, K::link}, {9, 15, K::hidden}, {24, 3, K::plain}}},
        {"composing shows the raw text", {text, 3, 3, 3, 3}, true, {{0, 27, K::plain}}},
        {"composing ignored when not asked",
         {text, 3, 3, 3, 3},
         false,
         {{0, 4, K::plain}, {4, 1, K::hidden}, {5, 4, K::link}, {9, 15, K::hidden}, {24, 3, K::plain}}},
        {"two links back to back",
         ComposerValue::collapsed("[a](www.a.io)[b](www.b.io)", 0),
         true,
         {{0, 1, K::hidden},
          {1, 1, K::link},
          {2, 11, K::hidden},
          {13, 1, K::hidden},
          {14, 1, K::link},
          {15, 11, K::hidden}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposerTextController::displaySpans(c.value, c.withComposing), c.spans) << c.name;
}

namespace {

// What the callbacks saw. Tests that loop over cases and count calls set it back to {} first, or
// calls would add up from one case to the next.
struct Sent {
    QStringList texts;
    int stops = 0;
    int editLast = 0;
    QList<qint64> deleted;
};

// A desktop composer over a controller, shown on its own, every callback recorded.
class DesktopComposerTest : public ::testing::Test {
protected:
    // The widgets hold pointers to the controller and the store, so they go first.
    void TearDown() override {
        composer.reset();
        list.reset();
    }

    // The callbacks capture the fixture, so a composer made from these options must not outlive
    // it. `onStop`, `onPasteMedia` and the pictures stay unset. A test adds them where needed, and
    // setting `onStop` is in itself what tells the composer that an answer runs.
    DesktopComposerWidget::Options options() {
        DesktopComposerWidget::Options o;
        o.controller = &controller;
        o.hint = QStringLiteral("Write a message");
        o.onSend = [this](const QString& text) { sent.texts << text; };
        o.onEmoji = [](QWidget*) {};
        o.onAttach = [](QWidget*) {};
        o.onDeleteImg = [this](qint64 id) { sent.deleted << id; };
        o.onEditLast = [this] {
            ++sent.editLast;
            return editLastAnswer;
        };
        return o;
    }

    // Replaces the composer shown before. The new one is built before the assignment destroys the
    // old one, so for a moment both are attached to the same controller. The returned reference
    // holds until the next call.
    DesktopComposerWidget& show(DesktopComposerWidget::Options o) {
        composer = std::make_unique<DesktopComposerWidget>(std::move(o));
        composer->resize(900, composer->sizeHint().height());
        composer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(composer.get()));
        composer->activateWindow();
        composer->field()->setFocus();
        return *composer;
    }

    // A desktop chat list of `count` alternating messages with `composer` over its foot.
    void showList(int count, DesktopComposerWidget* composer) {
        // Odd messages come from "me", the current user, and even ones from "ana", so both sides
        // of the chat are filled.
        QList<ChatRow> rows;
        for (int i = 0; i < count; ++i)
            rows << ChatRow::textRow(QString::number(i), i % 2 ? "me" : "ana", common::DateTime::now(),
                                     QStringLiteral("Message %1").arg(i));
        store.setRows(rows);
        ChatWidget::Options lo;
        lo.rowStore = &store;
        lo.currentUserId = "me";
        lo.isDesktop = true;
        lo.isPeopleChat = true;
        list = std::make_unique<ChatWidget>(std::move(lo));
        list->resize(1000, 700);
        list->setComposer(composer);
        list->show();
    }

    // Writes a real PNG, since the strip has to decode it; the format follows from the file's
    // suffix. The same name overwrites the earlier file, and the file goes away with `dir`.
    QString pictureFile(const QString& name) {
        QImage image(QSize(120, 90), QImage::Format_RGB32);
        image.fill(QColor(0x4F, 0x9D, 0x8F));
        const QString path = dir.filePath(name + ".png");
        image.save(path);
        return path;
    }

    // Members are destroyed in reverse order, so the controller, the store and `sent` must stay
    // declared above the widgets that use them.
    ComposerTextController controller;
    ChatRowStore store;
    Sent sent;
    // What `onEditLast` answers: true when a message was opened for editing, false to let the
    // arrow key do its usual work.
    bool editLastAnswer = true;
    QTemporaryDir dir;
    std::unique_ptr<DesktopComposerWidget> composer;
    std::unique_ptr<ChatWidget> list;
};

}  // namespace

// Plain Return sends when there is text or a picture and is swallowed otherwise; Shift+Return and
// the number pad's Enter break the line. A send trims the text, so "  hello  " goes out as
// "hello", and then empties the field. White space with a picture sends one empty text, because
// the picture is the message.
TEST_F(DesktopComposerTest, EnterSendsAndNeverBreaksTheLine) {
    const struct {
        const char* name;
        QString typed;
        bool picture;
        bool enabled;
        bool withStop;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList sends;
        QString left;  // the text afterwards
    } cases[] = {
        {"Enter with nothing", "", false, true, false, Qt::Key_Return, {}, {}, ""},
        {"Enter sends the trimmed text", "  hello  ", false, true, false, Qt::Key_Return, {}, {"hello"}, ""},
        {"white space and a picture", "   ", true, true, false, Qt::Key_Return, {}, {""}, ""},
        {"Shift+Enter breaks the line", "a", false, true, false, Qt::Key_Return, Qt::ShiftModifier, {}, "a\n"},
        {"the number pad's Enter is not bound", "a", false, true, false, Qt::Key_Enter, Qt::KeypadModifier, {}, "a\n"},
        {"disabled", "a", false, false, false, Qt::Key_Return, {}, {}, "a"},
        {"an answer runs", "a", false, true, true, Qt::Key_Return, {}, {}, "a"},
    };
    for (const auto& c : cases) {
        // The controller is shared by all cases, so both the record and the text have to be
        // emptied before the next composer is shown.
        sent = {};
        controller.clear();
        auto o = options();
        o.enabled = c.enabled;
        if (c.withStop) o.onStop = [this] { ++sent.stops; };
        // Each picture is a file path with the id that is handed back when its deletion is asked
        // for.
        if (c.picture) o.pictures = {{pictureFile("p"), 1}};
        show(std::move(o));
        QTest::keyClicks(composer->field(), c.typed);
        if (!c.enabled) controller.setText(c.typed);  // a read-only field takes no typing
        QTest::keyClick(composer->field(), c.key, c.modifiers);
        // Comparing the whole list also catches a message that is sent twice, or one sent where
        // none is due.
        EXPECT_EQ(sent.texts, c.sends) << c.name;
        // The controller and the field hold the text separately, so both are checked for having
        // followed the key.
        EXPECT_EQ(controller.text(), c.left) << c.name;
        EXPECT_EQ(composer->field()->toPlainText(), c.left) << c.name;
    }
}

// The callback is asked only when the field is truly empty and no modifier is held; one space is
// enough to stop it. The expected caret shows that the key otherwise keeps its usual meaning:
// "one\ntwo" starts with the caret at 7, the end of the second line, and Up lands at 3, the end of
// the first.
TEST_F(DesktopComposerTest, ArrowUpEditsTheLastMessageOnlyFromAnEmptyField) {
    const struct {
        const char* name;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool answer;
        int calls;
        int caretAfter;
    } cases[] = {
        {"empty field", "", {}, true, 1, 0},
        {"a single space", " ", {}, true, 0, 1},
        {"Shift held", "", Qt::ShiftModifier, true, 0, 0},
        {"nothing to edit: the key moves on", "", {}, false, 1, 0},
        {"text moves the caret up", "one\ntwo", {}, true, 0, 3},
    };
    for (const auto& c : cases) {
        sent = {};
        editLastAnswer = c.answer;
        controller.setText(c.text);
        show(options());
        QTest::keyClick(composer->field(), Qt::Key_Up, c.modifiers);
        // With the answer false the call is still counted once: the composer has to ask before it
        // can know that there is nothing to edit.
        EXPECT_EQ(sent.editLast, c.calls) << c.name;
        EXPECT_EQ(composer->field()->textCursor().position(), c.caretAfter) << c.name;
    }
}

// The cases fix an order of precedence. Recording wins over a running answer, which wins over
// send. The idle button shows only for an enabled composer that has one and holds neither text nor
// a picture, so a disabled composer or one without a microphone shows send even when empty.
TEST_F(DesktopComposerTest, TheActionButtonFollowsTheTextWithAShortChange) {
    auto* mic = new QWidget;
    mic->setObjectName("mic");
    auto* recordSend = new QWidget;
    const struct {
        const char* name;
        QString text;
        bool picture;
        bool enabled;
        bool stop;
        bool idle;
        bool recording;
        const char* state;
    } cases[] = {
        {"nothing typed", "", false, true, false, true, false, "idle"},
        {"white space only", "  ", false, true, false, true, false, "idle"},
        {"text", "hi", false, true, false, true, false, "send"},
        {"a picture", "", true, true, false, true, false, "send"},
        {"disabled", "", false, false, false, true, false, "send"},
        {"no microphone", "", false, true, false, false, false, "send"},
        {"an answer runs", "hi", false, true, true, true, false, "stop"},
        {"recording", "hi", false, true, true, true, true, "recording"},
    };
    for (const auto& c : cases) {
        controller.setText(c.text);
        auto o = options();
        o.enabled = c.enabled;
        if (c.picture) o.pictures = {{pictureFile("p"), 1}};
        if (c.stop) o.onStop = [] {};
        o.idleActionButton = c.idle ? mic : nullptr;
        o.isRecording = c.recording;
        o.recordingActionButton = recordSend;
        o.recordingContent = c.recording ? new QWidget : nullptr;
        // The first case builds the composer and the later ones change its options in place, so
        // the state must also follow when a shown composer is updated.
        if (!composer) {
            show(std::move(o));
        } else {
            composer->setOptions(std::move(o));
        }
        // The state is read straight after the options are set, with no event processing between,
        // so it has to change at once; only the drawing may take time.
        EXPECT_EQ(composer->actionButton()->state().toStdString(), c.state) << c.name;
        EXPECT_EQ(composer->emojiButton()->isVisible(), !c.recording) << c.name;
    }

    // Typing turns the microphone into send over 180 ms; deleting brings it back.
    controller.clear();
    auto o = options();
    o.idleActionButton = mic;
    composer->setOptions(std::move(o));
    // Lets any change left over from the cases finish, so that the transition measured next
    // belongs to the key press alone.
    ASSERT_TRUE(processEventsUntil([&] { return composer->actionButton()->transition() == 1; }));
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(composer->field(), Qt::Key_A);
    // The state switches with the key while the transition starts again below 1 and then runs up
    // to it.
    EXPECT_EQ(composer->actionButton()->state(), "send");
    EXPECT_LT(composer->actionButton()->transition(), 1);
    ASSERT_TRUE(processEventsUntil([&] { return composer->actionButton()->transition() == 1; }));
    // The clock starts before the key, so it covers the whole change. The 20 ms allow for coarse
    // timers: with a change of 180 ms, 160 is enough.
    EXPECT_GE(clock.elapsed(), DesktopComposerWidget::kActionChangeMs - 20);
    QTest::keyClick(composer->field(), Qt::Key_Backspace);
    EXPECT_EQ(composer->actionButton()->state(), "idle");
    EXPECT_TRUE(mic->isVisible());
}

// The media callback is asked first. If it answers true the paste is finished and the field stays
// empty; if false the clipboard's text is inserted as usual.
TEST_F(DesktopComposerTest, APasteGoesToTheMediaPasteFirst) {
    for (const bool handled : {true, false}) {
        controller.clear();
        QApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
        int asked = 0;
        auto o = options();
        // A lambda's captures live in the lambda and not in the coroutine's frame, so the stored
        // callback must last until its task has ended.
        o.onPasteMedia = [&asked, handled]() -> QCoro::Task<bool> {
            ++asked;
            co_return handled;
        };
        show(std::move(o));
        QTest::keyClick(composer->field(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil([&] { return asked == 1; })) << handled;
        // The composer acts on the answer after the callback returns. Without the flush, a text
        // wrongly inserted after true could arrive too late to be seen.
        testing_support::flushEvents();
        EXPECT_EQ(controller.text(), handled ? QString() : QStringLiteral("from the clipboard")) << handled;
    }
}

// The controller keeps the whole markup all the time; hiding the address changes only the layout.
// Width is used as the evidence, as hidden characters that still took room would make the line far
// wider.
TEST_F(DesktopComposerTest, ALinkShowsItsLabelAndIsSentWhole) {
    const QString link = QStringLiteral("see [docs](https://x.io) ok");
    controller.setText(link);
    show(options());
    // The hidden part takes no room: the line is as wide as "see docs ok".
    const QFontMetricsF metrics(composer->field()->font());
    // The natural width is that of the laid out text itself and does not depend on how wide the
    // field is.
    const qreal shown = composer->field()->document()->firstBlock().layout()->lineAt(0).naturalTextWidth();
    EXPECT_NEAR(shown, metrics.horizontalAdvance("see docs ok"), 4);
    saveScreenshot(composer.get(), "chat_desktop_composer_link");

    // While an input method composes the raw text shows.
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(composer->field(), &composing);
    EXPECT_TRUE(composer->field()->composing());
    const qreal raw = composer->field()->document()->firstBlock().layout()->lineAt(0).naturalTextWidth();
    // Only a lower bound, because the "ka" being composed adds its own width to the raw text.
    EXPECT_GT(raw, metrics.horizontalAdvance("see [docs](https://x.io) ok") - 4);
    QInputMethodEvent done(QString(), {});
    // An empty commit ends the composing and inserts nothing, so the link is unchanged for the
    // steps below.
    done.setCommitString(QString());
    QApplication::sendEvent(composer->field(), &done);
    EXPECT_FALSE(composer->field()->composing());

    // One Backspace after the link takes it whole; Enter sends the whole link.
    controller.setValue(ComposerValue::collapsed(link, 24));
    // The link fills 4 to 23, so the caret at 24 stands right behind its closing bracket. Removing
    // those 20 characters leaves "see " and " ok" joined, with the caret at 4 where the link
    // began.
    QTest::keyClick(composer->field(), Qt::Key_Backspace);
    EXPECT_EQ(controller.text(), "see  ok");
    EXPECT_EQ(composer->field()->textCursor().position(), 4);
    controller.setText(link);
    QTest::keyClick(composer->field(), Qt::Key_Return);
    EXPECT_EQ(sent.texts, QStringList{link});
}

// Follows one composer from two pictures to none and then to many lines. After each step the list
// must have taken over the new height, since that is the room it keeps free below its messages.
TEST_F(DesktopComposerTest, TheListKeepsTheComposersHeightFreeAndItShrinksWithTheLastPicture) {
    auto o = options();
    o.pictures = {{pictureFile("a"), 1}, {pictureFile("b"), 2}};
    auto* composerWidget = new DesktopComposerWidget(std::move(o));
    showList(30, composerWidget);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    ASSERT_TRUE(processEventsUntil([&] { return list->composerHeight() > 0; }));
    const qreal withPictures = list->composerHeight();
    EXPECT_GE(withPictures, 64 + 40);
    // The place of a close mark is optional and the pictures are decoded in their own time, so
    // each pass paints the strip again until both are there. The click below reads the mark's
    // place without another check.
    ASSERT_TRUE(processEventsUntil([&] {
        composerWidget->picturesStrip()->repaint();
        return composerWidget->picturesStrip()->closeMark(1).has_value() && composerWidget->picturesStrip()->decoded();
    }));
    saveScreenshot(list.get(), "chat_desktop_composer_pictures_wide");

    // A click on the second picture's close mark asks to delete it.
    QTest::mouseClick(composerWidget->picturesStrip(), Qt::LeftButton, {},
                      composerWidget->picturesStrip()->closeMark(1)->center());
    // The callback gets the picture's id, 2, and not its index, 1. It only records the wish: the
    // picture stays until new options without it are set.
    EXPECT_EQ(sent.deleted, QList<qint64>{2});

    // A copy is changed and handed back through setOptions, which is what makes the composer lay
    // itself out again.
    auto fewer = composerWidget->options();
    fewer.pictures.clear();
    composerWidget->setOptions(std::move(fewer));
    ASSERT_TRUE(processEventsUntil([&] { return list->composerHeight() < withPictures - 60; }));
    EXPECT_EQ(list->composerHeight(), composerWidget->height());

    // Lines typed grow the composer up to eight lines, then the field scrolls.
    const qreal oneLine = list->composerHeight();
    // Three breaks in an empty field make four lines.
    for (int i = 0; i < 3; ++i) QTest::keyClick(composerWidget->field(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return list->composerHeight() > oneLine + 30; }));
    EXPECT_EQ(composerWidget->field()->lineCount(), 4);
    for (int i = 0; i < 6; ++i) QTest::keyClick(composerWidget->field(), Qt::Key_Return, Qt::ShiftModifier);
    // Four lines and six more breaks make ten, already past the limit of eight, so the height read
    // below is the capped one.
    ASSERT_TRUE(processEventsUntil([&] { return composerWidget->field()->lineCount() == 10; }));
    testing_support::flushEvents();
    const qreal capped = list->composerHeight();
    for (int i = 0; i < 5; ++i) QTest::keyClick(composerWidget->field(), Qt::Key_Return, Qt::ShiftModifier);
    testing_support::flushEvents();
    // Fifteen lines by now, and the height has not moved.
    EXPECT_EQ(list->composerHeight(), capped);
    EXPECT_EQ(composerWidget->field()->sizeHint().height(), composerWidget->field()->heightForLines(8));
    saveScreenshot(list.get(), "chat_desktop_composer_lines_wide");
}

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false passes the event on, so the widget still paints as usual and is only
    // observed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

TEST_F(DesktopComposerTest, AKeystrokeRepaintsTheFieldAndNotTheListUnderTheComposer) {
    auto* composerWidget = new DesktopComposerWidget(options());
    showList(40, composerWidget);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    ComposerTextField* field = composerWidget->field();
    field->setFocus();
    // The first key turns the microphone into the send button; then the keys
    // that follow change only the text.
    QTest::keyClick(field, Qt::Key_H);
    // The first letter is typed before counting starts, because the change of the action button
    // causes repaints that a plain keystroke does not.
    ASSERT_TRUE(processEventsUntil([&] { return controller.text() == QStringLiteral("h"); }));
    ASSERT_TRUE(processEventsUntil([&] { return composerWidget->actionButton()->transition() == 1; }));
    // The repaints of the focus moving into the field land first.
    testing_support::flushEvents();
    PaintCounter listPaints, fieldPaints;
    list->installEventFilter(&listPaints);
    // A scroll area draws its contents on its viewport, so a filter on the field itself would miss
    // the painting of the text.
    field->viewport()->installEventFilter(&fieldPaints);
    for (const char* key : {"e", "l", "l", "o"}) QTest::keyClicks(field, QString::fromLatin1(key));
    ASSERT_TRUE(processEventsUntil([&] { return fieldPaints.paints > 0 && controller.text() == "hello"; }));
    // A repaint of the list might still be queued when the field's own has arrived; flushing lets
    // it be counted before the check for zero.
    testing_support::flushEvents();
    EXPECT_EQ(listPaints.paints, 0) << "the field fills itself: what lies under the composer is not drawn again";
}
