#pragma once

#include <any>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "common/date_time.h"
#include "networking/util/enums.h"
#include "networking/view_models/view_models.h"
#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"
#include "shared/widgets/controls/toggles/option_list_widget.h"

namespace networking {

// The fields of the reminder forms, the choices of the catch-up and
// mark-as-contacted pop-ups, and the rows of the settings, profile and menu
// screens.

// Where a tutorial card points: the key of its target and its texts, the
// step's icon and whether its text stands above the field (else below).
struct OnboardingConfigItem {
    QString titleKey;
    QString descriptionKey;
    std::optional<shared::VectorIcon> icon;
    bool textAbove = false;
};

// The one-time reminder field: a text field labelled "add_specific_reminder".
struct SetReminderViewItem : shared::BaseViewItem {
    qint64 reminderId = 0;
    qint64 contactId = 0;
    QString reminderText;  // set later
    QString externalKey;
    std::optional<OnboardingConfigItem> onboardingConfig;
    shared::SelectableRoundedItemViewItem<QString> field;

    explicit SetReminderViewItem(qint64 contactId, QString externalKey = {},
                                 std::optional<OnboardingConfigItem> onboardingConfig = std::nullopt,
                                 qint64 reminderId = 0);
    // The field shows `text`, labelled again, without error.
    void initDate(const QString& text);
    void initReminder(const QString& text, qint64 id);
};

// The recurring reminder field: holds the chosen rule as a reminder model.
struct RecurrencyReminderViewItem : shared::BaseViewItem {
    qint64 contactId = 0;
    ReminderType reminderType = ReminderType::custom;
    std::optional<common::DateTime> dateStart;  // set later
    QString externalKey;
    std::optional<OnboardingConfigItem> onboardingConfig;
    shared::SelectableRoundedItemViewItem<ReminderViewModel> field;
    bool multiLine = false;

    explicit RecurrencyReminderViewItem(QString externalKey = {},
                                        std::optional<OnboardingConfigItem> onboardingConfig = std::nullopt);
    // The field holds `reminder`, with the short label, on several lines, without error.
    void initDate(const ReminderViewModel& reminder);
};

// The when-field of the mark-as-contacted form: today until chosen.
struct SelectedContactedDateViewItem : shared::BaseViewItem {
    shared::SelectableRoundedItemViewItem<ContactedDateType> field;
    std::optional<common::DateTime> date;  // the chosen option's moment; none for the first "today"
    qreal compactWidth = 120;
    SelectedContactedDateViewItem();
};

// The input of the set-intent pop-up.
struct IntentViewItem : shared::BaseViewItem {
    std::optional<qint64> id;  // the reminder or interaction being edited
    std::optional<common::DateTime> date;
    InteractionPageType pageType = InteractionPageType::interaction;
    QString message;
    qint64 contactId = 0;
    std::optional<InteractionType> interactionType;
};

// One tile of the relationship page or the mark-as-contacted form.
struct InteractionsInfoViewItem : shared::BaseViewItem {
    std::optional<QString> text;
    bool isSelected = false;
    InteractionActionType actionType = InteractionActionType::call;
    QString placeholder;  // shown while `text` is none
};

struct ListInteractionInfoViewItem : shared::BaseViewItem {
    QList<InteractionsInfoViewItem> items;
    std::optional<QString> errorKey;  // "select_an_option"
};

// Field-less markers of the home list's sections and the templates' card.
struct RecentSectionViewItem : shared::BaseViewItem {};
struct ListRelationshipsViewItem : shared::BaseViewItem {};
struct SupportRowViewItem : shared::BaseViewItem {};
struct PromoCardViewItem : shared::BaseViewItem {};

// A group of settings rows under its title ("account_settings", "app_settings").
struct OptionListViewItem : shared::BaseViewItem {
    QString titleKey;
    QList<shared::SettingViewItem> options;
};

struct SectionTitleViewItem : shared::BaseViewItem {
    QString titleKey;  // "template_name", "template_subject", "body_description"
    bool showDivider = false;
};

struct InfoCardViewItem : shared::BaseViewItem {
    QString titleKey;  // "birthday"
    QString value;
};

struct SocialCardViewItem : shared::BaseViewItem {
    std::optional<shared::VectorIcon> icon;
    QString value;
    SocialCardType type = SocialCardType::linkedin;
    bool isActive = false;  // a value is present
};

struct QrCodeViewItem : shared::BaseViewItem {
    QByteArray image;
};

struct ToggleViewItem : shared::BaseViewItem {
    int selectedIndex = 0;
};

// One row of a simple menu; `type` is the menu's own enum value.
struct SimpleMenuItemViewItem : shared::BaseViewItem {
    int index = 0;
    QString title;
    bool isSelected = false;
    std::any type;
    std::any templateRow;  // the template the row stands for, in the templates menu
};

struct MenuItemViewItem : shared::BaseViewItem {
    MenuItemType type = MenuItemType::call;
};

// One row of the searchable list menu: two rows of one value are the same
// choice. A row without `subtitle` is a plain choice (say "none"): the list
// opens with the first such row chosen.
struct ListMenuViewItem : shared::BaseViewItem {
    QString value;
    QString title;
    bool isSelected = false;
    std::optional<QString> subtitle;         // shown at the row's end, "+373"
    std::optional<shared::VectorIcon> icon;  // shown at the row's start, a flag
};

// One entry of an A-Z list of menu rows under its index letter.
struct AZItem : shared::BaseViewItem {
    ListMenuViewItem item;
    QString tag;  // the index letter
    bool isGroupStart = false;
    QString suspensionTag() const { return tag; }
};

// Chooses `value`: its rows are selected, every other row cleared.
void selectListMenuValue(QList<ListMenuViewItem>& rows, const QString& value);

// A node of the connections graph.
struct NodeViewItem : shared::BaseViewItem {
    qint64 node = 0;  // the graph node's id
    bool isRoot = false;
    qint64 id = 0;
    QString name;  // "marks" for a contact without name, "AD" for a connection without
    QString phone;
    QList<NodeViewItem> contacts;
    QString connectionType;
};

}  // namespace networking
