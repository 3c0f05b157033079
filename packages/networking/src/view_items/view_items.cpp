#include "networking/view_items/view_items.h"

#include "shared/framework/translations.h"

namespace networking {

CurrentUserItem contactCardOf(const ContactViewItem& contact) {
    CurrentUserItem card;
    card.firstName = contact.firstName;
    card.lastName = contact.lastName;
    card.photoUrl = contact.photo ? contact.photo->url : QString();
    card.company.companyName = contact.companyName.value_or(QString());
    card.company.jobTitle = contact.jobTitle.value_or(QString());
    card.company.logoUrl = contact.companyPhoto ? contact.companyPhoto->url : QString();
    return card;
}

QString AddressViewItem::fullAddressRelationships() const {
    QStringList lines;
    if (addressType) lines.append(shared::tr(QStringLiteral("address_type_label"), {QStringLiteral("work")}));
    const std::pair<const char*, const QString*> parts[] = {{"street_label", &street},
                                                            {"city_label", &city},
                                                            {"state_country_label", &state},
                                                            {"zip_code_label", &zipCode},
                                                            {"country_label", &country}};
    for (const auto& [key, part] : parts)
        if (!part->isEmpty()) lines.append(shared::tr(QString::fromLatin1(key), {*part}));
    lines.removeAll(QString());
    return lines.join(u'\n');
}

QString AddressViewItem::fullAddressProfileCard() const {
    QStringList middle;
    for (const QString* part : {&city, &state, &country})
        if (!part->isEmpty()) middle.append(*part);
    QStringList lines{street, middle.join(QStringLiteral(", ")), zipCode};
    lines.removeAll(QString());
    return lines.join(u'\n');
}

std::optional<ChipViewItem> ChipListViewItem::selectedChip() const {
    for (const ChipViewItem& chip : chips)
        if (chip.isSelected) return chip;
    return std::nullopt;
}

QString ContactViewItem::getFullName() const {
    if (contactFullName && !contactFullName->isEmpty()) return *contactFullName;
    return firstName + u' ' + lastName;
}

}  // namespace networking
