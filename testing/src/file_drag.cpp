/*
 * Performs a real drag of files on an X display by driving the pointer with xdotool and a helper
 * process that acts as the drag's source. The helper reports its progress as lines on standard
 * output, and each stage waits for its line before the next begins. The order is showSource,
 * pressAndMoveTo, release; showing a source again replaces the earlier helper.
 */
#include "testing/file_drag.h"

#include <QCoreApplication>

#include "testing/await.h"

namespace testing_support {

namespace {

QProcessEnvironment onDisplay(const QString& display) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), display);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return e;
}

}  // namespace

bool runXdotool(const QString& display, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(onDisplay(display));
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForStarted(5000)) return false;
    // Events are processed while xdotool runs, so windows of this program can react to the
    // pointer; a blocking wait would hold them up.
    if (!processEventsUntil([&] { return process.state() == QProcess::NotRunning; })) {
        process.kill();
        process.waitForFinished(2000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

FileDrag::FileDrag(QString display, QPoint sourceAt) : m_display(std::move(display)), m_sourceAt(sourceAt) {}

FileDrag::~FileDrag() { stopSource(); }

void FileDrag::stopSource() {
    if (!m_source) return;
    if (m_source->state() != QProcess::NotRunning) {
        m_source->kill();
        m_source->waitForFinished(2000);
    }
    m_source.reset();
}

bool FileDrag::showSource(const QStringList& paths) {
    stopSource();
    // Output left from an earlier helper could otherwise satisfy the wait for "ready".
    m_output.clear();
    m_source = std::make_unique<QProcess>();
    m_source->setProcessEnvironment(onDisplay(m_display));
    m_source->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_source->start(QCoreApplication::applicationDirPath() + QStringLiteral("/quorvel_drag_source"),
                    QStringList{QString::number(m_sourceAt.x()), QString::number(m_sourceAt.y())} + paths);
    return m_source->waitForStarted(5000) && !waitForLine("ready").isNull();
}

bool FileDrag::pressAndMoveTo(QPoint to, int steps) {
    if (!m_source) return false;
    // The press lands 60 pixels right of and below the source's position: for a source at (100,
    // 100), at (160, 160).
    const QPoint from = m_sourceAt + QPoint(60, 60);
    if (!runXdotool(m_display, {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                                QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    if (waitForLine("pressed").isNull()) return false;
    // One motion at a time: the drag follows the pointer's moves, and the
    // target answers each position before the next.
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the points evenly spread and ends exactly on the
        // target: from x 160 to 260 in 4 steps gives 185, 210, 235, 260.
        const QPoint at = from + (to - from) * i / steps;
        if (!runXdotool(m_display, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}))
            return false;
    }
    return true;
}

QByteArray FileDrag::release() {
    if (!m_source || !runXdotool(m_display, {QStringLiteral("mouseup"), QStringLiteral("1")})) return {};
    const QByteArray line = waitForLine("finished ");
    // Cuts off the 9 characters of "finished ", leaving what the helper reported after it.
    return line.isNull() ? QByteArray() : line.mid(9);
}

// Returns the first whole line that starts with the prefix, or a null array after 10 seconds or
// once the helper has ended without it. Lines before the match are discarded; later ones stay in
// m_output for the next call. m_source must be set.
QByteArray FileDrag::waitForLine(const QByteArray& prefix) {
    QByteArray found;
    auto seen = [&] {
        m_output += m_source->readAllStandardOutput();
        qsizetype end;
        // Only complete lines are taken: "rea" stays buffered until "dy" and the line break
        // arrive.
        while ((end = m_output.indexOf('\n')) >= 0) {
            const QByteArray line = m_output.left(end);
            m_output.remove(0, end + 1);
            if (line.startsWith(prefix)) {
                found = line;
                return true;
            }
        }
        return false;
    };
    processEventsUntil([&] { return seen() || m_source->state() == QProcess::NotRunning; }, std::chrono::seconds(10));
    return found;
}

}  // namespace testing_support
