/*
 * Builds the list of countries offered for phone numbers by matching the English country table
 * with the dial codes from the phone-number module. Romanian and Russian names are added where
 * their tables have the same code.
 */
#include "shared/countries/country_list.h"

#include <exception>

#include "common/logger.h"
#include "countries/phone_numbers_entry.h"
#include "countries/phone_numbers_module.h"
#include "shared/countries/countries.h"
#include "shared/icons/app_icons.h"

namespace shared {

QString CountryViewItem::name(const QString& language) const {
    const QString localised = names.value(language);
    // A language without a name for this country, or an unknown one, falls back to English.
    return localised.isEmpty() ? names.value(QStringLiteral("en")) : localised;
}

VectorIcon CountryViewItem::flag() const { return AppIcons::getFlag(alpha2); }

QList<CountryViewItem> buildCountryList() {
    // The supported regions come from libphonenumber in the phone-number
    // module; a module that cannot be opened leaves the list empty.
    QHash<QString, int> dialCodes;
    try {
        phoneNumbersModule().function<PhoneRegionsEntry>("quorvel_phone_regions")(&dialCodes);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("countries: ") + QString::fromUtf8(e.what()));
        return {};
    }

    QList<CountryViewItem> countries;
    for (const CountryRow& english : countriesEn()) {
        // The module's keys are upper case, hence the conversion. Countries without a dial code
        // are skipped, and the order of the English table is kept.
        const auto dialCode = dialCodes.constFind(english.alpha2.toUpper());
        if (dialCode == dialCodes.constEnd()) continue;
        CountryViewItem item;
        item.alpha2 = english.alpha2;
        item.id = english.id;
        item.dialCode = QString::number(*dialCode);
        item.names.insert(QStringLiteral("en"), english.name);
        if (const CountryRow* ro = findCountryRow(countriesRo(), english.alpha2))
            item.names.insert(QStringLiteral("ro"), ro->name);
        if (const CountryRow* ru = findCountryRow(countriesRu(), english.alpha2))
            item.names.insert(QStringLiteral("ru"), ru->name);
        countries.append(item);
    }
    return countries;
}

const QList<CountryViewItem>& phoneCountries() {
    // Built on the first call and then shared, so the module is asked for its regions just once.
    static const QList<CountryViewItem> countries = buildCountryList();
    return countries;
}

}  // namespace shared
