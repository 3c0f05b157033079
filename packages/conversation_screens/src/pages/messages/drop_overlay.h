#pragma once

#include <QWidget>

namespace conversation {

// Stands over the whole messages page while files are dragged over it: a
// light rounded panel with a green border, an upload mark in a circle and
// "drop_files_here". It takes no pointer input.
class DropOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DropOverlay(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws one of the header's line icons (an SVG document on a 24 x 24 box)
// tinted in one colour.
class ChatActionIcon {
public:
    static const char* const kVideoCall;
    static const char* const kCall;
    static const char* const kMore;
    static const char* const kNewChat;
    static void paint(QPainter& painter, const QByteArray& svg, const QRectF& box, const QColor& color);
};

}  // namespace conversation
