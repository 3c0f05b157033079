/*
 * Builds a popup card from an optional picture, a title and a description, stacked in one column.
 * The constructor translates both keys once and wires up the widgets. The card then paints itself
 * and the tinted band behind the picture, taking the band's height from the panel widget it has
 * been handed. The layout therefore decides where the band ends, and painting follows it.
 */
#include "networking/view/popup/info_message_popup_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace units = shared::units;

namespace {

constexpr qreal kCardRadius = 24;

// The card and, behind its illustration, the panel with rounded top corners.
class InfoCard : public QWidget {
public:
    explicit InfoCard(QWidget* parent) : QWidget(parent) {}
    QWidget* panel = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        painter.fillPath(card, InfoMessagePopupWidget::kCard);
        // The panel is assigned after the card is constructed, so painting has to cope without it
        // and then leaves the card plain.
        if (!panel) return;
        // The panel is a plain rectangle at the card's top edge, and this clip is what rounds its
        // upper corners. QRect::bottom() is top + height - 1, so a panel 100 high at y 0 gives 99,
        // and the + 1 restores the full 100.
        painter.setClipPath(card);
        painter.fillRect(QRect(0, 0, width(), panel->geometry().bottom() + 1), InfoMessagePopupWidget::kPanel);
    }
};

// The side margins sit on the label, not on the card's column, so the panel in that same column
// can still span the full width.
QLabel* centredText(const QString& text, const QString& name, const shared::TextStyle& style, int side,
                    QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(side, 0, side, 0);
    style.applyTo(label);
    return label;
}

}  // namespace

InfoMessagePopupWidget::InfoMessagePopupWidget(const QString& titleKey, const QString& descriptionKey, QWidget* image,
                                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("infoMessagePopup"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new InfoCard(this);
    card->setObjectName(QStringLiteral("infoMessageCard"));
    m_card = card;
    auto* column = new QVBoxLayout(card);
    const int side = int(units::w(16));
    column->setContentsMargins(0, 0, 0, int(units::h(24)));
    column->setSpacing(0);
    auto* panel = new QWidget(card);
    auto* panelRow = new QVBoxLayout(panel);
    panelRow->setContentsMargins(side, side, side, side);
    // An image is reparented, so it is destroyed together with the popup. With a null image the
    // panel stays in the column, holding just its margins.
    if (image) {
        image->setParent(panel);
        panelRow->addWidget(image);
    }
    card->panel = panel;
    column->addWidget(panel);
    column->addSpacing(int(units::h(20)));
    column->addWidget(centredText(shared::tr(titleKey), QStringLiteral("infoMessageTitle"),
                                  shared::TextStyles::bold.style(Qt::black, 22), side, card));
    column->addSpacing(int(units::h(8)));
    column->addWidget(centredText(shared::tr(descriptionKey), QStringLiteral("infoMessageDescription"),
                                  shared::TextStyles::regular.style(relationship_colors::grey, 16), side, card));
    outer->addWidget(card);
}

}  // namespace networking
