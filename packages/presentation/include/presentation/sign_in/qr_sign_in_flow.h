#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>

#include "auth_domain/entities/qr_login_result_entity.h"
#include "auth_domain/entities/qr_login_session_entity.h"
#include "common/pause.h"
#include "shared/framework/rx.h"

namespace presentation {

// Where the desktop QR sign-in stands.
enum class QrSignInStage { loading, showing, scanned, signingIn, denied, failed };

// The desktop QR sign-in's work for the sign-in controller: opens a session
// at the service, polls for the other device's decision, starts a new
// session when one ends without one, and hands an approval to `onApproved`.
// The view shows `stage` and `session`.
class QrSignInFlow : public QObject {
    Q_OBJECT
public:
    explicit QrSignInFlow(QObject* parent = nullptr);
    ~QrSignInFlow() override;

    shared::Rx<QrSignInStage> stage{QrSignInStage::loading};
    shared::Rx<std::optional<auth_domain::QrLoginSessionEntity>> session{std::nullopt};
    std::function<void(const auth_domain::QrLoginResultEntity&)> onApproved;

    // The organisation of the next session (a running one is kept).
    void setDomainName(std::optional<QString> domainName) { m_domainName = std::move(domainName); }
    bool isRunning() const { return m_running; }
    // Opens a new session (the held one is cancelled first).
    void restart();
    // Cancels the held session and stops polling.
    void stop();

private:
    QCoro::Task<> start();
    QCoro::Task<> wait(auth_domain::QrLoginSessionEntity session, int generation);
    void cancel();
    // Starts the next generation: the running one's poll loop ends, also
    // when it is waiting out the interval between two polls (there before
    // this returns, so that a flow stopped while the program quits leaves no
    // loop waiting).
    int nextGeneration();

    std::optional<QString> m_domainName;
    int m_generation = 0;
    common::Pause m_pollPause;  // the wait between two polls
    bool m_running = false;
};

}  // namespace presentation
