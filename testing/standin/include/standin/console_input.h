#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace standin {

// The stand-in's console: the lines typed on (or sent to) a file descriptor,
// each whole line once, however the bytes arrive: several lines in one read
// are all taken, and a line cut across reads is taken once it ends. At the
// end of the input the last line is taken even without its line end, and
// the console stops listening (the stand-in serves on).
class ConsoleInput : public QObject {
public:
    using OnLine = std::function<void(const QString& line)>;

    // Listens on `fd` from the event loop; -1 listens on nothing (for feeding
    // it bytes with take()).
    ConsoleInput(int fd, OnLine onLine, QObject* parent = nullptr);

    // Bytes as one read gave them.
    void take(const QByteArray& bytes);
    // The input ended.
    void finish();
    bool finished() const { return m_finished; }

private:
    void readAvailable();

    int m_fd = -1;
    OnLine m_onLine;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;  // a line not ended yet
    bool m_finished = false;
};

}  // namespace standin
