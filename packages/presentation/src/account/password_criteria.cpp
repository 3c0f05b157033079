/*
 * Rates a password against three rules kept as observable flags, and turns the first broken rule,
 * or a mismatch with the repeated password, into an error key on the field concerned.
 */
#include "presentation/account/password_criteria.h"

#include "shared/patterns/app_regex.h"

namespace presentation {

using shared::AppRegex;

void PasswordCriteria::check(const std::optional<QString>& text) {
    // Without a text the flags keep their last values.
    if (!text) return;
    criterion1.set(text->size() > 7);
    criterion2.set(AppRegex::matches(AppRegex::hasNumbers(), *text));
    // Both cases are needed: "abcdefg1" has 8 characters and a digit but no capital, so only
    // criterion3 fails.
    criterion3.set(AppRegex::matches(AppRegex::hasUppercase(), *text) &&
                   AppRegex::matches(AppRegex::hasLowercase(), *text));
    criterion1.refresh();
    criterion2.refresh();
    criterion3.refresh();
}

// Reads the flags, not the password text, so check() must have seen the current text first.
bool PasswordCriteria::validate(RxRecord<shared::EditTextViewItem>& password,
                                RxRecord<shared::EditTextViewItem>& repeat) const {
    std::optional<QString> message;
    if (!criterion1())
        message = QStringLiteral("password_validation_1");
    else if (!criterion2())
        message = QStringLiteral("password_validation_2");
    else if (!criterion3())
        message = QStringLiteral("password_validation_3");
    if (message) {
        password.update([&](shared::EditTextViewItem& field) { field.errorMessageKey = message; });
        return false;
    }
    // A missing text counts as empty, so two fields without text match.
    if (password().text.value_or(QString()) != repeat().text.value_or(QString())) {
        repeat.update(
            [](shared::EditTextViewItem& field) { field.errorMessageKey = QStringLiteral("passwords_not_matching"); });
        return false;
    }
    return true;
}

void initPasswordField(RxRecord<shared::EditTextViewItem>& field, const QString& labelKey, const QString& hintKey) {
    field.update([&](shared::EditTextViewItem& item) {
        item.labelKey = labelKey;
        item.hintKey = hintKey;
        item.type = shared::EditTextType::password;
    });
}

}  // namespace presentation
