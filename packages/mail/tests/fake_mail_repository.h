/*
 * Lets a test decide when and how each mail repository call finishes. Each override packs its
 * arguments into one value and passes it, with the list kept for that kind of call, to waitFor,
 * whose task the code under test awaits. The fixture registers the fake in the locator before a
 * test and takes everything down in a fixed order afterwards.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "common/completer.h"
#include "common/service_locator.h"
#include "mail_domain/di/mail_domain_module.h"
#include "mail_domain/repositories/mail_repository.h"
#include "shared/framework/controller.h"
#include "testing/answered_calls.h"
#include "testing/await.h"

// A mail repository whose every call waits until the test answers it, in the
// order the test chooses. The real use cases sit on it in the app-wide
// locator, where the controller finds them.
namespace mail_fakes {

template <class T, class Asked>
using CallPtr = testing_support::AnsweredCallPtr<T, Asked>;

// Asked is deduced from both the list and the argument, so the two types must agree exactly. This
// is a plain function that passes the inner task on, not a coroutine with a frame of its own.
template <class T, class Asked>
QCoro::Task<common::Result<T>> waitFor(QList<CallPtr<T, Asked>>& calls, Asked asked) {
    return testing_support::waitForAnswer(calls, std::move(asked));
}

struct PageAsked {
    mail_domain::MailFilter filter;
    QString folderId;
    int position = 0;
    QString query;
};
// An empty optional records that the caller passed no value for that field, which differs from
// passing false; tests can tell the two apart.
struct UpdateAsked {
    QString id;
    std::optional<QString> folderId;
    std::optional<bool> isRead;
    std::optional<bool> isStarred;
};
struct SendAsked {
    QString body;
    QList<mail_domain::MailAddressEntity> cc;
    QString subject;
    QList<mail_domain::MailAddressEntity> to;
    QList<mail_domain::MailAddressEntity> bcc;
    std::optional<QString> inReplyTo;
};

using MessageList = QList<mail_domain::MailMessageEntity>;

class FakeMailRepository : public mail_domain::MailRepository {
public:
    // One list for each kind of call, so a test can answer a thread request while a page request
    // still waits.
    QList<CallPtr<mail_domain::MailboxEntity, int>> mailboxes;
    QList<CallPtr<MessageList, PageAsked>> pages;
    QList<CallPtr<MessageList, QString>> threads;
    QList<CallPtr<mail_domain::MailMessageEntity, QString>> wholeMessages;
    QList<CallPtr<mail_domain::MailMessageEntity, UpdateAsked>> updates;
    QList<CallPtr<common::Unit, QString>> folderReads;
    QList<CallPtr<QList<mail_domain::MailAddressEntity>, QString>> directory;
    QList<CallPtr<mail_domain::MailMessageEntity, SendAsked>> sends;

    // This call has no arguments to record, so a plain 0 fills the place.
    QCoro::Task<common::Result<mail_domain::MailboxEntity>> getMailbox() override { return waitFor(mailboxes, 0); }
    QCoro::Task<common::Result<MessageList>> getMessages(mail_domain::MailFilter filter, QString folderId, int position,
                                                         QString query) override {
        return waitFor(pages, PageAsked{filter, std::move(folderId), position, std::move(query)});
    }
    QCoro::Task<common::Result<MessageList>> getThread(QString threadId) override {
        return waitFor(threads, std::move(threadId));
    }
    QCoro::Task<common::Result<mail_domain::MailMessageEntity>> getMessage(QString id) override {
        return waitFor(wholeMessages, std::move(id));
    }
    QCoro::Task<common::Result<mail_domain::MailMessageEntity>> updateMessage(QString id,
                                                                              std::optional<QString> folderId,
                                                                              std::optional<bool> isRead,
                                                                              std::optional<bool> isStarred) override {
        return waitFor(updates, UpdateAsked{std::move(id), std::move(folderId), isRead, isStarred});
    }
    QCoro::Task<common::Result<common::Unit>> markFolderRead(QString folderId) override {
        return waitFor(folderReads, std::move(folderId));
    }
    QCoro::Task<common::Result<QList<mail_domain::MailAddressEntity>>> searchDirectory(QString text) override {
        return waitFor(directory, std::move(text));
    }
    QCoro::Task<common::Result<mail_domain::MailMessageEntity>> send(QString body,
                                                                     QList<mail_domain::MailAddressEntity> cc,
                                                                     QString subject,
                                                                     QList<mail_domain::MailAddressEntity> to,
                                                                     QList<mail_domain::MailAddressEntity> bcc,
                                                                     std::optional<QString> inReplyTo) override {
        return waitFor(sends, SendAsked{std::move(body), std::move(cc), std::move(subject), std::move(to),
                                        std::move(bcc), std::move(inReplyTo)});
    }

    // Fails every call the test left unanswered, so that no coroutine stays
    // suspended after the test.
    void failUnanswered() {
        using testing_support::failUnanswered;
        // The using declaration above is needed: without it the name would find this member
        // function, which takes no arguments, and the calls would not compile. A new list must be
        // added here as well.
        failUnanswered(mailboxes);
        failUnanswered(pages);
        failUnanswered(threads);
        failUnanswered(wholeMessages);
        failUnanswered(updates);
        failUnanswered(folderReads);
        failUnanswered(directory);
        failUnanswered(sends);
    }
};

// The fake in the app-wide locator, and every controller gone afterwards.
class MailControllerTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        // Clears whatever an earlier test registered, so that the fake is the repository the use
        // cases get.
        locator.reset();
        locator.registerSingleton<mail_domain::MailRepository>(repository);
        mail_domain::configureMailDomainDependencies(locator);
    }
    // The order matters. Controllers go first, so that failed calls do not come back to live ones;
    // then the waiting calls are failed and the events this causes are run. The locator is emptied
    // last, while nothing is left that may still look something up in it.
    void TearDown() override {
        shared::Controllers::reset();
        // Objects given to deleteLater are normally deleted once control returns to the event
        // loop; this deletes them now, before the calls are failed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        repository->failUnanswered();
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }

    // Runs the event loop until the condition holds; a test failure when it
    // does not within the deadline.
    static void waitUntil(const std::function<bool()>& condition) {
        // The assertion returns only from this helper. The test body goes on after a timeout, so
        // code that relies on the condition should check for a fatal failure itself.
        ASSERT_TRUE(testing_support::processEventsUntil(condition));
    }

    // Shared with the locator, so the test answers the same object the use cases call. GoogleTest
    // builds a new fixture for each test, so the lists start empty.
    std::shared_ptr<FakeMailRepository> repository = std::make_shared<FakeMailRepository>();
};

}  // namespace mail_fakes
