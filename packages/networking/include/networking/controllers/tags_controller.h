#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/stream.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/infinite_page_loader.h"
#include "shared/framework/rx.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace networking {

// The user's tags as the store holds them, for the tags page and the tag
// picker. A reset asks the service again first; its failure is silent and
// the stored tags stay.
class TagsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<TagViewItem> tags;
    // Set once the service was asked or the store delivered a list.
    shared::Rx<bool> loaded{false};
    shared::InfinitePageLoader pageLoader;

    // Follows the stored tags into `tags`.
    void initTags(bool reset = false);
    // Follows the stored tags, handing every list to `onTags`; one
    // subscription at a time, a call replaces the previous one.
    void getTags(std::function<void(const QList<TagViewItem>&)> onTags, bool reset = false);
    // Deletes a tag under "removeTag", then follows the tags with a reset.
    void deleteTag(qint64 id);

    void onClose() override;

private:
    common::Subscription m_subscription;
};

// The names typed into the add/edit tag pop-up and their requests.
class AddTagController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Field = std::shared_ptr<shared::EditTextViewItem>;
    using BaseGetXController::BaseGetXController;

    std::optional<TagViewItem> editedTag;
    QList<Field> fields;

    // One field "enter_tag_name", holding `tag`'s title when renaming.
    void initItems(std::optional<TagViewItem> tag);
    // Appends a field with its own remove icon, then runs `onAdded`.
    void addMore(std::function<void()> onAdded = {});
    void removeTagFromList(const Field& field);
    // The typed names in order (a field never typed into is skipped, an
    // emptied one counts): renames the edited tag with the first, or adds
    // them all.
    void saveItems(bool editMode, std::function<void()> onDone);
    // Sends every name at once under "addTag". `onDone` runs once every
    // request has answered and all succeeded; otherwise the fields keep only
    // the names that failed, so the user can send them again. No name sends
    // nothing.
    void addTag(const QStringList& names, std::function<void()> onDone);
    // Renames tag `id` under "ediTag"; `onDone` on success.
    void editTag(qint64 id, const QString& name, std::function<void()> onDone);

signals:
    void fieldsChanged();

private:
    static Field newField(const std::optional<QString>& text);
};

}  // namespace networking
