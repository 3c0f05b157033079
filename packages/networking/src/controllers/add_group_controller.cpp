/*
 * Runs the editor for a group and its sub-groups. initItem fills the name field, the visibility
 * options and one row per stored sub-group; submit checks the fields and sends the requests that
 * fit one of four cases: a new group, an edited group, an edited sub-group, or sub-groups added to
 * a group. A row with a keyId stands for a stored sub-group and a row without one for a sub-group
 * still to be created. Requests are counted in m_inFlight, so the controller can outlive its
 * screen: after finishWhenIdle it deletes itself once the last answer is in.
 */
#include "networking/controllers/add_group_controller.h"

#include "common/detach.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"

namespace networking {

namespace {

const QString kPublic = QStringLiteral("public");
const QString kPrivate = QStringLiteral("private");
const QStringList kAddGroup{QStringLiteral("addGroup")};

// Text that was never set and text that was cleared both count as empty. The field pointer itself
// must not be null.
bool isEmpty(const AddGroupController::Field& field) { return !field->text || field->text->isEmpty(); }

}  // namespace

AddGroupController::AddGroupController(QObject* parent) : BaseGetXController(parent) {
    nameField = std::make_shared<shared::EditTextViewItem>();
    nameField->hintKey = nameField->labelKey = QStringLiteral("enter_group_name");
    nameField->textInputAction = shared::TextInputAction::done;
    // The order matters: setVisibility addresses public as index 0 and private as index 1. A new
    // editor starts as public.
    options = {{kPublic, QStringLiteral("public_key"), true}, {kPrivate, QStringLiteral("private_key"), false}};
}

void AddGroupController::setVisibility(bool isPublic) {
    options[0].selected = isPublic;
    options[1].selected = !isPublic;
    emit optionsChanged();
}

// Four cases: no group leaves the editor as it is for a new group; a top-level group in edit mode
// shows its sub-groups as disabled rows; a sub-group in edit mode loads its parent and enables
// just its own row; otherwise the stored rows are enabled and new ones can join. Rows are
// appended, so it expects a controller whose subgroups list is still empty.
void AddGroupController::initItem(std::optional<GroupViewItem> group, bool editMode) {
    if (!group) {
        emit nameChanged();
        return;
    }
    if (editMode && group->parent == 0) {
        setVisibility(group->isPublic.value_or(false));
        currentGroup = group;
        nameField->text = group->title;
        nameField->enabled = true;
        for (const GroupViewItem& sub : group->subgroups) addSubgroup(sub.title, false, QString::number(sub.id));
    } else if (editMode) {
        // Kept before the parent is requested, because submit recognises this case by it and the
        // answer below compares the row ids with it.
        m_editedSubgroup = group;
        QPointer<AddGroupController> self(this);
        // The parent becomes currentGroup once it arrives. Until then the editor has no group, and
        // submit refuses to send anything.
        getGroupDetails(group->parent, [self](const GroupViewItem& parent) {
            if (!self) return;
            self->currentGroup = parent;
            self->nameField->text = parent.title;
            self->nameField->enabled = false;
            // New rows join the parent with the parent's own visibility.
            self->setVisibility(parent.isPublic.value_or(false));
            for (const GroupViewItem& sub : parent.subgroups)
                self->addSubgroup(sub.title, sub.id == self->m_editedSubgroup->id, QString::number(sub.id));
            emit self->nameChanged();
        });
    } else {
        // Adding sub-groups: the group keeps its stored visibility unless changed here.
        setVisibility(group->isPublic.value_or(false));
        currentGroup = group;
        nameField->text = group->title;
        nameField->enabled = true;
        for (const GroupViewItem& sub : group->subgroups) addSubgroup(sub.title, true, QString::number(sub.id));
    }
    emit nameChanged();
}

void AddGroupController::addSubgroup(std::optional<QString> text, bool enable, std::optional<QString> keyId,
                                     std::function<void()> onAdd) {
    auto row = std::make_shared<shared::EditTextViewItem>();
    row->hintKey = row->labelKey = QStringLiteral("subgroup_name");
    row->textInputAction = shared::TextInputAction::done;
    row->text = std::move(text);
    row->enabled = enable;
    row->keyId = std::move(keyId);
    // The remove icon is given to rows that exist in the editor alone. A row with a keyId stands
    // for a stored sub-group, which taking the row away would not delete.
    if (enable && !row->keyId) {
        row->rightIcon = shared::AppIcons::closeSquare({});
        // The callback is stored in the row itself, so a strong pointer here would make the row
        // own itself and it would not be freed.
        std::weak_ptr<shared::EditTextViewItem> weak = row;
        row->onRightIconTap = [this, weak] {
            if (Field f = weak.lock()) removeSubgroup(f);
        };
    }
    subgroups.append(row);
    emit subgroupsChanged();
    if (onAdd) onAdd();
}

void AddGroupController::removeSubgroup(const Field& row) {
    // Rows are found by pointer identity, so two rows with the same text stay distinct. A row
    // already taken out gives -1 and nothing is emitted.
    const qsizetype index = subgroups.indexOf(row);
    if (index < 0) return;
    subgroups.removeAt(index);
    emit subgroupsChanged();
}

void AddGroupController::selectVisibility(const QString& key) {
    if (!visibilityEnabled()) return;
    // The tapped option is toggled and the other one cleared, so both can end up unselected.
    // Tapping public while it is selected leaves none, and visibilityKey then answers private.
    for (GroupVisibilityOption& option : options) option.selected = option.key == key ? !option.selected : false;
    emit optionsChanged();
}

QString AddGroupController::visibilityKey() const {
    for (const GroupVisibilityOption& option : options)
        if (option.selected) return option.key == kPublic ? kPublic : kPrivate;
    return kPrivate;
}

void AddGroupController::getGroupDetails(qint64 groupId, std::function<void(const GroupViewItem&)> action) {
    auto useCase = getUseCase<domain::GetGroupDetailsUseCase>();
    // The lambda captures nothing and takes its state as parameters, because parameters are copied
    // into the coroutine frame, while captures would die with the temporary lambda at the first
    // suspension. On failure the response is handed to handleResponse and action is not run.
    common::detach(
        [](QPointer<AddGroupController> self, std::shared_ptr<domain::GetGroupDetailsUseCase> useCase, qint64 id,
           std::function<void(const GroupViewItem&)> action) -> QCoro::Task<> {
            const common::Result<domain::GroupEntity> result = co_await useCase->call({id});
            if (!self) co_return;
            if (result.isLeft()) {
                self->handleResponse(result.left(), true);
                co_return;
            }
            if (action)
                action(GroupModelToItemExtension::viewModelToItem(
                    GroupEntityToModelExtension::entityToViewModel(result.right())));
        }(QPointer<AddGroupController>(this), std::move(useCase), groupId, std::move(action)),
        QStringLiteral("load a group"));
}

void AddGroupController::addGroup(const QString& visibility, qint64 parentId, const QString& title,
                                  std::function<void(const domain::GroupEntity&)> onSuccess) {
    // Paired with the one answered() call in the callback below; a path that skipped it would keep
    // the count above zero and the controller would not finish.
    ++m_inFlight;
    launchUseCase<domain::GroupEntity, domain::AddGroupParams>(
        getUseCase<domain::AddGroupUseCase>(), domain::AddGroupParams{parentId, title, visibility == kPublic},
        kAddGroup,
        [this, parentId, onSuccess = std::move(onSuccess)](const common::Result<domain::GroupEntity>& result) {
            if (result.isRight() && parentId != 0) m_subgroupsCreated = true;
            // Runs before answered() so that requests it starts are counted first. A new group
            // with three sub-groups goes from 1 in flight to 4, then down to 3, and does not touch
            // 0 in between, which would let settle() delete the controller too early.
            if (result.isRight() && onSuccess) onSuccess(result.right());
            answered();
        });
}

void AddGroupController::editGroup(qint64 groupId, const QString& title, bool isPublic) {
    ++m_inFlight;
    launchUseCase<domain::GroupEntity, domain::EditGroupParams>(
        getUseCase<domain::EditGroupUseCase>(), domain::EditGroupParams{groupId, title, isPublic}, {},
        [this](const common::Result<domain::GroupEntity>&) { answered(); });
}

void AddGroupController::answered() {
    --m_inFlight;
    // The service stores a new sub-group apart from its group: once every
    // request is answered the stored groups are read again, so that the
    // lists show the group with its new sub-groups.
    if (m_inFlight == 0 && m_subgroupsCreated) {
        // Cleared before the sync starts, so one batch of requests leads to one sync however many
        // sub-groups it created.
        m_subgroupsCreated = false;
        common::detach(getUseCase<domain::SyncGroupsUseCase>()->call(), QStringLiteral("sync the groups"));
    }
    settle();
}

void AddGroupController::finishWhenIdle() {
    // Marks that the screen has let go. With nothing in flight the controller closes at once,
    // otherwise the last answered() does it.
    m_orphaned = true;
    settle();
}

void AddGroupController::settle() {
    if (!m_orphaned || m_inFlight > 0) return;
    // Cleared first so that a further call cannot close and delete a second time. deleteLater
    // defers the deletion to the event loop, since this may run inside a callback of the
    // controller.
    m_orphaned = false;
    onClose();
    deleteLater();
}

// Returns false before anything is sent when a field is empty or the parent of an edited sub-group
// is missing. True means that the requests have been started, not that they succeeded.
bool AddGroupController::submit(bool editMode, std::function<void(const domain::GroupEntity&)> onCreated,
                                std::function<void(const QString&, const QStringList&)> onDone) {
    bool failed = false;
    nameField->errorMessageKey.reset();
    if (isEmpty(nameField)) {
        nameField->errorMessageKey = shared::tr(QStringLiteral("error_insert_group"));
        failed = true;
    }
    emit nameChanged();
    // The loop goes through every row even after a failure, so that one attempt marks all the
    // empty ones and clears marks that no longer apply.
    for (const Field& row : subgroups) {
        row->errorMessageKey.reset();
        if (!isEmpty(row)) continue;
        row->errorMessageKey = shared::tr(QStringLiteral("error_insert_subgroup"));
        failed = true;
    }
    emit subgroupsChanged();
    if (failed) return false;

    const QString name = *nameField->text;
    QStringList names;
    for (const Field& row : subgroups) names.append(row->text.value_or(QString()));
    const QString visibility = visibilityKey();
    const bool isPublic = visibility == kPublic;
    // Reads currentGroup->id for new rows, so it may be called only where currentGroup is set.
    // With onlyEnabled a disabled stored row is skipped, and the second test on keyId keeps it
    // from being created again as a new sub-group.
    const auto sendRows = [&](bool onlyEnabled) {
        for (const Field& row : subgroups) {
            if (row->keyId && (!onlyEnabled || row->enabled))
                editGroup(row->keyId->toLongLong(), row->text.value_or(QString()), isPublic);
            else if (!row->keyId)
                addGroup(visibility, currentGroup->id, row->text.value_or(QString()));
        }
    };
    if (m_editedSubgroup) {
        // Its parent never arrived: there is nothing this editor could change.
        if (!currentGroup) return false;
        // Only the sub-group opened for editing is renamed, keeping its own visibility.
        const QString editedId = QString::number(m_editedSubgroup->id);
        for (const Field& row : subgroups) {
            if (row->keyId == editedId)
                editGroup(m_editedSubgroup->id, row->text.value_or(QString()),
                          m_editedSubgroup->isPublic.value_or(false));
            else if (!row->keyId)
                addGroup(visibility, currentGroup->id, row->text.value_or(QString()));
        }
    } else if (editMode && currentGroup) {
        if (name != currentGroup->title || isPublic != currentGroup->isPublic.value_or(false))
            editGroup(currentGroup->id, name, isPublic);
        // In edit mode the stored rows are disabled, so they are sent regardless of that flag and
        // take on the group's visibility.
        sendRows(false);
    } else if (!currentGroup) {
        QPointer<AddGroupController> self(this);
        // The sub-groups need the id of their group, so they wait for its answer. The names are
        // captured by value, as the rows may have changed or gone by then.
        addGroup(visibility, 0, name,
                 [self, names, onCreated = std::move(onCreated)](const domain::GroupEntity& group) {
                     if (self) self->createSubgroups(group, names, onCreated);
                 });
    } else {
        editGroup(currentGroup->id, name, isPublic);
        sendRows(true);
    }
    if (onDone) onDone(name, names);
    return true;
}

void AddGroupController::createSubgroups(const domain::GroupEntity& group, const QStringList& names,
                                         std::function<void(const domain::GroupEntity&)> onCreated) {
    struct Round {
        domain::GroupEntity working;
        QList<domain::GroupEntity> created;
        qsizetype remaining = 0;
        std::function<void(const domain::GroupEntity&)> onCreated;
    };
    // Shared by the answers, which arrive one by one after this method has returned. The new
    // sub-groups are listed in the order of their answers, not of the names. If one of three
    // requests fails, remaining stops at 1 and onCreated is not run.
    auto round = std::make_shared<Round>();
    round->working = group;
    round->created = group.subgroups.list();
    // Set before the first request goes out, so that an early answer cannot bring the count to
    // zero while others are still to be sent.
    round->remaining = names.size();
    round->onCreated = std::move(onCreated);
    if (names.isEmpty()) {
        if (round->onCreated) round->onCreated(group);
        return;
    }
    // All at once; the group is handed on once every one of them exists.
    for (const QString& name : names)
        addGroup(visibilityKey(), group.id.value_or(0), name, [round](const domain::GroupEntity& sub) {
            round->created.append(sub);
            round->working.subgroups = round->created;
            if (--round->remaining == 0 && round->onCreated) round->onCreated(round->working);
        });
}

}  // namespace networking
