/*
 * Keeps a searchable, paged list of colleagues and the set picked from it. A change of the search
 * text restarts a timer, whose timeout asks for the first page; loadMore() asks for the page after
 * the last one answered. Both go through _fetch(), which filters the answer and hands the rows to
 * _showPage(), and that writes the same rows to the item model and to the users list. isLoading,
 * isLoadingMore and nextPage together decide whether a further page may be asked for.
 */
#include "conversation_screens/pickers/colleague_picker_controller.h"

#include "conversation_domain/usecases/get_users_use_case.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"

namespace conversation {

using conversation_domain::GetUsersUseCase;
using conversation_domain::GetUsersUseCaseParams;
using conversation_domain::UsersPageEntity;

ColleaguePickerController::ColleaguePickerController(QObject* parent) : BaseGetXController(parent) {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDebounce);
    connect(&m_debounce, &QTimer::timeout, this, [this] { loadUsers(); });
}

void ColleaguePickerController::onInit() {
    BaseGetXController::onInit();
    m_searchSubscription = search.listen([this](const QString&) { m_debounce.start(); }, this);
    loadUsers();
}

void ColleaguePickerController::onClose() {
    // A timeout left pending would still start a request after closing.
    m_debounce.stop();
    m_searchSubscription = {};
    BaseGetXController::onClose();
}

// Empty when no provider is registered or no user is loaded; _fetch() then leaves no row out as
// the user's own.
std::optional<QString> ColleaguePickerController::currentSsoId() {
    if (!shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) return std::nullopt;
    const auto& user = shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
    if (!user) return std::nullopt;
    return user->ssoId;
}

void ColleaguePickerController::loadUsers() {
    isLoading.set(true);
    // The old position belongs to the former list. If this load fails it stays empty, so
    // loadMore() does nothing.
    nextPage.reset();
    _fetch([this](const QList<ColleagueViewItem>& rows) { _showPage(rows, true); }, std::nullopt);
}

void ColleaguePickerController::loadMore() {
    if (!nextPage || isLoading.value() || isLoadingMore.value()) return;
    isLoadingMore.set(true);
    _fetch([this](const QList<ColleagueViewItem>& rows) { _showPage(rows, false); }, nextPage);
}

void ColleaguePickerController::_showPage(const QList<ColleagueViewItem>& rows, bool first) {
    if (first) {
        m_model.replaceAll(rows);
        users.assignAll(rows);
    } else {
        m_model.append(rows);
        users.addAll(rows);
    }
}

void ColleaguePickerController::toggle(const ColleagueViewItem& item) {
    selection.update([&](ColleagueSelection& s) {
        // Matched by id alone, so a row fetched again with a changed name still takes out the
        // earlier pick.
        const qsizetype removed = s.items.removeIf([&](const ColleagueViewItem& i) { return i.id == item.id; });
        if (removed == 0) s.items.append(item);
    });
}

void ColleaguePickerController::_fetch(std::function<void(const QList<ColleagueViewItem>&)> onPage,
                                       std::optional<qint64> page) {
    const QString asked = search.value().trimmed();
    const std::optional<QString> me = currentSsoId();
    GetUsersUseCaseParams params;
    params.page = page;
    if (!asked.isEmpty()) params.search = asked;
    launchUseCase<UsersPageEntity, GetUsersUseCaseParams>(
        getUseCase<GetUsersUseCase>(), params, {},
        [this, asked, me, onPage = std::move(onPage)](const common::Result<UsersPageEntity>& result) {
            // An answer for another text than the one now searched for changes nothing.
            if (asked != search.value().trimmed()) return;
            if (result.isRight()) {
                const UsersPageEntity& answer = result.right();
                nextPage = answer.next;
                QList<ColleagueViewItem> rows;
                rows.reserve(answer.users.size());
                for (const auto& user : answer.users) {
                    // A page can therefore yield fewer rows than it has users, even none, while
                    // nextPage is set.
                    if (!user.isActive || user.archived || !user.ssoId || user.ssoId->isEmpty()) continue;
                    if (me && *user.ssoId == *me) continue;
                    rows.append(ColleagueViewItem::fromEntity(user));
                }
                onPage(rows);
            }
            // Reached after a failure too, which keeps the rows already shown. An outdated answer
            // returns earlier and leaves both flags to the answer for the current text.
            isLoading.set(false);
            isLoadingMore.set(false);
        });
}

}  // namespace conversation
