/*
 * Builds the card that asks whether a device may be paired and closes it once an answer is given.
 * The constructor stacks a close button, icon, title, description, an optional device row and two
 * answer buttons. The close, deny and allow controls lead to answer(), which runs the matching
 * callback and then pops the card from the router. The loading state of the two answer buttons
 * comes from the root controller's pending ids.
 */
#include "presentation/account/device_pair_pop_up_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace presentation {

using namespace shared;

namespace {

// The label has no parent yet; placing it in a layout that belongs to a widget hands it over to
// that widget, so the caller has to place each result.
QLabel* label(const QString& text, const TextStyle& style, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setAlignment(align);
    style.applyTo(l);
    return l;
}

class Badge : public QLabel {
public:
    explicit Badge(const QString& text) : QLabel(text) {
        TextStyles::bold.style({.color = AppColors::success.s2, .size = 12}).applyTo(this);
        setContentsMargins(10, 3, 10, 3);
    }

protected:
    // The pill goes down first and the base class then draws the text over it. The painter is
    // ended before that because QLabel opens its own on the same widget. A radius of half the
    // height gives fully round ends: a badge 22 high gets 11.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::primary.s3);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.end();
        QLabel::paintEvent(event);
    }
};

class DeviceRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::border.s2, 1));
        painter.setBrush(AppColors::surface.s3);
        // A pen of width 1 straddles the outline, so the half-unit inset keeps the border from
        // being cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), units::r(12), units::r(12));
    }
};

}  // namespace

DevicePairPopUpWidget::DevicePairPopUpWidget(DevicePairPopUpArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setMaximumWidth(qRound(units::w(420)));
    auto* layout = new QVBoxLayout(this);
    const int pad = qRound(units::w(24));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(qRound(units::h(12)));

    // Closing counts as a refusal: it runs the same onDeny as the deny button.
    auto* close =
        new BouncingWidget(AppIcons::closeThin({.color = AppColors::foreground.s3, .width = units::h(20)}).widget(),
                           [this] { answer(m_args.onDeny); });
    close->setToolTip(QStringLiteral("Close"));
    m_close = close;
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(close);
    layout->addLayout(top);

    layout->addWidget(m_args.icon.widget(), 0, Qt::AlignHCenter);
    layout->addWidget(label(shared::tr(m_args.titleKey),
                            TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 20}), Qt::AlignHCenter));
    // The name in item wins over the one in the arguments; with neither set, the description is
    // filled with an empty string.
    const QString name =
        m_args.item && m_args.item->deviceName ? *m_args.item->deviceName : m_args.deviceName.value_or(QString());
    m_description = label(shared::tr(QStringLiteral("device_pair_description"), {name}),
                          TextStyles::regular.style({.color = AppColors::foreground.s2, .size = 15}), Qt::AlignHCenter);
    layout->addWidget(m_description);

    if (m_args.item) {
        auto* row = new DeviceRow;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 10, 12, 10);
        rowLayout->setSpacing(10);
        rowLayout->addWidget(AppIcons::desktopDeviceIcon({.width = units::h(28)}).widget());
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(m_args.item->deviceName.value_or(QString()),
                               TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 15})));
        texts->addWidget(label(m_args.item->ipAddress.value_or(QString()),
                               TextStyles::regular.style({.color = AppColors::foreground.s4, .size = 13})));
        rowLayout->addLayout(texts, 1);
        if (m_args.item->isSameSubnet) {
            m_nearby = new Badge(shared::tr(QStringLiteral("nearby")));
            rowLayout->addWidget(m_nearby, 0, Qt::AlignVCenter);
        }
        m_deviceRow = row;
        layout->addWidget(row);
    }

    // Both loading flags are read once, at construction; a later change of pendingIds does not
    // reach the buttons through this code.
    const auto& pending = rootPersistentController().pendingIds;
    m_buttons = new TwoButtonsRowWidget({.cancelText = QStringLiteral("deny"),
                                         .confirmText = QStringLiteral("allow"),
                                         .onCancel = [this] { answer(m_args.onDeny); },
                                         .onConfirm = [this] { answer(m_args.onAllow); },
                                         .cancelLoading = pending.contains(QString::fromLatin1(kDenyPendingId)),
                                         .confirmLoading = pending.contains(QString::fromLatin1(kAcceptPendingId))});
    layout->addSpacing(qRound(units::h(4)));
    layout->addWidget(m_buttons);
}

// Calls a local copy, so the function being executed is not the one stored in m_args. An empty
// callback is skipped and the card still closes. The pop comes last and uses this, so a callback
// must leave the card alive.
void DevicePairPopUpWidget::answer(const std::function<void()>& callback) {
    const auto run = callback;
    if (run) run();
    AppRouter::pop(this);
}

void DevicePairPopUpWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::white.s1);
    painter.drawRoundedRect(QRectF(rect()), units::r(20), units::r(20));
}

}  // namespace presentation
