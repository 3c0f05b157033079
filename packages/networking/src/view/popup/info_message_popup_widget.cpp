#include "networking/view/popup/info_message_popup_widget.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "networking/util/enums_icons.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace units = shared::units;

namespace {

const QColor kCard(0xF5, 0xF6, 0xF8);
const QColor kPanel(0xE4, 0xE7, 0xEC);

bool darkAppearance() {
    try {
        return shared::mainSuperAppController().isDarkMode.value();
    } catch (const shared::ControllerNotFound&) {
        return false;  // no app-wide interface state: the light appearance
    }
}

QLabel* centredText(const QString& key, const shared::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(shared::tr(key), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

}  // namespace

InfoMessagePopupWidget::InfoMessagePopupWidget(const QString& titleKey, const QString& descriptionKey,
                                               QWidget* illustration, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("infoMessagePopup"));
    // The card in the middle of whatever width the dialog gives.
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    m_card = new QWidget(this);
    centre->addWidget(m_card, 0, Qt::AlignHCenter);
    m_card->setObjectName(QStringLiteral("infoMessageCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    const int radius = int(units::r(28));
    m_card->setStyleSheet(QStringLiteral("#infoMessageCard { background: %1; border-radius: %2px; }"
                                         "#infoMessageIllustration { background: %3; border-top-left-radius: %2px;"
                                         " border-top-right-radius: %2px; }")
                              .arg(kCard.name())
                              .arg(radius)
                              .arg(kPanel.name()));
    m_card->setFixedWidth(int(units::w(340)));
    if (darkAppearance()) {
        auto* shadow = new QGraphicsDropShadowEffect(m_card);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 4);
        shadow->setColor(QColor(0, 0, 0, 60));
        m_card->setGraphicsEffect(shadow);
    }
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, int(units::h(24)));
    column->setSpacing(0);
    auto* panel = new QWidget(m_card);
    panel->setObjectName(QStringLiteral("infoMessageIllustration"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto* inPanel = new QVBoxLayout(panel);
    const int pad = int(units::w(20));
    inPanel->setContentsMargins(pad, pad, pad, pad);
    if (illustration) {
        illustration->setParent(panel);
        inPanel->addWidget(illustration);
    }
    column->addWidget(panel);
    column->addSpacing(int(units::h(20)));
    auto* text = new QVBoxLayout;
    text->setContentsMargins(pad, 0, pad, 0);
    text->setSpacing(int(units::h(8)));
    auto* title = centredText(titleKey, shared::TextStyles::bold.style(Qt::black, 22), m_card);
    title->setObjectName(QStringLiteral("infoMessageTitle"));
    text->addWidget(title);
    auto* description =
        centredText(descriptionKey, shared::TextStyles::regular.style(relationship_colors::grey, 16), m_card);
    description->setObjectName(QStringLiteral("infoMessageDescription"));
    text->addWidget(description);
    column->addLayout(text);
}

int InfoMessagePopupWidget::heightForWidth(int) const { return m_card->heightForWidth(m_card->minimumWidth()); }

}  // namespace networking
