#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "auth_domain/entities/passkey_response_entity.h"
#include "common/completer.h"
#include "common/stream.h"
#include "shared/framework/app_module.h"
#include "shared/framework/auth_method_type.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/view_models.h"
#include "super_domain/entities/application_entity.h"
#include "super_domain/entities/current_user_entity.h"
#include "super_domain/entities/organization_entity.h"
#include "super_domain/entities/template_entity.h"

namespace presentation {

using shared::AuthMethodType;

// The app-wide controller of the signed-in user: the user and its view form,
// the current organisation's applications, the workspace name and the
// message templates. It keeps the realtime connection in step with the user
// and the chat application, switches the organisation, signs out, and runs
// the small sign-in operations of the sign-in screens and the deep links.
class CurrentUserController : public shared::BaseGetXController, public shared::ICurrentUserProvider {
    Q_OBJECT
public:
    explicit CurrentUserController(QObject* parent = nullptr);
    ~CurrentUserController() override;

    shared::Rx<std::optional<super_domain::CurrentUserEntity>> currentUser;
    shared::Rx<std::optional<shared::CurrentUserModel>> currentUserModel;
    shared::RxList<super_domain::ApplicationEntity> applications;
    shared::RxList<shared::TemplateViewItem> templates;
    shared::Rx<std::optional<QString>> workspaceName;
    // The access token that authorises the check of an e-mailed sign-in link:
    // the one the e-mail code request answered with.
    shared::Rx<std::optional<QString>> otpLinkToken;

    // The presence heartbeat's "send away and stop"; sign-out awaits it when set.
    std::function<QCoro::Task<>()> sendAwayAndStop;

    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override {
        return currentUserModel;
    }

    // Start-up and user state.
    QCoro::Task<> initCurrentUser();
    void streamCurrentUser();
    QCoro::Task<super_domain::CurrentOrganization> getCurrentOrganization();
    // Finishes when the profile sync has ended, successfully or not.
    QCoro::Task<> syncMyProfile();
    // Called after a new current organisation was stored.
    QCoro::Task<> switchOrganization();
    QCoro::Task<> loadWorkspaceName();
    void getOrganizations(const QString& email,
                          std::function<void(const QList<super_domain::OrganizationEntity>&)> onResult);
    void getSupportedTemplates();
    void updateProfile(const shared::UpdateProfileModel& model);
    QCoro::Task<> logout(std::function<void()> onDone);

    bool hasChatApp() const;
    bool hasTmsApp() const;
    bool hasSquadApp() const;
    bool hasCrmApp() const;
    bool isCurrentUserLoggedIn() const { return currentUser.value().has_value(); }

    // Sign-in operations.
    void getAuthMethods(const QString& domain, std::function<void(const QList<AuthMethodType>&)> onResult);
    void initPasskeysAuth(std::function<void(const auth_domain::PasskeyResponseEntity&)> onResult);
    void verifyLoginPasskey(const std::optional<QString>& challengeId, const QString& credential,
                            std::function<void()> onDone);
    // Checks an e-mailed sign-in link; nothing while otpLinkToken is empty.
    void verifyCodeOtpAuth(std::function<void()> onDone, const QString& token);

    // The biometric setting and the device's secure token.
    void getBiometricEnabledUser(std::function<void(bool)> onCallBack = {});
    void setSecureToken();
    void checkSecureToken(std::function<void(bool)> onCallBack = {});

    // The user mapping.
    static std::optional<shared::CurrentUserModel> toModel(const std::optional<super_domain::CurrentUserEntity>& user);
    static shared::TemplateViewItem toViewItem(const super_domain::TemplateEntity& entity);
    // The current user's id as store keys want it; "" without a user.
    QString userIdText() const;

    bool isFollowingUserForRealtime() const { return m_realtimeUserListener.isActive(); }

private:
    void setCurrentUserEntity(const std::optional<super_domain::CurrentUserEntity>& user);
    QCoro::Task<> streamApplications();
    void onApplications(const QList<super_domain::ApplicationEntity>& list);
    void syncRealtimeWithCurrentUser();
    void applyRealtimeUser(const std::optional<super_domain::CurrentUserEntity>& user);
    void stopRealtime();
    QCoro::Task<> reconnectRealtime();
    QCoro::Task<> deletePushTokens();
    bool hasType(std::initializer_list<common::ApplicationType> types) const;

    common::Subscription m_userSubscription;
    common::Subscription m_applicationsSubscription;
    common::Subscription m_realtimeUserListener;
    std::function<void()> m_afterApplicationsLoaded;
    std::optional<std::optional<super_domain::CurrentUserEntity>> m_lastStreamedUser;
    std::optional<super_domain::CurrentUserEntity> m_lastRealtimeUser;
    std::optional<QList<super_domain::ApplicationEntity>> m_lastApplications;
    int m_applicationsGeneration = 0;
};

}  // namespace presentation
