/*
 * Finds a country by exact, case-sensitive code; the result points into the caller's list, or is
 * null.
 */
#include "shared/countries/countries.h"

namespace shared {

const CountryRow* findCountryRow(const QList<CountryRow>& rows, const QString& alpha2) {
    for (const CountryRow& row : rows) {
        if (row.alpha2 == alpha2) return &row;
    }
    return nullptr;
}

}  // namespace shared
