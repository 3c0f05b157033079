/*
 * Gives a sheet its white background with rounded top corners, a drag bar and a title, above
 * whatever else is put in the column. The final shape is settled in showEvent(), where it is known
 * whether a desktop dialog hosts the frame and how tall the window is.
 */
#include "crm/widgets/crm_sheet_frame.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;

namespace {
class SheetHandle : public QWidget {
public:
    // The strip is taller than the bar painted in it, which leaves space around the bar. At a
    // scale of 1 it is 20 high and the bar covers 8 to 12.
    explicit SheetHandle(QWidget* parent) : QWidget(parent) { setFixedHeight(qRound(units::h(20))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(shared::MiniAppColors::border);
        const QRectF bar(width() / 2.0 - units::w(18), units::h(8), units::w(36), units::h(4));
        p.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    }
};
}  // namespace

CrmSheetFrame::CrmSheetFrame(const QString& title, QWidget* parent) : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(16)), qRound(units::h(16)));
    m_column->setSpacing(qRound(units::h(10)));
    m_handle = new SheetHandle(this);
    m_column->addWidget(m_handle);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("crmSheetTitle"));
    shared::TextStyles::black.builder(units::h(19), shared::MiniAppColors::ink).applyTo(m_title);
    m_column->addWidget(m_title);
}

// The share is only stored; it takes effect at the next show event.
void CrmSheetFrame::setHeightShare(qreal share) { m_share = share; }

void CrmSheetFrame::showEvent(QShowEvent* event) {
    const bool dialog = shared::DesktopSheetDialog::isShown(this);
    m_handle->setVisible(!dialog);
    // Without the handle the title keeps its distance from the top.
    QMargins margins = m_column->contentsMargins();
    margins.setTop(dialog ? qRound(units::h(18)) : 0);
    m_column->setContentsMargins(margins);
    // A share of 0.9 in a window 800 high caps the frame at 720. Later window resizes do not
    // update the cap until the frame is shown again.
    if (QWidget* top = window()) setMaximumHeight(qRound(top->height() * m_share));
    QWidget::showEvent(event);
}

void CrmSheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::h(16);
    QPainterPath path;
    // The path reaches one radius below the widget, so its lower arcs are clipped away and the
    // bottom edge stays square. With a height of 100 and a radius of 16 it ends at 116.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(path, Qt::white);
}

}  // namespace crm
