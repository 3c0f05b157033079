#pragma once

#include <QPointer>
#include <QWidget>

namespace engine {

// The native window of one view: a widget that lives inside a host window and
// shows the content that the application mounted into it.
class View : public QWidget {
    Q_OBJECT
public:
    View(qint64 id, QWidget* parent = nullptr);

    qint64 id() const { return m_id; }
    // Replaces the mounted content (the view owns it from then on).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    bool hasPainted() const { return m_painted; }

signals:
    void firstFrame(qint64 id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markPainted();

    qint64 m_id;
    QPointer<QWidget> m_content;
    bool m_painted = false;
};

// Gives the keyboard to a view as its window becomes active, the way a native
// window hands it to its child window. A widget inside the view that held it
// keeps it: the window gives it back by itself.
void focusView(QWidget* view, Qt::FocusReason reason);

}  // namespace engine
