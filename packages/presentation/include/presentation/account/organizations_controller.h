#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "presentation/account/organization_item.h"
#include "shared/framework/base_getx_controller.h"

namespace presentation {

// Loads the organisations of an e-mail address, marks the current one,
// reports the chosen one and makes it current. Each screen that lists
// organisations owns one.
class OrganizationsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static inline const QString kGetOrganizationsPendingId = QStringLiteral("getOrganizations");
    static inline const QString kLoginPendingId = QStringLiteral("login");

    explicit OrganizationsController(QObject* parent = nullptr) : BaseGetXController(parent) {}

    shared::Rx<OrganizationSelectableList> organizations;

    // Replaces `organizations` with the organisations of `email`; a failure
    // keeps the previous rows (and shows the error snack bar).
    QCoro::Task<> getOrganizations(QString email);

    // True when a row is selected; then `onSelect`, when given, gets its organisation.
    bool validateButton(const std::function<void(const OrganizationItem&)>& onSelect = {}) const;

    // Makes `item` the current organisation; `onDone` runs once stored.
    void changeOrganization(const OrganizationItem& item, std::function<void()> onDone = {});
};

}  // namespace presentation
