/*
 * Lays out the pop-up that asks the user to confirm downloading the call recorder: icon, titles,
 * an optional version pill, the description, an access notice and two buttons. The content is
 * fixed once the constructor has run, as no later change is listened for. Cancelling only closes
 * the pop-up, while confirming closes it and then runs the caller's action.
 */
#include "presentation/account/crm_integration_pop_up_widget.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace presentation {

using namespace shared;

namespace {

// A rounded box with a fill and an optional outline around one child.
class Box : public QWidget {
public:
    // Adding the child to the layout makes it a child of this box, so the box owns it from then
    // on. The padding is in plain pixels, unlike the sizes callers pass through units.
    Box(QWidget* child, QColor fill, QColor outline, qreal radius, QMargins padding)
        : m_fill(fill), m_outline(outline), m_radius(radius) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An outline with zero alpha means no outline: the pen is switched off and only the fill
        // is painted.
        painter.setPen(m_outline.alpha() ? QPen(m_outline, 1) : Qt::NoPen);
        painter.setBrush(m_fill);
        // A 1 px pen is centred on its path, so the half-pixel inset keeps it inside the widget:
        // in a box 100 px wide the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_outline;
    qreal m_radius;
};

// Takes a translation key, not finished text. The version line needs an argument for its
// translation and therefore builds its own label.
QLabel* text(const QString& key, const TextStyle& style, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(shared::tr(key));
    label->setWordWrap(true);
    label->setAlignment(align);
    style.applyTo(label);
    return label;
}

}  // namespace

CrmIntegrationPopUpWidget::CrmIntegrationPopUpWidget(std::function<void()> onConfirm, std::optional<QString> version,
                                                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, qRound(units::h(8)), 0, qRound(units::h(16)));
    layout->setSpacing(qRound(units::h(12)));
    const int tile = qRound(units::h(56));
    auto* icon = new Box(AppIcons::chatActionCall({.color = AppColors::secondary.s2, .width = units::h(28)}).widget(),
                         AppColors::secondary.s5, Qt::transparent, units::r(16), QMargins(14, 14, 14, 14));
    // At a scale of 1 the padding leaves 56 - 14 - 14 = 28, exactly the icon's width. The tile and
    // the icon follow units::h, the padding does not.
    icon->setFixedSize(tile, tile);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(text(QStringLiteral("calls_recorder_key"),
                           TextStyles::bold.style({.color = AppColors::secondary.s2, .size = 13}), Qt::AlignHCenter));
    layout->addWidget(text(QStringLiteral("download_call_recorder_title"),
                           TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 22}), Qt::AlignHCenter));
    // Without a version no pill is made, and the description follows the title directly.
    if (version) {
        auto* label = new QLabel(shared::tr(QStringLiteral("version_key"), {*version}));
        TextStyles::medium.style({.color = AppColors::foreground.s2, .size = 13}).applyTo(label);
        m_versionPill =
            new Box(label, AppColors::surface.s2, AppColors::border.s1, units::r(50), QMargins(12, 4, 12, 4));
        m_versionPill->setObjectName(QStringLiteral("versionPill"));
        layout->addWidget(m_versionPill, 0, Qt::AlignHCenter);
    }
    layout->addWidget(text(QStringLiteral("download_call_recorder_description"),
                           TextStyles::regular.style({.color = AppColors::foreground.s2, .size = 15})));
    // The marked parts of the translated text take the bold style and the rest the regular one, so
    // the emphasis is set in the translation.
    auto* access = new CustomRichTextWidget(
        shared::tr(QStringLiteral("access_request_download")),
        {.style = TextStyles::regular.style({.color = AppColors::foreground.s2, .size = 14}),
         .markedStyle = TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 14})});
    layout->addWidget(
        new Box(access, AppColors::surface.s3, AppColors::border.s1, units::r(12), QMargins(12, 10, 12, 10)));
    layout->addWidget(text(QStringLiteral("confirm_download"),
                           TextStyles::medium.style({.color = AppColors::foreground.s1, .size = 15})));
    m_buttons = new TwoButtonsRowWidget({.confirmText = QStringLiteral("confirm"),
                                         .onCancel = [this] { AppRouter::pop(this); },
                                         .onConfirm =
                                             [this, onConfirm = std::move(onConfirm)] {
                                                 // The sheet goes first; the action runs after it has closed.
                                                 const auto action = onConfirm;
                                                 // Closing may destroy this widget together with the
                                                 // lambda that owns onConfirm, so the callable is
                                                 // copied to a local first and only that copy is used
                                                 // afterwards.
                                                 AppRouter::pop(this);
                                                 if (action) action();
                                             }});
    layout->addWidget(m_buttons);
}

}  // namespace presentation
