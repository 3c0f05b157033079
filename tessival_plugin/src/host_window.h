#pragma once

#include <QWidget>

namespace tessival {

// The native window of a window, dialog or pop-up that the plug-in creates.
// Every event passes through the plug-in's rules first.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    HostWindow(const char* windowClass, QWidget* owner, Qt::WindowFlags flags);

protected:
    bool event(QEvent* event) override;
};

}  // namespace tessival
