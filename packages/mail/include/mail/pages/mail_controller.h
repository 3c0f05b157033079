#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QString>

#include "mail/pages/mail_draft.h"
#include "mail_domain/entities/mail_filter.h"
#include "mail_domain/entities/mail_message_entity.h"
#include "mail_domain/entities/mailbox_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/held_ids.h"
#include "shared/framework/one_shot_timer.h"
#include "shared/framework/rx.h"

namespace mail {

// What the latest change of the listed messages was, for the list that shows
// them: a page taken in, or messages whose flags changed in place; anything
// else (a first page, messages taken out, a change made elsewhere) is told as
// replaced.
struct MailMessagesChange {
    enum class Kind { replaced, appended, updated, removed };
    Kind kind = Kind::replaced;
    qsizetype from = 0;                              // appended: the first message added
    QList<mail_domain::MailMessageEntity> messages;  // updated: each as it is now
    QList<QString> ids;                              // removed: the messages taken out
};

// The mail client's one controller: the mailbox, the selected folder or tag,
// the listed messages and their paging, search and filter, the checked
// messages, the open conversation, the drag in progress and the draft. Every
// pane reads it and calls it; no pane keeps mail data of its own. It calls
// the mail use cases directly (no pending ids, no error snack bars):
// failures show through its state.
//
// Replies of loads are told apart by generation: only the latest first page
// is applied, a next page only when no first page started after it, and a
// thread only while its message is still open.
//
// The listed messages have no window: every page taken in stays listed until
// the next first page. The service pages by position from the newest
// message, so rows let go could not be asked for again as they were once new
// mail has come, and a row is a few texts.
class MailController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    static constexpr std::chrono::milliseconds kSearchPause{300};
    static constexpr int kMaxSuggestions = 6;
    // The tag of the controller registry.
    static inline const QString kTag = QStringLiteral("mail");

    using Clock = std::function<QDateTime()>;
    // Runs a task after the frame being drawn now.
    using FrameEnd = std::function<void(QObject* context, std::function<void()> task)>;

    // Without a timer the pause runs on the event loop; without a clock the
    // time is the computer's; without a frame end, after the posted events.
    explicit MailController(std::unique_ptr<shared::OneShotTimer> searchTimer = nullptr, Clock clock = nullptr,
                            FrameEnd frameEnd = nullptr, QObject* parent = nullptr);
    ~MailController() override;

    shared::Rx<std::optional<mail_domain::MailboxEntity>> mailbox;
    shared::Rx<QString> folderId;
    shared::RxList<mail_domain::MailMessageEntity> messages;
    shared::Rx<std::optional<mail_domain::MailMessageEntity>> openMessage;
    shared::Rx<QString> query;
    shared::Rx<mail_domain::MailFilter> filter;
    shared::Rx<std::optional<QString>> tagId;
    // A set in the order of insertion.
    shared::Rx<QList<QString>> checkedIds;
    shared::Rx<bool> loading{false};
    shared::Rx<bool> hasMore{false};
    shared::Rx<bool> loadingMore{false};
    shared::Rx<std::optional<mail_domain::MailAccessError>> accessError;
    shared::Rx<bool> failed{false};
    shared::Rx<bool> threadLoading{false};
    shared::RxList<mail_domain::MailMessageEntity> thread;
    shared::Rx<QList<QString>> expandedIds;
    shared::Rx<bool> sidebarCollapsed{false};
    shared::Rx<std::optional<MailDragData>> dragData;
    shared::Rx<std::optional<QString>> dropHint;
    shared::Rx<MailDraftPtr> draft;
    // The draft of a new message, kept while its composer is closed.
    MailDraftPtr newDraft;

    void onInit() override;
    void onClose() override;

    // Loading and reading.
    QCoro::Task<> loadMailbox();
    QCoro::Task<> loadMessages();
    QCoro::Task<> loadMore();
    void search(const QString& text);
    void setFilter(mail_domain::MailFilter value);
    void selectFolder(const QString& id);
    void selectTag(const QString& id);
    QCoro::Task<> open(mail_domain::MailMessageEntity message);
    void closeMessage();
    void toggleExpanded(const mail_domain::MailMessageEntity& message);

    bool isSearching() const;
    QList<mail_domain::MailMessageEntity> shownMessages() const;
    std::optional<mail_domain::MailFolderEntity> folder() const;
    std::optional<mail_domain::MailTagEntity> tagOf(const QString& id) const;
    std::optional<QString> idOf(mail_domain::MailFolderKind kind) const;
    std::optional<mail_domain::MailAddressEntity> me() const;
    int loadGeneration() const { return m_loadGeneration; }
    // The latest change of `messages`, read by their listeners.
    MailMessagesChange messagesChange() const;
    QDateTime now() const { return m_clock(); }

    // Changes.
    QCoro::Task<> toggleStar(mail_domain::MailMessageEntity message);
    QCoro::Task<> toggleRead(mail_domain::MailMessageEntity message);
    QCoro::Task<> move(mail_domain::MailMessageEntity message, QString folderId);
    QCoro::Task<> moveTo(mail_domain::MailMessageEntity message, mail_domain::MailFolderKind kind);
    // Dropped messages leave the list at once; the result is the number of
    // moves the server refused (the reload that ends the drop lists those again).
    QCoro::Task<int> moveMessages(QList<mail_domain::MailMessageEntity> dropped, QString folderId);
    // The number of stars the server refused.
    QCoro::Task<int> starMessages(QList<mail_domain::MailMessageEntity> dropped);
    QCoro::Task<> moveChecked(QString folderId);
    QCoro::Task<> moveCheckedTo(mail_domain::MailFolderKind kind);
    QCoro::Task<> readChecked();
    QCoro::Task<> markAllRead();
    void toggleChecked(const mail_domain::MailMessageEntity& message);
    void toggleCheckAll();

    // Drafts and sending.
    void startCompose(std::optional<MailReplyKind> kind = std::nullopt,
                      std::optional<mail_domain::MailMessageEntity> replyTo = std::nullopt);
    void closeCompose();
    void discardCompose();
    // Sends the message; a reply (to one or to all) of the shown draft joins
    // the answered message's conversation. True when it was sent.
    QCoro::Task<bool> send(QString body, QList<mail_domain::MailAddressEntity> cc, QString subject,
                           QList<mail_domain::MailAddressEntity> to, QList<mail_domain::MailAddressEntity> bcc = {});
    // At most six addresses for a typed text: the directory's first, then the
    // open conversation's and the list's; never the own address or a chosen one.
    QCoro::Task<QList<mail_domain::MailAddressEntity>> suggestRecipients(QString text,
                                                                         QList<mail_domain::MailAddressEntity> chosen);

private:
    QCoro::Task<> update(mail_domain::MailMessageEntity message, std::optional<bool> isRead,
                         std::optional<bool> isStarred, bool* failedOut = nullptr);
    // Reloads the first page and the counts together.
    QCoro::Task<> reloadAll();
    // Moves each id in order; the number of refused moves.
    QCoro::Task<int> moveEach(QList<QString> ids, QString folderId);
    void drop(MailDraftPtr draft);
    void removeChecked(const QList<QString>& ids);
    static QString messageId(const mail_domain::MailMessageEntity& m) { return m.id; }
    // Runs `apply`, a change of `messages`, as `change`.
    void changeMessages(MailMessagesChange change, const std::function<void()>& apply);

    std::unique_ptr<shared::OneShotTimer> m_searchTimer;
    Clock m_clock;
    FrameEnd m_frameEnd;
    int m_loadGeneration = 0;
    // The ids of `messages`, so that a page looks up only its own.
    shared::HeldIds<mail_domain::MailMessageEntity, QString> m_held{messages, messageId};
    MailMessagesChange m_change;
    bool m_changing = false;   // while a change described by m_change runs
    bool m_described = false;  // whether m_change describes the latest change
    common::Subscription m_messagesWatch;
};

}  // namespace mail
