#include "shared/screens/base_view_bottom_sheet_widget.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "screens/sheet_parts.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace shared {

namespace {

class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("dragHandle"));
        setFixedHeight(qRound(units::h(5)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = units::w(100);
        const QRectF r((width() - w) / 2, 0, w, height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(BaseViewBottomSheetWidget::kHandleColor));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

bool keyboardVisible() {
    auto* im = QGuiApplication::inputMethod();
    return im && im->isVisible();
}

}  // namespace

bool BaseViewBottomSheetWidget::isInDesktopSheetDialog(const QWidget* context) {
    return DesktopSheetDialog::isShown(context);
}

BaseViewBottomSheetWidget::BaseViewBottomSheetWidget(QWidget* content, BottomSheetArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_content(content) {
    setObjectName(QStringLiteral("bottomSheet"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, qRound(units::h(12)), 0, qRound(units::h(12)));

    m_handle = new DragHandle(this);
    column->addWidget(m_handle);

    if (m_args.titleKey || m_args.showBack || m_args.showCancelButton) column->addSpacing(qRound(units::h(16)));

    if (m_args.topWidget) {
        column->addSpacing(qRound(units::h(12)));
        m_args.topWidget->setParent(this);
        column->addWidget(m_args.topWidget);
    } else {
        column->addWidget(detail::makeSheetToolbar({.titleKey = m_args.titleKey,
                                                    .showCloseButton = m_args.showCancelButton,
                                                    .showBackButton = m_args.showBack,
                                                    .onMore = m_args.onDetailsTap,
                                                    .onBack = {}},
                                                   this));
    }
    if (m_args.showDivider) {
        column->addSpacing(qRound(units::h(12)));
        auto* divider = new QWidget(this);
        divider->setObjectName(QStringLiteral("sheetDivider"));
        divider->setFixedHeight(std::max(1, qRound(units::h(1))));
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(kHandleColor));
        divider->setPalette(pal);
        column->addWidget(divider);
    }
    column->addSpacing(qRound(units::h(16)));

    auto* slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("sheetContentSlot"));
    auto* slotLayout = new QVBoxLayout(slot);
    const int side = qRound(units::w(16));
    slotLayout->setContentsMargins(m_args.contentPadding.value_or(QMargins(side, 0, side, 0)));
    if (m_content) slotLayout->addWidget(m_content);
    column->addWidget(slot, 1);

    if (m_args.onRightButtonTap) {
        auto* buttons = new TwoButtonsRowWidget({.confirmText = m_args.rightButtonText.value_or(QStringLiteral("save")),
                                                 .onCancel =
                                                     [this] {
                                                         if (m_args.allowImplicitBack) AppRouter::pop(this);
                                                     },
                                                 .onConfirm =
                                                     [this] {
                                                         if (m_args.onRightButtonTap) m_args.onRightButtonTap();
                                                     }});
        buttons->cancelButton()->setObjectName(QStringLiteral("leftButton"));
        buttons->confirmButton()->setObjectName(QStringLiteral("rightButton"));
        m_buttonRow = new QWidget(this);
        auto* rowLayout = new QVBoxLayout(m_buttonRow);
        rowLayout->setContentsMargins(side, qRound(units::h(12)), side, side);
        rowLayout->addWidget(buttons);
        column->addWidget(m_buttonRow);
    }

    if (auto* im = QGuiApplication::inputMethod())
        connect(im, &QInputMethod::visibleChanged, this, [this] { updateForm(); });
    updateForm();
}

void BaseViewBottomSheetWidget::updateForm() {
    m_inDialog = isInDesktopSheetDialog(this);
    m_handle->setVisible(!m_inDialog);
    if (m_buttonRow) m_buttonRow->setVisible(!keyboardVisible());
}

bool BaseViewBottomSheetWidget::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) updateForm();
    return QWidget::event(e);
}

bool BaseViewBottomSheetWidget::hasHeightForWidth() const { return layout()->hasHeightForWidth(); }

int BaseViewBottomSheetWidget::heightForWidth(int width) const {
    int h = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    if (!m_inDialog) {
        // A phone sheet keeps 80 scaled units free above it.
        if (const QWidget* top = window(); top && top != this)
            h = std::min(h, std::max(0, top->height() - qRound(units::h(80))));
    }
    return h;
}

void BaseViewBottomSheetWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::r(15);
    QPainterPath path;
    // In the dialog every corner follows the dialog's frame; a phone sheet's
    // lower corners run off the window's edge.
    if (m_inDialog)
        path.addRoundedRect(QRectF(rect()), 16, 16);
    else
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    if (m_args.allowGradient) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, AppColors::white.s1);
        g.setColorAt(1, QColor::fromRgba(kGradientEnd));
        p.fillPath(path, g);
    } else {
        p.fillPath(path, AppColors::white.s1);
    }
}

}  // namespace shared
