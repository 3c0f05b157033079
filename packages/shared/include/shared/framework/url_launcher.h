#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QString>
#include <QUrl>

namespace shared {

enum class LaunchMode { platformDefault, externalApplication };

// Hands addresses to the operating system. The program uses the desktop's
// own handlers; tests install a recorder.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual QCoro::Task<bool> canLaunch(const QUrl& url) = 0;
    virtual QCoro::Task<bool> launch(const QUrl& url, LaunchMode mode) = 0;
};

// Opens addresses through QDesktopServices, and only those whose scheme is on
// the allow-list (UrlLauncherUtils::isAllowed): a file, script, data or
// custom-scheme address opens nothing, and canLaunch and launch give false.
class DesktopUrlLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(const QUrl& url) override;
    QCoro::Task<bool> launch(const QUrl& url, LaunchMode mode) override;
};

enum class SocialCardType { linkedin, whatsapp, telegram, x };

// Web links, new e-mails, calls, text messages and chats in the two outside
// messaging services.
class UrlLauncherUtils {
public:
    static void setLauncher(std::shared_ptr<UrlLauncher> launcher);
    static UrlLauncher& launcher();

    // The one allow-list of addresses handed to the desktop: valid http,
    // https, mailto, tel and sms addresses, and the Telegram chat look-up by
    // phone number that launchTelegram builds.
    static bool isAllowed(const QUrl& url);

    // Opens a web, mail or phone address (http, https, mailto, tel, sms) in an
    // external application. Throws std::invalid_argument for anything else.
    static QCoro::Task<> launchBasicUrl(QString url);
    // A new message to `address`; "[firstname]" and "[myname]" are filled in.
    // Every part of the address is percent-encoded, so the texts cannot add
    // recipients or fields.
    static QCoro::Task<> sendEmail(QString address, std::optional<QString> subject = std::nullopt,
                                   std::optional<QString> body = std::nullopt,
                                   std::optional<QString> receiverName = std::nullopt,
                                   std::optional<QString> senderName = std::nullopt);
    static QCoro::Task<> launchCall(QString number);
    static QCoro::Task<> launchSMS(QString number);
    static QCoro::Task<> launchWhatsApp(QString number);
    static QCoro::Task<> launchTelegram(QString phone);

    // The address WhatsApp chats are opened through (QUORVEL_WHATSAPP_SEND_URL).
    static QString whatsAppSendUrl();
    // Replaces each "[name]" whose name has a value in `values`.
    static QString fillPlaceholders(const QString& text, const QHash<QString, std::optional<QString>>& values);
};

struct SocialCardTypeAction {
    // The action a social card runs on its value; started, not waited for.
    static std::function<void(const QString&)> function(SocialCardType type);
};

}  // namespace shared
