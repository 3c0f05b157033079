/*
 * Checks how the settings of the main window's application reach the other windows. A snapshot
 * copies an application's settings, a registry holds the latest snapshot and signals when its
 * value changes, and shells and the brightness sync act on that signal. The tests climb this path
 * step by step, each with a registry of its own, so their order does not matter there. The
 * platform brightness and the log, however, are process-wide instances, and the tests that alter
 * them put them back at their end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include "shared/framework/navigator.h"
#include "tessival/app_shell.h"
#include "tessival/tsl_log.h"

using namespace tessival;

namespace {

// The locale serves as a label: tests with several applications read it back to tell which one was
// found or followed.
AppEntrySettings withLocale(const char* name) {
    AppEntrySettings s;
    s.locale = QLocale(QString::fromLatin1(name));
    return s;
}

// Takes several turns because an event handled in one turn may post another for the next. It does
// not wait for time to pass, so conditions that depend on timers or the window system use the
// QTest waits instead.
void turnEventLoop() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(AppShellSnapshot, ComparesDelegatesByIdentityAndEverythingElseByValue) {
    QWidget root;
    auto delegates = std::make_shared<const QList<const QTranslator*>>();
    AppEntrySettings settings = withLocale("de_DE");
    settings.localizationsDelegates = delegates;
    AppEntry app(AppEntryKind::cupertino, settings, nullptr, nullptr, &root);
    const AppShellSnapshot a = AppShellSnapshot::fromApp(app);
    EXPECT_EQ(a.kind, AppEntryKind::cupertino);
    // fromApp must agree with the reader for the application's own kind, in value and in hash;
    // equal snapshots with different hashes would break any hashed container.
    EXPECT_EQ(a, AppShellSnapshot::fromCupertinoApp(app));
    EXPECT_EQ(a.hash(), AppShellSnapshot::fromCupertinoApp(app).hash());

    AppShellSnapshot sameContents = a;
    sameContents.localizationsDelegates = std::make_shared<const QList<const QTranslator*>>();
    EXPECT_FALSE(a == sameContents);  // a new collection, though equally empty
    AppShellSnapshot otherLocale = a;
    otherLocale.locale = QLocale(QStringLiteral("ro_RO"));
    EXPECT_FALSE(a == otherLocale);
    // The reader leaves its mark on the snapshot: the same cupertino application read as material
    // compares unequal.
    EXPECT_FALSE(a == AppShellSnapshot::fromMaterialApp(app));

    // Only plain applications carry their text style.
    AppEntrySettings styled;
    styled.textStyle = QFont(QStringLiteral("Sans"), 13);
    AppEntry plain(AppEntryKind::widgets, styled, nullptr, nullptr, &root);
    EXPECT_TRUE(AppShellSnapshot::fromWidgetsApp(plain).textStyle.has_value());
    // Both checks read the same application, so the missing style is the material reader's doing
    // and not a gap in the settings.
    EXPECT_FALSE(AppShellSnapshot::fromMaterialApp(plain).textStyle.has_value());

    const AppShellSnapshot d = AppShellSnapshot::defaults();
    // A shell that has overrides but no captured snapshot shows this same material kind, as the
    // SharedEntryApp test checks.
    EXPECT_EQ(d.kind, AppEntryKind::material);
    EXPECT_EQ(d.themeAnimationDurationMs, 200);
    EXPECT_EQ(d.supportedLocales, QList<QLocale>{QLocale(QLocale::English, QLocale::UnitedStates)});
    EXPECT_TRUE(d.debugShowCheckedModeBanner);
}

TEST(AppShellRegistry, TellsListenersOnlyOfRealChanges) {
    AppShellRegistry registry;
    int changes = 0;
    QObject::connect(&registry, &AppShellRegistry::changed, &registry, [&] { ++changes; });
    registry.replace(std::nullopt);
    EXPECT_EQ(changes, 0);  // none equals none
    registry.replace(AppShellSnapshot::defaults());
    // The second snapshot is a separate object with equal contents, so a count of 1 shows that
    // values are compared before the signal. Delegates compare by identity, so this also relies on
    // defaults() giving the same delegates pointer each time.
    registry.replace(AppShellSnapshot::defaults());
    EXPECT_EQ(changes, 1);
    AppShellSnapshot german = AppShellSnapshot::defaults();
    german.locale = QLocale(QStringLiteral("de_DE"));
    registry.replace(german);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(registry.current()->locale, QLocale(QStringLiteral("de_DE")));
}

TEST(AppEntryPointFinder, KindDecidesBeforeDepth) {
    QWidget root;
    auto* outer = new AppEntry(AppEntryKind::cupertino, withLocale("ru_RU"), nullptr, nullptr, &root);
    // Placed inside the outer application's navigator, so the material entry lies deeper than both
    // cupertino ones and a search by depth alone would pass it over.
    auto* deep = new QWidget(outer->navigator());
    auto* material = new AppEntry(AppEntryKind::material, withLocale("ro_RO"), nullptr, nullptr, deep);
    auto* shallowerCupertino = new AppEntry(AppEntryKind::cupertino, withLocale("de_DE"), nullptr, nullptr, &root);
    Q_UNUSED(shallowerCupertino);

    // Material anywhere in the tree beats cupertino at the top.
    auto found = AppEntryPointFinder::findShallowestInSubtree(&root);
    // An assertion that ends the test, since the next line dereferences the result.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, AppEntryKind::material);
    // Deleting a widget also removes it from its parent, so the next search finds just the two
    // cupertino entries directly under root. The ru_RU one was added first.
    delete material;
    // Of two at the same depth the first wins.
    found = AppEntryPointFinder::findShallowestInSubtree(&root);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->locale, QLocale(QStringLiteral("ru_RU")));
    QWidget empty;
    EXPECT_FALSE(AppEntryPointFinder::findShallowestInSubtree(&empty));

    // Above a widget the outermost of a kind wins.
    auto* inner = new AppEntry(AppEntryKind::cupertino, withLocale("en_US"), nullptr, nullptr, deep);
    // Above this leaf lie inner (en_US) and outer (ru_RU), both cupertino. The de_DE entry sits on
    // another branch and does not come into it.
    auto* leaf = new QWidget(inner);
    found = AppEntryPointFinder::findOutermostUpstream(leaf);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->locale, QLocale(QStringLiteral("ru_RU")));
}

TEST(MainAppShellCapture, CapturesTheMainApplicationAfterItsFramesAndFollowsALanguageChange) {
    AppShellRegistry registry;
    auto* app = new AppEntry(AppEntryKind::cupertino, withLocale("en_US"), nullptr, new QLabel(QStringLiteral("home")));
    MainAppShellCapture capture(&registry, app);
    capture.resize(300, 200);
    // Wrapping the application captures nothing yet; the registry fills once the window is on
    // screen and its events have run.
    EXPECT_FALSE(registry.current());
    capture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&capture));
    turnEventLoop();
    ASSERT_TRUE(registry.current());
    EXPECT_EQ(registry.current()->kind, AppEntryKind::cupertino);

    int changes = 0;
    // Connected after the first capture, so that one is not counted.
    QObject::connect(&registry, &AppShellRegistry::changed, &registry, [&] { ++changes; });
    capture.update();
    turnEventLoop();
    EXPECT_EQ(changes, 0);  // a frame without a change of settings
    // The application object stays the same and takes new settings; the update that follows asks
    // for the frame after which the capture compares again.
    app->reconfigure(AppEntryKind::cupertino, withLocale("de_DE"));
    capture.update();
    QTRY_COMPARE(changes, 1);
    EXPECT_EQ(registry.current()->locale, QLocale(QStringLiteral("de_DE")));
}

TEST(SharedEntryApp, BareBeforeACaptureWithoutOverridesElseAShellWithTheWindowsNavigator) {
    AppShellRegistry registry;
    auto noOverrides = std::make_shared<ShellOverridesNotifier>(std::nullopt);
    auto* bareContent = new QLabel(QStringLiteral("bare"));
    SharedEntryApp bare(&registry, noOverrides, bareContent);
    // With neither overrides nor a captured snapshot there is no application to imitate, so the
    // content sits directly in the widget.
    EXPECT_EQ(bare.app(), nullptr);
    EXPECT_EQ(bareContent->parentWidget(), &bare);

    // With overrides but nothing captured: the default material shell.
    const shared::NavigatorKey key = shared::makeNavigatorKey(QStringLiteral("window chat:7"));
    auto overrides = std::make_shared<ShellOverridesNotifier>(shared::ViewShellOverrides{key});
    auto* content = new QLabel(QStringLiteral("chat"));
    SharedEntryApp shell(&registry, overrides, content);
    ASSERT_NE(shell.app(), nullptr);
    EXPECT_EQ(shell.app()->kind(), AppEntryKind::material);
    // The key is made before the shell exists and is filled when the shell's navigator takes it
    // up. That is how a caller reaches the navigator of a window it has yet to open.
    ASSERT_TRUE(key->navigator);
    EXPECT_EQ(shell.app()->navigator(), key->navigator.data());
    EXPECT_EQ(key->navigator->depth(), 1);
    EXPECT_TRUE(shell.app()->isAncestorOf(content));

    // The main window's language changes: every shell follows, in place.
    AppShellSnapshot main = AppShellSnapshot::defaults();
    main.kind = AppEntryKind::cupertino;
    main.locale = QLocale(QStringLiteral("ro_RO"));
    // No event loop turn lies between this call and the checks, so the shells have to follow the
    // registry synchronously.
    registry.replace(main);
    // Taken after the change of kind, so the comparison below proves that the application object
    // survives a change of locale, not one of kind.
    AppEntry* same = shell.app();
    EXPECT_EQ(same->kind(), AppEntryKind::cupertino);
    EXPECT_EQ(content->locale(), QLocale(QStringLiteral("ro_RO")));
    main.locale = QLocale(QStringLiteral("ru_RU"));
    registry.replace(main);
    EXPECT_EQ(shell.app(), same);
    EXPECT_EQ(content->locale(), QLocale(QStringLiteral("ru_RU")));
    EXPECT_EQ(key->navigator->depth(), 1);  // the window's pages stay

    // Now the bare one gets a shell too, and plain applications get their colour.
    main.kind = AppEntryKind::widgets;
    registry.replace(main);
    ASSERT_NE(bare.app(), nullptr);
    // The label moves from the bare widget into the new shell: the pointer to it stays valid while
    // its parent changes.
    EXPECT_TRUE(bare.app()->isAncestorOf(bareContent));
    EXPECT_EQ(bare.app()->settings().color, QColor::fromRgba(0xFF2196F3));
}

TEST(ViewShellBrightnessSync, SendsTheSystemsSettingOnceCapturedAndOnlyChanges) {
    AppShellRegistry registry;
    auto overrides = std::make_shared<ShellOverridesNotifier>(std::nullopt);
    // A fixed value keeps the test independent of the desktop it runs on.
    PlatformBrightness::instance().setOverride(Brightness::light);
    QList<Brightness> sent;
    ViewShellBrightnessSync sync(
        &registry, overrides, [&](Brightness b) { sent << b; }, new QLabel);
    sync.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sync));
    turnEventLoop();
    EXPECT_TRUE(sent.isEmpty());  // nothing captured yet
    EXPECT_FALSE(resolveViewShellBrightness(registry, std::nullopt));

    registry.replace(AppShellSnapshot::defaults());
    QTRY_COMPARE(sent, QList<Brightness>{Brightness::light});
    PlatformBrightness::instance().setOverride(Brightness::dark);
    // The extra parentheses keep the comma in the list from splitting the macro's arguments; the
    // list of one above needs none.
    QTRY_COMPARE(sent, (QList<Brightness>{Brightness::light, Brightness::dark}));
    PlatformBrightness::instance().setOverride(Brightness::dark);
    // Two triggers without news, the same override again and a refresh, must both end without a
    // message, because dark was the last value sent.
    overrides->refresh();
    turnEventLoop();
    EXPECT_EQ(sent.size(), 2);  // no change, nothing sent
    // The override lives in a process-wide instance, so left in place it would reach later tests.
    PlatformBrightness::instance().setOverride(std::nullopt);
}

// ---- the log ----

QList<TslLog::Entry> g_entries;

TEST(TslLog, ReportsImpossibleIdsAndWritesNothingWhenOff) {
    TslLog& log = TslLog::instance();
    log.setSink([](const TslLog::Entry& e) { g_entries << e; });
    g_entries.clear();
    log.configure({false});
    log.error(QStringLiteral("close"), QStringLiteral("nothing"));
    // These ids would count as an error with the log on, but the switch comes first.
    log.ids(QStringLiteral("create"), QStringLiteral("window registered"), -1, 0);
    EXPECT_TRUE(g_entries.isEmpty());

    log.configure({true});
    struct Case {
        qint64 realId;
        std::optional<qint64> publicId;
        char level;
        QString message;
    };
    // Each id is judged on its own: a negative real id or a public id below 1 turns the entry into
    // an error, and the message names the ids at fault. A missing public id is no fault in itself;
    // in the last row the negative real id alone makes the error.
    const Case cases[] = {
        {-1, 0, 'E', QStringLiteral("window registered: invalid view id (realId, publicId; public ids must be >= 1)")},
        {5, 1, 'I', QStringLiteral("window registered")},
        {3, 0, 'E', QStringLiteral("window registered: invalid view id (publicId; public ids must be >= 1)")},
        {-2, std::nullopt, 'E', QStringLiteral("window registered: native create returned error code")},
    };
    for (const Case& c : cases) {
        g_entries.clear();
        log.ids(QStringLiteral("create"), QStringLiteral("window registered"), c.realId, c.publicId, 2,
                {{QStringLiteral("windows"), QStringLiteral("0,1")}});
        // Ends the test unless exactly one entry came, as the lines below index it.
        ASSERT_EQ(g_entries.size(), 1);
        EXPECT_EQ(g_entries[0].level, c.level) << c.message.toStdString();
        EXPECT_EQ(g_entries[0].message, c.message);
        EXPECT_EQ(g_entries[0].fields.value(QStringLiteral("realId")).toLongLong(), c.realId);
        EXPECT_EQ(g_entries[0].fields.value(QStringLiteral("shift")).toLongLong(), 2);
        // An absent public id leaves its field out altogether instead of writing an empty one.
        EXPECT_EQ(g_entries[0].fields.contains(QStringLiteral("publicId")), c.publicId.has_value());
    }
    // The list still holds the entry of the last case, real id -2 without a public id, so the text
    // has no publicId. The caller's own fields come after realId and shift.
    EXPECT_EQ(TslLog::format(g_entries[0]),
              QStringLiteral(
                  "E [create] window registered: native create returned error code realId=-2 shift=2 windows=0,1"));
    log.configure({false});
    // Without this the shared log would keep a sink that appends to this test's list.
    log.setSink(nullptr);
}

}  // namespace
