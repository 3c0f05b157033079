#include "networking_scenario.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "networking/pages/main/main_page.h"
#include "presentation/home/super_home_page.h"
#include "presentation/shell/desktop_shell.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"

namespace runner_scenarios {

namespace {

QList<networking::MainPage*> mainPages() {
    QList<networking::MainPage*> pages;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* page : top->findChildren<networking::MainPage*>()) pages << page;
    return pages;
}

// Waits until `widget` stays where it is for 300 ms, as a person waits for a
// sliding page to come to rest.
QCoro::Task<bool> atRest(ScenarioSteps& steps, QPointer<QWidget> widget) {
    QPoint at(-1, -1);
    QElapsedTimer resting;
    resting.start();
    co_return co_await steps.until(
        [&] {
            if (!widget) return true;
            const QPoint now = widget->mapTo(widget->window(), QPoint());
            if (now != at) {
                at = now;
                resting.restart();
            }
            return resting.elapsed() > 300;
        },
        10000) &&
        widget;
}

QString tabText(networking::MainPage* page) {
    QWidget* tab = page->tabView()->currentWidget();
    auto* note = tab ? tab->findChild<QLabel*>(QStringLiteral("networkingComingSoon")) : nullptr;
    auto* title = tab ? tab->findChild<QLabel*>(QStringLiteral("networkingTabTitle")) : nullptr;
    return (title ? title->text() : QString()) + QStringLiteral(": ") + (note ? note->text() : QString());
}

}  // namespace

QCoro::Task<> openNetworkingFromTheLauncher(ScenarioSteps steps) {
    const QPointer<presentation::DesktopShell> shell = co_await shellWithApplications(steps);
    if (!shell) {
        steps.say(QStringLiteral("scenario: networking no applications tile"));
        co_return;
    }
    QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::apps), Qt::LeftButton);
    QPointer<QWidget> card;
    const auto findCard = [&] { return (card = shownAppCard(QStringLiteral("Networking"))) != nullptr; };
    if (!co_await steps.until(findCard, 15000)) {
        steps.say(QStringLiteral("scenario: networking no launcher card"));
        co_return;
    }
    co_await atRest(steps, card);
    co_await steps.until(windowsAtRest, 5000);  // the section's change ends
    if (!co_await steps.until(findCard, 5000)) {
        steps.say(QStringLiteral("scenario: networking no launcher card"));
        co_return;
    }
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("applications"));
    // A second tap while the mini-app opens is not a second page.
    QTest::mouseClick(card, Qt::LeftButton);
    if (card) QTest::mouseClick(card, Qt::LeftButton);
    QPointer<networking::MainPage> page;
    if (!co_await steps.until(
            [&] {
                const auto pages = mainPages();
                page = pages.isEmpty() ? nullptr : pages.first();
                return page && page->isVisible();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking opened no page"));
        co_return;
    }
    if (!co_await atRest(steps, QPointer<QWidget>(page.data()))) {
        steps.say(QStringLiteral("scenario: networking page went by itself"));
        co_return;
    }
    co_await steps.until([] { return false; }, 1500);  // a late second page would have come by now
    steps.say(QStringLiteral("scenario: networking main page, %1 pushed").arg(mainPages().size()));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("main_home"));
    steps.say(QStringLiteral("scenario: networking tab 0 ") + tabText(page));

    shared::AppBottomNavWidget* bar = page->bottomNav();
    QTest::mouseClick(reinterpret_cast<QWidget*>(bar->tabs().value(1)), Qt::LeftButton);
    if (!co_await steps.until([&] { return page && page->tabView()->currentIndex() == 1; }, 5000)) {
        steps.say(QStringLiteral("scenario: networking contacts tab did not open"));
        co_return;
    }
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("main_contacts"));
    steps.say(QStringLiteral("scenario: networking tab 1 ") + tabText(page));
    co_await steps.until([&] { return !page || !bar->isChangingTab(); }, 5000);
    QTest::mouseClick(reinterpret_cast<QWidget*>(bar->tabs().value(0)), Qt::LeftButton);
    co_await steps.until([&] { return page && page->tabView()->currentIndex() == 0; }, 5000);
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    if (!co_await steps.until([&] { return page && page->tabView()->currentIndex() == 1; }, 5000)) {
        steps.say(QStringLiteral("scenario: networking search stayed on home"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking search opened the contacts tab"));

    QWidget* close = page->navBar()->findChild<QWidget*>(QStringLiteral("miniAppClose"));
    if (!close) {
        steps.say(QStringLiteral("scenario: networking page has no close button"));
        co_return;
    }
    QTest::mouseClick(close, Qt::LeftButton);
    if (!co_await steps.until([&] { return page == nullptr && findCard(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking page stays"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking closed, applications shown"));
}

}  // namespace runner_scenarios
