/*
 * Holds the form state for requesting a reset mail, setting a password by reset token and changing
 * it while signed in. Controls edit the RxRecord fields in place, so a changed record needs a
 * refresh() to reach its observers. Both forms that take a new password run
 * checkPasswordCriteria() after an edit, then validateFields() before sending.
 */
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "presentation/account/password_criteria.h"
#include "presentation/account/rx_record.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace presentation {

inline const QString kResetPasswordPendingId = QStringLiteral("resetPassword");
inline const QString kChangePasswordPendingId = QStringLiteral("changePassword");
inline const QString kResetPasswordConfirmPendingId = QStringLiteral("resetPasswordConfirm");

// Asks the account service to mail password-reset instructions.
class ForgotPasswordController : public shared::BaseGetXController {
    Q_OBJECT
public:
    ForgotPasswordController();

    shared::Rx<bool> isEmailSent{false};
    shared::Rx<shared::HeaderTextViewItem> sentHeader;
    RxRecord<shared::EditTextViewItem> emailField;

    void setEmail(const std::optional<QString>& email);
    bool validateFields();
    void sendEmail(std::function<void()> onSent);
};

// Sets a new password with the token of a reset link.
class ResetPasswordController : public shared::BaseGetXController {
    Q_OBJECT
public:
    ResetPasswordController();

    PasswordCriteria criteria;
    shared::Rx<bool> isResetDone{false};
    shared::Rx<shared::HeaderTextViewItem> successHeader;
    RxRecord<shared::EditTextViewItem> newPasswordField;
    RxRecord<shared::EditTextViewItem> repeatPasswordField;

    // "Abcdef1" has 7 units and fails the length rule; "Abcdefg1" has 8 and meets every rule.
    void checkPasswordCriteria() { criteria.check(newPasswordField().text); }
    // Validation is const on the criteria and cannot recompute them, so stale flags would judge an
    // older text.
    bool validateFields() { return criteria.validate(newPasswordField, repeatPasswordField); }
    // The token is passed in because this controller has no field for it.
    void resetPassword(std::function<void()> onDone, const QString& token);
    void resetItems();
};

// Changes the signed-in user's password.
class CreateNewPasswordController : public shared::BaseGetXController {
    Q_OBJECT
public:
    CreateNewPasswordController();

    PasswordCriteria criteria;
    RxRecord<shared::EditTextViewItem> currentPasswordField;
    RxRecord<shared::EditTextViewItem> newPasswordField;
    RxRecord<shared::EditTextViewItem> repeatPasswordField;

    void checkPasswordCriteria() { criteria.check(newPasswordField().text); }
    bool validateFields();
    // Being const, this leaves the fields untouched, while validateFields() may write messages
    // into them.
    bool canSubmit() const;
    // Both callbacks share one type, so swapped arguments still compile; failure comes first.
    void changePassword(std::function<void()> onFailure, std::function<void()> onSuccess);
};

}  // namespace presentation
