/*
 * Keeps the signed-in user and the applications in the database, and the application tokens in
 * secure storage under keys derived from the application id. Writing stores the tokens before the
 * rows and deletes outdated tokens after them. Reading as a stream watches the rows and adds the
 * tokens one list at a time through a queue. The coroutines copy the members they need into locals
 * before suspending, so they don't reach through this object afterwards. User token id access is
 * separate and swallows storage errors.
 */
#include "super_data/local/current_user_local_source.h"

#include <deque>

#include "common/logger.h"
#include "common/repository_guard.h"

namespace super_data {

using store::Condition;
using store::Query;

namespace {

// No domain means rows whose domain is null, not rows of every domain.
Query domainQuery(const std::optional<QString>& domain) {
    return Query().where(domain ? Condition::equal(QStringLiteral("organizationDomain"), *domain)
                                : Condition::isNull(QStringLiteral("organizationDomain")));
}

// Fills the tokens of each result in turn, keeping the results' order.
struct TokenFiller {
    using Controller = common::StreamController<QList<ApplicationBox>>;
    common::SecureStoragePtr storage;
    // Weak because the controller's callbacks hold this filler; a strong reference here would form
    // a cycle that keeps both alive. live closes that cycle on purpose while there is a listener,
    // and cancelling opens it again.
    Controller::Weak out;
    // Holds the stream while someone listens (released when the last one leaves).
    std::optional<Controller> live;
    // Lists waiting for their tokens. Reading tokens takes time, so a newer list can arrive
    // meanwhile; the queue keeps it from overtaking the older one.
    std::deque<QList<ApplicationBox>> pending;
    bool busy = false;
    common::Subscription source;
};

// Works through the queue until it is empty. The shared pointer is taken by value so that the
// filler lives on across the awaits, even if the stream's owner lets go of it.
QCoro::Task<> pump(std::shared_ptr<TokenFiller> filler) {
    filler->busy = true;
    while (!filler->pending.empty()) {
        // Taken out before the first await, because the watcher may push onto the queue while a
        // token is being read.
        QList<ApplicationBox> apps = std::move(filler->pending.front());
        filler->pending.pop_front();
        try {
            for (ApplicationBox& app : apps)
                app.token = (co_await filler->storage->read(CurrentUserLocalSourceImpl::tokenKey(app.appId)))
                                .value_or(QString());
        } catch (...) {
            // A failed read ends the token loop, but the list is still delivered. With three
            // applications and a failure on the second, the first has its token and the other two
            // keep the value they came with.
            common::logRepositoryError(QStringLiteral("read application token"), std::current_exception());
        }
        // The lock fails once the stream is gone; the list is then dropped.
        if (auto out = filler->out.lock()) out->add(apps);
    }
    filler->busy = false;
}

}  // namespace

QString CurrentUserLocalSourceImpl::tokenKey(qint64 appId) {
    return QStringLiteral("app_token_") + QString::number(appId);
}

CurrentUserLocalSourceImpl::CurrentUserLocalSourceImpl(std::shared_ptr<store::Store> store,
                                                       common::SecureStoragePtr secureStorage)
    : m_store(store),
      m_secureStorage(std::move(secureStorage)),
      m_users(store, CurrentUserBox::schema()),
      m_apps(store, ApplicationBox::schema()) {}

// A failed write is logged and not passed on, so a normal return doesn't prove that the user was
// stored.
QCoro::Task<> CurrentUserLocalSourceImpl::setCurrentUser(CurrentUserBox user) {
    auto users = m_users;
    try {
        co_await users.put(std::move(user));
    } catch (...) {
        common::consoleLog(QStringLiteral(" set async in box ") + common::exceptionText(std::current_exception()));
    }
}

// Replaces the applications of one domain and leaves the rows of others alone, unless an id in the
// new list matches them. Storage errors reach the caller.
QCoro::Task<> CurrentUserLocalSourceImpl::setUserApplications(QList<ApplicationBox> apps,
                                                              std::optional<QString> domain) {
    auto storage = m_secureStorage;
    auto db = m_store;
    // Tokens first, so that watchers woken by the commit find them.
    // (Index loops and named tasks: g++ 12 mishandles temporaries and
    // range-for loops around co_await.)
    for (qsizetype i = 0; i < apps.size(); ++i) {
        // An id of 0 gets no token entry, as such rows would share the key app_token_0.
        if (apps[i].appId == 0) continue;
        QString key = tokenKey(apps[i].appId);
        QString token = apps[i].token;
        auto written = storage->write(key, token);
        co_await std::move(written);
    }
    auto work = [apps, domain](store::Transaction& tx) mutable {
        QSet<qint64> fresh;
        for (const ApplicationBox& app : apps) fresh.insert(app.appId);
        QList<qint64> stale;
        // Finds the domain's rows that are missing from the new list. With 1, 2, 3 stored and 2,
        // 3, 4 arriving, only 1 is stale; 2 and 3 are put again and 4 is added. Lookup, removal
        // and put share one transaction, so watchers don't see a half-replaced list.
        for (qint64 id : tx.findIds(ApplicationBox::schema().spec(), domainQuery(domain)))
            if (!fresh.contains(id)) stale << id;
        tx.removeMany(ApplicationBox::schema().spec(), stale);
        tx.putMany(ApplicationBox::schema(), apps);
        return stale;
    };
    auto replaced = db->write(std::move(work));
    QList<qint64> stale = co_await std::move(replaced);
    // Stale tokens go only after the commit. If the transaction throws, this loop is not reached
    // and the old rows still have their tokens.
    for (qsizetype i = 0; i < stale.size(); ++i) {
        QString key = tokenKey(stale[i]);
        auto removed = storage->remove(key);
        co_await std::move(removed);
    }
}

QCoro::Task<std::optional<CurrentUserBox>> CurrentUserLocalSourceImpl::getCurrentUser() { return m_users.findFirst(); }

common::Stream<std::optional<CurrentUserBox>> CurrentUserLocalSourceImpl::streamCurrentUser() {
    return common::mapStream<std::optional<CurrentUserBox>>(
        m_users.watch(), [](const QList<CurrentUserBox>& users) -> std::optional<CurrentUserBox> {
            if (users.isEmpty()) return std::nullopt;
            return users.first();
        });
}

// Nothing is watched until someone listens. Each list from the database is queued and then sent
// out by pump with its tokens filled in.
common::Stream<QList<ApplicationBox>> CurrentUserLocalSourceImpl::streamUserApplications(QString domain) {
    TokenFiller::Controller out(common::StreamDelivery::Sync);
    auto filler = std::make_shared<TokenFiller>();
    filler->storage = m_secureStorage;
    filler->out = out.weak();
    auto source = m_apps.watch(domainQuery(domain));
    out.setOnListen([filler, source] {
        // A further listener must not start a second subscription, which would queue each list
        // twice.
        if (filler->source.isActive()) return;
        filler->live = filler->out.lock();
        filler->source = source.listen([filler](const QList<ApplicationBox>& apps) {
            filler->pending.push_back(apps);
            // A running pump will reach the new list by itself. Starting another would let two
            // loops work on one queue and mix up the order.
            if (!filler->busy) pump(filler);
        });
    });
    out.setOnCancel([filler] {
        filler->source.cancel();
        filler->live.reset();
    });
    return out.stream();
}

QCoro::Task<> CurrentUserLocalSourceImpl::removeCurrentUser() {
    auto db = m_store;
    auto storage = m_secureStorage;
    auto removeApps = db->write([](store::Transaction& tx) {
        // The ids are collected before the rows are removed, since the token keys can't be derived
        // once the rows are gone.
        const QList<qint64> ids = tx.findIds(ApplicationBox::schema().spec());
        tx.removeAll(ApplicationBox::schema().spec());
        return ids;
    });
    QList<qint64> appIds = co_await std::move(removeApps);
    auto removeUsers = db->write([](store::Transaction& tx) { tx.removeAll(CurrentUserBox::schema().spec()); });
    co_await std::move(removeUsers);
    for (qsizetype i = 0; i < appIds.size(); ++i) {
        QString key = tokenKey(appIds[i]);
        auto removed = storage->remove(key);
        co_await std::move(removed);
    }
}

// Takes the domain of the first application found. No value means either that there are no
// applications or that this one has no domain.
QCoro::Task<std::optional<QString>> CurrentUserLocalSourceImpl::getOrganizationDomainFromApps() {
    auto apps = m_apps;
    const auto first = co_await apps.findFirst();
    co_return first ? first->organizationDomain : std::nullopt;
}

// A storage error is logged and gives the same empty result as a token id that was never saved.
QCoro::Task<std::optional<QString>> SharedPreferencesSourceImpl::getUserTokenId() {
    auto storage = m_storage;
    try {
        co_return co_await storage->read(QStringLiteral("userTokenId"));
    } catch (...) {
        common::consoleLog(QStringLiteral("setTouchId  error ") + common::exceptionText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<> SharedPreferencesSourceImpl::setUserTokenId(QString tokenId) {
    auto storage = m_storage;
    try {
        co_await storage->write(QStringLiteral("userTokenId"), tokenId);
    } catch (...) {
        common::consoleLog(QStringLiteral("setTouchId  error ") + common::exceptionText(std::current_exception()));
    }
}

}  // namespace super_data
