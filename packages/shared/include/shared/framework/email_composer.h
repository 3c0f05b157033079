#pragma once

#include <memory>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

namespace shared {

// One message handed to the desktop's mail program for the user to finish.
struct Email {
    QString subject;
    QStringList recipients;
    QStringList cc;
    QStringList bcc;
    QString body;
    bool isHTML = false;
    QStringList attachmentPaths;

    bool operator==(const Email&) const = default;
};

// Opens a new message in the user's mail program. The program uses the
// desktop's composer; tests install a recorder. `send` throws when the
// composer could not be started or reported a failure.
class EmailComposer {
public:
    virtual ~EmailComposer() = default;
    virtual QCoro::Task<> send(Email email) = 0;
};

// The desktop's composer through xdg-email, which, unlike a mailto address,
// carries attachments. It takes plain text, so an HTML body is turned into
// text first, links kept. The recipients travel as one mailto address whose
// parts are percent-encoded as UrlLauncherUtils::sendEmail encodes them:
// an address can never be read as an option.
class XdgEmailComposer : public EmailComposer {
public:
    explicit XdgEmailComposer(QString program = QStringLiteral("xdg-email"));
    QCoro::Task<> send(Email email) override;

    // What the composer is started with.
    static QStringList arguments(const Email& email);
    // "mailto:" and the recipients, with the copies in the query.
    static QString mailtoAddress(const Email& email);

private:
    QString m_program;
};

struct EmailComposerUtils {
    static void setComposer(std::shared_ptr<EmailComposer> composer);  // none: the desktop's
    static EmailComposer& composer();
    // The text of an HTML body: paragraphs and line breaks as new lines, and
    // a link whose text is not its address followed by the address.
    static QString plainText(const QString& html);
};

}  // namespace shared
