// A window of another process that drags files, for the tests of real drops:
//   quorvel_drag_source <x> <y> <path>...
// shows a 120x120 window at (x, y) of the screen and, when the mouse is
// pressed in it, starts a drag of the given local files. It prints "ready"
// once it shows, "pressed" once the drag is under way and "finished <action>" when
// the drag has ended (the action the target took: "copy", "move", "link" or
// "ignore").
//   quorvel_drag_source --copy-html <html> <text>
// owns the clipboard with both an HTML and a plain-text form, as a browser
// offers a copied link (xclip offers one type at a time), prints "copied" and
// serves the clipboard until another program takes it.
#include <cstdio>

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

void say(const char* line) {
    std::fprintf(stdout, "%s\n", line);
    std::fflush(stdout);
}

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls)) {
        setWindowTitle(QStringLiteral("drag source"));
        setFixedSize(120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x4F, 0x46, 0xE5));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1 file(s)").arg(m_urls.size()));
    }
    void showEvent(QShowEvent*) override {
        // Shown and mapped: the next turn of the event loop has it on the screen.
        QTimer::singleShot(0, this, [] { say("ready"); });
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // Said from within the drag's own loop: moves made before it runs
        // would reach the target with the time of a position the drag has
        // already left, and the target could not read the files.
        QTimer::singleShot(0, this, [] { say("pressed"); });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        const char* name = action == Qt::CopyAction   ? "finished copy"
                           : action == Qt::MoveAction ? "finished move"
                           : action == Qt::LinkAction ? "finished link"
                                                      : "finished ignore";
        say(name);
    }

private:
    QList<QUrl> m_urls;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--copy-html")) {
        auto* data = new QMimeData;
        data->setHtml(args.at(2));
        data->setText(args.at(3));
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setMimeData(data);
        QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
            if (!clipboard->ownsClipboard()) QCoreApplication::quit();
        });
        QTimer::singleShot(0, &app, [] { say("copied"); });
        return QApplication::exec();
    }
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: quorvel_drag_source <x> <y> <path>...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (qsizetype i = 3; i < args.size(); ++i) urls << QUrl::fromLocalFile(args.at(i));
    DragSource window(urls);
    window.move(args.at(1).toInt(), args.at(2).toInt());
    window.show();
    return QApplication::exec();
}
