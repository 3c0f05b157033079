#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

namespace shared {

class PendingIdsContainerWidget;

// The frame of a view or a sheet's content: its text sizes ignore the
// desktop's text-scale preference (the design system's styles already do),
// a press on an empty spot takes the keyboard focus away, and the busy
// overlay covers the content while any of `pendingIds` is pending.
class BaseView : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* context)>;

    explicit BaseView(Builder builder, QStringList pendingIds = {}, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    PendingIdsContainerWidget* busyOverlay() const { return m_overlay; }
    const QStringList& pendingIds() const { return m_pendingIds; }

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QWidget* m_content = nullptr;
    PendingIdsContainerWidget* m_overlay = nullptr;
    QStringList m_pendingIds;
};

}  // namespace shared
