#pragma once

#include <QPointer>
#include <QWidget>

#include "mail/pages/mail_draft.h"

namespace mail {

class MailController;

// A place the list's rows can be dropped on (the sidebar's folder rows).
// The drag runs inside the window: the list follows the pointer, asks the
// target under it and hands it the drop.
class MailDropTarget {
public:
    virtual ~MailDropTarget() = default;
    // The pointer came over the target / left it while dragging `data`.
    virtual void dragEntered(const MailDragData& data) = 0;
    virtual void dragLeft() = 0;
    virtual bool accepts(const MailDragData& data) const = 0;
    virtual void dropped(const MailDragData& data) = 0;

    // The target under `globalPos` in the windows of the program, if any.
    static MailDropTarget* at(const QPoint& globalPos);
};

// The card that follows the pointer while rows are dragged: a copy of the
// dragged row, a footer with the drop hint, and for several messages a
// second card behind and a count badge.
class MailDragCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr QPoint kOffset{14, 12};

    MailDragCard(MailController* controller, QWidget* parent);
    // The row's picture as the list paints it.
    void setRow(const QPixmap& row, int count);
    // Follows the pointer: the top left 14 right of and 12 below it.
    void follow(const QPoint& globalPos);
    QString footerText() const;
    int count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    MailController* m_controller;
    QPixmap m_row;
    int m_count = 1;
};

}  // namespace mail
