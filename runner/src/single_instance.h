#pragma once

#include <QObject>
#include <QPointer>

class QLocalServer;

namespace runner {

// One running instance per user: the first start holds a per-user local
// server of the instance name; a later start hands the show-main-window
// message to it and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr char kInstanceName[] = "Quorvel.Quorvel.Desktop.Instance";
    static constexpr char kShowMainWindowMessage[] = "Quorvel.ShowMainWindow";
    // Followed by a blank and the link, percent-encoded into one line.
    static constexpr char kOpenLinkMessage[] = "Quorvel.OpenLink";

    explicit SingleInstance(QString name = QString::fromLatin1(kInstanceName), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (or the server could not
    // be created for another reason: the program then starts all the same).
    bool claim();
    // Hands the show-main-window message to the running instance.
    bool forwardShowMainWindow();
    // Hands a link the program was started with to the running instance.
    bool forwardLink(const QString& link);

signals:
    void showMainWindowRequested();
    void linkReceived(const QString& link);

private:
    QString m_name;
    QPointer<QLocalServer> m_server;
};

}  // namespace runner
