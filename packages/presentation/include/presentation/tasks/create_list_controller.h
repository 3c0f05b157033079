#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>

#include "common/failure.h"
#include "shared/framework/base_getx_controller.h"
#include "tms_domain/entities/new_project.h"
#include "tms_domain/entities/project_entity.h"

namespace presentation {

// What a creation answered.
struct CreateListResult {
    bool created = false;
    std::optional<QString> error;
    std::optional<tms_domain::ProjectEntity> project;
    bool operator==(const CreateListResult&) const = default;
};

// The new-list form: the texts as typed, the dates, the visibility, and the
// key kept in step with the name until the user types one of their own.
class CreateListController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::Rx<QString> name;
    shared::Rx<QString> key;
    shared::Rx<QString> description;
    shared::Rx<QString> hours;
    shared::Rx<std::optional<QDate>> startDate{std::nullopt};
    shared::Rx<std::optional<QDate>> dueDate{std::nullopt};
    shared::Rx<tms_domain::ProjectVisibility> visibility{tms_domain::ProjectVisibility::public_};
    shared::Rx<bool> isCreating{false};
    shared::Rx<bool> canCreate{false};
    bool keyEdited = false;

    void onInit() override;

    // "Website" gives "WEB", "Q3 plan 7" "QP7", "!!!" nothing.
    static QString keyFrom(const QString& name);
    // The key field's change by the user: a key of their own while it is not blank.
    void onKeyEdited(const QString& text);
    // The budget in minutes: the hours text ("," or "." as the point) times 60,
    // rounded; none when empty, zero or not a number.
    std::optional<qint64> budgetMinutes() const;
    QCoro::Task<CreateListResult> create();
    // The first non-blank text of a refused request's body, depth first.
    static std::optional<QString> reason(const common::FailurePtr& failure);

private:
    void updateCanCreate();
    std::vector<common::Subscription> m_listeners;
};

}  // namespace presentation
