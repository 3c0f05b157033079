/*
 * Loads the organizations for an email as selectable rows, hands out the chosen one and switches
 * to another. getOrganizations() runs in two steps: it first asks for the current domain, whose
 * failure is only logged, then fetches the list and marks the matching row, which validateButton()
 * later reads.
 */
#include "presentation/account/organizations_controller.h"

#include "common/guard.h"
#include "super_domain/usecases/organization_use_cases.h"

namespace presentation {

using namespace super_domain;

// The email comes by value, since a reference could dangle once the coroutine is suspended.
QCoro::Task<> OrganizationsController::getOrganizations(QString email) {
    auto alive = common::guard(this);
    std::optional<QString> currentDomain;
    try {
        currentDomain = (co_await getUseCase<GetCurrentOrganizationUseCase>()->call()).domainName;
    } catch (const std::exception& error) {
        common::consoleLog(QStringLiteral("getOrganizations: no current organisation: ") +
                           QString::fromUtf8(error.what()));
    }
    // The controller may be gone after the wait, and everything below uses it.
    if (!alive) co_return;
    launchUseCase<QList<OrganizationEntity>, GetOrganizationsUseCaseParams>(
        getUseCase<GetOrganizationsUseCase>(), GetOrganizationsUseCaseParams{email}, {kGetOrganizationsPendingId},
        [this, currentDomain](const common::Result<QList<OrganizationEntity>>& result) {
            result.forEach([&](const QList<OrganizationEntity>& entities) {
                OrganizationSelectableList list;
                for (qsizetype i = 0; i < entities.size(); ++i) {
                    const OrganizationEntity& entity = entities.at(i);
                    // With domains a, b and c, a current domain b marks the second row, and x
                    // marks none. Only when the current domain could not be read is the first row
                    // marked.
                    const bool selected = currentDomain ? entity.domainName == *currentDomain : i == 0;
                    list.items.append(
                        makeOrganizationRow({entity.id, entity.name, entity.domainName, entity.imageUrl, selected}));
                }
                organizations.update([&list](OrganizationSelectableList& shown) { shown = std::move(list); });
            });
        });
}

bool OrganizationsController::validateButton(const std::function<void(const OrganizationItem&)>& onSelect) const {
    const auto selected = organizations.value().selectedItem();
    if (!selected) return false;
    // An empty onSelect still gives true when a row is selected.
    if (onSelect) onSelect(selected->value);
    return true;
}

void OrganizationsController::changeOrganization(const OrganizationItem& item, std::function<void()> onDone) {
    launchUseCaseNoEitherNoReturn<SetOrganizationUseCaseParams>(getUseCase<SetOrganizationUseCase>(),
                                                                SetOrganizationUseCaseParams{item.domainName, item.id},
                                                                {kLoginPendingId}, [onDone = std::move(onDone)] {
                                                                    if (onDone) onDone();
                                                                });
}

}  // namespace presentation
