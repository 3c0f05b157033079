#pragma once

#include <QPointer>
#include <QWidget>

namespace app_shell {

// The main window's content from the first steps of start-up: the splash (the
// program's background with its mark) while the object store opens and the
// stored session is read, until start-up hands over the root view or the
// failure page, which takes the splash's place and fills the window.
class StartupRoot : public QWidget {
    Q_OBJECT
public:
    explicit StartupRoot(QWidget* parent = nullptr);

    // Puts `root` in place of the splash (or of an earlier root, which goes).
    void setRoot(QWidget* root);
    QWidget* root() const { return m_root; }
    bool showsSplash() const { return m_splash != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_splash;
    QPointer<QWidget> m_root;
    // With the start-up trace on: whether the root has not been drawn yet.
    bool m_tracingRoot = false;
};

}  // namespace app_shell
