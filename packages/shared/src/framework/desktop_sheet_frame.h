#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidget>

#include "shared/theme/app_colors.h"

namespace shared {

// The white surface a sheet sits on: a card rounded on every corner when the
// sheet is a desktop dialog, rounded on top when it is a bottom sheet.
class DesktopSheetFrame : public QWidget {
public:
    explicit DesktopSheetFrame(QWidget* content, bool bottomSheet = false) : m_bottomSheet(bottomSheet) {
        setObjectName(bottomSheet ? QStringLiteral("bottomSheetFrame") : QStringLiteral("desktopSheetFrame"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r(rect());
        // A bottom sheet's lower corners run off the window's edge.
        path.addRoundedRect(m_bottomSheet ? r.adjusted(0, 0, 0, 16) : r, 16, 16);
        p.fillPath(path, AppColors::white.s1);
    }

private:
    bool m_bottomSheet;
};

}  // namespace shared
