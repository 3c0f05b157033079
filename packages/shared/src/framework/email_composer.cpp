/*
 * Hands an email to a desktop mail program by running a command-line tool and waiting for its
 * exit. Sending builds the argument list, in which the subject, body and attachments are options
 * and the addresses travel in a closing mailto address, and reports each failure by throwing. One
 * shared composer, replaceable at run time, serves the whole process, and an HTML body is
 * flattened to plain text before it is passed on.
 */
#include "shared/framework/email_composer.h"

#include <stdexcept>

#include <qcoro/qcoroprocess.h>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace shared {

namespace {

// Returned by reference so that setComposer can swap the object in place; the default is built on
// first use.
std::shared_ptr<EmailComposer>& installed() {
    // process-wide: the desktop's one mail program, put in as the link opener is
    static std::shared_ptr<EmailComposer> composer = std::make_shared<XdgEmailComposer>();
    return composer;
}

// The comma between addresses is written already encoded, while "@" is left readable.
QByteArray encodedList(const QStringList& addresses) {
    QByteArray out;
    for (const QString& address : addresses) {
        if (!out.isEmpty()) out += "%2C";
        out += QUrl::toPercentEncoding(address, "@");
    }
    return out;
}

constexpr int kStartDeadlineMs = 10'000;
constexpr int kFinishDeadlineMs = 60'000;

}  // namespace

XdgEmailComposer::XdgEmailComposer(QString program) : m_program(std::move(program)) {}

// With recipients a and b and cc c, the part after the scheme is a%2Cb?cc=c. An empty list adds
// nothing, so the first list that has entries gets "?" and a later one "&".
QString XdgEmailComposer::mailtoAddress(const Email& email) {
    QByteArray query;
    const auto add = [&query](const char* name, const QStringList& list) {
        if (list.isEmpty()) return;
        query += (query.isEmpty() ? "?" : "&") + QByteArray(name) + '=' + encodedList(list);
    };
    add("cc", email.cc);
    add("bcc", email.bcc);
    return QString::fromLatin1("mailto:" + encodedList(email.recipients) + query);
}

// Each value is a list element of its own, so spaces and line breaks in it need no shell quoting.
// An empty subject or body leaves out its option too, since an option without its value would
// swallow the next argument.
QStringList XdgEmailComposer::arguments(const Email& email) {
    QStringList args{QStringLiteral("--utf8")};
    if (!email.subject.isEmpty()) args << QStringLiteral("--subject") << email.subject;
    const QString body = email.isHTML ? EmailComposerUtils::plainText(email.body) : email.body;
    if (!body.isEmpty()) args << QStringLiteral("--body") << body;
    for (const QString& path : email.attachmentPaths) args << QStringLiteral("--attach") << path;
    args << mailtoAddress(email);
    return args;
}

// The email is taken by value because the coroutine suspends, and the caller's object may be gone
// by then.
QCoro::Task<> XdgEmailComposer::send(Email email) {
    // A missing program is told at once, not after the start deadline.
    if (QStandardPaths::findExecutable(m_program).isEmpty())
        throw std::runtime_error("the mail composer is not installed");
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Nobody reads the tool's output, so it is discarded rather than buffered; its errors go to
    // this process's own error stream. Both must be set before the start.
    process.setStandardOutputFile(QProcess::nullDevice());
    auto task = qCoro(process);
    if (!co_await task.start(m_program, arguments(email), QIODevice::ReadOnly,
                             std::chrono::milliseconds(kStartDeadlineMs)))
        throw std::runtime_error("the mail composer could not be started");
    if (!co_await task.waitForFinished(std::chrono::milliseconds(kFinishDeadlineMs))) {
        // This wait blocks the thread, for a second at most, to let the killed process end before
        // the throw destroys its QProcess.
        process.kill();
        process.waitForFinished(1000);
        throw std::runtime_error("the mail composer did not answer");
    }
    // The exit code means something only after a normal exit, so a crash is checked for
    // separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("the mail composer failed with code " + std::to_string(process.exitCode()));
}

// A null composer brings back the default one.
void EmailComposerUtils::setComposer(std::shared_ptr<EmailComposer> composer) {
    installed() = composer ? std::move(composer) : std::make_shared<XdgEmailComposer>();
}

// The reference lasts only while that composer stays installed or someone else shares ownership of
// it.
EmailComposer& EmailComposerUtils::composer() { return *installed(); }

// Each text block becomes one trimmed line. A link's target follows its text in parentheses unless
// the text already is the target. Empty lines at the end are dropped, those in between stay.
QString EmailComposerUtils::plainText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            line += fragment.text();
            const QString href = fragment.charFormat().anchorHref();
            if (!href.isEmpty() && fragment.text().trimmed() != href) line += QStringLiteral(" (") + href + u')';
        }
        // Line breaks inside a paragraph come as the line separator.
        lines << line.replace(QChar::LineSeparator, u'\n').trimmed();
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines.join(u'\n');
}

}  // namespace shared
