#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidget>

namespace shared {

// The card a sheet sits in when it is shown as a desktop dialog: rounded,
// white, with the sheet's content filling it.
class DesktopSheetFrame : public QWidget {
public:
    explicit DesktopSheetFrame(QWidget* content) {
        setObjectName(QStringLiteral("desktopSheetFrame"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(path, Qt::white);
    }
};

}  // namespace shared
