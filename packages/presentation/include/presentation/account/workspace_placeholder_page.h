#pragma once

#include <QWidget>

#include "presentation/account/workspace_placeholder_controller.h"
#include "shared/screens/base_state.h"

class QLabel;

namespace presentation {

// The workspace's main page until the workspace exists: it names the
// signed-in user.
class WorkspacePlaceholderPage : public QWidget, public shared::BaseState<WorkspacePlaceholderController> {
    Q_OBJECT
public:
    explicit WorkspacePlaceholderPage(QWidget* parent = nullptr);
    ~WorkspacePlaceholderPage() override;

    QString shownName() const;

private:
    void showUser(const QString& name, const QString& email);

    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
};

}  // namespace presentation
