#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "domain/modules/templates/entities/template_entity.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/section_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/view_models.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"
#include "shared/widgets/controls/toggles/option_list_widget.h"

namespace networking {

// One row of the templates page: its header, the add-template card, the list.
using TemplatesRow = std::variant<SectionHeaderViewItem, PromoCardViewItem, shared::OptionListViewItem>;
// One row of the details page: a section title or a text field.
using TemplateDetailsRow = std::variant<SectionTitleViewItem, std::shared_ptr<shared::EditTextViewItem>>;

// A stored template as the screens show it; a type text that names no kind
// reads as `custom`.
shared::TemplateViewItem templateViewItemOf(const domain::TemplateEntity& entity);

// The templates page: a copy of the app-wide list and the page's rows.
class TemplatesController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<shared::TemplateViewItem> templates;
    shared::RxList<TemplatesRow> items;

    // The app-wide list into `templates`, then the header, the card and one
    // row per template (the i-th row stands for the i-th template).
    void initItems();
    // Reads the stored templates into the app-wide list, then initItems.
    void getTemplates(std::function<void()> onDone = {});
    std::optional<shared::TemplateViewItem> getTemplate(qint64 id) const;
};

// The details page of one template: name, subject and body.
class TemplateDetailsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<TemplateDetailsRow> items;

    // The six rows, the fields holding `item`'s texts (empty for a new
    // one); the body field is half of `screenHeight` less 46 high.
    void initItems(const std::optional<shared::TemplateViewItem>& item, qreal screenHeight);
    std::optional<QString> titleKey() const { return fieldText(QStringLiteral("title_key")); }
    std::optional<QString> subjectKey() const { return fieldText(QStringLiteral("subject_key")); }
    std::optional<QString> bodyKey() const { return fieldText(QStringLiteral("body_key")); }

    // A new "custom" template, its id the time now in epoch milliseconds.
    void addTemplate(std::function<void()> onDone);
    // The stored template `id` with the fields' texts and the kind's text.
    void updateTemplate(qint64 id, std::function<void()> onDone, std::optional<shared::TemplateType> type);
    void deleteTemplate(qint64 id, std::function<void()> onDone);

private:
    std::optional<QString> fieldText(const QString& key) const;
};

}  // namespace networking
