#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "networking/util/enums.h"
#include "networking/view_items/form_items.h"
#include "networking/view_models/view_models.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/view_models.h"

namespace networking {

// The mini-app's shared data: which guided tours the user passed, the home
// summary, the user's e-mail templates, and the upload of a picked photo.
// Constructing it loads nothing.
class NomenclatureNetworkingController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::Rx<std::optional<OnboardingStateViewModel>> onboardingState;
    shared::RxList<shared::TemplateViewItem> templates;
    // The home summary's counters and its activity (ring, counters, week
    // charts), none until "statistics/home-summary/" answered once.
    shared::Rx<std::optional<SummaryStatisticsViewItem>> summaryStatistics;
    shared::Rx<std::optional<SummaryActivityViewItem>> summaryActivity;

    // The stored state of the signed-in user into onboardingState; none
    // stored (or no user known) keeps it as it is.
    QCoro::Task<> getTutorialState();
    // Stores the state with `step` passed, then reads it back. The stored
    // state is read first when none is held, so no step passed before is lost.
    QCoro::Task<> setTutorialState(OnboardingStateType step);
    // `step` passed once: stored only when the held state does not have it yet.
    QCoro::Task<> markOnboardingPassed(OnboardingStateType step);
    bool isPassed(OnboardingStateType step) const;
    // Loads the home summary: on success both summaries are set, `onDone`
    // runs and the counters are returned; a failure shows its message, keeps
    // what was held and returns none without calling `onDone`.
    QCoro::Task<std::optional<SummaryStatisticsViewItem>> getSummaryStatistic(std::function<void()> onDone = {});
    // The user's templates (the built-in ones stored when none are).
    QCoro::Task<> getTemplates();
    // A picked photo to the service: an attachment made as "image.png" under
    // "uploadFile", then the file's bytes sent to its upload address (its
    // file address when it has none); `onDone` gets the attachment's id (0
    // when it has none). A failure of either step is shown and ends it.
    void uploadFile(const QString& file, std::function<void(qint64)> onDone);
    // Sends the file to `url` under "getConnections"; `onLoaded` once it is there.
    void loadFile(const QString& file, std::function<void()> onLoaded, const QString& url);

    // Back to the constructed state, at sign-out and when the organisation changes.
    void reset();

    static OnboardingStateViewModel withPassed(OnboardingStateViewModel state, OnboardingStateType step);
};

}  // namespace networking
