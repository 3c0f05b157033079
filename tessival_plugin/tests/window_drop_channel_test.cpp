#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include "engine/engine.h"
#include "engine/method_channel.h"
#include "plugin_fixture.h"

namespace tessival::testing {
namespace {

using WindowDropChannelTest = PluginTest;

// Files dragged over a window where its content takes none reach the
// application as "drag" calls with the window's view id.
TEST_F(WindowDropChannelTest, FilesDraggedOverAWindowAreReportedWithItsViewId) {
    // Kept by the handler, which may outlive a failed assertion.
    auto recorded = std::make_shared<QList<QVariantMap>>();
    const QList<QVariantMap>& calls = *recorded;
    engine::Messenger* messenger = engine::Engine::instance()->messenger();
    messenger->setHandler(engine::Side::App, QStringLiteral("quorvel/window_drop"),
                          [recorded](const engine::MethodCall& call, engine::MethodResult result) {
                              EXPECT_EQ(call.method, QStringLiteral("drag"));
                              *recorded << call.arguments.toMap();
                              result.success();
                          });
    const int64_t id = createWindow("Chat");
    QWidget* window = Tessival::FindEntry(id)->hwnd;
    ASSERT_TRUE(window->acceptDrops());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")), QUrl(QStringLiteral("https://x.io/page")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/c.png"))});
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(window, &leave);
    QDragEnterEvent again(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(window, &again);
    QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(window, &drop);

    ASSERT_EQ(calls.size(), 4);
    QStringList phases;
    for (const QVariantMap& call : calls) {
        phases << call.value(QStringLiteral("phase")).toString();
        EXPECT_EQ(call.value(QStringLiteral("viewId")).toLongLong(), id);
    }
    EXPECT_EQ(phases, (QStringList{"entered", "exited", "entered", "dropped"}));
    EXPECT_EQ(calls.last().value(QStringLiteral("paths")).toStringList(), (QStringList{"/tmp/a b.txt", "/tmp/c.png"}));

    // A drag of no local file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent words(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    words.ignore();
    QApplication::sendEvent(window, &words);
    EXPECT_FALSE(words.isAccepted());
    EXPECT_EQ(calls.size(), 4);
    messenger->setHandler(engine::Side::App, QStringLiteral("quorvel/window_drop"), {});
}

}  // namespace
}  // namespace tessival::testing
