#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "auth_domain/entities/qr_login_session_entity.h"
#include "presentation/sign_in/qr_sign_in_flow.h"

class QLabel;
class QStackedLayout;

namespace code_scanner {
class QrCodeView;
}

namespace presentation {

// The desktop QR sign-in's view: the session's code in a card, a title,
// a note for the stage and the links to start over. It shows the stage and
// session it is given; the sign-in controller's QR flow does the work.
class DesktopQrSignIn : public QWidget {
    Q_OBJECT
public:
    using Stage = QrSignInStage;

    explicit DesktopQrSignIn(std::function<void()> onNewCode, QWidget* parent = nullptr);

    void setState(Stage stage, const std::optional<auth_domain::QrLoginSessionEntity>& session);
    Stage stage() const { return m_stage; }
    const std::optional<auth_domain::QrLoginSessionEntity>& session() const { return m_session; }
    code_scanner::QrCodeView* codeView() const { return m_code; }
    QLabel* note() const { return m_note; }
    QWidget* newCodeButton() const { return m_newCode; }
    QWidget* resetLink() const { return m_reset; }

private:
    void render();
    // The fixed texts, in the interface language.
    void retranslate();

    std::function<void()> m_onNewCode;
    std::optional<auth_domain::QrLoginSessionEntity> m_session;
    Stage m_stage = Stage::loading;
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
