// The message menu's "copy" against the real clipboard of an X server: a
// private Xvfb, the program's window on it, and xclip reading the clipboard
// the way another program does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "menus_fixture.h"
#include "testing/display_tools.h"
#include "testing/test_environment.h"
#include "testing/xvfb.h"

namespace {

std::optional<QString> xclipOut() {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    if (!xclip.waitForStarted(5000)) return std::nullopt;
    // The clipboard's owner is this program: its event loop must answer xclip.
    if (!testing_support::processEventsUntil([&] { return xclip.state() == QProcess::NotRunning; })) return {};
    if (xclip.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

}  // namespace

TEST(MessageCopy, TheCopiedTextReachesTheSystemClipboard) {
    if (!testing_support::haveDisplayTools({"xclip"}))
        GTEST_SKIP() << "needs Xvfb and xclip (scripts/setup installs them)";
    MenusFixture f(600);
    f.change("m57", [](conversation_domain::MessageEntity& m) { m.text = QStringLiteral("  for the clipboard \n"); });
    f.openMenu(f.row("m57"));
    ASSERT_TRUE(f.waitForRoute("popupMenu"));
    QWidget* copy = f.shown<QWidget>("menu:copy");
    ASSERT_TRUE(copy);
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    ASSERT_TRUE(f.waitForNoRoute());
    // The X server learns of the new owner a moment after the copy: another
    // program that reads at once finds no clipboard and reads again.
    std::optional<QString> read;
    testing_support::processEventsUntil([&] {
        read = xclipOut();
        return read.has_value();
    });
    EXPECT_EQ(read, std::optional<QString>("for the clipboard"));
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
    xvfb.reset();
    return result;
}
