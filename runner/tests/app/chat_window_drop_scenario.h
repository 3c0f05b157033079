#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QAbstractAnimation>
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTest>

#include "conversation_screens/pages/messages/messages_page.h"
#include "presentation/home/super_home_page.h"
#include "presentation/shell/desktop_shell.h"

namespace runner_scenarios {

// What a scenario step needs of the scenario that runs it: a line on standard
// output, and a wait on the program's event loop until a condition holds (false
// when it timed out or the program quits).
struct ScenarioSteps {
    std::function<void(const QString&)> say;
    std::function<QCoro::Task<bool>(std::function<bool()>, int)> until;
};

// The first shown widget of type T in the program's windows.
template <class T>
T* shownWidget() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) return w;
    return nullptr;
}

// A person's click at the middle of `widget`: on whatever is drawn there.
inline void clickMiddle(QWidget* widget) {
    if (!widget) return;
    const QPoint middle = widget->rect().center();
    QWidget* target = widget->childAt(middle);
    if (!target) target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

// Whether the windows are still: no transition that ends runs in them.
inline bool windowsAtRest() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* animation : top->findChildren<QAbstractAnimation*>())
            if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) return false;
    return true;
}

// Saves a picture of `window`, by default the widest shown window, in
// QUORVEL_SCREENSHOTS as sign_in_e2e_<scenario>_<what>.png.
inline void saveScenarioShot(const QString& scenario, const QString& what, QWidget* window = nullptr) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    if (!window)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (!window || top->width() > window->width())) window = top;
    if (window) window->grab().save(QStringLiteral("%1/sign_in_e2e_%2_%3.png").arg(folder, scenario, what));
}

// The desktop shell once its rail shows the applications tile; none when it
// does not within 15 s.
inline QCoro::Task<QPointer<presentation::DesktopShell>> shellWithApplications(ScenarioSteps& steps) {
    QPointer<presentation::DesktopShell> shell;
    co_await steps.until(
        [&] {
            shell = shownWidget<presentation::DesktopShell>();
            return shell && shell->rail()->tile(presentation::DesktopSection::apps)->isVisible();
        },
        15000);
    co_return shell && shell->rail()->tile(presentation::DesktopSection::apps)->isVisible() ? shell : nullptr;
}

// The applications pane's card of `title` while it shows, else none. Look it
// up each time it is needed: the pane may lay its cards out anew.
inline QWidget* shownAppCard(const QString& title) {
    auto* apps = shownWidget<presentation::SuperHomePage>();
    QWidget* card = apps ? apps->findChild<QWidget*>(QStringLiteral("appCard_") + title) : nullptr;
    return card && card->isVisible() ? card : nullptr;
}

// Opens the conversation of `pane` in a chat window of its own through the
// chat menu's "open_in_new_window" and reports, for another process that
// drags files onto it, where the window's page is ("scenario: chat window
// <x> <y> <width> <height>"), when files are dragged over it ("scenario:
// dragging", "scenario: drag ended") and what its composer holds after each
// change ("scenario: pending <count> <name>=<path>...").
QCoro::Task<> dropOnChatWindow(QPointer<conversation::MessagesPage> pane, ScenarioSteps steps);

}  // namespace runner_scenarios
