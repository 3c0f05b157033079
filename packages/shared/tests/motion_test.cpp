#include <QGraphicsEffect>
#include <QScopeGuard>
#include <QTest>

#include "framework_fixture.h"
#include "shared/framework/navigator.h"
#include "shared/theme/motion.h"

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
