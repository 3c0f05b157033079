#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "shared/framework/app_module.h"
#include "shared/screens/base_page.h"

namespace hrm {

// Opens the HR pages on the root navigator; each returns at once, without
// waiting for the page it pushed.
class HrmAppRouter {
public:
    // Pushes the HR main page under the name "HrmMainPage".
    static void openMainPage();
    static void openTasksPage();
    static void openCandidatePage(qint64 candidateId);

    // The frame of a full-screen HR page: no pending ids, square top
    // corners, no shrinking above the on-screen keyboard, the page colour
    // behind it. Used by every HR page.
    static shared::BasePageArgs fullScreenArgs(std::function<QWidget*(QWidget*)> body);

private:
    static void openFullScreen(QWidget* page);
};

// The HR module of the module registry: "openHrm". It wires nothing (the HR
// data is wired at start-up) and opens the main page.
class HrmAppModule : public shared::AppModule {
public:
    QString eventTag() const override { return QStringLiteral("openHrm"); }
    QCoro::Task<> init(common::ServiceLocator& locator) override;
    void open() override;
};

}  // namespace hrm
