#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "hrm_domain/entities/hrm_candidate_entity.h"
#include "shared/framework/base_getx_controller.h"

namespace hrm {

// The controller of one candidate's page: loads the candidate with its latest
// job application and runs the two hiring actions on that application, one
// at a time, reloading after each success. It shows nothing itself; the page
// tells the outcomes. Its use cases are called directly, without pending ids.
class HrmCandidateController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit HrmCandidateController(qint64 candidateId, QObject* parent = nullptr)
        : BaseGetXController(parent), candidateId(candidateId) {}

    const qint64 candidateId;
    // The last candidate loaded; never cleared once set.
    shared::Rx<std::optional<hrm_domain::HrmCandidateEntity>> candidate;
    // The last load failed while no candidate had been loaded.
    shared::Rx<bool> failed{false};
    // An action runs.
    shared::Rx<bool> busy{false};

    void onInit() override;

    // Loads the candidate. Loads may overlap; only the newest one's answer is
    // applied, so an older answer arriving later cannot put back what an
    // action changed.
    QCoro::Task<> load();
    // Moves the application on to the next stage; true when it was.
    QCoro::Task<bool> advance(qint64 applicationId);
    // Refuses the application with the comment as typed and the reason, if
    // any; true when it was refused.
    QCoro::Task<bool> refuse(qint64 applicationId, QString comment, std::optional<qint64> reasonId);

private:
    // Runs one action unless another runs (then false at once, nothing sent);
    // on success reloads before it answers true.
    QCoro::Task<bool> _act(std::function<QCoro::Task<common::Result<common::Unit>>()> action);

    int m_loadSeq = 0;
};

}  // namespace hrm
