#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

#include "common/stream.h"

namespace shared {

// Follows the app-wide pending ids: calls `builder` with the current list now
// and after every change, and fills itself with what it gives. A builder that
// gives none leaves the container hidden, so it neither paints nor takes
// presses.
class PendingIdsContainerWidget : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* context, const QStringList& pendingIds)>;

    explicit PendingIdsContainerWidget(Builder builder, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

    // Keeps the container over the whole of its parent, above its siblings.
    void coverParent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    // Takes every press while it shows something: the content below waits.
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void rebuild(const QStringList& ids);

    Builder m_builder;
    QWidget* m_child = nullptr;
    common::Subscription m_subscription;
};

// The busy overlay of pages and views: a container over the whole frame that
// shows a centred 30 px spinner while any of `pendingIds` is pending app-wide.
PendingIdsContainerWidget* makeBusyOverlay(const QStringList& pendingIds, QWidget* parent);

}  // namespace shared
