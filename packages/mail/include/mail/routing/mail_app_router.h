#pragma once

#include <qcoro/qcorotask.h>

#include "shared/framework/app_module.h"

namespace mail {

// Opens the mail pages on the root navigator; returns at once.
class MailAppRouter {
public:
    // Pushes a mail page of its own (not embedded) under the name "MailMainPage".
    static void openMainPage();
};

// The mail module of the module registry: "openMail". It wires nothing (the
// mail packages are wired at start-up) and opens the main page each time.
class MailAppModule : public shared::AppModule {
public:
    QString eventTag() const override { return QStringLiteral("openMail"); }
    QCoro::Task<> init(common::ServiceLocator& locator) override;
    void open() override;
};

}  // namespace mail
