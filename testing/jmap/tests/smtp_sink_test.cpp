/*
 * Checks two helpers of the JMAP peer: an SMTP sink, spoken to over a plain socket so that the
 * protocol itself is exercised, and HS256 tokens, verified with the right key, a wrong key and
 * damaged input.
 */
#include <gtest/gtest.h>

#include <QTcpSocket>

#include "jmap/hs256_token.h"
#include "jmap/smtp_sink.h"
#include "testing/await.h"

namespace {

using jmap_peer::SmtpSink;

TEST(SmtpSinkTest, KeepsTheEnvelopeAndTheTextOfEachMessage) {
    SmtpSink sink;
    ASSERT_NE(sink.port(), 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, sink.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    QByteArray said;
    // Sends one line and waits for an answer ending in a line break, so that a command does not
    // overtake the reply before it.
    auto exchange = [&](const QByteArray& line) {
        client.write(line + "\r\n");
        const qsizetype before = said.size();
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            said += client.readAll();
            return said.size() > before && said.endsWith("\r\n");
        }));
    };
    // The greeting is consumed first, or exchange would take it for the reply to EHLO.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return (said += client.readAll()).startsWith("220"); }));
    exchange("EHLO test");
    exchange("MAIL FROM:<a@x.test> SIZE=10");
    exchange("RCPT TO:<dropped@x.test>");
    exchange("RSET");
    exchange("MAIL FROM:<a@x.test>");
    exchange("RCPT TO:<b@x.test>");
    exchange("RCPT TO:<hidden@x.test>");
    exchange("DATA");
    // SMTP doubles a leading dot: "..dot" is kept as ".dot", and the lone dot ends the text
    // without belonging to it.
    exchange("Subject: Hi\r\n\r\n..dot\r\nbody\r\n.");
    ASSERT_EQ(sink.deliveries().size(), 1);
    EXPECT_EQ(sink.deliveries()[0].mailFrom, "a@x.test");
    EXPECT_EQ(sink.deliveries()[0].rcptTo, (QStringList{"b@x.test", "hidden@x.test"}));
    EXPECT_EQ(sink.deliveries()[0].text, QByteArray("Subject: Hi\r\n\r\n.dot\r\nbody\r\n"));
}

TEST(Hs256TokenTest, ATokenVerifiesOnlyWithItsKey) {
    const QString token =
        jmap_peer::signHs256("key-1", common::Json{{"sub", "demo@quorvel.test"}, {"iat", 1700000000}});
    EXPECT_EQ(token.count(u'.'), 2);
    EXPECT_FALSE(token.contains(u'='));
    EXPECT_EQ(jmap_peer::verifyHs256("key-1", token),
              (common::Json{{"sub", "demo@quorvel.test"}, {"iat", 1700000000}}));
    EXPECT_FALSE(jmap_peer::verifyHs256("key-2", token));
    EXPECT_FALSE(jmap_peer::verifyHs256("key-1", token + "x"));
    // Two parts instead of three.
    EXPECT_FALSE(jmap_peer::verifyHs256("key-1", "a.b"));
}

}  // namespace
