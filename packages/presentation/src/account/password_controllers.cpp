/*
 * Drives three password forms: asking for a reset email, setting a new password with a reset
 * token, and changing a password by giving the current one. Each constructor fills in the fields
 * with translation keys. A submit method first validates, which writes error keys into the fields,
 * and stops there on a failure; otherwise it passes the texts to a use case launched under a
 * pending id and reacts to the result. A left result is a failure.
 */
#include "presentation/account/password_controllers.h"

#include "auth_domain/usecases/reset_password_confirm_use_case.h"
#include "auth_domain/usecases/reset_password_use_case.h"
#include "shared/icons/app_icons.h"
#include "shared/patterns/app_regex.h"
#include "super_domain/usecases/current_user_use_cases.h"

namespace presentation {

using shared::EditTextViewItem;

namespace {
// An unset text and an empty one count alike; spaces count as text.
bool isEmpty(const std::optional<QString>& text) { return !text || text->isEmpty(); }
}  // namespace

// ---- forgot password ----

ForgotPasswordController::ForgotPasswordController() {
    sentHeader.update([](shared::HeaderTextViewItem& header) {
        header.titleKey = QStringLiteral("check_your_email");
        header.subtitleKey = QStringLiteral("check_email_desc");
        header.textAlign = Qt::AlignHCenter;
        header.icon = shared::AppIcons::smsTracking();
    });
    emailField.update([](EditTextViewItem& field) {
        field.labelKey = QStringLiteral("email");
        field.hintKey = QStringLiteral("email_hint");
        field.keyboardType = shared::TextInputType::emailAddress;
        field.textInputAction = shared::TextInputAction::done;
        field.rightIcon = shared::AppIcons::smsIcon();
    });
}

// No email leaves the field as it is, while an empty one overwrites it.
void ForgotPasswordController::setEmail(const std::optional<QString>& email) {
    if (!email) return;
    emailField.update([&](EditTextViewItem& field) { field.text = email; });
}

bool ForgotPasswordController::validateFields() {
    bool valid = true;
    // The lambda writes valid by reference, so the return below relies on update() running it
    // before it returns. The empty check comes first, as the pattern check dereferences the text.
    emailField.update([&](EditTextViewItem& field) {
        if (isEmpty(field.text)) {
            field.errorMessageKey = QStringLiteral("field_required");
            valid = false;
        } else if (!shared::AppRegex::matches(shared::AppRegex::emailValidation(), *field.text)) {
            field.errorMessageKey = QStringLiteral("invalid_email");
            valid = false;
        }
    });
    return valid;
}

void ForgotPasswordController::sendEmail(std::function<void()> onSent) {
    if (!validateFields()) return;
    launchUseCase<QString, QString>(getUseCase<auth_domain::ResetPasswordUseCase>(),
                                    emailField().text.value_or(QString()), {kResetPasswordPendingId},
                                    [this, onSent = std::move(onSent)](const common::Result<QString>& result) {
                                        if (result.isLeft()) return;
                                        isEmailSent.set(true);
                                        isEmailSent.refresh();
                                        if (onSent) onSent();
                                    });
}

// ---- reset password ----

ResetPasswordController::ResetPasswordController() {
    successHeader.update([](shared::HeaderTextViewItem& header) {
        header.titleKey = QStringLiteral("password_reset_success");
        header.subtitleKey = QStringLiteral("password_reset_success_description");
        header.textAlign = Qt::AlignHCenter;
        header.icon = shared::AppIcons::tickCircle();
    });
    initPasswordField(newPasswordField, QStringLiteral("create_password"), QStringLiteral("password"));
    initPasswordField(repeatPasswordField, QStringLiteral("repeat_password"), QStringLiteral("password"));
}

void ResetPasswordController::resetPassword(std::function<void()> onDone, const QString& token) {
    if (!validateFields()) return;
    auth_domain::ResetPasswordConfirmParams params;
    params.password = newPasswordField().text.value_or(QString());
    params.confirmPassword = repeatPasswordField().text.value_or(QString());
    params.resetToken = token;
    launchUseCase<common::Unit, auth_domain::ResetPasswordConfirmParams>(
        getUseCase<auth_domain::ResetPasswordConfirmUseCase>(), params, {kResetPasswordPendingId},
        [this, onDone = std::move(onDone)](const common::Result<common::Unit>& result) {
            if (result.isLeft()) return;
            // onDone runs before isResetDone is set, the reverse of the order in sendEmail(). The
            // controller is still used after it, so onDone must not destroy it.
            if (onDone) onDone();
            isResetDone.set(true);
            isResetDone.refresh();
        });
}

// Unsets the texts only; error keys in the fields are not touched here.
void ResetPasswordController::resetItems() {
    newPasswordField.update([](EditTextViewItem& field) { field.text.reset(); });
    repeatPasswordField.update([](EditTextViewItem& field) { field.text.reset(); });
}

// ---- change password ----

CreateNewPasswordController::CreateNewPasswordController() {
    initPasswordField(currentPasswordField, QStringLiteral("your_password"), QStringLiteral("hint_your_password"));
    initPasswordField(newPasswordField, QStringLiteral("create_password"), QStringLiteral("password"));
    initPasswordField(repeatPasswordField, QStringLiteral("repeat_password"), QStringLiteral("password"));
}

bool CreateNewPasswordController::validateFields() {
    bool valid = true;
    if (isEmpty(currentPasswordField().text)) {
        currentPasswordField.update(
            [](EditTextViewItem& field) { field.errorMessageKey = QStringLiteral("field_required"); });
        valid = false;
    }
    // validate() stands on the left of && so that it runs even when the current password is
    // missing; the other way round, the short circuit would skip the check of the new passwords.
    return criteria.validate(newPasswordField, repeatPasswordField) && valid;
}

// Answers without marking errors, unlike validateFields(). The empty test must come first, since
// the comparison dereferences the text. A new password "abc" with the repeat unset is compared
// with an empty string and gives false.
bool CreateNewPasswordController::canSubmit() const {
    const auto& password = newPasswordField().text;
    return !isEmpty(password) && *password == repeatPasswordField().text.value_or(QString()) && criteria.allHold() &&
           !isEmpty(currentPasswordField().text);
}

void CreateNewPasswordController::changePassword(std::function<void()> onFailure, std::function<void()> onSuccess) {
    if (!validateFields()) return;
    super_domain::ChangePasswordParams params;
    // The member password is the current one here, whereas resetPassword() puts the new one in its
    // member of that name.
    params.password = currentPasswordField().text.value_or(QString());
    params.newPassword = newPasswordField().text.value_or(QString());
    params.confirmPassword = repeatPasswordField().text.value_or(QString());
    launchUseCase<common::Unit, super_domain::ChangePasswordParams>(
        getUseCase<super_domain::ChangePasswordUseCase>(), params, {kChangePasswordPendingId},
        [onFailure = std::move(onFailure),
         onSuccess = std::move(onSuccess)](const common::Result<common::Unit>& result) {
            // One of the two callbacks runs for a result, if it was given.
            if (result.isLeft()) {
                if (onFailure) onFailure();
            } else if (onSuccess) {
                onSuccess();
            }
        });
}

}  // namespace presentation
