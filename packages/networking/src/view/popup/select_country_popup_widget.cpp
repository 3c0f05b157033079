/*
 * Lets the user search for a country by name or dialling code and pick one. Countries are turned
 * into menu items once, and each search filters that full set, sorts the result into letter groups
 * and hands both lists to the embedded menu. A tap travels back from the menu, is recorded in the
 * full set and ends in the caller's callback with the complete country record.
 */
#include "networking/view/popup/select_country_popup_widget.h"

#include <algorithm>

#include <QCollator>
#include <QVBoxLayout>

#include "networking/view/lists/az_index_bar.h"
#include "networking/view/popup/list_menu_popup_widget.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

namespace networking {

namespace {
// `text` in lower case without its accents, for searching.
QString foldedForSearch(const QString& text) {
    // Decomposition splits an accented letter into a base letter and combining marks, and the
    // marks are then dropped: "Åland" becomes "aland". Letters without a decomposition, such as
    // "ø", stay as they are.
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) plain += c.toLower();
    return plain;
}
}  // namespace

ListMenuViewItem SelectCountryPopUpWidget::itemOf(const shared::CountryViewItem& country, const QString& language) {
    ListMenuViewItem item;
    item.value = country.alpha2;
    item.title = country.name(language);
    item.subtitle = QStringLiteral("+") + country.dialCode;
    item.icon = country.flag();
    return item;
}

QList<AZItem> SelectCountryPopUpWidget::sortedOf(const QList<ListMenuViewItem>& items, const QString& language) {
    QList<AZItem> sorted;
    for (const ListMenuViewItem& item : items) {
        AZItem entry;
        entry.item = item;
        const QChar first = item.title.isEmpty() ? QChar() : foldedForSearch(item.title.left(1)).at(0).toUpper();
        // Accents do not make groups of their own, so "Österreich" goes under O. An empty title,
        // or one starting with a digit or sign, goes under "#".
        entry.tag = first.isLetter() ? QString(first) : QStringLiteral("#");
        sorted << entry;
    }
    QCollator collator{QLocale(language)};
    std::sort(sorted.begin(), sorted.end(), [&collator](const AZItem& a, const AZItem& b) {
        // The tag is compared before the title because some languages collate accented letters
        // after Z, which would split a group in two. Within a group the language's own order
        // applies.
        if (a.tag != b.tag) return azTagBefore(a.tag, b.tag);
        return collator.compare(a.item.title, b.item.title) < 0;
    });
    // Needs the sorted order, since it compares neighbours: tags A, A, B give true, false, true.
    for (qsizetype i = 0; i < sorted.size(); ++i)
        sorted[i].isGroupStart = i == 0 || sorted.at(i - 1).tag != sorted.at(i).tag;
    return sorted;
}

bool SelectCountryPopUpWidget::matches(const ListMenuViewItem& item, const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return true;
    if (foldedForSearch(item.title).contains(foldedForSearch(wanted))) return true;
    // The code must match from its start, with or without the plus: "+38" and "38" both find
    // "+385", but "85" does not. A lone "+" leaves no digits and matches no code.
    QString digits = wanted;
    if (digits.startsWith(u'+')) digits.remove(0, 1);
    const bool isNumber =
        !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    return isNumber && item.subtitle && item.subtitle->mid(1).startsWith(digits);
}

SelectCountryPopUpWidget::SelectCountryPopUpWidget(std::function<void(const shared::CountryViewItem&)> onPick,
                                                   QList<shared::CountryViewItem> countries, QWidget* parent)
    : QWidget(parent),
      m_onPick(std::move(onPick)),
      m_countries(std::move(countries)),
      m_language(shared::Translations::instance().locale().value()) {
    setObjectName(QStringLiteral("selectCountry"));
    m_search.hintKey = QStringLiteral("search");
    m_search.leftIcon = shared::AppIcons::searchNormal({.color = Qt::black, .width = shared::units::w(18)});
    m_search.textInputAction = shared::TextInputAction::done;
    m_search.isRequired = false;
    // The field holds a pointer to m_search, so it must be gone before that member is. It has no
    // parent here. The menu's layout adopts it as the header, so deleting the menu in the
    // destructor deletes the field too.
    m_field = new shared::EditTextRoundedWidget(
        &m_search, {.onChanged = [this](const QString& text, const std::optional<QString>&) { onSearch(text); }});
    m_field->setObjectName(QStringLiteral("countrySearch"));
    // Fills the lists that are copied into the menu below, so it has to run first.
    initItems();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The same value serves as limit and as plain height: a few matches shrink the menu, while no
    // match at all gives the full height, so the search field stays usable.
    m_popup = new ListMenuPopUpWidget({.maxHeight = shared::units::h(kHeight),
                                       .height = shared::units::h(kHeight),
                                       .headerView = m_field,
                                       .items = m_items,
                                       .sortedItems = m_sortedItems,
                                       .onTap = [this](const ListMenuViewItem& item) { onTap(item); }},
                                      this);
    column->addWidget(m_popup);
}

// The search field goes before the record it edits.
SelectCountryPopUpWidget::~SelectCountryPopUpWidget() { delete m_popup; }

// Appends to m_allItems without clearing it, so it is meant to run once.
void SelectCountryPopUpWidget::initItems() {
    for (const shared::CountryViewItem& country : m_countries) m_allItems << itemOf(country, m_language);
    m_items = m_allItems;
    initSortedList(m_items);
}

void SelectCountryPopUpWidget::initSortedList(const QList<ListMenuViewItem>& items) {
    m_sortedItems = sortedOf(items, m_language);
}

void SelectCountryPopUpWidget::onSearch(const QString& text) {
    // Filtering starts from the full set, not the last result, so shortening the text brings
    // countries back.
    m_items.clear();
    for (const ListMenuViewItem& item : m_allItems)
        if (matches(item, text)) m_items << item;
    initSortedList(m_items);
    m_popup->setItems(m_items, m_sortedItems);
}

void SelectCountryPopUpWidget::onTap(const ListMenuViewItem& item) {
    // The choice outlives a later search.
    selectListMenuValue(m_allItems, item.value);
    // The menu works on its own copies, so the flags in the lists kept here have to be updated
    // separately.
    for (ListMenuViewItem& shown : m_items) shown.isSelected = shown.value == item.value;
    for (AZItem& entry : m_sortedItems) entry.item.isSelected = entry.item.value == item.value;
    // The menu item carries just the two-letter code, which leads back to the full record. If no
    // country has that code, the callback is not called.
    const auto country = std::find_if(m_countries.begin(), m_countries.end(),
                                      [&item](const shared::CountryViewItem& c) { return c.alpha2 == item.value; });
    if (country != m_countries.end() && m_onPick) m_onPick(*country);
}

}  // namespace networking
