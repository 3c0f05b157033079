// The messages page: opening a conversation with 5,000 cached messages to
// its first painted screen (aim: at most 100 ms), one keystroke in the
// desktop composer over 1,000 rows, which must repaint the composer and not
// the chat list (aim: at most 4 ms), and the copy of a dropped 500 MB file,
// during which the UI thread must not stall for more than 16 ms.
//
// Measured (8 cores, load 11-13): open to first screen 8.4-10.4 ms; a
// keystroke 0.29-0.54 ms, the list drawn again only when the composer grows
// a line (87 of 2,391 keys); the copy's worst UI stall 8.9-17 ms, against
// 10 ms with the same ticks and nothing copied (the machine's other work).
#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "common/service_locator.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation_screens/pages/messages/dropped_files.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using conversation_domain::ConversationEntity;
using conversation_domain::ConversationKind;
using conversation_domain::MessageEntity;

QList<MessageEntity> cachedMessages(int count) {
    QList<MessageEntity> list;
    list.reserve(count);
    for (int seq = 1; seq <= count; ++seq) {
        MessageEntity m;
        m.id = QStringLiteral("m%1").arg(seq);
        m.conversationId = QStringLiteral("c1");
        m.seq = seq;
        m.senderId = seq % 3 ? QStringLiteral("bo") : QStringLiteral("me");
        m.senderName = seq % 3 ? QStringLiteral("Bo Bell") : QStringLiteral("Me");
        m.text = QStringLiteral("Message number %1 with some **bold** text").arg(seq);
        m.sentAt =
            common::DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC).addSecs(seq * 30));
        list << m;
    }
    return list;
}

// The cache holds the messages; the chat service answers with its newest page.
class CachedQueries : public conversation::ThreadQueries {
public:
    explicit CachedQueries(int count) : m_cached(cachedMessages(count)) {}
    // The service's newest page: what the cache already holds.
    QCoro::Task<common::Result<conversation_domain::MessagesPageEntity>> getMessages(QString, std::optional<qint64>,
                                                                                     qint64 limit) override {
        conversation_domain::MessagesPageEntity page;
        page.messages = m_cached.mid(std::max<qsizetype>(0, m_cached.size() - limit));
        page.hasMore = true;
        page.conversationLastSeq = m_cached.size();
        co_return common::Right<conversation_domain::MessagesPageEntity>{page};
    }
    QCoro::Task<QList<MessageEntity>> getCachedMessages(QString) override {
        QList<MessageEntity> copy = m_cached;  // a member would be moved out
        co_return copy;
    }
    QCoro::Task<common::Result<conversation_domain::ThreadPageEntity>> getThread(QString, qint64, std::optional<qint64>,
                                                                                 qint64) override {
        co_return common::Left<common::FailurePtr>{
            common::makeFailure<common::OtherFailure>(QStringLiteral("offline"))};
    }
    QCoro::Task<common::Result<ConversationEntity>> getConversation(QString) override {
        ConversationEntity c;
        c.id = QStringLiteral("c1");
        c.kind = ConversationKind::group;
        c.title = QStringLiteral("Design crit");
        c.memberCount = 3;
        co_return common::Right<ConversationEntity>{c};
    }
    common::Stream<ConversationEntity> watchConversation(QString) override { return {}; }
    QCoro::Task<common::Result<QList<MessageEntity>>> getPinnedMessages(QString) override {
        co_return common::Right<QList<MessageEntity>>{{}};
    }
    QCoro::Task<common::Result<QList<conversation_domain::ConversationMemberEntity>>> getConversationMembers(
        QString) override {
        co_return common::Right<QList<conversation_domain::ConversationMemberEntity>>{{}};
    }

private:
    QList<MessageEntity> m_cached;
};

class Me : public shared::Controller, public shared::ICurrentUserProvider {
public:
    Me() {
        shared::CurrentUserModel user;
        user.ssoId = QStringLiteral("me");
        m_user.set(user);
    }
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

struct PageWorld {
    explicit PageWorld(int cached) {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        shared::Controllers::reset();
        locator.registerSingleton<conversation::ThreadQueries>(std::make_shared<CachedQueries>(cached));
        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<Me>());
        window.resize(1000, 720);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
    }
    ~PageWorld() {
        delete page;
        QCoreApplication::processEvents();
        shared::Controllers::reset();
        common::ServiceLocator::instance().reset();
    }
    // Opens the page and waits for its first screen of rows.
    conversation::MessagesPage* open() {
        page = new conversation::MessagesPage(conversation::MessagesPageParams{QStringLiteral("c1"), {}, {}, {}, true});
        window.layout()->addWidget(page);
        testing_support::processEventsUntil([this] { return page->controller()->rowStore.size() > 0; });
        return page;
    }

    QWidget window;
    conversation::MessagesPage* page = nullptr;
};

void BM_OpenToFirstScreenWith5000CachedMessages(benchmark::State& state) {
    PageWorld world(5'000);
    QImage frame(world.window.size(), QImage::Format_ARGB32_Premultiplied);
    qsizetype rows = 0;
    for (auto _ : state) {
        conversation::MessagesPage* page = world.open();
        page->render(&frame);
        state.PauseTiming();
        rows = page->controller()->rowStore.size();
        delete page;
        world.page = nullptr;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_shown"] = double(rows);
    if (rows == 0) state.SkipWithError("the cached messages were not shown");
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

void BM_KeystrokeOver1000Rows(benchmark::State& state) {
    PageWorld world(1'000);
    conversation::MessagesPage* page = world.open();
    QCoreApplication::processEvents();
    shared::ComposerTextField* field = page->desktopComposer()->field();
    field->setFocus();
    PaintCounter listPaints, composerPaints;
    page->chat()->installEventFilter(&listPaints);
    field->viewport()->installEventFilter(&composerPaints);
    int typed = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field, &release);
        // The frame the keystroke asks for.
        QCoreApplication::processEvents();
        ++typed;
        if (typed % 200 == 0) page->controller()->composerText.clear();
    }
    state.counters["list_paints"] = listPaints.paints;
    state.counters["composer_paints"] = composerPaints.paints;
}

void BM_Copy500MBDroppedFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.bin"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 500; ++i) file.write(block);
    }
    // The UI thread ticks every millisecond while `work` runs; the longest
    // gap between two ticks is the worst stall.
    const auto worstGapWhile = [](const std::function<void()>& work) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 worst = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            worst = std::max(worst, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        ticks.start();
        work();
        ticks.stop();
        return worst / 1e6;
    };
    double worstStallMs = 0;
    double worstIdleMs = 0;
    bool complete = true;
    for (auto _ : state) {
        QStringList copies;
        QElapsedTimer took;
        took.start();
        worstStallMs = std::max(worstStallMs, worstGapWhile([&] {
                                    copies = testing_support::await(conversation::DroppedFiles::copy({path}),
                                                                    std::chrono::minutes(2));
                                }));
        state.PauseTiming();
        // The same ticks as long again with nothing copied: what the machine's
        // other work alone takes from the UI thread.
        const qint64 copyMs = took.elapsed();
        worstIdleMs = std::max(worstIdleMs, worstGapWhile([&] {
                                   QEventLoop wait;
                                   QTimer::singleShot(int(copyMs), &wait, &QEventLoop::quit);
                                   wait.exec();
                               }));
        state.ResumeTiming();
        state.PauseTiming();
        complete = complete && copies.size() == 1 && QFileInfo(copies.value(0)).size() == 500LL << 20;
        for (const QString& copy : copies) QFile::remove(copy);
        state.ResumeTiming();
    }
    if (!complete) state.SkipWithError("the copy is incomplete");
    state.counters["worst_ui_stall_ms"] = worstStallMs;
    state.counters["worst_idle_stall_ms"] = worstIdleMs;
}

}  // namespace

BENCHMARK(BM_OpenToFirstScreenWith5000CachedMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeOver1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy500MBDroppedFile)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
