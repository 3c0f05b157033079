#pragma once

#include "store/schema.h"

namespace store_test {

// One row of a numbered transaction: every transaction the writer commits
// holds the same number of rows, parts 0, 1, … of its number.
struct NumberedEntry {
    qint64 id = 0;
    qint64 transaction = 0;
    qint64 part = 0;
};

inline const store::EntitySchema<NumberedEntry>& numberedEntrySchema() {
    static const store::EntitySchema<NumberedEntry> schema(
        QStringLiteral("NumberedEntry"), QStringLiteral("id"), &NumberedEntry::id, store::IdAssignment::Store,
        {store::property(QStringLiteral("transaction"), &NumberedEntry::transaction),
         store::property(QStringLiteral("part"), &NumberedEntry::part)},
        {store::Index{{QStringLiteral("transaction")}}});
    return schema;
}

}  // namespace store_test
