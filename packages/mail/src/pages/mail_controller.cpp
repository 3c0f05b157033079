/*
 * Fills the observable state of the mail pages through use cases: the mailbox, the loaded rows of
 * one folder, and the open message with its conversation. onInit loads the mailbox, which picks a
 * folder and then starts the first page; a search, a filter or another folder starts that page
 * again. The loads are coroutines, so after a wait they check that the controller still lives, and
 * the list and message loads also check that their answer is still wanted. Rows are changed inside
 * changeMessages, so a listener of the list can ask messagesChange what happened to it.
 */
#include "mail/pages/mail_controller.h"

#include <QTimer>

#include "common/detach.h"
#include "common/guard.h"
#include "mail_domain/entities/mail_access_failure.h"
#include "mail_domain/usecases/get_mail_message_use_case.h"
#include "mail_domain/usecases/get_mail_messages_use_case.h"
#include "mail_domain/usecases/get_mail_thread_use_case.h"
#include "mail_domain/usecases/get_mailbox_use_case.h"
#include "mail_use_cases.h"
#include "shared/framework/app_module.h"

namespace mail {

using mail_domain::MailAccessError;
using mail_domain::MailAddressEntity;
using mail_domain::MailboxEntity;
using mail_domain::MailFilter;
using mail_domain::MailFolderEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;
using mail_domain::MailTagEntity;

namespace {

// The access error a failed first load names: a ServerFailure whose error
// object is one of the access errors' names.
std::optional<MailAccessError> accessErrorOf(const common::FailurePtr& failure) {
    // A failure that mail_domain can name itself goes first; the server's error object is read
    // only when this gives nothing.
    if (const auto named = mail_domain::mailAccessErrorOf(failure)) return named;
    const auto* server = failure ? failure->as<common::ServerFailure>() : nullptr;
    // The object is JSON of any type, and get<std::string>() below needs a string, so a missing or
    // different value counts as no access error.
    if (!server || !server->errorObject() || !server->errorObject()->is_string()) return std::nullopt;
    return mail_domain::mailAccessErrorFromName(QString::fromStdString(server->errorObject()->get<std::string>()));
}

}  // namespace

// An empty timer, clock or frameEnd is replaced by the real one: a Qt timer, the current time and
// a zero timer. Nothing is loaded here; that waits for onInit.
MailController::MailController(std::unique_ptr<shared::OneShotTimer> searchTimer, Clock clock, FrameEnd frameEnd,
                               QObject* parent)
    : shared::BaseGetXController(parent),
      m_searchTimer(searchTimer ? std::move(searchTimer) : std::make_unique<shared::QtOneShotTimer>()),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_frameEnd(frameEnd ? std::move(frameEnd) : FrameEnd([](QObject* context, std::function<void()> task) {
          // A zero timer runs after the events posted now, the repaint among them.
          QTimer::singleShot(0, context, std::move(task));
      })),
      // The first to hear of a change: whether it is one the controller describes.
      m_messagesWatch(messages.listen([this](const QList<MailMessageEntity>&) { m_described = m_changing; })) {}

MailController::~MailController() = default;

void MailController::onInit() {
    shared::BaseGetXController::onInit();
    common::detach(loadMailbox(), QStringLiteral("load the mailbox"));
}

// Serves as first load and as refresh of the counts. Only a first load touches loading and reports
// errors: a refresh that fails returns early and leaves the mailbox, the folder and the list as
// they were.
QCoro::Task<> MailController::loadMailbox() {
    auto alive = common::guard(this);
    const bool first = !mailbox.value().has_value();
    if (first) loading.set(true);
    const common::Result<MailboxEntity> result = co_await callUseCase<mail_domain::GetMailboxUseCase>();
    if (!alive) co_return;
    if (result.isRight()) {
        const MailboxEntity& box = result.right();
        mailbox.set(box);
        accessError.set(std::nullopt);
        failed.set(false);
        const QString selected = folderId.value();
        // A selected folder that is still listed keeps its rows, so refreshing the counts does not
        // reload the list. Otherwise the inbox is chosen, or the first folder if there is no
        // inbox, and its first page is loaded.
        if (!selected.isEmpty() && std::any_of(box.folders.begin(), box.folders.end(),
                                               [&](const MailFolderEntity& f) { return f.id == selected; }))
            co_return;
        if (const auto inbox = box.folderOf(MailFolderKind::inbox))
            folderId.set(inbox->id);
        else
            folderId.set(box.folders.isEmpty() ? QString() : box.folders.first().id);
        common::detach(loadMessages(), QStringLiteral("load the first page"));
        co_return;
    }
    if (!first) co_return;
    loading.set(false);
    // Exactly one of the two is set: accessError when the failure names an access error, failed
    // for every other failure.
    const std::optional<MailAccessError> error = accessErrorOf(result.left());
    accessError.set(error);
    failed.set(!error.has_value());
}

// Replaces the list with the first page for the current folder, query and filter. The tag is not
// sent, because shownMessages applies it to the rows already held.
QCoro::Task<> MailController::loadMessages() {
    if (folderId.value().isEmpty()) co_return;
    auto alive = common::guard(this);
    // Only the newest load may write its answer. If load 4 is for "in" and load 5 for "inv", and 4
    // is answered last, then 4 != 5 and its rows are dropped.
    const int generation = ++m_loadGeneration;
    loading.set(true);
    const auto result = co_await callUseCase<mail_domain::GetMailMessagesUseCase>(
        mail_domain::GetMailMessagesParams{folderId.value(), query.value(), filter.value(), 0});
    if (!alive || generation != m_loadGeneration) co_return;
    loading.set(false);
    // A loadMore overtaken by this load leaves without clearing its flag, so it is cleared here.
    loadingMore.set(false);
    if (result.isRight()) {
        changeMessages({}, [&] { m_held.assign(result.right()); });
        // A full page is taken to mean there may be more. If the folder ends exactly on a full
        // page, the next loadMore gets an empty one and turns hasMore off.
        hasMore.set(result.right().size() >= kPageSize);
    } else {
        messages.clear();
        hasMore.set(false);
    }
    // The list is back to its first page, so an open message that is not on that page is closed.
    if (openMessage.value() && !m_held.contains(openMessage.value()->id)) openMessage.set(std::nullopt);
}

// Adds the next page below the rows held. It does nothing while either kind of load runs, so the
// same offset is not asked for twice.
QCoro::Task<> MailController::loadMore() {
    if (!hasMore.value() || loading.value() || loadingMore.value()) co_return;
    auto alive = common::guard(this);
    // The number is read, not raised: a later loadMessages makes this page outdated, but this page
    // never cancels a loadMessages.
    const int generation = m_loadGeneration;
    loadingMore.set(true);
    // The offset is the number of rows held: with 50 rows in the list the next page starts at 50.
    const auto result = co_await callUseCase<mail_domain::GetMailMessagesUseCase>(
        mail_domain::GetMailMessagesParams{folderId.value(), query.value(), filter.value(), int(messages.size())});
    if (!alive || generation != m_loadGeneration) co_return;
    loadingMore.set(false);
    if (result.isLeft()) {
        hasMore.set(false);
        co_return;
    }
    // One insertion of the page's own rows, repeats of rows held dropped.
    changeMessages({.kind = MailMessagesChange::Kind::appended, .from = messages.size()},
                   [&] { m_held.addNew(result.right()); });
    // Counts the rows the server sent, not those added, so a full page with repeats still leaves
    // hasMore on.
    hasMore.set(result.right().size() >= kPageSize);
}

// A listener of messages calls this to learn what changed. A change made outside changeMessages,
// such as the clear after a failed load, gives the default value, the same one loadMessages passes
// for a new first page.
MailMessagesChange MailController::messagesChange() const { return m_described ? m_change : MailMessagesChange{}; }

// apply has to change the list before it returns. m_changing is true only during that call, and
// the watch set up in the constructor copies it to m_described before the other listeners run.
void MailController::changeMessages(MailMessagesChange change, const std::function<void()>& apply) {
    m_change = std::move(change);
    m_changing = true;
    apply();
    m_changing = false;
}

// The query changes at once, the load waits for kSearchPause without typing. Each key restarts the
// timer, so a quickly typed word costs one load.
void MailController::search(const QString& text) {
    query.set(text);
    m_searchTimer->cancel();
    m_searchTimer->start(kSearchPause, [self = QPointer(this)] {
        if (self) common::detach(self->loadMessages(), QStringLiteral("search the mail"));
    });
}

void MailController::setFilter(MailFilter value) {
    filter.set(value);
    common::detach(loadMessages(), QStringLiteral("filter the mail"));
}

// A query of blanks only does not count as a search.
bool MailController::isSearching() const {
    const MailFilter& f = filter.value();
    return !query.value().trimmed().isEmpty() || f.unread || f.withAttachments || f.starred;
}

void MailController::selectFolder(const QString& id) {
    // Choosing the current folder again still counts while a tag is set: it removes the tag and
    // shows the whole folder.
    if (id == folderId.value() && !tagId.value()) return;
    folderId.set(id);
    tagId.set(std::nullopt);
    openMessage.set(std::nullopt);
    checkedIds.set({});
    common::detach(loadMessages(), QStringLiteral("load a folder"));
}

// Choosing the selected tag again clears it. Nothing is loaded, but the ticks go, because ticked
// rows may no longer be shown.
void MailController::selectTag(const QString& id) {
    tagId.set(tagId.value() == id ? std::nullopt : std::optional<QString>(id));
    checkedIds.set({});
}

QList<MailMessageEntity> MailController::shownMessages() const {
    if (!tagId.value()) return messages.value();
    QList<MailMessageEntity> shown;
    for (const MailMessageEntity& m : messages.value())
        if (m.tags.contains(*tagId.value())) shown.append(m);
    return shown;
}

std::optional<MailFolderEntity> MailController::folder() const {
    if (!mailbox.value()) return std::nullopt;
    for (const MailFolderEntity& f : mailbox.value()->folders)
        if (f.id == folderId.value()) return f;
    return std::nullopt;
}

std::optional<MailTagEntity> MailController::tagOf(const QString& id) const {
    if (!mailbox.value()) return std::nullopt;
    for (const MailTagEntity& t : mailbox.value()->tags)
        if (t.id == id) return t;
    return std::nullopt;
}

std::optional<QString> MailController::idOf(MailFolderKind kind) const {
    if (!mailbox.value()) return std::nullopt;
    const auto found = mailbox.value()->folderOf(kind);
    return found ? std::optional<QString>(found->id) : std::nullopt;
}

// The current user's address wins if it is not blank, then the mailbox's own. Before the mailbox
// has loaded there may be neither.
std::optional<MailAddressEntity> MailController::me() const {
    if (shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) {
        const auto& user = shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
        if (user && !user->email.trimmed().isEmpty())
            return MailAddressEntity{user->email.trimmed(), user->fullName().trimmed()};
    }
    if (!mailbox.value()) return std::nullopt;
    return mailbox.value()->address;
}

// Shows the message as the list knows it at once, then replaces it with the whole message or its
// conversation. If that load fails, the list's copy stays open.
QCoro::Task<> MailController::open(MailMessageEntity message) {
    auto alive = common::guard(this);
    // A reply to another conversation is closed; one that answers this message or its thread
    // stays. A new message answers nothing, so it is closed too, but closeCompose keeps its text.
    if (draft.value() && !draft.value()->answers(message)) closeCompose();
    openMessage.set(message);
    thread.assignAll({message});
    expandedIds.set({message.id});
    if (!message.isRead) common::detach(update(message, true, std::nullopt), QStringLiteral("mark the message read"));
    threadLoading.set(true);
    // If the user opens B while A is loading, A's answer finds B's id in openMessage and is
    // dropped.
    const auto stillOpen = [&] { return alive && openMessage.value() && openMessage.value()->id == message.id; };
    if (!message.threadId) {
        const auto whole = co_await callUseCase<mail_domain::GetMailMessageUseCase>(message.id);
        if (!stillOpen()) co_return;
        threadLoading.set(false);
        if (whole.isRight()) {
            // The update sent above may not have reached the server before this read, so the copy
            // is marked read here.
            const MailMessageEntity read = whole.right().copyWith(std::nullopt, true);
            openMessage.set(read);
            thread.assignAll({read});
        }
        co_return;
    }
    const auto conversation = co_await callUseCase<mail_domain::GetMailThreadUseCase>(*message.threadId);
    if (!stillOpen()) co_return;
    threadLoading.set(false);
    if (conversation.isLeft() || conversation.right().isEmpty()) co_return;
    const QList<MailMessageEntity>& list = conversation.right();
    thread.assignAll(list);
    // The last message, the one opened and the unread ones are unfolded. With A read, B opened, C
    // unread and D last, the ids are D, B, C, and A stays folded.
    QList<QString> expanded{list.last().id};
    const auto expand = [&](const QString& id) {
        if (!expanded.contains(id)) expanded.append(id);
    };
    expand(message.id);
    for (const MailMessageEntity& m : list)
        if (!m.isRead) expand(m.id);
    expandedIds.set(expanded);
    for (const MailMessageEntity& m : list)
        if (m.id == message.id) {
            openMessage.set(m.copyWith(std::nullopt, true));
            break;
        }
}

void MailController::closeMessage() {
    openMessage.set(std::nullopt);
    thread.clear();
}

// removeOne returns false when the id was not there, and then it is added.
void MailController::toggleExpanded(const MailMessageEntity& message) {
    QList<QString> ids = expandedIds.value();
    if (!ids.removeOne(message.id)) ids.append(message.id);
    expandedIds.set(ids);
}

}  // namespace mail
