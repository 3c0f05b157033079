// The phone-number module (data/modules/phone_numbers.so): libphonenumber,
// with the protocol-buffer and Abseil libraries it links, loads with this
// module the first time a phone number is read or the country list is built.
#include <set>
#include <string>

#include <QString>

#include <phonenumbers/phonenumberutil.h>

#include "phone_numbers_entry.h"

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// Each supported region becomes one entry, its region code mapped to its country calling code, so
// different keys can share a value: US and CA both give 1. Entries already in the hash stay,
// except where a region has the same key.
extern "C" Q_DECL_EXPORT void quorvel_phone_regions(QHash<QString, int>* dialCodes) {
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util->GetSupportedRegions(&regions);
    for (const std::string& region : regions)
        dialCodes->insert(QString::fromStdString(region), util->GetCountryCodeForRegion(region));
}

// The three outputs are written together and only on success; a false return leaves them as they
// were. The region serves as the default for text without an international prefix.
extern "C" Q_DECL_EXPORT bool quorvel_parse_phone(const QString* text, const QString* region, QString* e164,
                                                  QString* international, QString* regionCode) {
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    if (util->Parse(text->toStdString(), region->toStdString(), &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    // Parsing accepts text that merely has the shape of a number; this check tests it against its
    // region's numbering rules.
    if (!util->IsValidNumber(number)) return false;
    std::string e164Text;
    std::string internationalText;
    util->Format(number, PhoneNumberUtil::E164, &e164Text);
    util->Format(number, PhoneNumberUtil::INTERNATIONAL, &internationalText);
    *e164 = QString::fromStdString(e164Text);
    *international = QString::fromStdString(internationalText);
    std::string numberRegion;
    util->GetRegionCodeForNumber(number, &numberRegion);
    *regionCode = QString::fromStdString(numberRegion);
    return true;
}
