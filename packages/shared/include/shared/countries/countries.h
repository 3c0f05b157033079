#pragma once

#include <QList>
#include <QString>

namespace shared {

// One country of the built-in tables: its ISO 3166-1 numeric code (a plain
// number, Afghanistan is 4), its alpha-2 and alpha-3 codes in lower case and
// its name in the table's language.
struct CountryRow {
    int id = 0;
    QString alpha2;
    QString alpha3;
    QString name;

    bool operator==(const CountryRow&) const = default;
};

// The 193 member states of the United Nations, one table per language the
// program offers, each in its own order. Built on first use, never changed.
const QList<CountryRow>& countriesEn();
const QList<CountryRow>& countriesRo();
const QList<CountryRow>& countriesRu();

// The first row whose alpha-2 code equals `alpha2` exactly (codes are stored
// in lower case; callers lower theirs), or null.
const CountryRow* findCountryRow(const QList<CountryRow>& rows, const QString& alpha2);

}  // namespace shared
