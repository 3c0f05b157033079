#pragma once

#include <functional>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>

#include "common/result.h"
#include "common/stream.h"
#include "shared/framework/shared_enums.h"
#include "shared/framework/view_models.h"
#include "super_domain/entities/organization_entity.h"

namespace presentation {

struct SessionDeviceViewItem;

// The code of a meeting link and, for web links, the host it came from.
struct MeetingLinkData {
    QString code;
    std::optional<QString> host;

    bool operator==(const MeetingLinkData&) const = default;
    // "MeetingLinkData(<code>, <host or null>)"
    QString toString() const;
    static std::optional<MeetingLinkData> parse(const QUrl& link);
};

// A message to open: conversation, the sequence to focus and its organisation.
struct MessagePayload {
    QString conversationId;
    std::optional<qint64> sequence;
    std::optional<QString> organizationDomain;

    bool operator==(const MessagePayload&) const = default;
};

// The browser's return from a redirect sign-in: the authorisation code, the
// state the service echoes back (it must equal the state kept when the
// sign-in started) and the provider ("google", "entraid" or "apple").
struct SocialSignInReturn {
    QString code;
    QString state;
    QString provider;

    bool operator==(const SocialSignInReturn&) const = default;
    // True only when the kept state is there and equals the returned one.
    bool stateMatches(const std::optional<QString>& keptState) const;
};

// The contacts a link or push names for the relationship manager: a list of
// contact ids, or a scanned card as a map; the relationship manager reads it.
struct ContactsPayload {
    QVariant value;

    bool operator==(const ContactsPayload&) const = default;
};

// What a link carries, by kind: a token or the whole link (text), a meeting,
// a message, a redirect sign-in's return, contacts, or something another part set.
using DeepLinkPayload =
    std::variant<std::monostate, QString, MeetingLinkData, MessagePayload, SocialSignInReturn, ContactsPayload>;

struct DeepLinkItem : shared::DeeplinkViewItem<DeepLinkPayload> {
    using shared::DeeplinkViewItem<DeepLinkPayload>::DeeplinkViewItem;

    template <class T>
    const T* payloadAs() const {
        return std::get_if<T>(&payload);
    }
    // The payload as text for the consumed-links key (never logged).
    QString payloadText() const;
};

// The operating system's app-link service as the program sees it: the link
// the program was started with, and the links that reach the running program
// (a later start hands its link over the single-instance channel).
class AppLinks {
public:
    static AppLinks& instance();  // process-wide: the OS's one link service

    // The first argument that is a link of the program's scheme or a web link.
    static std::optional<QString> linkFromArguments(const QStringList& arguments);

    void setInitialLink(std::optional<QString> link) { m_initialLink = std::move(link); }
    const std::optional<QString>& initialLink() const { return m_initialLink; }
    // Hands a link to the listeners of the running program.
    void deliver(const QString& link) { m_links.add(link); }
    common::Stream<QString> links() const { return m_links.stream(); }

private:
    std::optional<QString> m_initialLink;
    common::StreamController<QString> m_links;
};

// What the start-up flows (links, the biometric gate) may open; the
// application's router fills these in, in the entries of the service
// locator's wiring (`startupNavigation`, made with the defaults at the first
// ask). An empty entry makes the steps that need it do nothing.
struct StartupNavigation {
    struct MeetingEntry {
        QString conversationId;
        QString title;
    };
    // Whether a window with a navigator exists; default: the app-wide navigator.
    std::function<bool()> hasNavigator;
    std::function<void(const QString& token)> openResetPasswordPage;
    std::function<void()> openSuperMainPage;
    std::function<void()> openSignInPage;
    // A message pop-up with a title and a text (translation keys); with
    // `toSettings` its button leads to the system's settings of the program.
    std::function<void(const QString& titleKey, const QString& textKey, bool toSettings)> showMessage;
    // The pairing pop-up over the requesting device as the service described
    // it; nothing is approved unless the user chooses accept.
    std::function<void(const SessionDeviceViewItem& device, std::function<void()> onAccept,
                       std::function<void()> onDeny)>
        openDevicePairing;
    std::function<QCoro::Task<common::Result<MeetingEntry>>(const QString& code)> enterMeeting;
    std::function<void(const MeetingEntry& meeting)> openCallPage;
    std::function<void(const MessagePayload& message)> openMessagesPage;
    // Asks to switch organisation; default: the action pop-up. True: confirmed.
    std::function<QCoro::Task<bool>(const QString& titleKey, const QString& textKey, const QString& argument)> confirm;
    // An error snack bar with a translation key; default: the app-wide one.
    std::function<void(const QString& key)> showError;
};
StartupNavigation& startupNavigation();

// Turns incoming links into items and hands them to the routing.
class DeepLinkFactory {
public:
    // The item of the link the program was started with, or none.
    std::optional<DeepLinkItem> getInitialDeepLink() const;
    // Passes every link that parses to `onLink`.
    [[nodiscard]] common::Subscription initAppLinks(std::function<void(const DeepLinkItem&)> onLink) const;
    // Routes the item when a navigator exists; otherwise drops it.
    void routeDeepLink(const DeepLinkItem& item) const;

    static std::optional<DeepLinkItem> parseLink(const QString& link);
};

// What one routed item does. Items within 3 s of an accepted one are dropped,
// reset-password and e-mail sign-in links act once per run. The gate, the
// items that acted and the timings are held by the service locator's wiring:
// a reset locator starts with an open gate, none acted and the default timings.
class DeepLinkRouting {
public:
    // How long the gate stays closed and how long the waits last.
    struct Timings {
        int linkGateMs = 3000;
        int organizationChangedMs = 30000;
        int chatAppMs = 20000;
    };
    static Timings& timings();

    static QCoro::Task<> route(DeepLinkItem item);

    static bool linkGateClosed();

    static bool isDomainOf(const QString& host, const QString& domain);

private:
    static bool consume(const DeepLinkItem& item);
    static QCoro::Task<> openMeeting(MeetingLinkData meeting);
    static QCoro::Task<> openMessage(MessagePayload message);
    static QCoro::Task<> enterMeeting(QString code);
    static QCoro::Task<bool> switchOrganization(super_domain::OrganizationEntity organization);
    static QCoro::Task<std::optional<super_domain::OrganizationEntity>> organizationWhere(
        std::function<bool(const super_domain::OrganizationEntity&)> test);
    static QCoro::Task<bool> chatAppReady();
};

}  // namespace presentation
