#pragma once

#include <memory>
#include <optional>
#include <variant>

#include <QList>
#include <QString>

#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/tags/tags_widgets.h"
#include "shared/framework/rx.h"
#include "shared/framework/view_models.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"

namespace networking {

// A picture of the contact form: the stored picture's address and id, a
// file picked while the form is open, and the name its initials come from.
struct PictureViewItem : shared::BaseViewItem {
    std::optional<QString> imageUrl;
    std::optional<QString> file;   // local path of the picked (cropped) picture
    bool isCompany = false;        // a company logo: shown, never changed here
    std::optional<qint64> number;  // the attachment id of the stored or uploaded picture
    std::optional<QString> name;

    bool hasPicture() const { return (imageUrl && !imageUrl->isEmpty()) || (file && !file->isEmpty()); }
    bool operator==(const PictureViewItem& other) const {
        return imageUrl == other.imageUrl && file == other.file && isCompany == other.isCompany &&
               number == other.number && name == other.name;
    }
};

// One field of a form section; the controller owns the records.
using FormField = std::variant<shared::EditTextViewItem*, std::shared_ptr<shared::PhoneNumberViewItem>,
                               shared::DateTimeViewItem*, GroupSelectViewItem*, TagSelectViewItem*>;

// One section of the contact form: its fields under an optional title.
struct EditSectionViewItem : shared::BaseViewItem {
    QList<FormField> fields;
    std::optional<QString> titleKey;
    quint64 stateKey = 0;  // new for every section built
};

// A collapsible group of sections; expanded at first.
struct ExpandableViewItem : shared::BaseViewItem {
    QList<EditSectionViewItem> sections;
    std::shared_ptr<shared::Rx<bool>> expandableController = std::make_shared<shared::Rx<bool>>(true);
};

using FormEntry = std::variant<EditSectionViewItem, ExpandableViewItem>;

}  // namespace networking
