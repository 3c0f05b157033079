/*
 * Exercises file dropping from both ends: drag calls arriving on a messenger channel and ending in
 * per-view callbacks, and the copying of the dropped paths into a folder. The first fixture
 * installs a fake window system and a messenger as process-wide state, so it has to put both in
 * place before a target exists and clear them afterwards. Its tests send a phase as the native
 * side would, then compare the recorded callbacks and the reply. The second fixture builds a small
 * tree of real files and checks the names, contents and log lines that copying leaves.
 */
#include <memory>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "conversation_screens/pages/messages/dropped_files.h"
#include "conversation_screens/pages/messages/window_drop_target.h"
#include "engine/method_channel.h"
#include "shared/desktop/desktop_windows.h"
#include "testing/await.h"
#include "testing/log_capture.h"
#include "view_windows.h"

using conversation::DroppedFiles;
using conversation::WindowDropTarget;

namespace {

// Two top-level views (ids 1 and 2) and the messenger the native side calls.
struct DropFixture : ::testing::Test {
    // The window system and the messenger are set before any view or target is made, and the ids
    // are registered here so that a target placed later can be found under 1 or 2.
    void SetUp() override {
        shared::DesktopWindows::resetForTests();
        windows = std::make_shared<ViewWindows>();
        shared::DesktopWindows::setSystem(windows);
        WindowDropTarget::setMessenger(&messenger);
        for (auto* top : {&first, &second}) *top = std::make_unique<QWidget>();
        windows->addView(1, first.get());
        windows->addView(2, second.get());
    }
    // The views go first, taking the targets parented to them along, while the messenger and the
    // window system are still set; the raw messenger pointer is cleared before the fixture's
    // member dies.
    void TearDown() override {
        first.reset();
        second.reset();
        WindowDropTarget::setMessenger(nullptr);
        shared::DesktopWindows::setSystem(nullptr);
    }

    // A target placed into `top`, recording what it is told.
    WindowDropTarget* place(QWidget* top) {
        // An event reads "view:state": "1:1" is a drag entering the first view, "0:0" one ending
        // over the second. The view part is fixed by the `top` given here, so it would not change
        // if the target were moved.
        auto* target = new WindowDropTarget(
            new QWidget, [this, top](bool on) { events << QStringLiteral("%1:%2").arg(top == first.get()).arg(on); },
            [this](const QStringList& paths) { drops << paths; }, top);
        top->show();
        return target;
    }
    // What the native side's call was answered with.
    engine::MethodReply call(const QString& method, const QVariant& arguments) {
        engine::MethodReply reply;
        // Preset to a kind no test expects, so a call that is never answered fails the comparison.
        // The callback writes to this local, so the answer has to come before send returns.
        reply.kind = engine::MethodReply::Kind::NotImplemented;
        const bool handled = messenger.send(engine::Side::App, QString::fromLatin1(WindowDropTarget::kChannel),
                                            {method, arguments}, [&](const engine::MethodReply& r) { reply = r; });
        EXPECT_TRUE(handled);
        return reply;
    }
    engine::MethodReply drag(const QVariant& viewId, const QString& phase, const QVariant& paths = {}) {
        QVariantMap map{{"viewId", viewId}, {"phase", phase}};
        // An invalid variant leaves the key out altogether, while an empty list is valid and is
        // sent as one.
        if (paths.isValid()) map.insert(QStringLiteral("paths"), paths);
        return call(QStringLiteral("drag"), map);
    }

    engine::Messenger messenger;
    std::shared_ptr<ViewWindows> windows;
    std::unique_ptr<QWidget> first;
    std::unique_ptr<QWidget> second;
    QStringList events;
    // One element per drop, holding all its paths, so the size counts drops and not files.
    QList<QStringList> drops;
};

TEST_F(DropFixture, phasesReachTheTargetOfTheirView) {
    place(first.get());
    place(second.get());
    EXPECT_EQ(drag(1, "entered").kind, engine::MethodReply::Kind::Success);
    drag(2, "entered");
    drag(1, "entered");  // a repeated phase is passed on
    drag(1, "exited");
    // The view id may come as a double, 2.0 finding view 2, and the 7 among the paths is left out
    // because it is not text.
    drag(2.0, "dropped", QVariantList{"/a/x.txt", 7, "/b/y.png"});
    // The closing "0:0" comes from the drop itself: it ends the drag over the second view without
    // an "exited" before it.
    EXPECT_EQ(events, (QStringList{"1:1", "0:1", "1:1", "1:0", "0:0"}));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0], (QStringList{"/a/x.txt", "/b/y.png"}));
}

TEST_F(DropFixture, dropsWithoutTextPathsOnlyEndTheDrag) {
    place(first.get());
    // No paths key, an empty list, and a list with no text in it.
    const QList<QVariant> cases{QVariant(), QVariantList{}, QVariantList{1, 2.5, QVariantMap{}}};
    for (const QVariant& paths : cases) {
        events.clear();
        EXPECT_EQ(drag(1, "dropped", paths).kind, engine::MethodReply::Kind::Success);
        EXPECT_EQ(events, QStringList{"1:0"});
    }
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(DropFixture, callsThatReachNoTargetAreAnsweredAndIgnored) {
    place(first.get());
    struct Case {
        QString method;
        QVariant arguments;
        engine::MethodReply::Kind kind;
    };
    // Unknown or absent values (method, view, phase) are answered with success, as there is simply
    // nobody to tell. Values of the wrong type are errors: a list in place of the map, or the id
    // as the text "1".
    const QList<Case> cases{
        {"drop", QVariantMap{{"viewId", 1}, {"phase", "entered"}}, engine::MethodReply::Kind::Success},
        {"drag", QVariantMap{{"viewId", 9}, {"phase", "entered"}}, engine::MethodReply::Kind::Success},
        {"drag", QVariantMap{{"phase", "entered"}}, engine::MethodReply::Kind::Success},
        {"drag", QVariantMap{{"viewId", 1}}, engine::MethodReply::Kind::Success},
        {"drag", QVariantMap{{"viewId", 1}, {"phase", "hovering"}}, engine::MethodReply::Kind::Success},
        {"drag", QVariantList{1, "entered"}, engine::MethodReply::Kind::Error},
        {"drag", QVariantMap{{"viewId", "1"}, {"phase", "entered"}}, engine::MethodReply::Kind::Error},
    };
    for (const Case& c : cases) {
        const engine::MethodReply reply = call(c.method, c.arguments);
        EXPECT_EQ(reply.kind, c.kind) << c.method.toStdString();
        EXPECT_TRUE(reply.value.isNull());
    }
    EXPECT_TRUE(events.isEmpty());
    // A bad paths value fails after the drag has ended.
    EXPECT_EQ(drag(1, "dropped", QStringLiteral("/a/x")).kind, engine::MethodReply::Kind::Error);
    EXPECT_EQ(events, QStringList{"1:0"});
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(DropFixture, theLastTargetOfAViewWinsAndKeepsItsPlaceWhenTheOtherGoes) {
    WindowDropTarget* earlier = place(first.get());
    QStringList later;
    // This target records into `later` and the earlier one into `events`, which shows which of the
    // two was told.
    auto* newer = new WindowDropTarget(
        new QWidget, [&](bool on) { later << QString::number(on); }, [](const QStringList&) {}, first.get());
    newer->show();
    EXPECT_EQ(WindowDropTarget::registeredFor(1), newer);
    // Removing the earlier target must not clear the view's registration, which by now belongs to
    // the newer one.
    delete earlier;
    EXPECT_EQ(WindowDropTarget::registeredFor(1), newer);
    drag(1, "entered");
    EXPECT_EQ(later, QStringList{"1"});
    EXPECT_TRUE(events.isEmpty());
    // Moved into the other view, it follows there.
    newer->setParent(second.get());
    // Qt hides a widget when its parent changes, so it has to be shown again.
    newer->show();
    EXPECT_EQ(newer->viewId(), 2);
    EXPECT_EQ(WindowDropTarget::registeredFor(1), nullptr);
    delete newer;
    // With its target deleted the view is still known, and the call is answered without reaching
    // the old callback; `later` keeps its single entry.
    EXPECT_EQ(drag(2, "entered").kind, engine::MethodReply::Kind::Success);
    EXPECT_EQ(later, QStringList{"1"});
}

// A folder of dropped files: two of one name in different folders, a folder.
struct DroppedFilesTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(source.isValid());
        QDir(source.path()).mkpath(QStringLiteral("a"));
        // mkpath also creates the missing parent "b", which the second file below needs.
        QDir(source.path()).mkpath(QStringLiteral("b/folder"));
        write(QStringLiteral("a/same.txt"), "first");
        write(QStringLiteral("b/same.txt"), "second");
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(source.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives empty bytes when the file can't be opened, which differs from every content the tests
    // expect.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir source;
};

TEST_F(DroppedFilesTest, theNameIsThePartAfterTheLastSlash) {
    // Only the forward slash separates: a backslash stays part of the name, and a path ending in a
    // slash has an empty name.
    const QList<std::pair<QString, QString>> cases{
        {"/home/ana/report.pdf", "report.pdf"},
        {"report.pdf", "report.pdf"},
        {"/home/ana/odd\\name.txt", "odd\\name.txt"},
        {"/home/ana/", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(DroppedFiles::nameOf(path), name) << path.toStdString();
}

TEST_F(DroppedFilesTest, sameNamedFilesGiveTwoCopiesAndFoldersAreSkipped) {
    // The folder stands first on purpose. The number in a copy's name is the item's position in
    // the dropped list, so the skipped folder uses up 0 and the files become "_1_" and "_2_",
    // which also keeps their equal names apart.
    const QStringList dropped{source.filePath("b/folder"), source.filePath("a/same.txt"),
                              source.filePath("b/same.txt")};
    const QStringList copies = testing_support::await(DroppedFiles::copy(dropped));
    ASSERT_EQ(copies.size(), 2);
    const QString folder = DroppedFiles::temporaryFolder();
    for (const QString& copy : copies) EXPECT_EQ(QFileInfo(copy).absolutePath(), folder);
    EXPECT_TRUE(QFileInfo(copies[0]).fileName().startsWith(QStringLiteral("dropped_")));
    EXPECT_TRUE(copies[0].endsWith(QStringLiteral("_1_same.txt")));
    EXPECT_TRUE(copies[1].endsWith(QStringLiteral("_2_same.txt")));
    EXPECT_EQ(read(copies[0]), "first");
    EXPECT_EQ(read(copies[1]), "second");
    // The run's folder is the program's own.
    EXPECT_EQ(
        QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                           QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
        QFileDevice::Permissions());
    // Asking again within the run gives the same folder, not a new one.
    EXPECT_EQ(DroppedFiles::temporaryFolder(), folder);
    EXPECT_FALSE(folder.startsWith(source.path()));
}

TEST_F(DroppedFilesTest, anUnreadableItemIsLoggedAndTheOthersAreTaken) {
    testing_support::LogCapture log;
    const QString missing = source.filePath("gone.txt");
    const QStringList copies = DroppedFiles::copyNow({missing, source.filePath("a/same.txt")}, source.path());
    ASSERT_EQ(copies.size(), 1);
    // The missing file held position 0, so the one that was copied still carries 1.
    EXPECT_TRUE(copies[0].endsWith(QStringLiteral("_1_same.txt")));
    EXPECT_TRUE(log.all().contains(QStringLiteral("could not read the dropped ") + missing + QStringLiteral(": ")));
}

TEST_F(DroppedFilesTest, aCopyNeverWritesThroughAnExistingFile) {
    // A link planted where copies go: no copy may land in what it points at.
    QTemporaryDir target;
    const QString victim = target.filePath("victim.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // The link must bear exactly the name the copy will get: 42 from the clock passed below, 0 for
    // the first item, then the file's own name. If the naming scheme changes, this has to follow.
    QFile::link(victim, source.filePath(QStringLiteral("dropped_42_0_same.txt")));
    testing_support::LogCapture log;
    const QStringList copies =
        DroppedFiles::copyNow({source.filePath("a/same.txt")}, source.path(), [] { return qint64(42); });
    // A taken name makes the item fail; it is not retried under another name, and the log line is
    // the one used for an unreadable source.
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_EQ(read(victim), "keep");
    EXPECT_TRUE(log.all().contains(QStringLiteral("could not read the dropped ")));
}

}  // namespace
