#include "networking/view/layout_helpers.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace networking {

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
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

}  // namespace networking
