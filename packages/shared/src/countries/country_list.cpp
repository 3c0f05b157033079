#include "shared/countries/country_list.h"

#include <set>
#include <string>

#include <phonenumbers/phonenumberutil.h>

#include "shared/countries/countries.h"
#include "shared/icons/app_icons.h"

namespace shared {

QString CountryViewItem::name(const QString& language) const {
    const QString localised = names.value(language);
    return localised.isEmpty() ? names.value(QStringLiteral("en")) : localised;
}

VectorIcon CountryViewItem::flag() const { return AppIcons::getFlag(alpha2); }

QList<CountryViewItem> buildCountryList() {
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util->GetSupportedRegions(&regions);

    QList<CountryViewItem> countries;
    for (const CountryRow& english : countriesEn()) {
        const std::string region = english.alpha2.toUpper().toStdString();
        if (!regions.count(region)) continue;
        CountryViewItem item;
        item.alpha2 = english.alpha2;
        item.id = english.id;
        item.dialCode = QString::number(util->GetCountryCodeForRegion(region));
        item.names.insert(QStringLiteral("en"), english.name);
        if (const CountryRow* ro = findCountryRow(countriesRo(), english.alpha2))
            item.names.insert(QStringLiteral("ro"), ro->name);
        if (const CountryRow* ru = findCountryRow(countriesRu(), english.alpha2))
            item.names.insert(QStringLiteral("ru"), ru->name);
        countries.append(item);
    }
    return countries;
}

}  // namespace shared
