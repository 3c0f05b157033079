#pragma once

#include <optional>

#include <QString>

#include "presentation/account/rx_record.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace presentation {

// The rule a new password is judged by: more than 7 UTF-16 units, an ASCII
// digit, and ASCII upper- and lower-case letters. Each criterion is false
// until the new-password field is first edited.
class PasswordCriteria {
public:
    shared::Rx<bool> criterion1{false};
    shared::Rx<bool> criterion2{false};
    shared::Rx<bool> criterion3{false};

    // Recomputes the three from `text`; none (never edited) changes nothing.
    // Every criterion is refreshed, changed or not.
    void check(const std::optional<QString>& text);
    bool allHold() const { return criterion1() && criterion2() && criterion3(); }

    // The first failing check writes its message into its field and
    // refreshes that field: a criterion into `password`, a mismatch into
    // `repeat`. True when everything holds.
    bool validate(RxRecord<shared::EditTextViewItem>& password, RxRecord<shared::EditTextViewItem>& repeat) const;
};

// An observable password field with its label and hint keys.
void initPasswordField(RxRecord<shared::EditTextViewItem>& field, const QString& labelKey, const QString& hintKey);

}  // namespace presentation
