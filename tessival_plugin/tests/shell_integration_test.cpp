#include <cstring>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

#include "plugin_fixture.h"
#include "private_runtime.h"
#include "shell_integration.h"

namespace tessival::testing {
namespace {

TEST(ShellIntegration, IdentityComesFromTheProgramFileName) {
    EXPECT_EQ(ApplicationIdentityFor(QStringLiteral("/opt/quorvel/Quorvel")), QStringLiteral("Tessival.Quorvel"));
    EXPECT_EQ(ApplicationIdentityFor(QStringLiteral("C:\\Apps\\Quorvel.exe")), QStringLiteral("Tessival.Quorvel"));
    EXPECT_EQ(ApplicationIdentityFor(QStringLiteral("/bin/x.y.exe")), QStringLiteral("Tessival.x.y"));
    EXPECT_EQ(ApplicationIdentityFor(QStringLiteral("/bin/.hidden")), QStringLiteral("Tessival..hidden"));
    EXPECT_EQ(ApplicationIdentityFor(QString()), QStringLiteral("Tessival.App"));
}

TEST(ShellIntegration, TheFirstQualifyingSwitchGivesTheTask) {
    const QString s = QStringLiteral("--tsl-taskbar-menu=");
    EXPECT_EQ(ParseTaskbarSwitch({"Quorvel", s, s + "abc", s + "-3", s + "2"}), 2);
    EXPECT_EQ(ParseTaskbarSwitch({"Quorvel", s + "12abc"}), 12);
    EXPECT_EQ(ParseTaskbarSwitch({"Quorvel", s + "99999999999"}), INT32_MAX);
    EXPECT_EQ(ParseTaskbarSwitch({s + "4"}), std::nullopt);  // the program itself is skipped
    EXPECT_EQ(ParseTaskbarSwitch({"Quorvel", "--other"}), std::nullopt);
}

QByteArray pngOf(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

using JumpListTest = PluginTest;

TEST_F(JumpListTest, OnlyValidTasksAreListedWithTheirSwitch) {
    const QVariantList items{
        QVariantMap{{"id", 1}, {"title", "New chat"}},
        QVariantMap{{"id", 2}, {"title", ""}},
        QVariantMap{{"title", "No id"}},
        QVariantMap{{"id", qlonglong(-3)}, {"title", "Negative"}},
    };
    ASSERT_TRUE(SetJumpListTasks(items));
    const auto& links = AppliedJumpList();
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].title, QStringLiteral("New chat"));
    EXPECT_EQ(links[0].arguments, QStringLiteral("--tsl-taskbar-menu=1"));
    EXPECT_EQ(links[0].target, QCoreApplication::applicationFilePath());
    EXPECT_EQ(links[1].arguments, QStringLiteral("--tsl-taskbar-menu=-3"));

    SetJumpListTasks(QVariant());  // not a list: an empty jump list
    EXPECT_TRUE(AppliedJumpList().isEmpty());
}

TEST_F(JumpListTest, TaskIconsBecomeIconFilesOfTwoPngs) {
    const QString path = WriteTaskIcon(41, pngOf(64).toBase64());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith(QStringLiteral("tessival_taskbar_icons/menu_41.ico")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const auto u16 = [&ico](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto u32 = [&ico](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 1);
    ASSERT_EQ(u16(4), 2);
    EXPECT_EQ(quint8(ico[6]), 16);
    EXPECT_EQ(quint8(ico[22]), 32);
    EXPECT_EQ(u32(18), 38u);  // the first image follows the directory
    EXPECT_EQ(u32(34), 38u + u32(14));
    EXPECT_EQ(QImage::fromData(ico.mid(38, int(u32(14)))).size(), QSize(16, 16));
    EXPECT_EQ(ico.size(), qsizetype(38 + u32(14) + u32(30)));

    EXPECT_TRUE(WriteTaskIcon(42, "not base64 at all!").isEmpty());
    ASSERT_TRUE(SetJumpListTasks(QVariantList{QVariantMap{{"id", 5}, {"title", "Bad icon"}, {"icon", "%%%"}}}));
    ASSERT_EQ(AppliedJumpList().size(), 1);
    EXPECT_TRUE(AppliedJumpList()[0].iconPath.isEmpty());
}

TEST(TaskIcons, GoToAFolderOfTheUsersOwn) {
    PrivateRuntime runtime;
    const QString folder = QDir(runtime.runtime()).filePath(QStringLiteral("tessival_taskbar_icons"));
    EXPECT_EQ(WriteTaskIcon(41, pngOf(64).toBase64()).toStdString(),
              QDir(folder).filePath(QStringLiteral("menu_41.ico")).toStdString());
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(TaskIcons, ALinkAtAnIconsNameIsReplacedNotFollowed) {
    PrivateRuntime runtime;
    const QString path = WriteTaskIcon(41, pngOf(64).toBase64());
    ASSERT_FALSE(path.isEmpty());
    // A link at the icon's name that points at another file: the new icon
    // takes the link's place, and the other file stays as it was.
    const QString victim = runtime.temp() + QStringLiteral("/victim");
    QFile other(victim);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's file");
    other.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(victim, path));

    ASSERT_EQ(WriteTaskIcon(41, pngOf(64).toBase64()), path);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("someone else's file"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    QFile icon(path);
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_TRUE(icon.readAll().startsWith(QByteArray("\0\0\1\0\2\0", 6)));
    // No temporary file is left beside the icon.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::System),
              QStringList{QStringLiteral("menu_41.ico")});
}

TEST_F(JumpListTest, FlatTaskMenuCommitsAndClearsThePendingList) {
    std::strcpy(tsl_str_buf_ptr(), "Compose mail");
    tsl_str_buf2_ptr()[0] = '\0';
    tsl_taskbar_menu_add(3);
    tsl_taskbar_menu_commit();
    ASSERT_EQ(CurrentJumpListTasks().size(), 1);
    EXPECT_EQ(CurrentJumpListTasks()[0].id, 3);
    EXPECT_TRUE(CurrentJumpListTasks()[0].icon_path.isEmpty());
    tsl_taskbar_menu_commit();  // nothing pending: the list goes
    EXPECT_TRUE(CurrentJumpListTasks().isEmpty());
}

TEST_F(JumpListTest, APendingActivationIsDeliveredWithTheFirstTaskMenu) {
    SetPendingActivation(4);
    EXPECT_TRUE(events().empty());
    engine::Engine::instance()->messenger()->send(
        engine::Side::Native, QStringLiteral("tessival"),
        {QStringLiteral("setTaskbarMenu"), QVariantMap{{"items", QVariantList{}}}});
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0], (RecordedEvent{"taskbarMenuItemSelected", -1, 4}));
    EXPECT_EQ(PendingActivation(), std::nullopt);

    // A task chosen in another start arrives as a message to the windows.
    const int64_t id = createWindow();
    events().clear();
    TaskbarMenuEvent message(7);
    QCoreApplication::sendEvent(Tessival::FindEntry(id)->hwnd, &message);
    EXPECT_EQ(events(), (std::vector<RecordedEvent>{{"taskbarMenuItemSelected", -1, 7}}));
}

}  // namespace
}  // namespace tessival::testing
