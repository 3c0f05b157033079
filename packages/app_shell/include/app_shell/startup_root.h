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
    // A root made as this one's child (at its size) is laid in as it is.
    void setRoot(QWidget* root);
    QWidget* root() const { return m_root; }
    bool showsSplash() const { return m_splash != nullptr; }
    // Whether the current root has drawn its first frame.
    bool rootPainted() const { return m_root && !m_awaitingPaint; }

signals:
    // The current root has drawn its first frame.
    void rootShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_splash;
    QPointer<QWidget> m_root;
    // Whether the current root has not been drawn yet.
    bool m_awaitingPaint = false;
    // Whether the start-up trace has its first root's frame.
    bool m_traced = false;
};

}  // namespace app_shell
