// Files dropped on a chat window of the running program from another program:
// the person signs in, opens the direct conversation in a window of its own
// through its chat menu, and drags from another process's window (the mouse
// driven by xdotool). The window's host reports the drag to the application,
// whose page attaches the dropped files to its composer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "sign_in_e2e_fixture.h"
#include "testing/display_tools.h"
#include "testing/file_drag.h"

namespace runner_tests {
namespace {

TEST_F(SignInEndToEndTest, FilesDroppedOnAChatWindowJoinItsComposerAndALoneFolderNothing) {
    if (!testing_support::haveDisplayTools({"xdotool"}, /*onXServer=*/false))
        GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";
    QTemporaryDir files;
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("folder")));
    const QString notes = files.filePath(QStringLiteral("plan notes.txt"));
    QFile out(notes);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("the plan");
    out.close();

    Program program(m_dir.path(), signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo window-drop")));
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QList<QByteArray> at = program.waitForLine("scenario: chat window", 40000).split(' ');
    ASSERT_EQ(at.size(), 7) << program.output().constData();
    const QRect area(at[3].toInt(), at[4].toInt(), at[5].toInt(), at[6].toInt());
    ASSERT_FALSE(area.isEmpty());
    EXPECT_EQ(program.waitForLine("scenario: pending"), QByteArray("scenario: pending 0"));

    // The source's window away from the chat window's middle, where the files go.
    // The pointer goes there in one move: a drag passing over the main window
    // first can leave it before it answers, and the source, moving on, then
    // refuses the chat window the files it asks for at the older position.
    const QPoint target = area.center();
    testing_support::FileDrag drag(m_x.display(), target.x() > 960 ? QPoint(40, 900) : QPoint(1760, 900));

    // A lone folder: the window shows that files are over it, and attaches nothing.
    ASSERT_TRUE(drag.showSource({files.filePath(QStringLiteral("folder"))}));
    ASSERT_TRUE(drag.pressAndMoveTo(target, 1));
    EXPECT_FALSE(program.waitForLine("scenario: dragging", 10000).isEmpty()) << program.output().constData();
    EXPECT_FALSE(drag.release().isEmpty());
    EXPECT_FALSE(program.waitForLine("scenario: drag ended", 10000).isEmpty()) << program.output().constData();

    // A file: it becomes a pending document of the conversation, as it is.
    ASSERT_TRUE(drag.showSource({notes}));
    ASSERT_TRUE(drag.pressAndMoveTo(target, 1));
    EXPECT_FALSE(program.waitForLine("scenario: dragging", 10000).isEmpty()) << program.output().constData();
    EXPECT_EQ(drag.release(), QByteArray("copy"));
    EXPECT_FALSE(program.waitForLine("scenario: drag ended", 10000).isEmpty()) << program.output().constData();
    // The first change of the composer after both drops: the folder added nothing.
    EXPECT_EQ(program.waitForLine("scenario: pending", 10000),
              QByteArray("scenario: pending 1 plan notes.txt=") + notes.toUtf8())
        << program.output().constData();
    quit(program);
}

}  // namespace
}  // namespace runner_tests
