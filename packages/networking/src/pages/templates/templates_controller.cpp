/*
 * Loads the user's templates into a shared list and shows them, and lets one template be edited,
 * added, updated or deleted. The list controller copies from nomenclatureController, so a load
 * writes there first and then rebuilds the page's items from it. The details controller turns a
 * template into titled text rows and builds an entity again from the field texts. Store operations
 * run as use cases, and the caller hears of their completion through onDone.
 */
#include "networking/pages/templates/templates_controller.h"

#include <QDateTime>

#include "common/logger.h"
#include "domain/modules/templates/usecases/template_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/view_items/field_rows.h"
#include "shared/framework/shared_enums.h"

namespace networking {

// Entity fields are optional and the view item's are not: a missing id becomes 0 and a missing
// text an empty string, so the two can't be told apart afterwards.
shared::TemplateViewItem templateViewItemOf(const domain::TemplateEntity& entity) {
    return shared::TemplateViewItem::fromTemplate(entity.id.value_or(0), entity.titleKey.value_or(QString()),
                                                  entity.subject.value_or(QString()), entity.body.value_or(QString()),
                                                  entity.templateType.value_or(QString()));
}

// Copies the shared templates first, as the option rows are built from that copy. Rows follow its
// order, so a row's position is also the template's position in templates.
void TemplatesController::initItems() {
    templates.assignAll(nomenclatureController().templates.value());
    SectionHeaderViewItem header;
    header.titleKey = QStringLiteral("templates");
    header.sectionType = HomeSectionType::none;
    header.hideAction = true;
    header.hideAddMore = true;
    shared::OptionListViewItem list;
    // Type none, because these rows stand for templates and not for settings.
    for (const shared::TemplateViewItem& t : templates.value())
        list.items << shared::SettingViewItem{.title = t.titleKey, .type = shared::SettingType::none};
    items.assignAll({header, PromoCardViewItem{}, list});
}

void TemplatesController::getTemplates(std::function<void()> onDone) {
    // The load may finish after the controller is gone. The weak pointer guards the rebuild, while
    // the shared list is still updated and onDone still runs, so onDone must not count on this
    // controller.
    const QPointer<TemplatesController> self(this);
    launchUseCaseNoEitherNoParams<domain::TemplateList>(
        getUseCase<domain::GetUserTemplatesUseCase>(), {QStringLiteral("getTemplates")},
        [self, onDone = std::move(onDone)](const domain::TemplateList& stored) {
            QStringList forms;
            for (const domain::TemplateEntity& t : stored) forms << t.toString();
            common::consoleLog(QStringLiteral("updated data from cache ") + forms.join(QStringLiteral(", ")));
            QList<shared::TemplateViewItem> list;
            for (const domain::TemplateEntity& t : stored) list << templateViewItemOf(t);
            // Has to come before initItems(), which reads this list back.
            nomenclatureController().templates.assignAll(std::move(list));
            if (self) self->initItems();
            if (onDone) onDone();
        });
}

// Searches the copy made by initItems(), so it finds nothing before that has run; with equal ids
// the first one wins.
std::optional<shared::TemplateViewItem> TemplatesController::getTemplate(qint64 id) const {
    for (const shared::TemplateViewItem& t : templates.value())
        if (t.id == id) return t;
    return std::nullopt;
}

// Builds three pairs of title and field: name, subject and body. Without a template the texts stay
// unset, so just the hints are given; with one they start from its values.
void TemplateDetailsController::initItems(const std::optional<shared::TemplateViewItem>& item, qreal screenHeight) {
    const auto title = [](const QString& key, bool divider) {
        SectionTitleViewItem row;
        row.titleKey = key;
        row.showDivider = divider;
        return TemplateDetailsRow(row);
    };
    const auto field = [](const QString& key, const QString& hint, const std::optional<QString>& text) {
        auto row = std::make_shared<shared::EditTextViewItem>();
        row->keyId = key;
        row->hintKey = hint;
        row->isRequired = false;
        row->text = text;
        return row;
    };
    auto body = field(QStringLiteral("body_key"), QStringLiteral("body_description_hint"),
                      item ? std::optional(item->body) : std::nullopt);
    body->multiLine = true;
    // Follows the screen: a height of 800 gives 800 / 2 - 46 = 354.
    body->multiLineHeight = screenHeight / 2 - 46;
    items.assignAll({title(QStringLiteral("template_name"), false),
                     field(QStringLiteral("title_key"), QStringLiteral("template_name_hint"),
                           item ? std::optional(item->titleKey) : std::nullopt),
                     title(QStringLiteral("template_subject"), true),
                     field(QStringLiteral("subject_key"), QStringLiteral("template_subject_hint"),
                           item ? std::optional(item->subject) : std::nullopt),
                     title(QStringLiteral("body_description"), true), body});
}

std::optional<QString> TemplateDetailsController::fieldText(const QString& key) const {
    return fieldTextOf(items.value(), key);
}

void TemplateDetailsController::addTemplate(std::function<void()> onDone) {
    // A new template takes the current time in milliseconds as its id and always has the type
    // custom. The entity is built before the launch, so later edits to the fields don't change
    // what is stored.
    const domain::TemplateEntity entity{QDateTime::currentMSecsSinceEpoch(), titleKey(), QStringLiteral("custom"),
                                        subjectKey(), bodyKey()};
    launchUseCaseNoEitherNoReturn<domain::AddTemplateUseCaseParams>(
        getUseCase<domain::AddTemplateUseCase>(), {entity}, {QStringLiteral("addTemplate")},
        [onDone = std::move(onDone)] {
            common::consoleLog(QStringLiteral("template added"));
            if (onDone) onDone();
        });
}

// Writes the present field texts under the given id. Without a type the entity carries none,
// rather than falling back to custom as a new template does.
void TemplateDetailsController::updateTemplate(qint64 id, std::function<void()> onDone,
                                               std::optional<shared::TemplateType> type) {
    const domain::TemplateEntity entity{id, titleKey(), type ? std::optional(shared::wireText(*type)) : std::nullopt,
                                        subjectKey(), bodyKey()};
    common::consoleLog(QStringLiteral("get data from template ") + entity.subject.value_or(QStringLiteral("null")) +
                       u' ' + entity.titleKey.value_or(QStringLiteral("null")));
    launchUseCaseNoEitherNoReturn<domain::UpdateTemplateUseCaseParams>(
        getUseCase<domain::UpdateTemplateUseCase>(), {entity}, {QStringLiteral("updateTemplate")},
        [onDone = std::move(onDone)] {
            common::consoleLog(QStringLiteral("template updated"));
            if (onDone) onDone();
        });
}

// Needs just the id; the shown rows are not touched here, so refreshing a list is up to onDone.
void TemplateDetailsController::deleteTemplate(qint64 id, std::function<void()> onDone) {
    launchUseCaseNoEitherNoReturn<domain::DeleteTemplateUseCaseParams>(getUseCase<domain::DeleteTemplateUseCase>(),
                                                                       {id}, {QStringLiteral("deleteTemplate")},
                                                                       [onDone = std::move(onDone)] {
                                                                           if (onDone) onDone();
                                                                       });
}

}  // namespace networking
