/*
 * Loads and stores onboarding progress, fetches templates and summary statistics, and uploads a
 * picture in two stages. A passed step goes from markOnboardingPassed to setTutorialState, which
 * merges it into the known state, stores the whole and reads it back, so onboardingState reflects
 * what the storage returned. An upload first creates an attachment to learn its id and address,
 * and loadFile then sends the file there. The coroutines test a guard before touching members
 * again after a wait.
 */
#include "networking/controllers/nomenclature_controller.h"

#include <QPointer>

#include "common/guard.h"
#include "common/logger.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "domain/modules/templates/usecases/template_use_cases.h"
#include "domain/modules/user_settings/usecases/user_settings_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/util/model_mapping.h"

namespace networking {

// Without a user nothing is asked for, and when nothing is stored the held state stays as it was,
// possibly empty.
QCoro::Task<> NomenclatureNetworkingController::getTutorialState() {
    const auto id = currentCoreUserId();
    if (!id) co_return;
    auto alive = common::guard(this);
    auto useCase = getUseCase<domain::GetTutorialsPassedUseCase>();
    const std::optional<domain::OnboardingStateEntity> stored = co_await useCase->call(*id);
    if (!alive || !stored) co_return;
    onboardingState.set(OnboardingStateEntityExtension::entityToModel(*stored));
    onboardingState.refresh();
}

// Works on its own copy and only ever sets a flag, so merging a step cannot undo another one.
OnboardingStateViewModel NomenclatureNetworkingController::withPassed(OnboardingStateViewModel state,
                                                                      OnboardingStateType step) {
    switch (step) {
        case OnboardingStateType::home: state.homePagePassed = true; break;
        case OnboardingStateType::contacts: state.contactsPagePassed = true; break;
        case OnboardingStateType::reminders: state.createReminderPassed = true; break;
        case OnboardingStateType::addContact: state.createContactPassed = true; break;
    }
    return state;
}

// Setting the flag of a step already passed changes nothing, so an equal copy means passed. With
// contactsPagePassed true, the contacts step leaves the copy equal and gives true; with it false,
// the copy differs. A state not loaded yet counts as not passed.
bool NomenclatureNetworkingController::isPassed(OnboardingStateType step) const {
    const auto& state = onboardingState.value();
    if (!state) return false;
    return withPassed(*state, step) == *state;
}

QCoro::Task<> NomenclatureNetworkingController::setTutorialState(OnboardingStateType step) {
    auto alive = common::guard(this);
    // A stored state not read yet is read first: its passed steps stay.
    if (!onboardingState.value()) co_await getTutorialState();
    if (!alive) co_return;
    // When nothing is stored even after the read, the step is added to a fresh state that carries
    // just the user's id, if there is one.
    OnboardingStateViewModel state;
    if (onboardingState.value()) {
        state = *onboardingState.value();
    } else if (const auto id = currentCoreUserId()) {
        state.userId = QString::number(*id);
    }
    auto useCase = getUseCase<domain::SetTutorialsPassedUseCase>();
    // The whole state is sent, not the single step: with home already passed, storing contacts
    // sends both flags as true.
    co_await useCase->call(OnboardingStateModelExtension::modelToEntity(withPassed(std::move(state), step)));
    if (!alive) co_return;
    // Reads the state back, so that listeners of onboardingState learn of the new step.
    co_await getTutorialState();
}

QCoro::Task<> NomenclatureNetworkingController::markOnboardingPassed(OnboardingStateType step) {
    // Looks at the held state only. If that is not loaded yet, a step already stored is written
    // once more, and setTutorialState reads the stored flags first to keep them.
    const bool passed = isPassed(step);
    common::consoleLog(QStringLiteral("markOnboardingPassed ") + textForm(step) + QStringLiteral(" to ") +
                       (passed ? QStringLiteral("false") : QStringLiteral("true")));
    if (passed) co_return;
    co_await setTutorialState(step);
}

QCoro::Task<> NomenclatureNetworkingController::getTemplates() {
    auto alive = common::guard(this);
    const auto id = currentCoreUserId();
    auto useCase = getUseCase<domain::GetAllTemplatesUseCase>();
    // Without a user the templates are asked for with an empty id.
    const auto result = co_await useCase->call({id ? QString::number(*id) : QString()});
    if (!alive) co_return;
    if (result.isLeft()) {
        // The templates loaded earlier stay in place after a failure.
        handleResponse(result.left(), true);
        co_return;
    }
    QList<shared::TemplateViewItem> items;
    for (const domain::TemplateEntity& t : result.right())
        items.append(shared::TemplateViewItem::fromTemplate(t.id.value_or(0), t.titleKey.value_or(QString()),
                                                            t.subject.value_or(QString()), t.body.value_or(QString()),
                                                            t.templateType.value_or(QString())));
    templates.assignAll(std::move(items));
}

// The statistics are both returned and kept in summaryStatistics. A failure, or a controller
// destroyed during the wait, gives nullopt, and onDone is not called.
QCoro::Task<std::optional<SummaryStatisticsViewItem>> NomenclatureNetworkingController::getSummaryStatistic(
    std::function<void()> onDone) {
    auto alive = common::guard(this);
    auto useCase = getUseCase<domain::GetSummaryUseCase>();
    const common::Result<domain::SummaryEntity> result = co_await useCase->call();
    if (!alive) co_return std::nullopt;
    if (result.isLeft()) {
        handleResponse(result.left(), true);
        co_return std::nullopt;
    }
    const SummaryStatisticsViewItem statistics = EntityViewItemExtension::entityToItem(result.right());
    // Both held values are set before onDone runs, so the callback can read them.
    summaryStatistics.update([&](auto& held) { held = statistics; });
    summaryActivity.update([&](auto& held) { held = EntityViewItemExtension::entityToActivityItem(result.right()); });
    if (onDone) onDone();
    co_return statistics;
}

// The id reaches onDone only after the file itself was sent; a failure in either stage ends the
// upload without calling it.
void NomenclatureNetworkingController::uploadFile(const QString& file, std::function<void(qint64)> onDone) {
    // The answer may come after the controller is gone, and loadFile is a member, so the pointer
    // is tested first.
    QPointer<NomenclatureNetworkingController> self(this);
    // Every picture is made under one name, whatever the file is called.
    launchUseCase<domain::AttachmentEntity, domain::UploadFileParams>(
        getUseCase<domain::UploadFileUseCase>(), domain::UploadFileParams{QStringLiteral("image.png")},
        {QStringLiteral("uploadFile")},
        [self, file, onDone = std::move(onDone)](const common::Result<domain::AttachmentEntity>& made) {
            if (!self || made.isLeft()) return;
            const domain::AttachmentEntity& attachment = made.right();
            // The upload address is preferred; when it is missing or empty, the attachment's file
            // field serves as the address.
            const QString url =
                attachment.uploadUrl && !attachment.uploadUrl->isEmpty() ? *attachment.uploadUrl : attachment.file;
            // Carried into the second stage, whose own answer is only a bool. An attachment
            // without an id is reported as 0.
            const qint64 id = attachment.id.value_or(0);
            self->loadFile(
                file,
                [onDone, id] {
                    if (onDone) onDone(id);
                },
                url);
        });
}

void NomenclatureNetworkingController::loadFile(const QString& file, std::function<void()> onLoaded,
                                                const QString& url) {
    launchUseCase<bool, domain::LoadMediaParams>(getUseCase<domain::LoadMediaUseCase>(),
                                                 domain::LoadMediaParams{url, file}, {QStringLiteral("getConnections")},
                                                 [onLoaded = std::move(onLoaded)](const common::Result<bool>& sent) {
                                                     // A send the repository reports as not done is no upload either.
                                                     if (sent.isRight() && sent.right() && onLoaded) onLoaded();
                                                 });
}

void NomenclatureNetworkingController::reset() {
    // Emptied so that the next setTutorialState reads the stored state first, instead of adding
    // its step to flags held from before.
    onboardingState.set(std::nullopt);
    summaryStatistics.set(std::nullopt);
    summaryActivity.set(std::nullopt);
    templates.clear();
}

}  // namespace networking
