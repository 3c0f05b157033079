#pragma once

#include <QWidget>

#include "common/stream.h"

class QLabel;

namespace presentation {

// The workspace's main page until the workspace exists: it names the
// signed-in user.
class WorkspacePlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit WorkspacePlaceholderPage(QWidget* parent = nullptr);

    QString shownName() const;

private:
    void showUser(const QString& name, const QString& email);

    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    common::Subscription m_userSubscription;
};

}  // namespace presentation
