/*
 * Drives a phone composer widget on its own, with the text controller held outside it and
 * callbacks that write into the fixture's fields. A test takes options(), changes what it needs
 * and hands the result to show() for a new widget or to setOptions() for the one on screen. The
 * effects are then read from the recorded callbacks, the controller and the widget's own state.
 * Animations and the paste coroutine go through the event loop, so the tests pump events until a
 * condition holds before they check it.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "screenshot.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/voice_text_input_builder.h"
#include "testing/await.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {

// A phone composer shown on its own with every callback recorded.
class PhoneComposerTest : public ::testing::Test {
protected:
    // The composer holds a raw pointer to controller and callbacks that capture this, so it is
    // destroyed while the other members are still alive.
    void TearDown() override { composer.reset(); }

    VoiceTextInputBuilder::Options options(bool outlined = true) {
        VoiceTextInputBuilder::Options o;
        o.viewItem.controller = &controller;
        o.outlined = outlined;
        o.onSend = [this](const QString& text) { sent << text; };
        o.onStop = [this] { ++stops; };
        o.onDeleteImg = [this](qint64 id) { deleted << id; };
        return o;
    }

    // The new composer is built before the assignment destroys the old one, so for a moment both
    // exist on the same controller. The height comes from the size hint at this point, before
    // animations have run; a test that needs the final height resizes again.
    VoiceTextInputBuilder& show(VoiceTextInputBuilder::Options o, int width = 420) {
        composer = std::make_unique<VoiceTextInputBuilder>(std::move(o));
        composer->resize(width, composer->sizeHint().height());
        composer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(composer.get()));
        composer->field()->setFocus();
        return *composer;
    }

    // Writes a 90 by 90 PNG whose hue follows the id, so pictures can be told apart in
    // screenshots: id 2 gives hue 100, and id 8 gives 400 % 360 = 40. An empty withId falls back
    // to id, so this helper can't make a picture without an id.
    PendingPicture picture(qint64 id, std::optional<qint64> withId = {}) {
        QImage image(QSize(90, 90), QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(id * 50 % 360), 150, 200));
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(id));
        image.save(path);
        return {path, withId ? withId : std::optional<qint64>(id)};
    }

    QTemporaryDir dir;
    ComposerTextController controller;
    QStringList sent;
    int stops = 0;
    QList<qint64> deleted;
    std::unique_ptr<VoiceTextInputBuilder> composer;
};

}  // namespace

TEST_F(PhoneComposerTest, TheActionStatesAndTheSendStep) {
    auto* mic = new QWidget;
    auto* recordSend = new QWidget;
    // Each row is one set of options, the button state expected before submit() and the texts that
    // one submit() must send. An empty sends list means no send at all, while {""} means one send
    // with an empty text: white space alone is trimmed to nothing, but the picture still makes it
    // worth sending.
    const struct {
        const char* name;
        bool outlined;
        QString text;
        bool picture;
        bool sending;
        bool enabled;
        bool recording;
        bool recordingButton;
        const char* state;
        QStringList sends;
    } cases[] = {
        {"nothing: the microphone", true, "", false, false, true, false, false, "idle", {}},
        {"a letter: send", true, "a", false, false, true, false, false, "send", {"a"}},
        {"white space only: the microphone", true, "   ", false, false, true, false, false, "idle", {}},
        {"white space and a picture: send", true, "   ", true, false, true, false, false, "send", {""}},
        {"sending: stop, nothing sent", true, "hi", false, true, true, false, false, "stop", {}},
        {"disabled: nothing sent", true, "hi", false, false, false, false, false, "send", {}},
        {"recording", true, "", false, false, true, true, true, "recording", {}},
        {"recording without its button", true, "hi", false, false, true, true, false, "send", {"hi"}},
        {"plain: send", false, "hi", false, false, true, false, false, "send", {"hi"}},
        {"plain while sending: stop", false, "hi", false, true, true, false, false, "stop", {}},
    };
    for (const auto& c : cases) {
        sent.clear();
        controller.setText(c.text);
        auto o = options(c.outlined);
        o.viewItem.isSending = c.sending;
        if (c.picture) o.viewItem.pictures = {picture(1)};
        o.enabled = c.enabled;
        o.idleActionButton = c.outlined ? mic : nullptr;
        o.isRecording = c.recording;
        o.recordingActionButton = c.recordingButton ? recordSend : nullptr;
        o.recordingContent = c.recording ? new QWidget : nullptr;
        // A change of variant builds a new composer; otherwise the one on screen takes the new
        // options. The outlined rows stand first and so share one composer, together with mic and
        // recordSend. An outlined row placed after the plain ones would hand those widgets to a
        // second composer.
        if (!composer || composer->options().outlined != c.outlined) {
            show(std::move(o));
        } else {
            composer->setOptions(std::move(o));
        }
        EXPECT_EQ(composer->actionButton()->state().toStdString(), c.state) << c.name;
        EXPECT_EQ(composer->showsRecording(), c.recording) << c.name;
        composer->submit();
        EXPECT_EQ(sent, c.sends) << c.name;
        // A send empties the controller, and a submit that sends nothing must leave the text
        // alone: "hi" is still "hi" in the sending and disabled rows.
        EXPECT_EQ(controller.text(), c.sends.isEmpty() ? c.text : QString()) << c.name;
    }
}

TEST_F(PhoneComposerTest, TypingTurnsTheMicrophoneIntoSendAndBack) {
    auto* mic = new QWidget;
    auto o = options();
    o.idleActionButton = mic;
    show(std::move(o));
    EXPECT_EQ(composer->actionButton()->state(), "idle");
    QTest::keyClick(composer->field(), Qt::Key_A);
    EXPECT_EQ(composer->actionButton()->state(), "send");
    // The state changes with the key press itself, while transition() only reaches 1 when the
    // animation has run. Reading it before any events are pumped shows that the change is
    // animated.
    EXPECT_LT(composer->actionButton()->transition(), 1);
    ASSERT_TRUE(processEventsUntil([&] { return composer->actionButton()->transition() == 1; }));
    QTest::keyClick(composer->field(), Qt::Key_Backspace);
    EXPECT_EQ(composer->actionButton()->state(), "idle");
}

TEST_F(PhoneComposerTest, OneInsertionAndOneRemovalAnimated) {
    auto o = options();
    o.viewItem.pictures = {picture(1), picture(2)};
    show(std::move(o));
    // The counts are taken as a base, so the checks below hold whatever the first display of the
    // two pictures added to them.
    const int insertions = composer->carousel()->insertionsAnimated();
    const int removals = composer->carousel()->removalsAnimated();
    ASSERT_TRUE(processEventsUntil([&] { return !composer->carousel()->animating(); }));

    auto next = composer->options();
    // Going from 1, 2 to 2, 3 means that 1 leaves, 3 enters and 2 stays, hence exactly one more of
    // each animation.
    next.viewItem.pictures = {picture(2), picture(3)};
    composer->setOptions(next);
    EXPECT_EQ(composer->carousel()->insertionsAnimated(), insertions + 1);
    EXPECT_EQ(composer->carousel()->removalsAnimated(), removals + 1);
    EXPECT_EQ(composer->carousel()->shown().size(), 3);  // the leaving one shrinks while drawn
    // A picture whose id is already there is not added again.
    composer->setOptions(next);
    EXPECT_EQ(composer->carousel()->insertionsAnimated(), insertions + 1);
    ASSERT_TRUE(processEventsUntil([&] { return !composer->carousel()->animating(); }));
    ASSERT_TRUE(processEventsUntil([&] { return composer->carousel()->shown().size() == 2; }));
    // The new picture went in at its index while the old first one was still there.
    EXPECT_EQ(composer->carousel()->shown()[0].id, 3);
    // The order follows from the steps: 3 goes in at index 1 of 1, 2, which gives 1, 3, 2, and
    // once 1 has gone 3, 2 remains. It differs from the order in the options.
    EXPECT_EQ(composer->carousel()->shown()[1].id, 2);
    saveScreenshot(composer.get(), "chat_phone_composer_pictures_narrow");

    // A tap removes a picture with an id; one without an id does nothing.
    QTest::mouseClick(composer->carousel(), Qt::LeftButton, {}, composer->carousel()->itemRect(1)->center());
    // Index 1 on screen is id 2, as checked above. The callback only records the id, so the
    // picture stays until new options drop it.
    EXPECT_EQ(deleted, QList<qint64>{2});
    auto noId = composer->options();
    // Built by hand because picture() would put the id 4 back.
    noId.viewItem.pictures = {PendingPicture{picture(4).path, std::nullopt}};
    composer->setOptions(noId);
    ASSERT_TRUE(processEventsUntil([&] { return !composer->carousel()->animating(); }));
    QTest::mouseClick(composer->carousel(), Qt::LeftButton, {}, composer->carousel()->itemRect(0)->center());
    EXPECT_EQ(deleted, QList<qint64>{2});

    // The last picture going takes the carousel's room with it.
    const int withPictures = composer->sizeHint().height();
    auto none = composer->options();
    none.viewItem.pictures.clear();
    composer->setOptions(none);
    // The room closes over time, so the height is polled. The margin of 40 pixels keeps a small
    // change in the size hint from passing as the carousel's removal.
    ASSERT_TRUE(processEventsUntil([&] { return composer->sizeHint().height() < withPictures - 40; }));
}

TEST_F(PhoneComposerTest, TheContextMenusPasteAsksTheHandlerFirst) {
    for (const bool handled : {true, false}) {
        controller.clear();
        QApplication::clipboard()->setText(QStringLiteral("pasted words"));
        int asked = 0;
        auto o = options();
        // The result tells the composer whether the handler dealt with the paste: true must keep
        // the clipboard text out of the field, false lets it in.
        o.onPaste = [&asked, handled]() -> QCoro::Task<bool> {
            ++asked;
            co_return handled;
        };
        show(std::move(o));
        // The event carries the same point twice, in local and in global coordinates, and goes to
        // the viewport, the child in which a scroll area's contents live.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(20, 10),
                                    composer->field()->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(composer->field()->viewport(), &menuEvent);
        QMenu* menu = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            menu = composer->field()->findChild<QMenu*>("composerContextMenu");
            return menu && menu->isVisible();
        }));
        QAction* paste = nullptr;
        // The action is found by object name, so the test doesn't depend on the language or
        // wording of the menu.
        for (QAction* action : menu->actions())
            if (action->objectName() == "edit-paste") paste = action;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        // Triggering the action from code doesn't close the menu as a click on it would.
        menu->close();
        ASSERT_TRUE(processEventsUntil([&] { return asked == 1; })) << handled;
        // The handler has been asked by now, but the step after its answer may still be queued.
        // Without this flush the unhandled case could be read too early, and a wrong insertion in
        // the handled case could go unseen.
        testing_support::flushEvents();
        EXPECT_EQ(controller.text(), handled ? QString() : QStringLiteral("pasted words")) << handled;
    }
}

TEST_F(PhoneComposerTest, ScreenshotsOfBothVariants) {
    const struct {
        const char* name;
        bool outlined;
        int width;
    } shots[] = {{"outlined_narrow", true, 420}, {"outlined_wide", true, 1000}, {"plain_narrow", false, 420}};
    for (const auto& s : shots) {
        controller.setText(QStringLiteral("See [the plan](https://plan.test/q3) for Thursday"));
        auto o = options(s.outlined);
        o.idleActionButton = s.outlined ? new QWidget : nullptr;  // the composer takes it
        o.viewItem.pictures = {picture(1), picture(2), picture(3)};
        show(std::move(o), s.width);
        ASSERT_TRUE(processEventsUntil([&] { return !composer->carousel()->animating(); }));
        // show() took its height before the carousel had finished growing, so the final size hint
        // is applied before the picture is taken.
        composer->resize(s.width, composer->sizeHint().height());
        testing_support::flushEvents();
        saveScreenshot(composer.get(), QStringLiteral("chat_phone_composer_%1").arg(s.name));
    }
}
