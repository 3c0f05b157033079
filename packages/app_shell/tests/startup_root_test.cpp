/*
 * Checks the start-up window in its two states: the splash it begins with, and the root widget
 * that takes the splash's place. The first test samples pixels of the drawn window. The second
 * hands over two roots in turn and follows, through guarded pointers and a signal spy, when the
 * old widget is deleted, the new one fills the window and its first frame is reported.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "app_shell/startup_root.h"
#include "shared/theme/app_colors.h"

namespace {

using app_shell::StartupRoot;

// Saves a picture of `widget` under $QUORVEL_SCREENSHOTS for a person to look at.
void saveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

TEST(StartupRoot, TheSplashIsTheBackgroundWithTheMarkInTheMiddle) {
    StartupRoot root;
    root.resize(1280, 820);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    EXPECT_TRUE(root.showsSplash());
    EXPECT_EQ(root.root(), nullptr);
    const QImage picture = root.grab().toImage();
    saveScreenshot(root, QStringLiteral("startup_splash"));

    const QColor background = shared::AppColors::surface.s1;
    // Four points lie just inside the corners of the 1280 by 820 window, and the fifth is above
    // the middle, clear of the mark.
    for (const QPoint corner : {QPoint(2, 2), QPoint(1277, 2), QPoint(2, 817), QPoint(1277, 817), QPoint(640, 100)})
        EXPECT_EQ(picture.pixelColor(corner).rgb(), background.rgb()) << corner.x() << "," << corner.y();
    // The mark covers the middle with its own colour, well away from the background's.
    int marked = 0;
    for (int dx = -20; dx <= 20; dx += 4)
        for (int dy = -20; dy <= 20; dy += 4)
            if (picture.pixelColor(640 + dx, 410 + dy).rgb() != background.rgb()) ++marked;
    // The grid has 11 by 11 points, 121 in all, so more than half must differ from the background.
    EXPECT_GT(marked, 60) << "the middle shows the mark";
}

TEST(StartupRoot, WhatTakesTheSplashsPlaceFillsTheRootAndALaterOneReplacesIt) {
    StartupRoot root;
    root.resize(900, 640);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    // QPointer turns null when its widget is deleted, which is how the waits below see that a
    // widget is gone.
    QPointer<QWidget> splash = root.findChild<QWidget*>(QStringLiteral("startupSplash"));
    ASSERT_TRUE(splash);

    // The spy is connected before setRoot so that the first report cannot be missed.
    QSignalSpy shown(&root, &StartupRoot::rootShown);
    QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
    root.setRoot(first);
    // No events have run since setRoot, so the root is already in place but not yet painted.
    EXPECT_FALSE(root.rootPainted());
    EXPECT_FALSE(root.showsSplash());
    EXPECT_EQ(root.root(), first.data());
    EXPECT_EQ(first->parentWidget(), &root);
    // (QTest's wait also runs the deletions that deleteLater asked for.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !splash && first->geometry() == root.rect(); }))
        << "the splash goes and the root fills the window";
    EXPECT_TRUE(first->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; })) << "the root's first frame is reported";
    EXPECT_TRUE(root.rootPainted());

    QPointer<QWidget> second = new QLabel(QStringLiteral("second"));
    root.setRoot(second);
    EXPECT_EQ(root.root(), second.data());
    EXPECT_FALSE(root.rootPainted()) << "a new root has not been drawn yet";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first && second->geometry() == root.rect(); }))
        << "the earlier root goes";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() == 2 && root.rootPainted(); }));
    root.setRoot(nullptr);
    EXPECT_EQ(root.root(), second.data()) << "nothing is no root";
}

}  // namespace
