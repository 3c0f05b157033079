/*
 * Supplies the ground for the mail screen tests: a repository held in memory and a fixture that
 * puts it in the service locator, builds controllers and shows widgets in a real window. Requests
 * go from the screen through the controller to the repository, which logs them and answers from
 * its public fields, so a test sets data on one side and reads the effect on the other. Answers
 * can be held back or refused to reach the states in between. Locator, controllers, locale and
 * motion scale are global, so SetUp prepares them, and TearDown takes widgets, controllers and
 * locator down in a fixed order.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <QTest>

#include "common/completer.h"
#include "common/detach.h"
#include "mail/pages/mail_controller.h"
#include "mail_domain/di/mail_domain_module.h"
#include "mail_domain/repositories/mail_repository.h"
#include "mail_samples.h"
#include "shared/fakes/manual_timer.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "testing/await.h"
#include "testing/layout_checks.h"

// A mail repository that answers at once from what the test put in it, and
// keeps what was asked of it: the screens' tests click and read the result.
namespace mail_screen {

using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

class InstantMailRepository : public mail_domain::MailRepository {
public:
    mail_domain::MailboxEntity mailbox = mail_samples::sampleMailbox();
    QHash<QString, QList<MailMessageEntity>> folders;
    // Ids whose moves and changes the server refuses.
    QSet<QString> refused;
    // One logged call of updateMessage. An empty optional means that the caller did not ask to
    // change that field, which is different from asking for false.
    struct Update {
        QString id;
        std::optional<QString> folderId;
        std::optional<bool> isRead, isStarred;
    };
    QList<Update> updates;
    QList<QString> queries;
    // Counts the calls of getMessages, while folderReads counts those of markFolderRead, so that a
    // test can tell a fresh request from a reuse of what was loaded.
    int pageCalls = 0;
    int folderReads = 0;
    // While set, changes wait for it: the server has not answered yet.
    std::optional<common::Completer<>> hold;

    QCoro::Task<common::Result<mail_domain::MailboxEntity>> getMailbox() override {
        co_return mail_domain::MailboxEntity(mailbox);  // a copy: co_return would move the member out
    }
    QCoro::Task<common::Result<QList<MailMessageEntity>>> getMessages(mail_domain::MailFilter filter, QString folderId,
                                                                      int position, QString query) override {
        ++pageCalls;
        queries.append(query);
        QList<MailMessageEntity> all;
        // value() gives an empty list for an unknown folder and, unlike operator[], adds no entry
        // to the hash.
        for (const MailMessageEntity& m : folders.value(folderId)) {
            if (filter.unread && m.isRead) continue;
            if (filter.starred && !m.isStarred) continue;
            if (filter.withAttachments && !m.hasAttachments()) continue;
            // The search looks at the subject only, ignoring case and outer blanks. A query of
            // blanks alone filters nothing out.
            if (!query.trimmed().isEmpty() && !m.subject.contains(query.trimmed(), Qt::CaseInsensitive)) continue;
            all.append(m);
        }
        // The position counts matches, not stored messages, since the filters have run by now. A
        // position past the end gives an empty page.
        co_return all.mid(position, mail_domain::MailRepository::kPageSize);
    }
    QCoro::Task<common::Result<QList<MailMessageEntity>>> getThread(QString threadId) override {
        // The thread is gathered from every folder. Messages of one folder keep their order, but
        // the order between folders is that of the hash and must not be relied on.
        QList<MailMessageEntity> found;
        for (const auto& list : folders)
            for (const MailMessageEntity& m : list)
                if (m.threadId == threadId) found.append(m);
        co_return found;
    }
    QCoro::Task<common::Result<MailMessageEntity>> getMessage(QString id) override {
        for (const auto& list : folders)
            for (const MailMessageEntity& m : list)
                if (m.id == id) co_return MailMessageEntity(m);
        co_return common::Result<MailMessageEntity>(
            common::Left<common::FailurePtr>{common::makeFailure<common::OtherFailure>(QStringLiteral("not found"))});
    }
    QCoro::Task<common::Result<MailMessageEntity>> updateMessage(QString id, std::optional<QString> folderId,
                                                                 std::optional<bool> isRead,
                                                                 std::optional<bool> isStarred) override {
        // Logged before any wait or refusal, so a test can see the request while the answer is
        // still held back.
        updates.append({id, folderId, isRead, isStarred});
        if (hold) {
            // The coroutine keeps its own copy of the completer, because a test may complete and
            // reset `hold` before the coroutine runs again. Waiting through the member would then
            // touch an empty optional.
            const common::Completer<> waiting = *hold;
            co_await waiting.future();
        }
        // A refusal comes after the wait and before any change, so the folders stay as they were
        // and a reload lists the message again.
        if (refused.contains(id))
            co_return common::Result<MailMessageEntity>(common::Left<common::FailurePtr>{
                common::makeFailure<common::ServerFailure>(std::optional<common::Json>(), 500)});
        for (auto it = folders.begin(); it != folders.end(); ++it)
            for (qsizetype i = 0; i < it->size(); ++i) {
                MailMessageEntity& m = (*it)[i];
                if (m.id != id) continue;
                if (isRead) m.isRead = *isRead;
                if (isStarred) m.isStarred = *isStarred;
                // Copied out first: `m` refers into the list, and removeAt would leave it pointing
                // at another message or past the end.
                const MailMessageEntity result = m;
                // Asking for the folder the message is already in moves nothing. Otherwise it goes
                // to the top of the target list. Both iterator and index are stale after this,
                // which does no harm as the function returns at once.
                if (folderId && *folderId != it.key()) {
                    it->removeAt(i);
                    folders[*folderId].prepend(result);
                }
                co_return result;
            }
        co_return common::Result<MailMessageEntity>(
            common::Left<common::FailurePtr>{common::makeFailure<common::OtherFailure>(QStringLiteral("not found"))});
    }
    QCoro::Task<common::Result<common::Unit>> markFolderRead(QString folderId) override {
        ++folderReads;
        for (MailMessageEntity& m : folders[folderId]) m.isRead = true;
        co_return common::unit;
    }
    QCoro::Task<common::Result<QList<mail_domain::MailAddressEntity>>> searchDirectory(QString text) override {
        searches.append(text);
        if (directoryHold) {
            const common::Completer<> waiting = *directoryHold;
            co_await waiting.future();
        }
        // Copied for the same reason as the mailbox: the test's list has to survive for the next
        // search.
        co_return QList<mail_domain::MailAddressEntity>(directory);
    }
    struct Sent {
        QString body, subject;
        QList<mail_domain::MailAddressEntity> to, cc, bcc;
        std::optional<QString> inReplyTo;
    };
    QList<Sent> sent;
    QList<QString> searches;
    // While set, the directory's answers wait for it.
    std::optional<common::Completer<>> directoryHold;
    // Answers the directory's search with these.
    QList<mail_domain::MailAddressEntity> directory;
    bool sendFails = false;
    QCoro::Task<common::Result<MailMessageEntity>> send(QString body, QList<mail_domain::MailAddressEntity> cc,
                                                        QString subject, QList<mail_domain::MailAddressEntity> to,
                                                        QList<mail_domain::MailAddressEntity> bcc,
                                                        std::optional<QString> inReplyTo) override {
        // Shares `hold` with updateMessage, so setting it delays sending as well as changes.
        if (hold) {
            const common::Completer<> waiting = *hold;
            co_await waiting.future();
        }
        // Logged once the wait is over, and even when sending is set to fail. The fields are
        // reordered here: the call passes cc before subject and to, while the record keeps
        // subject, to, cc, bcc.
        sent.append({body, subject, to, cc, bcc, inReplyTo});
        if (sendFails)
            co_return common::Result<MailMessageEntity>(common::Left<common::FailurePtr>{
                common::makeFailure<common::ServerFailure>(std::optional<common::Json>(), 500)});
        co_return MailMessageEntity{};
    }
};

// The repository in the locator, an English interface, transitions that end
// at once, and a window with a navigator for the snack bars.
class MailScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        // Starts from an empty locator, then registers the repository before the domain module
        // sets up what is built on it.
        locator.reset();
        locator.registerSingleton<mail_domain::MailRepository>(repository);
        mail_domain::configureMailDomainDependencies(locator);
        shared::Translations::instance().setLocale("en", "en");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The scale is global. With zero, an animated value can be checked right after the click
        // that changes it; TearDown puts back 1 for the tests that follow.
        shared::motion::setDurationScale(0);
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("mailTestWindow"));
        navigator = new shared::Navigator(window.get());
        shared::AppRouter::setNavigator(navigator);
    }
    void TearDown() override {
        // Widgets go first because they watch the controllers, and the controllers go before the
        // locator they were built from. Deferred deletes are sent by hand in between, so that no
        // object lives on into the next test.
        window.reset();
        shared::Controllers::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testing_support::flushEvents();
        shared::motion::setDurationScale(1);
        common::ServiceLocator::instance().reset();
    }

    // A controller whose clock reads `now`, with the search pause in the test's hands.
    std::unique_ptr<mail::MailController> makeController() {
        // The controller owns its timer, but the timer's state is shared with the fixture, which
        // is how a test can reach it. The clock reads `now` at each call, so a test may change the
        // time while the controller is running.
        return std::make_unique<mail::MailController>(std::make_unique<shared_fakes::ManualTimer>(timer),
                                                      [this] { return now; });
    }
    mail::MailController* startController() {
        auto* c = shared::Controllers::put(makeController(), mail::MailController::kTag);
        // Both the mailbox and the first list have to be in; tests read folder counters and
        // messages right after this.
        waitUntil([&] { return c->mailbox.value() && !c->loading.value(); });
        return c;
    }
    // Shows `content` filling the test window at the given size.
    void show(QWidget* content, QSize size) {
        // The window takes ownership here. Changing the parent also hides a widget, which is why
        // show() is called below.
        content->setParent(window.get());
        window->resize(size);
        content->setGeometry(QRect(QPoint(0, 0), size));
        navigator->setGeometry(QRect(QPoint(0, 0), size));
        content->show();
        navigator->raise();
        // The navigator covers the whole window and lies on top for the snack bars, so it has to
        // let the mouse through to the content.
        navigator->setAttribute(Qt::WA_TransparentForMouseEvents);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    // Lets the layouts take in what changed, as the event loop of the program does.
    static void settle() {
        // The first flush delivers what is already queued, then the pending layout requests are
        // sent, and the second flush takes in what the new layout has queued in turn.
        testing_support::flushEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testing_support::flushEvents();
    }
    static void waitUntil(const std::function<bool()>& condition) {
        // A failed ASSERT returns from this helper only: the test is marked as failed but goes on
        // with its next line.
        ASSERT_TRUE(testing_support::processEventsUntil(condition));
    }
    static QString snackText() {
        const shared::TopSnackBar* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    }
    // Errors are told apart by the colour of the card alone; with no bar on screen the answer is
    // false.
    static bool snackIsError() {
        const shared::TopSnackBar* bar = shared::TopSnackBar::current();
        return bar && bar->card()->background() == shared::AppColors::red.s1;
    }

    std::shared_ptr<InstantMailRepository> repository = std::make_shared<InstantMailRepository>();
    std::shared_ptr<shared_fakes::ManualTimer::State> timer = std::make_shared<shared_fakes::ManualTimer::State>();
    // 6 March 2024 at 09:00. Dates in the samples are chosen around this moment, so changing it
    // can change how they are shown.
    QDateTime now = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
    std::unique_ptr<QWidget> window;
    shared::Navigator* navigator = nullptr;
};

}  // namespace mail_screen
