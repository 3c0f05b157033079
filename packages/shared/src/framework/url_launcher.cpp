/*
 * Opens web, mail, phone, SMS and chat links in the desktop's own programs, behind a short list of
 * permitted schemes. The request functions build a URL from a number or text and hand it to one
 * process-wide launcher, which tests can swap. With the default launcher, an address reaches
 * QDesktopServices only after isAllowed has passed it. Failures travel in two ways: launchBasicUrl
 * throws, while the mail, WhatsApp and Telegram functions catch and log. The log lines written
 * here name the kind of link and not its address.
 */
#include "shared/framework/url_launcher.h"

#include <stdexcept>

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

#include "common/logger.h"
#include "common/repository_guard.h"

namespace shared {

namespace {

// Hands out a reference so that setLauncher can replace the pointer in place. It is never null,
// because setLauncher puts a desktop launcher where it is given none, and launcher() dereferences
// it unchecked.
std::shared_ptr<UrlLauncher>& installed() {
    // process-wide: the desktop's one opener of links; the tests of many
    // packages put their own in around fixtures that reset the locator
    static std::shared_ptr<UrlLauncher> launcher = std::make_shared<DesktopUrlLauncher>();
    return launcher;
}

// Encodes everything but letters, digits and "-._~", so a "&" or "+" in a value cannot split or
// alter the query around it: "+40 7" becomes "%2B40%207".
QByteArray encode(const QString& text) { return QUrl::toPercentEncoding(text); }

// The log names the kind of link only: the address carries a phone number.
QCoro::Task<> launchIfPossible(QUrl url) {
    auto& launcher = UrlLauncherUtils::launcher();
    if (co_await launcher.canLaunch(url))
        co_await launcher.launch(url, LaunchMode::platformDefault);
    else
        common::consoleLog(QStringLiteral("could not launch a %1: link").arg(url.scheme()));
}

}  // namespace

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(const QUrl& url) { co_return UrlLauncherUtils::isAllowed(url); }

// Checks the address again because sendEmail, launchWhatsApp and launchBasicUrl come here without
// asking canLaunch. False means refused or not opened; the mode makes no difference on the
// desktop.
QCoro::Task<bool> DesktopUrlLauncher::launch(const QUrl& url, LaunchMode mode) {
    Q_UNUSED(mode);
    if (!UrlLauncherUtils::isAllowed(url)) {
        common::consoleLog(QStringLiteral("refused to open a %1: address").arg(url.scheme()));
        co_return false;
    }
    co_return QDesktopServices::openUrl(url);
}

namespace {
// The one Telegram address the program builds: a chat looked up by phone
// number ("tg://resolve?phone=+40712345678"), and nothing else of that scheme.
bool isTelegramPhoneLookUp(const QUrl& url) {
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]{1,20}$"));
    const QUrlQuery query(url);
    // Compares the decoded value, so "phone=%2B40712345678" is tested as "+40712345678" and
    // passes. A second query item, a path or another host fails, which keeps the scheme's other
    // commands out.
    return url.scheme().compare(QLatin1String("tg"), Qt::CaseInsensitive) == 0 &&
           url.host() == QLatin1String("resolve") && url.path().isEmpty() && query.queryItems().size() == 1 &&
           phone.match(query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded)).hasMatch();
}
}  // namespace

bool UrlLauncherUtils::isAllowed(const QUrl& url) {
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("tel"), QStringLiteral("sms")};
    return url.isValid() && (allowed.contains(url.scheme().toLower()) || isTelegramPhoneLookUp(url));
}

void UrlLauncherUtils::setLauncher(std::shared_ptr<UrlLauncher> launcher) {
    // Null brings the desktop launcher back, which is how a test undoes its own.
    installed() = launcher ? std::move(launcher) : std::make_shared<DesktopUrlLauncher>();
}

// The reference shares no ownership: it is good for as long as that launcher stays installed.
UrlLauncher& UrlLauncherUtils::launcher() { return *installed(); }

// Being a coroutine, it delivers its exceptions at the caller's co_await and not at the call. The
// launcher's own answer is dropped, so an address that passes both checks but does not open raises
// nothing.
QCoro::Task<> UrlLauncherUtils::launchBasicUrl(QString url) {
    // The messages leave the address out: it may hold a phone number or an e-mail address.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) throw std::invalid_argument("not an address");
    if (!isAllowed(parsed)) throw std::invalid_argument("addresses of this kind are not opened");
    co_await launcher().launch(parsed, LaunchMode::externalApplication);
}

// Replaces "[name]" marks in one pass, so brackets inside an inserted value are not expanded
// again. With firstname = Ana, "Hi [firstname], [x]" becomes "Hi Ana, [x]".
QString UrlLauncherUtils::fillPlaceholders(const QString& text, const QHash<QString, std::optional<QString>>& values) {
    // The lazy ".*?" stops at the nearest "]"; a greedy one would take "[a] and [b]" as a single
    // mark.
    static const QRegularExpression bracketed(QStringLiteral("\\[(.*?)\\]"));
    QString out;
    qsizetype last = 0;
    auto it = bracketed.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += text.mid(last, match.capturedStart() - last);
        // An unknown name and a known name without a value both come back as an empty optional,
        // and both leave the mark as written.
        const auto value = values.value(match.captured(1));
        out += value ? *value : match.captured(0);
        last = match.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

QCoro::Task<> UrlLauncherUtils::sendEmail(QString address, std::optional<QString> subject, std::optional<QString> body,
                                          std::optional<QString> receiverName, std::optional<QString> senderName) {
    try {
        // The query is put together as bytes that are already encoded. Marks are filled in before
        // encoding, since "[" would turn into "%5B" and no longer match, and the inserted names
        // need encoding too.
        QByteArray query;
        if (subject)
            query += "subject=" + encode(fillPlaceholders(*subject, {{QStringLiteral("firstname"), receiverName}}));
        if (body) {
            // The separator is needed only after a subject; a body alone starts the query.
            if (!query.isEmpty()) query += '&';
            query += "body=" + encode(fillPlaceholders(*body, {{QStringLiteral("firstname"), receiverName},
                                                               {QStringLiteral("myname"), senderName}}));
        }
        QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(address, "@");
        if (!query.isEmpty()) encoded += '?' + query;
        co_await launcher().launch(QUrl::fromEncoded(encoded, QUrl::StrictMode), LaunchMode::platformDefault);
    } catch (...) {
        common::consoleLog(QStringLiteral("get error on launch  ") + common::exceptionText(std::current_exception()) +
                           u' ');
    }
}

QCoro::Task<> UrlLauncherUtils::launchCall(QString number) {
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // setPath takes decoded text, so a "?" or "#" in the number stays part of the path instead of
    // starting a query or fragment.
    url.setPath(number);
    co_await launchIfPossible(url);
}

QCoro::Task<> UrlLauncherUtils::launchSMS(QString number) {
    QUrl url;
    url.setScheme(QStringLiteral("sms"));
    url.setPath(number);
    co_await launchIfPossible(url);
}

QString UrlLauncherUtils::whatsAppSendUrl() {
    // Unset and empty are treated alike: both give the built-in address.
    const QString configured = qEnvironmentVariable("QUORVEL_WHATSAPP_SEND_URL");
    return configured.isEmpty() ? QStringLiteral("https://api.whatsapp.com/send") : configured;
}

QCoro::Task<> UrlLauncherUtils::launchWhatsApp(QString number) {
    try {
        // "?phone=" is appended as it stands, so a configured base address must not bring a query
        // of its own.
        QByteArray encoded =
            whatsAppSendUrl().toUtf8() + "?phone=" + encode(number) + "&text=" + encode(QStringLiteral("Salut, "));
        co_await launcher().launch(QUrl::fromEncoded(encoded, QUrl::StrictMode), LaunchMode::externalApplication);
    } catch (...) {
        common::consoleLog(QStringLiteral("Error: Can't launch WhatsApp - ") +
                           common::exceptionText(std::current_exception()));
    }
}

QCoro::Task<> UrlLauncherUtils::launchTelegram(QString phone) {
    try {
        // The allow-list takes digits after an optional plus and nothing else, so "+40 712 345
        // 678" has to become "+40712345678" first. Other separators stay in and make the default
        // launcher refuse the link.
        const QString clean = QString(phone).remove(u' ');
        const QByteArray encoded = "tg://resolve?phone=" + encode(clean);
        const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
        auto& l = launcher();
        if (co_await l.canLaunch(url)) {
            common::consoleLog(QStringLiteral("launching a Telegram chat"));
            co_await l.launch(url, LaunchMode::externalApplication);
        } else {
            common::consoleLog(QStringLiteral("could not launch a Telegram chat"));
        }
    } catch (...) {
        common::consoleLog(QStringLiteral("Error: Can't launch telegram - ") +
                           common::exceptionText(std::current_exception()));
    }
}

namespace {
// Cards start their action without waiting; a refused address only logs.
QCoro::Task<> launchDetached(QString url) {
    // Nobody awaits this task, so an exception that left it would go unseen. The address is held
    // by value because the card's string may be gone before the task ends.
    try {
        co_await UrlLauncherUtils::launchBasicUrl(url);
    } catch (...) {
        common::consoleLog(QStringLiteral("Could not launch ") + common::exceptionText(std::current_exception()));
    }
}
}  // namespace

// The value handed to the returned function is a phone number for WhatsApp and Telegram, and a
// complete address for the other types, which share the fallback after the switch.
std::function<void(const QString&)> SocialCardTypeAction::function(SocialCardType type) {
    switch (type) {
        case SocialCardType::whatsapp: return [](const QString& value) { UrlLauncherUtils::launchWhatsApp(value); };
        case SocialCardType::telegram: return [](const QString& value) { UrlLauncherUtils::launchTelegram(value); };
        case SocialCardType::linkedin:
        case SocialCardType::x: break;
    }
    return [](const QString& value) { launchDetached(value); };
}

}  // namespace shared
