#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QSet>

#include "engine/engine.h"
#include "engine/view.h"
#include "engine/view_controller.h"
#include "tessival/engine_view_host.h"
#include "testing/await.h"

using namespace tessival;

namespace {

// Opaque content that keeps the area of every paint it was asked for.
class PaintedArea : public QWidget {
public:
    PaintedArea() { setAttribute(Qt::WA_OpaquePaintEvent); }
    QList<QRect> painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted << event->region().boundingRect();
        QPainter(this).fillRect(event->rect(), Qt::white);
    }
};

class EngineViewHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!engine::Engine::instance()) engine::Engine::create({});
    }
    engine::Engine& engine() { return *engine::Engine::instance(); }
};

// A window stays hidden until its view's first frame, which the host draws
// off screen: whatever the content, some widget of the view paints, and no
// more than one pixel of it is drawn for that.
TEST_F(EngineViewHostTest, AHiddenViewsFirstFrameIsDrawnOffScreenWhateverItsContent) {
    struct Case {
        const char* name;
        std::function<QWidget*()> content;
    };
    const Case cases[] = {
        {"opaque content over the whole view", [] { return new PaintedArea; }},
        {"a frame that paints nothing, its text away from the corner",
         [] {
             auto* frame = new QWidget;
             auto* text = new QLabel(QStringLiteral("Welcome"), frame);
             text->move(120, 80);
             return frame;
         }},
        {"nothing but the view's own background", [] { return new QWidget; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineViewHost host(&engine());
        QList<qint64> framed;
        host.onFirstFrame = [&framed](qint64 id) { framed << id; };
        std::unique_ptr<engine::ViewController> controller = engine().createViewController(400, 300);
        engine::View* view = controller->view();
        view->resize(400, 300);
        QWidget* content = c.content();
        host.mount(controller->viewId(), content);

        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !framed.isEmpty(); }));
        // Told once or more (a painting view tells its own frame too), and of this view alone.
        EXPECT_EQ(QSet<qint64>(framed.begin(), framed.end()), QSet<qint64>{controller->viewId()});
        EXPECT_FALSE(view->isVisible());
        if (auto* area = dynamic_cast<PaintedArea*>(content)) EXPECT_EQ(area->painted, QList<QRect>{QRect(0, 0, 1, 1)});
    }
}

}  // namespace
