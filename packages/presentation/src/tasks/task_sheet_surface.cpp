/*
 * Provides the background widget of a task sheet and sizes it to its contents within a limit.
 * updateForm records whether the sheet sits in the desktop dialog; that flag decides the corners
 * paintEvent draws and whether the drag handle shows. It runs again on each parent change and
 * show, as the same surface can move between the two forms.
 */
#include "task_sheet_surface.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace presentation::tasks_detail {

using namespace shared;

namespace {

// The 36 x 5 light grey handle of bottom sheets, 8 above the header.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("sheetDragHandle"));
        setFixedHeight(qRound(units::h(8) + 5));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(0xFFD0D5DD));
        p.drawRoundedRect(QRectF(width() / 2.0 - 18, height() - 5, 36, 5), 2.5, 2.5);
    }
};

}  // namespace

TaskSheetSurface::TaskSheetSurface(QColor ground, QWidget* parent) : QWidget(parent), m_ground(std::move(ground)) {
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_handle = new DragHandle(this);
    m_outer->addWidget(m_handle);
    m_column = new QVBoxLayout;
    m_column->setSpacing(0);
    m_outer->addLayout(m_column, 1);
    updateForm();
}

int TaskSheetSurface::windowHeight() const {
    if (Navigator* nav = AppRouter::navigator()) return Navigator::rootOf(nav)->height();
    // A surface that is its own window is passed over, or its height would feed back into its own
    // hint.
    if (window() && window() != this) return window()->height();
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().height() : 800;
}

QSize TaskSheetSurface::sizeHint() const {
    QSize hint = m_outer->sizeHint();
    const int window = windowHeight();
    const int limit = m_limit ? m_limit(window) : window;
    // With a limit of 600, parts of 400 give 400 and parts of 900 give 600; a filling sheet takes
    // 600 in both cases.
    hint.setHeight(m_fills ? limit : std::min(hint.height(), limit));
    return hint;
}

bool TaskSheetSurface::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) updateForm();
    return QWidget::event(e);
}

void TaskSheetSurface::updateForm() {
    const bool inDialog = DesktopSheetDialog::isShown(this);
    m_inDialog = inDialog;
    m_handle->setVisible(!inDialog);
    update();
}

TaskSheetSurface* fillSheet(QWidget* sheet, QColor ground, std::function<int(int)> limit) {
    // The sheet must not have a layout yet, since a widget holds only one.
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* surface = new TaskSheetSurface(std::move(ground), sheet);
    surface->setHeightLimit(std::move(limit));
    outer->addWidget(surface);
    return surface;
}

void TaskSheetSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = DesktopSheetDialog::kRadius;
    QPainterPath path;
    const QRectF box(rect());
    // In a bottom sheet the shape reaches r below the widget, so its lower curves are clipped away
    // and the bottom edge stays square.
    path.addRoundedRect(m_inDialog ? box : box.adjusted(0, 0, 0, r), r, r);
    p.fillPath(path, m_ground);
}

}  // namespace presentation::tasks_detail
