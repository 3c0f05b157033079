// A bare Qt window started the way the program starts, to compare the time to
// its first frame with the program's.
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {
class BareWindow : public QWidget {
public:
    explicit BareWindow(QElapsedTimer timer) : m_timer(timer) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), palette().window());
        if (m_painted) return;
        m_painted = true;
        QTextStream(stdout) << "startup: first frame of a bare window after " << m_timer.elapsed() << " ms" << Qt::endl;
        if (qEnvironmentVariable("QUORVEL_STARTUP_EXIT") == QLatin1String("1")) {
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

private:
    QElapsedTimer m_timer;
    bool m_painted = false;
};
}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer timer;
    timer.start();
    QApplication app(argc, argv);
    BareWindow window(timer);
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1400, 900);
    window.show();
    return app.exec();
}
