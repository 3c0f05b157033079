#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QStringList>
#include <QWidget>

#include "networking/controllers/add_group_controller.h"

class QVBoxLayout;

namespace shared {
class EditTextRoundedWidget;
}

namespace networking {

// The group editor: the name, the visibility choice, "add_subgroup" and a
// field per sub-group. The sheet's confirm runs onSave; once the changes are
// on their way the result action gets the name and the sub-groups' names and
// the sheet closes.
class AddGroupPopUpWidget : public QWidget {
    Q_OBJECT
public:
    using Result = std::function<void(const QString& name, const QStringList& subgroups)>;
    AddGroupPopUpWidget(std::optional<GroupViewItem> group, Result onResult, std::optional<qint64> parentId = {},
                        bool editMode = false, std::function<void(const domain::GroupEntity&)> onActionedGroup = {},
                        QWidget* parent = nullptr);
    ~AddGroupPopUpWidget() override;

    void onSave();
    AddGroupController& controller() { return *m_controller; }
    bool editMode() const { return m_editMode; }
    shared::EditTextRoundedWidget* nameWidget() const { return m_name; }
    QList<shared::EditTextRoundedWidget*> rowWidgets() const { return m_rows; }
    QList<QWidget*> optionWidgets() const { return m_options; }
    QWidget* addButton() const { return m_add; }

private:
    void showRows();
    void showOptions();

    // Outlives the pop-up while its requests run.
    AddGroupController* m_controller;
    std::optional<GroupViewItem> m_group;
    Result m_onResult;
    std::optional<qint64> m_parentId;
    bool m_editMode;
    std::function<void(const domain::GroupEntity&)> m_onActionedGroup;
    shared::EditTextRoundedWidget* m_name = nullptr;
    QList<QWidget*> m_options;
    QWidget* m_add = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<shared::EditTextRoundedWidget*> m_rows;
};

}  // namespace networking
