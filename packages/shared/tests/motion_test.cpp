#include <algorithm>
#include <ostream>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <QVariantAnimation>

#include "framework_fixture.h"
#include "shared/framework/navigator.h"
#include "shared/theme/motion.h"
#include "testing/animations.h"
#include "testing/desktop_portal.h"
#include "testing/session_bus.h"
#include "widgets/widget_parts.h"

using shared::motion::duration;
using shared::motion::setDurationScale;

TEST(Motion, TheScaleMultipliesEveryDuration) {
    const auto restore = qScopeGuard([] { setDurationScale(1); });
    struct Case {
        double scale;
        int ms;
        int expected;
    };
    for (const Case& c :
         {Case{1, 300, 300}, Case{0.5, 300, 150}, Case{0, 300, 0}, Case{2, 150, 300}, Case{-1, 300, 0}}) {
        setDurationScale(c.scale);
        EXPECT_EQ(duration(c.ms), c.expected) << c.scale << " x " << c.ms;
    }
}

class MotionTest : public FrameworkTest {};

// The page fade of the navigator is one of the design system's transitions.
TEST_F(MotionTest, AZeroScaleEndsAPageFadeAsSoonAsItStarts) {
    const auto restore = qScopeGuard([] { setDurationScale(1); });
    for (const double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale);
        setDurationScale(scale);
        shared::Navigator* navigator = openWindow(400, 300);
        auto* page = new QWidget;
        [[maybe_unused]] auto route = navigator->push(shared::AppRouter::pageRoute(page, {}));
        testing_support::flushEvents();
        EXPECT_EQ(page->graphicsEffect() != nullptr, scale > 0) << "the fade runs only at a scale above 0";
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->graphicsEffect() == nullptr; }, 2000));
    }
}

// The content of a dialog or sheet: 200 high.
struct Card : QWidget {
    QSize sizeHint() const override { return {300, 200}; }
};

// Where a modal route's content rests, and how its barrier is drawn, once its
// transition is over.
struct Rest {
    QRect content;
    QColor barrier;
    bool operator==(const Rest&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rest& r) {
    return out << r.content.x() << "," << r.content.y() << " " << r.content.width() << "x" << r.content.height()
               << " over " << r.barrier.name(QColor::HexArgb).toStdString();
}

// At a scale of 0 the dialogs and sheets stand where the transition at full
// speed ends, at once, and their barrier is drawn in full.
TEST_F(MotionTest, AZeroScalePutsDialogsAndSheetsWhereTheFullTransitionEnds) {
    const auto restore = qScopeGuard([] { setDurationScale(1); });
    using Kind = shared::ModalRoute::Kind;
    for (const Kind kind : {Kind::Dialog, Kind::BottomSheet}) {
        SCOPED_TRACE(kind == Kind::Dialog ? "dialog" : "sheet");
        std::optional<Rest> atFullSpeed;
        for (const double scale : {1.0, 0.0}) {
            SCOPED_TRACE(scale);
            setDurationScale(scale);
            shared::Navigator* navigator = openWindow(600, 500);
            auto* content = new Card;
            [[maybe_unused]] auto route = navigator->push(std::make_unique<shared::ModalRoute>(
                content, shared::ModalRoute::Options{.kind = kind, .maxWidth = 400}, shared::RouteSettings{}));
            if (scale > 0) framework_test::settle();
            const QImage shot = navigator->grab().toImage();
            const Rest rest{content->geometry(), shot.pixelColor(2, 2)};
            if (!atFullSpeed) {
                atFullSpeed = rest;
                EXPECT_TRUE(QRect(0, 0, 600, 500).contains(rest.content)) << rest;
                continue;
            }
            EXPECT_EQ(rest, *atFullSpeed);
            // Popped at a scale of 0, the route goes at once as well.
            navigator->pop();
            testing_support::flushEvents();
            EXPECT_EQ(navigator->depth(), 0);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return !m_window->findChild<QWidget*>("dialogBarrier") &&
                           !m_window->findChild<QWidget*>("sheetBarrier");
                },
                1000));
        }
    }
}

// A page pushed at a scale of 0 covers the one below at once.
TEST_F(MotionTest, AZeroScaleHidesACoveredPageAtOnce) {
    const auto restore = qScopeGuard([] { setDurationScale(1); });
    setDurationScale(0);
    shared::Navigator* navigator = openWindow(400, 300);
    auto* below = new QWidget;
    [[maybe_unused]] auto first = navigator->push(shared::AppRouter::pageRoute(below, {}));
    auto* above = new QWidget;
    [[maybe_unused]] auto second = navigator->push(shared::AppRouter::pageRoute(above, {}));
    EXPECT_FALSE(below->isVisible());
    EXPECT_TRUE(above->isVisible());
    EXPECT_EQ(above->graphicsEffect(), nullptr);
}

// The design system's one animation helper: every step, the end value last
// and once, and the end callback, at any scale.
TEST(Motion, AnAnimationEndsOnItsEndValueAtEveryScale) {
    const auto restore = qScopeGuard([] { setDurationScale(1); });
    for (const double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale);
        setDurationScale(scale);
        QObject owner;
        QList<qreal> steps;
        int ends = 0;
        shared::widget_parts::animate(
            &owner, 2, 5, 120, QEasingCurve::OutCubic, [&](qreal v) { steps << v; },
            [&] {
                ++ends;
                EXPECT_FALSE(steps.isEmpty()) << "the end comes after the last step";
            });
        if (scale == 0) {
            EXPECT_EQ(steps, QList<qreal>{5}) << "a zero scale ends inside the call";
            EXPECT_EQ(ends, 1);
        }
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return ends == 1; }));
        ASSERT_FALSE(steps.isEmpty());
        EXPECT_DOUBLE_EQ(steps.last(), 5);
        EXPECT_EQ(steps.count(5.0), 1);
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
        testing_support::flushEvents();
        EXPECT_EQ(ends, 1);
    }
}

// A slide-in ends with its content in place and without an effect, also when
// a second slide-in replaces the first one halfway, and at a scale of 0.
TEST(Motion, ASlideInEndsInPlaceWithoutAnEffect) {
    const auto restore = qScopeGuard([] { setDurationScale(1); });
    struct Case {
        const char* name;
        double scale;
        int slides;
    };
    for (const Case& c : {Case{"once", 1, 1}, Case{"twice", 1, 2}, Case{"at zero", 0, 1}}) {
        SCOPED_TRACE(c.name);
        setDurationScale(c.scale);
        QWidget widget;
        widget.resize(200, 100);
        widget.show();
        for (int i = 0; i < c.slides; ++i) {
            shared::widget_parts::slideFadeIn(&widget, QPoint(60, 0), 200, QEasingCurve::OutQuad);
            if (c.slides > 1) {
                // The first one under way (or, on a slow machine, over already).
                ASSERT_TRUE(testing_support::processEventsUntil([&] {
                    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
                    return !fade || fade->opacity() > 0;
                }));
            }
        }
        if (c.scale == 0) EXPECT_EQ(widget.graphicsEffect(), nullptr) << "in place inside the call";
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return widget.graphicsEffect() == nullptr && widget.contentsMargins().isNull(); }));
        EXPECT_TRUE(testing_support::settleAnimations());
        EXPECT_EQ(widget.graphicsEffect(), nullptr);
        EXPECT_TRUE(widget.contentsMargins().isNull());
    }
}

// A settings portal on the test's private session bus, on a connection of
// its own as the desktop's would be.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // `legacy`: a portal before version 2, which knows only Read and wraps
    // the value twice.
    FakeSettingsPortal(bool legacy, bool enabled) : m_legacy(legacy), m_enabled(enabled) {}

    bool publish(const QString& connectionName) {
        m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        return m_bus.isConnected() && m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
               m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    }
    void withdraw() {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    void change(const QString& group, const QString& key, bool enabled) {
        m_enabled = enabled;
        emit SettingChanged(group, key, QDBusVariant(enabled));
    }

    int reads = 0;

public slots:
    QDBusVariant ReadOne(const QString& group, const QString& key, const QDBusMessage& message) {
        ++reads;
        if (m_legacy) {
            message.setDelayedReply(true);
            m_bus.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne")));
            return {};
        }
        return answer(group, key, message);
    }
    QDBusVariant Read(const QString& group, const QString& key, const QDBusMessage& message) {
        ++reads;
        const QDBusVariant value = answer(group, key, message);
        return m_legacy ? QDBusVariant(QVariant::fromValue(value)) : value;
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusVariant answer(const QString& group, const QString& key, const QDBusMessage& message) {
        if (group != QLatin1String("org.gnome.desktop.interface") || key != QLatin1String("enable-animations")) {
            message.setDelayedReply(true);
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), key));
            return {};
        }
        return QDBusVariant(m_enabled);
    }

    bool m_legacy;
    bool m_enabled;
    QDBusConnection m_bus{QString()};
};

class PlatformMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::haveBus())
            GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
    }
};

// Both kinds of portal give the desktop's value; a change on the desktop
// reaches the program while it runs; other settings' changes are not taken.
TEST_F(PlatformMotionTest, FollowsTheDesktopSettingThroughThePortal) {
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "Read only" : "ReadOne");
        FakeSettingsPortal portal(legacy, /*enabled=*/false);
        ASSERT_TRUE(portal.publish(QStringLiteral("portal")));
        const auto cleanup = qScopeGuard([&] { portal.withdraw(); });

        shared::motion::PlatformMotion motion;
        int changes = 0;
        QObject::connect(&motion, &shared::motion::PlatformMotion::changed, [&] { ++changes; });
        motion.follow();
        EXPECT_EQ(motion.disabled(), std::nullopt) << "reading never waits for the answer";
        ASSERT_TRUE(QTest::qWaitFor([&] { return motion.disabled().has_value(); }, 5000));
        EXPECT_EQ(motion.disabled(), true);
        EXPECT_EQ(changes, 1);

        portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return motion.disabled() == false; }, 5000));
        EXPECT_EQ(changes, 2);

        // Another key, then the same value again: neither is a change.
        portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("cursor-blink"), false);
        portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
        portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return motion.disabled() == true; }, 5000));
        EXPECT_EQ(changes, 3);

        motion.follow();
        testing_support::flushEvents();
        EXPECT_EQ(portal.reads, legacy ? 2 : 1) << "a second follow asks nothing";
    }
}

// Without a portal animations run; the value set in tests wins over the
// desktop's, and setting none gives the desktop's back.
TEST_F(PlatformMotionTest, WithoutAPortalAnimationsRunAndAnOverrideWins) {
    {
        shared::motion::PlatformMotion motion;
        motion.follow();
        // The bus answers that no one owns the name. A call after it comes
        // back after that answer, which the event loop then hands over.
        const QDBusMessage after = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadOne")));
        EXPECT_EQ(after.type(), QDBusMessage::ErrorMessage);
        testing_support::flushEvents();
        EXPECT_EQ(motion.disabled(), std::nullopt);
    }
    FakeSettingsPortal portal(false, /*enabled=*/false);
    ASSERT_TRUE(portal.publish(QStringLiteral("portal")));
    const auto cleanup = qScopeGuard([&] {
        portal.withdraw();
        shared::motion::setAnimationsDisabled(std::nullopt);
    });
    auto& program = shared::motion::PlatformMotion::instance();
    program.follow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.disabled().has_value(); }, 5000));
    EXPECT_TRUE(shared::motion::animationsDisabled());
    int changes = 0;
    QObject::connect(&program, &shared::motion::PlatformMotion::changed, &program, [&] { ++changes; });
    shared::motion::setAnimationsDisabled(false);
    EXPECT_FALSE(shared::motion::animationsDisabled());
    shared::motion::setAnimationsDisabled(std::nullopt);
    EXPECT_TRUE(shared::motion::animationsDisabled());
    EXPECT_EQ(changes, 2);
    QObject::disconnect(&program, nullptr, &program, nullptr);
}

// The desktop portal an ordinary desktop installs, without a desktop's
// settings backend, answers that it has no settings: animations run, as
// they do without a portal.
TEST_F(PlatformMotionTest, TheRealPortalWithoutASettingsBackendLeavesAnimationsOn) {
    testing_support::RealDesktopPortal portal;
    ASSERT_TRUE(portal.start(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")))
        << "scripts/setup installs " << testing_support::RealDesktopPortal::program().toStdString();
    shared::motion::PlatformMotion motion;
    motion.follow();
    // An answer of the portal to a call after the follow's comes after the
    // follow's, which the event loop then hands over.
    const QDBusMessage after = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadOne")));
    EXPECT_EQ(after.type(), QDBusMessage::ErrorMessage) << "this portal has no settings";
    testing_support::flushEvents();
    EXPECT_EQ(motion.disabled(), std::nullopt);
}

#include "motion_test.moc"

// A looping decoration starts only while animations run; under reduced motion
// it stands still at its start, and a second start leaves a running loop be.
TEST(MotionLoops, ALoopRunsOnlyWhileAnimationsAreEnabled) {
    const auto restore = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    QVariantAnimation loop;
    loop.setStartValue(0.0);
    loop.setEndValue(1.0);
    loop.setDuration(1000);
    loop.setLoopCount(-1);

    shared::motion::setAnimationsDisabled(true);
    EXPECT_FALSE(shared::motion::startLoop(loop));
    EXPECT_EQ(loop.state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(loop.currentValue().toDouble(), 0.0);

    shared::motion::setAnimationsDisabled(false);
    EXPECT_TRUE(shared::motion::startLoop(loop));
    EXPECT_EQ(loop.state(), QAbstractAnimation::Running);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return loop.currentTime() > 0; }));
    const int reached = loop.currentTime();
    EXPECT_TRUE(shared::motion::startLoop(loop));
    EXPECT_GE(loop.currentTime(), reached) << "a running loop is not started over";
}
