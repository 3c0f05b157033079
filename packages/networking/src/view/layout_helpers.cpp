/*
 * Builds and empties the Qt layouts that views are put together from. Both scroll directions go
 * through one private builder, and the scrolling column wraps a content widget of its own in the
 * vertical one, then hands back the inner layout for the caller to fill. The new objects hang on
 * the parents passed in, so Qt's parent tree frees them.
 */
#include "networking/view/layout_helpers.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "shared/theme/screen_scale.h"

namespace networking {

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // takeAt gives up the item, so it is deleted here, but the widget waits for the event
        // loop: a slot of that very widget may be what called this.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

namespace {

QWidget* scrollArea(QWidget* content, QWidget* parent, Qt::Orientation along) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Sideways rows show no bar; lists show it only while scrolled.
    if (along == Qt::Horizontal) scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

QWidget* sidewaysScroll(QWidget* content, QWidget* parent) { return scrollArea(content, parent, Qt::Horizontal); }
QWidget* verticalScroll(QWidget* content, QWidget* parent) { return scrollArea(content, parent, Qt::Vertical); }

void centreIn(QWidget* box, QWidget* child) {
    auto* centre = new QHBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(child, 0, Qt::AlignCenter);
}

QVBoxLayout* scrollingColumn(QWidget* body, const QString& name, int top, int bottom) {
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    const int side = int(shared::units::w(16));
    column->setContentsMargins(side, top, side, bottom);
    column->setSpacing(int(shared::units::h(12)));
    // The cast holds because scrollArea creates a QScrollArea for both directions.
    auto* scroll = static_cast<QScrollArea*>(verticalScroll(content, body));
    scroll->setObjectName(name);
    // The page's own colour shows through; the scroll area fills its content otherwise.
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches the content's auto fill on, so it has to be switched off
    // after verticalScroll as well.
    content->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    return column;
}

}  // namespace networking
