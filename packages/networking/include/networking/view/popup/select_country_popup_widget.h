#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QWidget>

#include "networking/view_items/section_items.h"
#include "shared/countries/country_list.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace shared {
class EditTextRoundedWidget;
}

namespace networking {

class ListMenuPopUpWidget;

// The country chooser: the search field above the countries from A to Z in
// the interface language, each with its flag and calling code. A tap hands
// the country to the pick action; the sheet's save button applies it.
class SelectCountryPopUpWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 500;
    SelectCountryPopUpWidget(std::function<void(const shared::CountryViewItem&)> onPick,
                             QList<shared::CountryViewItem> countries, QWidget* parent = nullptr);
    ~SelectCountryPopUpWidget() override;

    // The menu row of a country and its A-Z entry, in `language`.
    static ListMenuViewItem itemOf(const shared::CountryViewItem& country, const QString& language);
    static QList<AZItem> sortedOf(const QList<ListMenuViewItem>& items, const QString& language);
    // Whether `item` answers the search `text`: a part of its name (letter
    // case and accents aside) or the start of its calling code.
    static bool matches(const ListMenuViewItem& item, const QString& text);

    const QList<ListMenuViewItem>& allItems() const { return m_allItems; }
    const QList<ListMenuViewItem>& items() const { return m_items; }
    const QList<AZItem>& sortedItems() const { return m_sortedItems; }
    ListMenuPopUpWidget* popup() const { return m_popup; }
    shared::EditTextRoundedWidget* searchField() const { return m_field; }

private:
    void initItems();
    void initSortedList(const QList<ListMenuViewItem>& items);
    void onSearch(const QString& text);
    void onTap(const ListMenuViewItem& item);

    std::function<void(const shared::CountryViewItem&)> m_onPick;
    QList<shared::CountryViewItem> m_countries;
    QString m_language;
    QList<ListMenuViewItem> m_allItems;
    QList<ListMenuViewItem> m_items;
    QList<AZItem> m_sortedItems;
    shared::EditTextViewItem m_search;
    shared::EditTextRoundedWidget* m_field;
    ListMenuPopUpWidget* m_popup;
};

}  // namespace networking
