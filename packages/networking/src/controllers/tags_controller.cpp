#include "networking/controllers/tags_controller.h"

#include "common/detach.h"
#include "common/logger.h"
#include "domain/modules/tags/usecases/tag_use_cases.h"
#include "shared/icons/app_icons.h"

namespace networking {

namespace {

TagViewItem tagItemOf(const domain::TagEntity& entity) {
    TagViewItem item;
    item.id = entity.id.value_or(0);
    item.title = entity.title;
    return item;
}

}  // namespace

void TagsController::initTags(bool reset) {
    common::consoleLog(QStringLiteral("init tags"));
    getTags([this](const QList<TagViewItem>& list) { tags.assignAll(list); }, reset);
}

void TagsController::getTags(std::function<void(const QList<TagViewItem>&)> onTags, bool reset) {
    if (reset) {
        common::consoleLog(QStringLiteral("sync get tags"));
        common::detach(getUseCase<domain::GetTagsUseCase>()->call(), QStringLiteral("fetch the tags"));
        loaded.set(true);
    }
    m_subscription.cancel();
    m_subscription = getUseCase<domain::StreamTagsUseCase>()->callStream({}).listen(
        [this, onTags = std::move(onTags)](const domain::TagList& list) {
            common::consoleLog(QStringLiteral("get tags stream"));
            addPendingIds({QStringLiteral("getTags")});
            pageLoader.onLoadComplete(false, false);
            loaded.set(true);
            QList<TagViewItem> items;
            items.reserve(list.size());
            for (const domain::TagEntity& tag : list) items.append(tagItemOf(tag));
            if (onTags) onTags(items);
            removePendingIds({QStringLiteral("getTags")});
        },
        this);
}

void TagsController::deleteTag(qint64 id) {
    launchUseCase<common::Unit, qint64>(getUseCase<domain::DeleteTagUseCase>(), id, {QStringLiteral("removeTag")},
                                        [this](const common::Result<common::Unit>& result) {
                                            if (result.isRight()) initTags(true);
                                        });
}

void TagsController::onClose() {
    m_subscription.cancel();
    BaseGetXController::onClose();
}

AddTagController::Field AddTagController::newField(const std::optional<QString>& text) {
    auto field = std::make_shared<shared::EditTextViewItem>();
    field->labelKey = QStringLiteral("enter_tag_name");
    field->text = text;
    return field;
}

void AddTagController::initItems(std::optional<TagViewItem> tag) {
    editedTag = std::move(tag);
    fields = {newField(editedTag ? std::optional<QString>(editedTag->title) : std::nullopt)};
    emit fieldsChanged();
}

void AddTagController::addMore(std::function<void()> onAdded) {
    Field field = newField(std::nullopt);
    field->hintKey = QStringLiteral("subgroup_name");
    field->rightIcon = shared::AppIcons::closeThin({});
    std::weak_ptr<shared::EditTextViewItem> weak = field;
    field->onRightIconTap = [this, weak] {
        if (Field f = weak.lock()) removeTagFromList(f);
    };
    fields.append(field);
    emit fieldsChanged();
    if (onAdded) onAdded();
}

void AddTagController::removeTagFromList(const Field& field) {
    if (fields.removeAll(field) > 0) emit fieldsChanged();
}

void AddTagController::saveItems(bool editMode, std::function<void()> onDone) {
    QStringList names;
    for (const Field& field : fields)
        if (field->text) names.append(*field->text);
    if (editMode && editedTag) {
        if (!names.isEmpty()) editTag(editedTag->id, names.first(), std::move(onDone));
        return;
    }
    if (!editMode) addTag(names, std::move(onDone));
}

void AddTagController::addTag(const QStringList& names, std::function<void()> onDone) {
    if (names.isEmpty()) return;
    struct Round {
        qsizetype remaining = 0;
        QList<bool> failed;
        std::function<void()> onDone;
    };
    auto round = std::make_shared<Round>();
    round->remaining = names.size();
    round->failed = QList<bool>(names.size(), false);
    round->onDone = std::move(onDone);
    for (qsizetype i = 0; i < names.size(); ++i) {
        launchUseCase<domain::TagEntity, QString>(
            getUseCase<domain::AddTagUseCase>(), names.at(i), {QStringLiteral("addTag")},
            [this, round, names, i](const common::Result<domain::TagEntity>& result) {
                if (result.isLeft()) round->failed[i] = true;
                if (--round->remaining > 0) return;
                if (!round->failed.contains(true)) {
                    if (round->onDone) round->onDone();
                    return;
                }
                QList<Field> kept;
                for (qsizetype n = 0; n < names.size(); ++n)
                    if (round->failed.at(n)) kept.append(newField(names.at(n)));
                fields = kept;
                emit fieldsChanged();
            });
    }
}

void AddTagController::editTag(qint64 id, const QString& name, std::function<void()> onDone) {
    launchUseCase<domain::TagEntity, domain::EditTagParams>(
        getUseCase<domain::EditTagUseCase>(), domain::EditTagParams{name, id}, {QStringLiteral("ediTag")},
        [onDone = std::move(onDone)](const common::Result<domain::TagEntity>& result) {
            if (result.isRight() && onDone) onDone();
        });
}

}  // namespace networking
