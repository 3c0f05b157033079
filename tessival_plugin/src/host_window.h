#pragma once

#include <QStringList>
#include <QWidget>

namespace tessival {

// The native window of a window, dialog or pop-up that the plug-in creates.
// Every event passes through the plug-in's rules first.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    HostWindow(const char* windowClass, QWidget* owner, Qt::WindowFlags flags);

    // The application's channel of files dragged over a window: "drag" calls
    // with the window's view id, the phase and the dropped paths.
    static constexpr const char* kDropChannel = "quorvel/window_drop";

protected:
    bool event(QEvent* event) override;
    // Files dragged over the window where its content takes none are
    // reported on the drop channel.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void sendDrag(const QString& phase, const QStringList& paths = {});
};

}  // namespace tessival
