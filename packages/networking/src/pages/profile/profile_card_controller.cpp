/*
 * Prepares the profile card from the signed-in user: name, social cards and a list of labelled
 * contact details. The static helpers read the user afresh on each call and turn a missing
 * controller into nullopt, while the constructor stores a snapshot in userItem and socialCards.
 * The detail rows are filled separately by initItem.
 */
#include "networking/pages/profile/profile_card_controller.h"

#include "networking/controllers/binding/root_binding.h"
#include "networking/util/enums_icons.h"
#include "networking/util/view_item_mapping.h"
#include "shared/framework/translations.h"

namespace networking {

namespace {
// Treats a missing text and an empty one alike.
bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }
}  // namespace

ProfileCardController::ProfileCardController(QObject* parent) : BaseGetXController(parent) {
    const std::optional<AppUserViewModel> user = currentUser();
    if (user) userItem = CurrentUserModelExtension::toItem(*user);
    socialCards = currentSocialCards();
}

std::optional<AppUserViewModel> ProfileCardController::currentUser() {
    try {
        return appUserController().user.value();
    } catch (const shared::ControllerNotFound&) {
        return std::nullopt;  // the relationship manager has not started
    }
}

std::optional<ContactViewItem> ProfileCardController::currentContactUser() {
    const std::optional<AppUserViewModel> user = currentUser();
    if (!user) return std::nullopt;
    return CurrentUserModelContactExtension::entityToItem(*user);
}

// Without a user the name is a single space, the same text that two empty names give.
QString ProfileCardController::cardName() {
    const std::optional<ContactViewItem> contact = currentContactUser();
    return contact ? contact->firstName + u' ' + contact->lastName : QStringLiteral(" ");
}

// Finds the text behind a card type. WhatsApp and Telegram share the core user's phone, which may
// be absent. An empty text is returned as nullopt, so a result that is set is never blank.
std::optional<QString> SocialCardTypeAction::textValue(SocialCardType type) {
    const std::optional<AppUserViewModel> user = ProfileCardController::currentUser();
    if (!user) return std::nullopt;
    std::optional<QString> value;
    switch (type) {
        case SocialCardType::linkedin: value = user->linkedin; break;
        case SocialCardType::whatsapp:
        case SocialCardType::telegram:
            if (user->coreUser) value = user->coreUser->phone;
            break;
        case SocialCardType::x: value = user->website; break;
    }
    return present(value) ? value : std::nullopt;
}

// Makes a card for each type, including those without a value: they stay in the list as inactive,
// with an inactive icon.
QList<SocialCardViewItem> ProfileCardController::currentSocialCards() {
    QList<SocialCardViewItem> cards;
    for (SocialCardType type : allValues<SocialCardType>()) {
        SocialCardViewItem card;
        const std::optional<QString> value = SocialCardTypeAction::textValue(type);
        card.type = type;
        card.value = value.value_or(QString());
        card.isActive = value.has_value();
        card.icon = icon(type, card.isActive).make();
        cards << card;
    }
    return cards;
}

// One filled field is enough, so an address with just a city or just a type counts.
bool ProfileCardController::validateAddress() const {
    const std::optional<ContactViewItem> contact = currentContactUser();
    if (!contact || !contact->address) return false;
    const AddressViewItem& a = *contact->address;
    return a.addressType.has_value() || !a.street.isEmpty() || !a.city.isEmpty() || !a.state.isEmpty() ||
           !a.zipCode.isEmpty() || !a.country.isEmpty();
}

// Rebuilds the rows from the current user. Email gets a row even when empty, while the others need
// a value. The assignment stands outside the check, so without a user the old rows are cleared.
void ProfileCardController::initItem() {
    QList<InfoCardViewItem> rows;
    const std::optional<ContactViewItem> contact = currentContactUser();
    const auto row = [&rows](const QString& label, const QString& value) {
        InfoCardViewItem item;
        item.titleKey = label;
        item.value = value;
        rows << item;
    };
    if (contact) {
        row(QStringLiteral("email"), contact->email.value_or(QString()));
        // The desktop's user record has no "no phone" apart from an empty one.
        if (!contact->phone.isEmpty()) row(QStringLiteral("mobile"), contact->phone);
        if (present(contact->website)) row(QStringLiteral("website"), *contact->website);
        if (contact->birthday) row(QStringLiteral("birthday"), *contact->birthday);
        // A missing address also fails this check, which guards the dereference below. The label
        // is translated here because it contains another translated word, whereas the other rows
        // pass plain keys.
        if (validateAddress())
            row(shared::tr(QStringLiteral("address_type_label"), {shared::tr(QStringLiteral("work"))}),
                contact->address->fullAddressProfileCard());
    }
    items.assignAll(std::move(rows));
}

}  // namespace networking
