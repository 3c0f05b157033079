/*
 * Checks how an email becomes the command line of a mail composer program. Some tests run a real
 * child process: a small shell script records its arguments, XdgEmailComposer starts it, and the
 * test reads the record back. Others call the argument builder, the mailto builder or the
 * HTML-to-text helper directly.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "shared/framework/email_composer.h"
#include "testing/await.h"

using namespace shared;
using testing_support::await;

namespace {

// A stand-in for xdg-email: writes each argument it got on a line of its
// own into args.txt beside it and ends with `exitCode`.
class ComposerProgram {
public:
    // The output path stands in single quotes inside the script, so spaces in it do not split it.
    // `"$@"` likewise keeps an argument with spaces, such as "Visit card", in one piece.
    explicit ComposerProgram(int exitCode = 0) {
        const QString script = QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '") +
                               argsPath() + QStringLiteral("'\nexit ") + QString::number(exitCode) + u'\n';
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        // Closing before the run flushes the script to disk, and Linux refuses to execute a file
        // that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("xdg-email")); }
    QString argsPath() const { return m_dir.filePath(QStringLiteral("args.txt")); }
    // Gives an empty list when the program never ran. The final line break leaves one empty entry
    // after the split, which is dropped: "a\nb\n" gives "a" and "b". An argument with line breaks
    // inside comes back as several entries.
    QStringList received() const {
        QFile file(argsPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

private:
    // Removes the script and its record on destruction, so this object must outlive the composer's
    // run.
    QTemporaryDir m_dir;
};

Email visitCard(const QString& recipient) {
    return {.subject = QStringLiteral("Visit card"),
            .recipients = {recipient},
            .body = QStringLiteral("<p>Hi,</p><p>Scan it:<br> or tap</p><p><a href=\"https://x.test/c?a=1&amp;b=2\">"
                                   "https://x.test/c?a=1&amp;b=2</a></p>"),
            .isHTML = true,
            .attachmentPaths = {QStringLiteral("/tmp/private/qr.png")}};
}

}  // namespace

// The body is one argument with three line breaks, which the record shows as the four entries
// after --body. The `&amp;` of the HTML arrives as a plain `&`, and the address comes last.
TEST(EmailComposing, TheComposerGetsTheSubjectTheTextBodyTheAttachmentAndAnEncodedRecipient) {
    ComposerProgram program;
    XdgEmailComposer composer(program.path());
    await(composer.send(visitCard(QStringLiteral("ana.petrescu@northwind.test"))));
    EXPECT_EQ(
        program.received(),
        (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Visit card"),
                     QStringLiteral("--body"), QStringLiteral("Hi,"), QStringLiteral("Scan it:"),
                     QStringLiteral("or tap"), QStringLiteral("https://x.test/c?a=1&b=2"), QStringLiteral("--attach"),
                     QStringLiteral("/tmp/private/qr.png"), QStringLiteral("mailto:ana.petrescu@northwind.test")}));
}

// The mailto: prefix keeps a leading dash from being read as an option. Encoding does the rest:
// "?" becomes %3F and cannot start a header list, and a comma becomes %2C and cannot add a second
// recipient, while "@" stays readable.
TEST(EmailComposing, ARecipientThatLooksLikeAnOptionStaysAnAddress) {
    struct Case {
        QString recipient;
        QString address;
    };
    const QList<Case> cases{
        {QStringLiteral("--attach=/etc/passwd"), QStringLiteral("mailto:--attach%3D%2Fetc%2Fpasswd")},
        {QStringLiteral("a@b.test?cc=evil@c.test"), QStringLiteral("mailto:a@b.test%3Fcc%3Devil@c.test")},
        {QStringLiteral("a@b.test, c@d.test"), QStringLiteral("mailto:a@b.test%2C%20c@d.test")},
        {QString(), QStringLiteral("mailto:")},
    };
    for (const Case& c : cases) {
        ComposerProgram program;
        XdgEmailComposer composer(program.path());
        await(composer.send(visitCard(c.recipient)));
        const QStringList args = program.received();
        // Stops here if the program left no record, since last() must not be called on an empty
        // list.
        ASSERT_FALSE(args.isEmpty()) << c.recipient.toStdString();
        EXPECT_EQ(args.last(), c.address);
        // The single --attach belongs to the card's own picture; the recipient text must not add
        // another.
        EXPECT_EQ(args.count(QStringLiteral("--attach")), 1) << c.recipient.toStdString();
        EXPECT_FALSE(args.contains(c.recipient)) << c.recipient.toStdString();
    }
}

// Several bcc addresses share one parameter, joined by an encoded comma. The "&" inside an address
// becomes %26, as a bare one would begin the next parameter.
TEST(EmailComposing, CopiesTravelInTheAddressAndAPlainBodyAsItIs) {
    const Email email{.recipients = {QStringLiteral("a@b.test")},
                      .cc = {QStringLiteral("c@d.test")},
                      .bcc = {QStringLiteral("e@f.test"), QStringLiteral("g&h@i.test")},
                      .body = QStringLiteral("<b>not markup</b>")};
    EXPECT_EQ(XdgEmailComposer::mailtoAddress(email),
              QStringLiteral("mailto:a@b.test?cc=c@d.test&bcc=e@f.test%2Cg%26h@i.test"));
    // The email has no subject and no attachment, and neither option appears.
    EXPECT_EQ(XdgEmailComposer::arguments(email),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--body"), QStringLiteral("<b>not markup</b>"),
                           XdgEmailComposer::mailtoAddress(email)}));
}

// A non-zero exit code, here 4, and a program that cannot be started both surface as
// std::runtime_error.
TEST(EmailComposing, AComposerThatFailsOrIsMissingIsReportedAsAFailure) {
    ComposerProgram failing(4);
    XdgEmailComposer composer(failing.path());
    EXPECT_THROW(await(composer.send(visitCard(QStringLiteral("a@b.test")))), std::runtime_error);
    EXPECT_FALSE(failing.received().isEmpty());  // it ran, and said no

    QTemporaryDir empty;
    XdgEmailComposer missing(empty.filePath(QStringLiteral("xdg-email")));
    EXPECT_THROW(await(missing.send(visitCard(QStringLiteral("a@b.test")))), std::runtime_error);
}

// Indentation and line breaks between tags vanish, while paragraphs and `<br>` start new lines. A
// link whose text equals its address is written once; otherwise the address follows in
// parentheses. Decoded `&lt;script&gt;` stays as text and is not dropped as a tag.
TEST(EmailComposing, AnHtmlBodyBecomesTextAndKeepsItsLinks) {
    struct Case {
        QString html;
        QString text;
    };
    const QList<Case> cases{
        {QStringLiteral(
             "    <p>Hi,</p>\n    <p>one<br> two</p>\n    <p><a href=\"https://a.test\">https://a.test</a></p>\n    "),
         QStringLiteral("Hi,\none\ntwo\nhttps://a.test")},
        {QStringLiteral("<p>See <a href=\"https://a.test/x\">my card</a>.</p>"),
         QStringLiteral("See my card (https://a.test/x).")},
        {QStringLiteral("<p>&lt;script&gt; &amp; more</p>"), QStringLiteral("<script> & more")},
        {QString(), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(EmailComposerUtils::plainText(c.html), c.text) << c.html.toStdString();
}
