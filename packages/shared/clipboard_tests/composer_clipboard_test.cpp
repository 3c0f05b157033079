// The composers' paste against the real clipboard of an X server: a private
// Xvfb, the program's windows on it, and xclip putting text on the clipboard
// the way another program does.
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "testing/await.h"
#include "testing/display_tools.h"
#include "testing/test_environment.h"
#include "testing/xvfb.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {

// Presses Ctrl+V in a composer while a separate xclip process holds the clipboard, and checks that
// the media handler is asked first and the text goes in only when it declines. The display must be
// up before the application object connects to it, so main starts it first and stops it last.
bool xclipIn(const QString& text) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!xclip.waitForStarted(5000)) return false;
    xclip.write(text.toUtf8());
    // The end of the input tells xclip that the text is complete; without it the wait below would
    // run out.
    xclip.closeWriteChannel();
    // xclip keeps serving the selection from a child of its own and returns.
    return xclip.waitForFinished(5000) && xclip.exitCode() == 0;
}

}  // namespace

TEST(ComposerClipboard, TheMediaPasteFirstAndTheRealClipboardsTextOnlyWhenItDeclines) {
    if (!testing_support::haveDisplayTools({"xclip"}))
        GTEST_SKIP() << "needs Xvfb and xclip (scripts/setup installs them)";
    for (const bool handled : {false, true}) {
        // Each pass has its own text, so one left from the pass before can't be mistaken for it.
        const QString text = handled ? QStringLiteral("not pasted") : QStringLiteral("from another program");
        ASSERT_TRUE(xclipIn(text));
        ComposerTextController controller;
        int asked = 0;
        DesktopComposerWidget::Options o;
        o.controller = &controller;
        o.onPasteMedia = [&asked, handled]() -> QCoro::Task<bool> {
            ++asked;
            co_return handled;
        };
        DesktopComposerWidget composer(std::move(o));
        composer.resize(800, composer.sizeHint().height());
        composer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&composer));
        // Key events need an active window and a focused field, and the window must be exposed
        // before that.
        composer.activateWindow();
        composer.field()->setFocus();
        QTest::keyClick(composer.field(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil([&] { return asked == 1; })) << handled;
        if (handled) {
            // Gives a wrong paste the time to arrive before the field is checked for being empty.
            testing_support::flushEvents();
            EXPECT_EQ(controller.text(), QString());
        } else {
            // The text comes from another process, so it may arrive some turns after the handler
            // declined.
            EXPECT_TRUE(processEventsUntil([&] { return controller.text() == text; }))
                << controller.text().toStdString();
        }
    }
}

int main(int argc, char** argv) {
    auto xvfb = testing_support::startTestDisplay(argc, argv, 1280, 800, "the clipboard test is skipped");
    QTemporaryDir hostsFolder;
    testing_support::isolateTestEnvironment(hostsFolder.path());
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleMock(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    // The application has ended with the block above, so nothing is connected to the display when
    // it stops.
    xvfb.reset();
    return result;
}
