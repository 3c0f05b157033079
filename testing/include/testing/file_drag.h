#pragma once

#include <memory>

#include <QPoint>
#include <QProcess>
#include <QStringList>

namespace testing_support {

// Runs xdotool on `display` with `args` and waits for it, the event loop
// turning meanwhile (the windows it acts on may be this program's); true when
// it succeeded.
bool runXdotool(const QString& display, const QStringList& args);

// Files dragged onto a window by another process: the window of
// quorvel_drag_source (built beside the tests) at `sourceAt` on the X
// `display`, and the mouse that xdotool presses on it and moves in steps.
class FileDrag {
public:
    explicit FileDrag(QString display, QPoint sourceAt = {1140, 20});
    ~FileDrag();
    FileDrag(const FileDrag&) = delete;
    FileDrag& operator=(const FileDrag&) = delete;

    // Shows a new source window for `paths` (local files or folders) in place
    // of the last one; true once it shows.
    bool showSource(const QStringList& paths);
    // Presses the mouse on the source, which starts the drag, and moves it in
    // steps to `to` (screen coordinates), holding the button.
    bool pressAndMoveTo(QPoint to, int steps = 12);
    // Lets go of the button; the action the source reports once its drag has
    // ended ("copy", "move", "link" or "ignore"), empty when it reports none.
    QByteArray release();

private:
    QByteArray waitForLine(const QByteArray& prefix);
    void stopSource();

    QString m_display;
    QPoint m_sourceAt;
    std::unique_ptr<QProcess> m_source;
    QByteArray m_output;
};

}  // namespace testing_support
