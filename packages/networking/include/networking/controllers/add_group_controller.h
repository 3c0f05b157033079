#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "domain/modules/contacts/entities/contact_entity.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace networking {

// One of the editor's two visibility choices.
struct GroupVisibilityOption {
    QString key;      // "public" or "private"
    QString textKey;  // "public_key" or "private_key"
    bool selected = false;
};

// The group editor's fields and the requests they turn into: a new group
// with its sub-groups, a renamed group or sub-group, a changed visibility,
// sub-groups added to a group.
class AddGroupController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Field = std::shared_ptr<shared::EditTextViewItem>;
    explicit AddGroupController(QObject* parent = nullptr);

    Field nameField;
    // The group whose name is shown, or that receives new sub-groups.
    std::optional<GroupViewItem> currentGroup;
    QList<Field> subgroups;
    QList<GroupVisibilityOption> options;

    // Fills the editor for `group` (none: a new group).
    void initItem(std::optional<GroupViewItem> group, bool editMode);
    // Appends a row. Only a row for a new sub-group can be taken out again:
    // an existing sub-group is not deleted from here, so its row has no
    // remove icon.
    void addSubgroup(std::optional<QString> text = std::nullopt, bool enable = true,
                     std::optional<QString> keyId = std::nullopt, std::function<void()> onAdd = {});
    void removeSubgroup(const Field& row);
    // Whether a tap on a visibility choice counts: not while a sub-group is edited.
    bool visibilityEnabled() const { return !m_editedSubgroup.has_value(); }
    // Selects the option with `key` alone, or unselects it when it was selected.
    void selectVisibility(const QString& key);
    // "public" when the "public" option is the first selected one, else "private".
    QString visibilityKey() const;

    void getGroupDetails(qint64 groupId, std::function<void(const GroupViewItem&)> action);
    void addGroup(const QString& visibility, qint64 parentId, const QString& title,
                  std::function<void(const domain::GroupEntity&)> onSuccess = {});
    void editGroup(qint64 groupId, const QString& title, bool isPublic);

    // Checks the fields and sends what changed; false (with the fields'
    // errors shown) when nothing could be sent. `onCreated` gets a new group
    // with every sub-group created for it; `onDone` the name and the rows'
    // names once the requests are on their way.
    bool submit(bool editMode, std::function<void(const domain::GroupEntity&)> onCreated,
                std::function<void(const QString&, const QStringList&)> onDone);

    // The editor went away: the controller stays until the requests it sent
    // have answered (a new group's sub-groups are created after it closed),
    // then closes and deletes itself.
    void finishWhenIdle();

signals:
    void nameChanged();
    void subgroupsChanged();
    void optionsChanged();

private:
    void setVisibility(bool isPublic);
    // One request of the editor was answered.
    void answered();
    void createSubgroups(const domain::GroupEntity& group, const QStringList& names,
                         std::function<void(const domain::GroupEntity&)> onCreated);

    void settle();

    // The sub-group opened for editing, when one is.
    std::optional<GroupViewItem> m_editedSubgroup;
    int m_inFlight = 0;
    bool m_orphaned = false;
    // A sub-group was created: the stored group lists it only after a sync.
    bool m_subgroupsCreated = false;
};

}  // namespace networking
