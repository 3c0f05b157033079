#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "shared/icons/vector_icon.h"

namespace shared {

// One entry of the application's country list: what the phone-number row
// shows as its selected country and the country pickers list.
struct CountryViewItem {
    QString alpha2;                 // lower case, "md"
    int id = 0;                     // ISO 3166-1 numeric code, 0 when unknown
    QString dialCode;               // the digits after the plus sign, "373"
    QHash<QString, QString> names;  // by language: "en", "ro", "ru"

    // The name in `language`, else the English one.
    QString name(const QString& language) const;
    // The country's flag picture.
    VectorIcon flag() const;

    bool operator==(const CountryViewItem&) const = default;
};

// The application's country list: every region the phone-number library
// supports that has a row in the country tables (territories and states
// outside the United Nations are left out), joined with the tables' names and
// numeric code, in the order of the English table.
QList<CountryViewItem> buildCountryList();

// buildCountryList(), built once: the countries a phone number can be
// entered for, which the phone-number row and its country chooser offer.
const QList<CountryViewItem>& phoneCountries();

}  // namespace shared
