#pragma once

#include <QList>
#include <QStringList>
#include <QTcpServer>

namespace jmap_peer {

// One message the sink took: the envelope and the text as sent.
struct SmtpDelivery {
    QString mailFrom;
    QStringList rcptTo;
    QByteArray text;
};

// An SMTP server on 127.0.0.1 that takes every message and keeps it:
// "MAIL FROM", each "RCPT TO" and the text after "DATA". A reset ("RSET")
// drops the envelope begun; only messages whose text arrived are kept.
class SmtpSink : public QTcpServer {
public:
    SmtpSink();
    quint16 port() const { return serverPort(); }
    const QList<SmtpDelivery>& deliveries() const { return m_deliveries; }

private:
    void serve(QTcpSocket* socket);
    QList<SmtpDelivery> m_deliveries;
};

}  // namespace jmap_peer
