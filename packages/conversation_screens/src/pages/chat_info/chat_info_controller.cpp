/*
 * Holds the state behind the details page of one conversation: its entity, its members, and the
 * shared items of each tab, loaded page by page. Calling init sets the id, subscribes to the live
 * entity and starts the first loads; later calls rely on that id. The groups on display are
 * derived from the selected tab's items and the search query, and their changes are announced
 * through m_groupsChanges. In nextCursors a missing key means the tab has not loaded successfully
 * yet, an empty value means its last page has arrived, and a cursor means more can be fetched.
 */
#include "conversation_screens/pages/chat_info/chat_info_controller.h"

#include <memory>

#include <QPointer>

#include "common/detach.h"
#include "conversation/calls/live_calls.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/voice/voice_player.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_domain/usecases/get_users_use_case.h"
#include "conversation_screens/routing/people_screens.h"
#include "conversation_screens/widgets/video_player_page.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"

namespace conversation {

using namespace conversation_domain;

namespace {
// Used in both directions: saveName emits an event under this name and onNewEvent reacts to it,
// each with the conversation id as payload.
const QString kChatInfoUpdated = QStringLiteral("conversationUpdated");
}  // namespace

ChatInfoController::ChatInfoController() : voicePlayer(new VoicePlayer(this)) {
    // Each tab starts with an empty list, so a lookup finds an entry before anything has loaded.
    QMap<ChatInfoTab, QList<ChatAttachmentViewItem>> empty;
    for (const ChatInfoTab tab : kAllChatInfoTabs) empty.insert(tab, {});
    items.set(std::move(empty));
    // First among the listeners: the screens find the groups of the new tab or query.
    m_tabWatch = selectedTab.listen([this](const ChatInfoTab&) { regroup(); });
    m_queryWatch = query.listen([this](const QString&) { regroup(); });
}

ChatInfoController::~ChatInfoController() = default;

void ChatInfoController::init(const QString& id) {
    conversationId = id;
    // Drops the subscription of an earlier init, so a repeated call does not leave two streams
    // feeding the same state.
    conversationSubscription.cancel();
    // The live stream is optional. Where it is not registered, the entity comes from the single
    // fetch in _loadConversation.
    if (common::ServiceLocator::instance().isRegistered<WatchConversationUseCase>()) {
        const auto watch = getUseCase<WatchConversationUseCase>();
        QPointer<ChatInfoController> self(this);
        conversationSubscription = watch->call(id).listen(
            [self](const ConversationEntity& entity) {
                // The id is compared with the current one because init may have moved on to
                // another conversation while an entity was still on its way.
                if (!self || self->isClosed() || entity.id != self->conversationId) return;
                // Must be read before the set below, which would make it false every time.
                const bool first = !self->conversation.value().has_value();
                self->conversation.set(entity);
                if (first) self->_loadContactPhone();
            },
            this);
    }
    _loadConversation();
    _loadPage(selectedTab.value());
}

void ChatInfoController::_loadConversation() {
    launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
        getUseCase<GetConversationUseCase>(), GetConversationUseCaseParams{conversationId}, {},
        [this](const common::Result<ConversationEntity>& result) {
            if (!result.isRight()) return;
            const auto& shown = conversation.value();
            // A fetched entity is used only when nothing is shown yet or another conversation is.
            // If the stream has already delivered this one, the fetch does not overwrite it.
            if (!shown || shown->id != result.right().id) conversation.set(result.right());
            _loadContactPhone();
        });
}

// Removing before appending keeps a tab in the list at most once, even if loading is set twice in
// a row.
void ChatInfoController::setLoading(ChatInfoTab tab, bool loading) {
    loadingTabs.update([&](QList<ChatInfoTab>& tabs) {
        tabs.removeAll(tab);
        if (loading) tabs.append(tab);
    });
}

void ChatInfoController::_loadPage(ChatInfoTab tab) {
    // The loading check keeps two requests from running with the same cursor, which would append
    // the same page twice.
    if (conversationId.isEmpty() || isLoading(tab)) return;
    const auto wireTab = sharedTab(tab);
    // A tab with no counterpart among the shared items is served by the member list, which has its
    // own request and no cursor.
    if (!wireTab) {
        _loadMembers();
        return;
    }
    setLoading(tab, true);
    // A missing key and a finished tab both yield an empty cursor here, which requests the first
    // page. Callers that want only further pages must rule out a finished tab first, as loadMore
    // does.
    const std::optional<QString> cursor = nextCursors.value(tab, std::nullopt);
    launchUseCase<SharedItemsPageEntity, GetSharedItemsUseCaseParams>(
        getUseCase<GetSharedItemsUseCase>(), GetSharedItemsUseCaseParams{conversationId, *wireTab, cursor, pageSize},
        {}, [this, tab, cursor](const common::Result<SharedItemsPageEntity>& result) {
            // Cleared before the failure check, so a failed load can be tried again. A failure
            // also leaves nextCursors untouched, and selecting the tab once more then repeats the
            // request.
            setLoading(tab, false);
            if (!result.isRight()) return;
            const SharedItemsPageEntity& page = result.right();
            QList<ChatAttachmentViewItem> taken;
            // Durations sent with voice items are collected under the view item's id and handed to
            // the player in one update rather than one per item.
            QHash<QString, std::chrono::milliseconds> known;
            for (const SharedItemEntity& item : page.items) {
                taken.append(ChatAttachmentViewItem::fromEntity(tab, item));
                if (tab == ChatInfoTab::voice && item.attachment && item.attachment->duration)
                    known.insert(taken.last().id, *item.attachment->duration);
            }
            if (!known.isEmpty()) voicePlayer->durations.update([&](auto& durations) { durations.insert(known); });
            // Stored before the items change, so whoever reacts to the new items already sees
            // whether another page exists.
            nextCursors.insert(tab, page.nextCursor);
            // The page goes at the end of the tab's items in place, and into the
            // groups before anyone hears of the items.
            items.update([&](QMap<ChatInfoTab, QList<ChatAttachmentViewItem>>& all) {
                QList<ChatAttachmentViewItem>& rows = all[tab];
                // A response to a request without a cursor replaces the tab's rows; one with a
                // cursor extends them.
                if (!cursor) rows.clear();
                // Index of the first new row. With 40 rows held and 20 arriving it is 40, and the
                // grouper is told to start there instead of going over the first 40 again.
                const qsizetype from = rows.size();
                rows.append(std::move(taken));
                // Rows of a tab that is no longer selected are only stored. Selecting it again
                // runs regroup, which picks them up.
                if (tab != selectedTab.value()) return;
                if (!cursor) {
                    // regroup reads items.value() while this update is still running, so it
                    // depends on the rows being edited in the stored map itself.
                    regroup();
                } else if (const auto changed = m_grouper.add(rows, from)) {
                    m_groupsChanges.add({.regrouped = false, .fromGroup = *changed});
                }
            });
        });
}

// Rebuilds the groups from scratch, since the grouper takes its query at construction. It works on
// rows already held and sends no request, so a search covers loaded items only.
void ChatInfoController::regroup() {
    m_grouper = ChatAttachmentGrouper(query.value());
    const auto rows = items.value().constFind(selectedTab.value());
    if (rows != items.value().constEnd()) m_grouper.add(*rows);
    m_groupsChanges.add({});
}

void ChatInfoController::_loadMembers() {
    // Needed besides the check in _loadPage because onNewEvent calls this method directly.
    if (isLoading(ChatInfoTab::members)) return;
    setLoading(ChatInfoTab::members, true);
    launchUseCase<QList<ConversationMemberEntity>, GetConversationMembersUseCaseParams>(
        getUseCase<GetConversationMembersUseCase>(), GetConversationMembersUseCaseParams{conversationId}, {},
        [this](const common::Result<QList<ConversationMemberEntity>>& result) {
            setLoading(ChatInfoTab::members, false);
            if (!result.isRight()) return;
            members.assignAll(sortedMembers(result.right()));
            // The empty cursor marks the members as loaded and complete: selectTab does not fetch
            // them again, loadMore stops, and onNewEvent knows there is a list to refresh.
            nextCursors.insert(ChatInfoTab::members, std::nullopt);
        });
}

// Looks up the phone number of the other person in a direct conversation by searching users for
// their email address.
void ChatInfoController::_loadContactPhone() {
    const auto& c = conversation.value();
    if (!c || c->kind != ConversationKind::dm || c->membersPreview.isEmpty()) return;
    const auto email = contactEmail();
    if (!email || email == lookedUpEmail) return;
    // Remembered before the request goes out. The stream and the single fetch both end up here,
    // and the second call with the same address returns early.
    lookedUpEmail = email;
    const QString contactSso = c->membersPreview.first().ssoId;
    launchUseCase<UsersPageEntity, GetUsersUseCaseParams>(
        getUseCase<GetUsersUseCase>(), GetUsersUseCaseParams{std::nullopt, *email}, {},
        [this, contactSso, email = *email](const common::Result<UsersPageEntity>& result) {
            if (!result.isRight()) return;
            std::optional<QString> phone;
            for (const UserEntity& user : result.right().users) {
                // An empty id never counts as a match; otherwise two users without one would be
                // taken for the same person.
                const bool sameSso = !contactSso.isEmpty() && user.ssoId == contactSso;
                if (sameSso || user.email.toLower() == email.toLower()) {
                    const QString trimmed = user.phone.value_or(QString()).trimmed();
                    // The first matching user ends the search even when their number is blank, in
                    // which case phone stays empty.
                    if (!trimmed.isEmpty()) phone = trimmed;
                    break;
                }
            }
            // Also set when nothing was found, which clears a number left from an earlier lookup.
            contactPhone.set(phone);
        },
        false);
}

void ChatInfoController::selectTab(ChatInfoTab tab) {
    // Setting the tab runs regroup through m_tabWatch, so rows already held are grouped before any
    // request starts.
    selectedTab.set(tab);
    if (!nextCursors.contains(tab)) _loadPage(tab);
}

void ChatInfoController::loadMore() {
    const ChatInfoTab tab = selectedTab.value();
    // Stops at the last page. Without this check the empty cursor would make _loadPage fetch the
    // first page again and replace all rows.
    if (nextCursors.contains(tab) && !nextCursors.value(tab)) return;
    _loadPage(tab);
}

void ChatInfoController::startSearch() { isSearching.set(true); }

QString ChatInfoController::onQueryChanged(const QString& text) {
    query.set(text);
    return text;
}

void ChatInfoController::cancelSearch() {
    isSearching.set(false);
    query.set(QString());
}

void ChatInfoController::startEditingName() {
    if (!canRename()) return;
    // Ends a running search first, so the page is not in search and rename mode at once.
    cancelSearch();
    nameController.set(conversation.value() ? conversation.value()->title.trimmed() : QString());
    isEditingName.set(true);
}

void ChatInfoController::saveName() {
    const QString name = nameController.value().trimmed();
    if (name.isEmpty() || isSavingName.value()) return;
    // An unchanged name closes the editor without a request: with the title "Team", typing " Team
    // " ends here.
    if (conversation.value() && name == conversation.value()->title.trimmed()) {
        cancelEditingName();
        return;
    }
    // While this is set, a second save is ignored and cancelEditingName does nothing.
    isSavingName.set(true);
    launchUseCase<common::Unit, RenameConversationUseCaseParams>(
        getUseCase<RenameConversationUseCase>(), RenameConversationUseCaseParams{conversationId, name}, {},
        [this, name](const common::Result<common::Unit>& result) {
            isSavingName.set(false);
            // On failure the editor stays open with the typed name, so the user can try again.
            if (!result.isRight()) {
                if (QWidget* context = shared::AppRouter::currentContext())
                    shared::AppRouter::showSnackBar(context, QStringLiteral("conversation_rename_failed"), true);
                return;
            }
            isEditingName.set(false);
            if (conversation.value()) {
                // Shows the new title at once by changing a copy and setting it, without waiting
                // for the stream.
                ConversationEntity renamed = *conversation.value();
                renamed.title = name;
                conversation.set(renamed);
            }
            emitEvent(shared::EventViewModel(kChatInfoUpdated, conversationId));
        });
}

void ChatInfoController::cancelEditingName() {
    if (!isSavingName.value()) isEditingName.set(false);
}

void ChatInfoController::startCall(bool video) {
    if (!canCall()) return;
    live_kit::CallsAppRouter::openCallPage(conversationId, title(), video);
}

bool ChatInfoController::opensOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The item is taken by value because the coroutine can outlive the caller's object. After each
// suspension the controller may be gone, hence the guarded pointer.
QCoro::Task<> ChatInfoController::open(ChatAttachmentViewItem item) {
    QPointer<ChatInfoController> self(this);
    if (selectedTab.value() == ChatInfoTab::voice) {
        if (item.url) co_await voicePlayer->toggle(item.id, *item.url);
        co_return;
    }
    const QString url = item.url.value_or(QString());
    QWidget* context = shared::AppRouter::currentContext();
    // Without a context to show the player in, a video falls through to the end of the method and
    // is opened as a web address.
    if (item.isVideo && !url.isEmpty() && context) {
        co_await VideoPlayerPage::open(context, item.title, url);
        co_return;
    }
    if (selectedTab.value() == ChatInfoTab::media && !item.isVideo && !url.isEmpty()) {
        auto gallery = std::make_shared<ChatAttachmentGallery>();
        QList<shared::FullscreenChatImage> shown;
        gallery->follow(groups(), true, shown);
        const QString tag = ChatAttachmentGallery::heroTag(item);
        // Stays -1 if the tapped picture is not among the grouped ones. It is worked out before
        // the list is moved away below.
        int initial = -1;
        for (qsizetype i = 0; i < shown.size() && initial < 0; ++i)
            if (shown.at(i).heroTag == tag) initial = int(i);
        auto images = std::make_unique<shared::Rx<QList<shared::FullscreenChatImage>>>(std::move(shown));
        // Pages the gallery loads near its end join it in place.
        auto* list = images.get();
        // Reaching the end of the gallery calls loadMore, the arriving page changes the groups,
        // and this listener adds the new pictures to the open gallery.
        common::Subscription watcher = m_groupsChanges.stream().listen(
            [self, list, gallery](const ChatAttachmentGroupsChange& change) {
                if (!self) return;
                list->update([&](QList<shared::FullscreenChatImage>& pictures) {
                    gallery->follow(self->groups(), change.regrouped, pictures);
                });
            },
            this);
        co_await shared::AppRouter::openFullscreenChatGallery(images.get(), initial, [self] {
            if (self) self->loadMore();
        });
        // The listener holds a raw pointer into images, so it is cancelled before that list is
        // destroyed at the end of this scope.
        watcher.cancel();
        co_return;
    }
    // Links and files come from other members: only web addresses go outside.
    const QUrl address(url);
    if (!opensOutside(address)) co_return;
    try {
        co_await shared::UrlLauncherUtils::launcher().launch(address, shared::LaunchMode::externalApplication);
    } catch (...) {
    }
}

void ChatInfoController::openContact(const QUrl& address) {
    // The address is passed as an argument, not captured: a coroutine keeps its parameters in its
    // own frame, whereas captures would vanish with the temporary lambda once this statement ends.
    common::detach(
        [](QUrl url) -> QCoro::Task<> {
            try {
                if (shared::UrlLauncherUtils::isAllowed(url))
                    co_await shared::UrlLauncherUtils::launcher().launch(url, shared::LaunchMode::platformDefault);
            } catch (...) {
            }
        }(address),
        QStringLiteral("contact address"));
}

void ChatInfoController::addMember() {
    // Gathers the people already known to belong, for the invite page. The member tab may not have
    // been loaded, so the preview members of the entity are added too, without duplicates.
    QStringList ids;
    for (const MemberViewItem& row : members.value())
        if (!row.ssoId.isEmpty() && !ids.contains(row.ssoId)) ids << row.ssoId;
    const auto& c = conversation.value();
    if (c)
        for (const auto& member : c->membersPreview)
            if (!ids.contains(member.ssoId)) ids << member.ssoId;
    common::detach(
        ConversationAppRouter::openInviteMembersPage(conversationId, ids, c && c->kind == ConversationKind::dm),
        QStringLiteral("invite members"));
}

void ChatInfoController::onLeft() {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    if (!navigator) return;
    // Goes back up to two pages, stopping early when the navigator has nothing left to pop.
    for (int i = 0; i < 2 && navigator->canPop(); ++i) navigator->pop();
}

QList<ChatInfoTab> ChatInfoController::tabs() const {
    const auto& c = conversation.value();
    // The condition spans the whole && expression, so while the conversation is still unknown all
    // tabs are offered.
    return c && c->kind == ConversationKind::dm ? kSharedChatInfoTabs : kAllChatInfoTabs;
}

QString ChatInfoController::emptyText() const {
    const QString label = shared::tr(labelKey(selectedTab.value())).toLower();
    // A query of blanks counts as no search and gives the plain empty text; a real one is shown
    // exactly as typed.
    if (!query.value().trimmed().isEmpty())
        return shared::tr(QStringLiteral("chat_details_no_match"), {query.value(), label});
    return shared::tr(QStringLiteral("chat_details_empty"), {label});
}

bool ChatInfoController::canAddMember() const {
    const auto& c = conversation.value();
    return c && (c->kind == ConversationKind::dm || c->kind == ConversationKind::group ||
                 c->kind == ConversationKind::channel);
}

bool ChatInfoController::canCall() const {
    const auto& c = conversation.value();
    // A new call is not offered while one that can be joined is already running in this
    // conversation.
    return c && c->canCall() && !hasJoinableCall(conversationId);
}

bool ChatInfoController::showsCalls() const {
    const auto& c = conversation.value();
    // True as long as the conversation is unknown, unlike canCall, which needs it loaded.
    return !(c && c->kind == ConversationKind::channel);
}

bool ChatInfoController::canRename() const {
    const auto& c = conversation.value();
    return c && c->kind == ConversationKind::group;
}

QString ChatInfoController::title() const {
    const auto& c = conversation.value();
    return c ? ConversationViewItem::fromEntity(*c).title : QString();
}

std::optional<QString> ChatInfoController::photoUrl() const {
    const auto& c = conversation.value();
    if (!c) return std::nullopt;
    // In a direct conversation the first preview member stands for the other person, whose photo
    // is used. Other kinds prefer the large photo and fall back to the normal one.
    if (c->kind == ConversationKind::dm)
        return c->membersPreview.isEmpty() ? std::nullopt : c->membersPreview.first().photoUrl;
    return c->photoLargeUrl ? c->photoLargeUrl : c->photoUrl;
}

bool ChatInfoController::isMeeting() const {
    const auto& c = conversation.value();
    return c && c->kind == ConversationKind::group && c->isMeeting;
}

std::optional<QString> ChatInfoController::contactEmail() const {
    const auto& c = conversation.value();
    if (!c || c->kind != ConversationKind::dm || c->membersPreview.isEmpty()) return std::nullopt;
    const QString email = c->membersPreview.first().email.trimmed();
    // A blank address becomes an empty optional, so callers need only one check.
    return email.isEmpty() ? std::nullopt : std::optional<QString>(email);
}

std::optional<MemberStatusEntity> ChatInfoController::contactStatus() const {
    const auto& c = conversation.value();
    if (!c || c->kind != ConversationKind::dm || c->membersPreview.isEmpty()) return std::nullopt;
    return c->membersPreview.first().activeStatus();
}

// Updates the local entity only and sends no request. It does nothing before the conversation has
// loaded.
void ChatInfoController::applyMuteChange(bool muted, const std::optional<common::DateTime>& until) {
    if (!conversation.value()) return;
    ConversationEntity changed = *conversation.value();
    changed.isMuted = muted;
    changed.mutedUntil = until;
    conversation.set(changed);
}

void ChatInfoController::onNewEvent(const shared::EventViewModel& event) {
    if (event.name != kChatInfoUpdated) return;
    const QString* id = event.dataAs<QString>();
    if (!id || *id != conversationId) return;
    _loadConversation();
    // Members are fetched again only if they were loaded before; otherwise opening their tab will
    // do it.
    if (nextCursors.contains(ChatInfoTab::members)) _loadMembers();
}

void ChatInfoController::onClose() {
    // The stream is cut and the player disposed of before the base class closes the controller.
    conversationSubscription.cancel();
    voicePlayer->dispose();
    BaseGetXController::onClose();
}

}  // namespace conversation
