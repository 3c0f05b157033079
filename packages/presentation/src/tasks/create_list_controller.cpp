/*
 * Holds the form for a new project list, derives a key from its name and sends the form to the
 * create use case. Listeners on name and key keep canCreate up to date, and create() refuses to
 * run while that is false or a request is under way. A server error is reduced to one readable
 * text for the caller.
 */
#include "presentation/tasks/create_list_controller.h"

#include <cmath>

#include <QRegularExpression>

#include "common/guard.h"
#include "guarded_call.h"
#include "tms_domain/usecases/create_project_use_case.h"

namespace presentation {

namespace {

// Searches depth first for a text that is not blank. {"name": ["", "Taken"]} gives "Taken";
// numbers, booleans and null are passed over.
std::optional<QString> firstText(const common::Json& value) {
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }
    if (value.is_array() || value.is_object()) {
        for (const auto& item : value)
            if (auto text = firstText(item)) return text;
    }
    return std::nullopt;
}

}  // namespace

void CreateListController::onInit() {
    BaseGetXController::onInit();
    m_listeners.push_back(name.listen(
        [this](const QString& text) {
            if (!keyEdited) {
                const QString derived = keyFrom(text);
                if (key.value() != derived) key.set(derived);
            }
            updateCanCreate();
        },
        this));
    m_listeners.push_back(key.listen([this](const QString&) { updateCanCreate(); }, this));
    updateCanCreate();
}

// One part gives its first three characters, "Marketing" to "MAR"; several give up to four
// initials, "Mobile App 2" to "MA2". Characters outside ASCII letters and digits separate parts,
// so a name without any of those gives an empty key.
QString CreateListController::keyFrom(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+"));
    const QStringList parts = name.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    if (parts.size() == 1) return parts.first().left(3).toUpper();
    QString key;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, parts.size()); ++i) key += parts[i].at(0);
    return key.toUpper();
}

// Emptying the key hands it back to the derivation, which runs at the next change of the name.
void CreateListController::onKeyEdited(const QString& text) { keyEdited = !text.trimmed().isEmpty(); }

void CreateListController::updateCanCreate() {
    canCreate.set(!name.value().trimmed().isEmpty() && !key.value().trimmed().isEmpty());
}

// A comma counts as a decimal point: "1,5" becomes 1.5 hours and 90 minutes. Empty, unreadable,
// zero or negative input means no budget.
std::optional<qint64> CreateListController::budgetMinutes() const {
    QString text = hours.value().trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
    return std::llround(value * 60);
}

QCoro::Task<CreateListResult> CreateListController::create() {
    if (!canCreate.value() || isCreating.value()) co_return CreateListResult{};
    isCreating.set(true);
    auto alive = common::guard(this);
    const tms_domain::NewProject project{name.value(),    key.value(),     description.value(), startDate.value(),
                                         dueDate.value(), budgetMinutes(), visibility.value()};
    const auto result = co_await tasks_detail::guardedCall<std::optional<tms_domain::ProjectEntity>>(
        [this, project] { return getUseCase<tms_domain::CreateProjectUseCase>()->call(project); });
    if (!alive) co_return CreateListResult{};
    isCreating.set(false);
    if (result.isLeft()) co_return CreateListResult{false, reason(result.left()), std::nullopt};
    co_return CreateListResult{true, std::nullopt, result.right()};
}

std::optional<QString> CreateListController::reason(const common::FailurePtr& failure) {
    const auto* server = failure ? failure->as<common::ServerFailure>() : nullptr;
    if (!server || !server->errorObject()) return std::nullopt;
    return firstText(*server->errorObject());
}

}  // namespace presentation
