#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "auth_domain/entities/qr_login_result_entity.h"
#include "auth_domain/entities/qr_login_session_entity.h"

class QLabel;
class QStackedLayout;

namespace code_scanner {
class QrCodeView;
}

namespace presentation {

// The desktop QR sign-in: opens a session at the service, shows its code,
// polls for the other device's decision, starts a new session when one ends,
// and hands an approval to `onSignedIn`.
class DesktopQrSignIn : public QWidget {
    Q_OBJECT
public:
    enum class Stage { loading, showing, scanned, signingIn, denied, failed };

    DesktopQrSignIn(std::optional<QString> domainName,
                    std::function<void(const auth_domain::QrLoginResultEntity&)> onSignedIn, QWidget* parent = nullptr);
    ~DesktopQrSignIn() override;

    // The organisation of the next session (a running one is kept).
    void setDomainName(std::optional<QString> domainName) { m_domainName = std::move(domainName); }

    Stage stage() const { return m_stage; }
    const std::optional<auth_domain::QrLoginSessionEntity>& session() const { return m_session; }
    code_scanner::QrCodeView* codeView() const { return m_code; }
    QLabel* note() const { return m_note; }
    QWidget* newCodeButton() const { return m_newCode; }
    QWidget* resetLink() const { return m_reset; }

    // Opens a new session (the held one is cancelled first).
    void restart() { start(false); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> start(bool first);
    QCoro::Task<> wait(auth_domain::QrLoginSessionEntity session, int generation);
    void cancel();
    void setStage(Stage stage);
    void render();
    // The fixed texts, in the interface language.
    void retranslate();

    std::optional<QString> m_domainName;
    std::function<void(const auth_domain::QrLoginResultEntity&)> m_onSignedIn;
    std::optional<auth_domain::QrLoginSessionEntity> m_session;
    Stage m_stage = Stage::loading;
    int m_generation = 0;
    bool m_started = false;

    QStackedLayout* m_codeStack = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_newCode = nullptr;
    QWidget* m_codeArea = nullptr;
    code_scanner::QrCodeView* m_code = nullptr;
    QWidget* m_check = nullptr;
    QLabel* m_note = nullptr;
    QWidget* m_reset = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_newCodeText = nullptr;
    QLabel* m_resetText = nullptr;
};

}  // namespace presentation
