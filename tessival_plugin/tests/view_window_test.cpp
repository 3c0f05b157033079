#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "plugin_fixture.h"

namespace tessival::testing {
namespace {

using ViewWindowTest = PluginTest;

// The application's content of a window: a field over a background that
// counts its paints.
class Content : public QWidget {
public:
    Content() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        field = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addStretch();
    }
    QLineEdit* field;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QPainter(this).fillRect(event->rect(), Qt::white);
    }
};

struct ShownWindow {
    QWidget* window = nullptr;
    QWidget* view = nullptr;
    Content* content = nullptr;
};

// The application shows its windows from its event loop, as here.
ShownWindow showWithContent(int64_t id) {
    ShownWindow shown;
    Tessival* entry = Tessival::FindEntry(id);
    shown.window = entry->hwnd;
    shown.view = entry->viewWindow();
    shown.content = new Content;
    engine::Engine::instance()->mount(id, shown.content);
    QMetaObject::invokeMethod(
        qApp, [id] { tsl_show(id); }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.window->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.content->paints > 0; }));
    return shown;
}

bool activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Showing a window paints its content once: each widget shown asks for a
// repaint of its own, and those join the window's first paint.
TEST_F(ViewWindowTest, AWindowShownPaintsItsContentOnce) {
    const ShownWindow shown = showWithContent(createWindow("Chat"));
    settle();
    EXPECT_EQ(shown.content->paints, 1);
}

// The window hands the keyboard to its view as it becomes active, unless a
// field inside the view had it: that field has it again.
TEST_F(ViewWindowTest, AWindowActiveAgainGivesTheKeyboardBackToTheFieldThatHadIt) {
    const ShownWindow shown = showWithContent(createWindow("Chat"));
    ASSERT_TRUE(activate(shown.window));
    EXPECT_EQ(QApplication::focusWidget(), shown.view);

    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(shown.window));
    EXPECT_EQ(QApplication::focusWidget(), shown.view);

    shown.content->field->setFocus();
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(shown.window));
    EXPECT_EQ(QApplication::focusWidget(), shown.content->field);
    // Typed into the window, as a person types.
    for (const char key : {'b', 'a', 'c', 'k'}) QTest::keyClick(shown.window->windowHandle(), key);
    EXPECT_EQ(shown.content->field->text(), QStringLiteral("back"));

    // A field that went away meanwhile leaves the keyboard to the view.
    shown.content->field->setFocus();
    ASSERT_TRUE(activate(&other));
    shown.content->field->hide();
    ASSERT_TRUE(activate(shown.window));
    EXPECT_EQ(QApplication::focusWidget(), shown.view);
}

}  // namespace
}  // namespace tessival::testing
