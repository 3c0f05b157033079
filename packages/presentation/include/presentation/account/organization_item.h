#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

namespace presentation {

// One organisation as the pickers and switchers show it.
struct OrganizationItem {
    qint64 id = 0;
    QString name;
    QString domainName;
    std::optional<QString> imageUrl;
    bool selected = false;  // it was the current organisation when loaded

    bool operator==(const OrganizationItem&) const = default;
};

// One row of a single-choice list. The lists change `isSelected` in place,
// so rows are shared and compared by identity.
template <class T>
struct VerticalSelectableItem {
    bool isSelected = false;
    T value{};
    QString title;
};

template <class T>
using VerticalSelectableItemPtr = std::shared_ptr<VerticalSelectableItem<T>>;

template <class T>
struct VerticalSelectableList {
    QList<VerticalSelectableItemPtr<T>> items;

    bool operator==(const VerticalSelectableList&) const = default;

    VerticalSelectableItemPtr<T> selectedItem() const {
        for (const auto& item : items)
            if (item->isSelected) return item;
        return nullptr;
    }
    // Selects `picked` alone.
    void select(const VerticalSelectableItemPtr<T>& picked) {
        for (const auto& item : items) item->isSelected = false;
        if (picked) picked->isSelected = true;
    }
};

using OrganizationSelectableItem = VerticalSelectableItem<OrganizationItem>;
using OrganizationSelectableItemPtr = VerticalSelectableItemPtr<OrganizationItem>;
using OrganizationSelectableList = VerticalSelectableList<OrganizationItem>;

inline OrganizationSelectableItemPtr makeOrganizationRow(OrganizationItem item) {
    auto row = std::make_shared<OrganizationSelectableItem>();
    row->isSelected = item.selected;
    row->title = item.name;
    row->value = std::move(item);
    return row;
}

}  // namespace presentation
