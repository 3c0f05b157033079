#pragma once

#include <memory>
#include <optional>
#include <variant>

#include <QList>
#include <QString>

#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace networking {

// The text of the field row whose key is `key` among rows of a variant that
// holds shared text fields; none when there is no such row or it is empty.
template <class Row>
std::optional<QString> fieldTextOf(const QList<Row>& rows, const QString& key) {
    for (const Row& row : rows) {
        const auto* field = std::get_if<std::shared_ptr<shared::EditTextViewItem>>(&row);
        if (field && (*field)->keyId == key) {
            if (!(*field)->text || (*field)->text->isEmpty()) return std::nullopt;
            return (*field)->text;
        }
    }
    return std::nullopt;
}

}  // namespace networking
