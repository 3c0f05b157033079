// The message actions over a desktop chat list of 5,000 loaded messages:
// the hover toolbar shown after the pointer enters a row (aim: at most
// 4 ms), the desktop message menu opened, laid out and its card painted
// (aim: at most 16 ms) and the 96-emoji grid opened and painted (aim: at
// most 30 ms). The repaint of the list under a menu is the list's own cost
// and is left out.
// On the shared machine (load about 6): the toolbar 0.15 ms, the menu
// 2.5 ms, the emoji grid 16.5 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "common/detach.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "conversation_screens/actions/message_actions.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/hover_actions.h"
#include "testing/benchmark_main.h"
#include "thread_engine.h"

namespace {

using thread_engine::Engine;

// The group conversation's desktop page: the list in a window of its navigator.
struct Page {
    Page() {
        conversation_domain::ConversationEntity group;
        group.id = QStringLiteral("c1");
        group.kind = conversation_domain::ConversationKind::group;
        engine.controller->conversation.set(group);
        engine.controller->_setChatMessages(thread_engine::loadedMessages());
        nav.resize(1100, 800);
        nav.show();
        shared::AppRouter::setNavigator(&nav);
        page = new QWidget(&nav);
        page->resize(nav.size());
        actions = std::make_unique<conversation::MessageActions>(engine.controller,
                                                                 conversation::MessageActions::Page{page, {}, {}});
        shared::ChatWidget::Options o;
        o.rowStore = &engine.controller->rowStore;
        o.currentUserId = QStringLiteral("user-0");
        o.isDesktop = true;
        actions->attachTo(o);
        list = new shared::ChatWidget(std::move(o), page);
        list->resize(page->size());
        page->show();
        until([&] { return list->visibleRowIds().size() > 4; });
    }
    ~Page() {
        while (nav.canPop()) nav.pop();
        QCoreApplication::processEvents();
        shared::AppRouter::setNavigator(nullptr);
    }
    static void until(const std::function<bool()>& done) {
        for (int i = 0; i < 100000 && !done(); ++i) QCoreApplication::processEvents();
    }
    void move(const QPointF& at) {
        QMouseEvent event(QEvent::MouseMove, at, list->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
    }
    // The shown card of the open menu, painted on its own.
    QWidget& card(const QString& name) const { return *nav.topRoute()->widget()->findChild<QWidget*>(name); }
    // Two message rows on screen, each with its own toolbar.
    QStringList rows() const {
        QStringList out;
        for (const QString& id : list->visibleRowIds())
            if (list->messageRect(id) && !id.contains(QLatin1Char(':'))) out << id;
        return out.mid(out.size() - 3, 2);
    }

    Engine engine;
    shared::Navigator nav;
    QWidget* page = nullptr;
    std::unique_ptr<conversation::MessageActions> actions;
    shared::ChatWidget* list = nullptr;
};

void BM_HoverToolbarAfterThePointerEntersARow(benchmark::State& state) {
    Page p;
    const QStringList rows = p.rows();
    int turn = 0;
    for (auto _ : state) {
        const QString row = rows[turn++ % 2];
        p.move(p.list->messageRect(row)->center());
        Page::until([&] {
            return p.list->hoverActions()->shown() && p.list->hoverActions()->messageKey() == std::optional(row) &&
                   p.list->hoverActions()->toolbar();
        });
    }
    if (!p.list->hoverActions()->shown()) state.SkipWithError("no toolbar shown");
}

void BM_DesktopMessageMenuOpens(benchmark::State& state) {
    Page p;
    const shared::ChatRow row = *p.engine.controller->rowStore.row(p.rows().first());
    for (auto _ : state) {
        common::detach(p.actions->showDesktopMessageMenu(row, QRectF(600, 400, 0, 0), false), QStringLiteral("menu"));
        Page::until([&] {
            const shared::Route* top = p.nav.topRoute();
            return top && top->settings().name == QLatin1String("desktopActionMenu") && top->widget()->isVisible();
        });
        benchmark::DoNotOptimize(p.card(QStringLiteral("actionMenuCard")).grab());
        state.PauseTiming();
        p.nav.pop();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_EmojiGridOpens(benchmark::State& state) {
    Page p;
    auto* anchor = new QWidget(p.page);
    anchor->setGeometry(500, 600, 30, 30);
    anchor->show();
    for (auto _ : state) {
        common::detach(conversation::showEmojiPicker(anchor), QStringLiteral("picker"));
        Page::until([&] { return p.nav.topRoute() && p.nav.topRoute()->widget()->isVisible(); });
        benchmark::DoNotOptimize(p.card(QStringLiteral("popupMenuCard")).grab());
        state.PauseTiming();
        p.nav.pop();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_HoverToolbarAfterThePointerEntersARow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesktopMessageMenuOpens)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmojiGridOpens)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
