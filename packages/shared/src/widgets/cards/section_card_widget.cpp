/*
 * Builds a white rounded card, an empty-state panel and a retry button. The card stacks an
 * optional header above its children, paints its own fill and border, and is cut to its round
 * corners by a mask renewed at each resize. The empty state centres an icon, a text and an
 * optional gradient button between two stretches. Layout sizes are scaled once, at construction,
 * while the card's radius is scaled anew at each paint and resize.
 */
#include "shared/widgets/cards/section_card_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "widgets/widget_parts.h"

namespace shared {

// A count without a title is ignored, because the label for it lives in the header row.
SectionCardWidget::SectionCardWidget(QList<QWidget*> children, std::optional<QString> title, std::optional<int> count,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sectionCard"));
    auto* column = new QVBoxLayout(this);
    // The margin of 1 keeps the header and the children off the border that paintEvent draws along
    // the edge.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (title) {
        m_header = new widget_parts::DecoratedBox(
            {.border = AppColors::border.s4, .borderWidth = 1, .borderBottomOnly = true}, this);
        m_header->setObjectName(QStringLiteral("sectionCardHeader"));
        auto* row = new QHBoxLayout(m_header);
        const int pad = int(units::h(14));
        // The extra 1 at the bottom makes up for the header's own bottom line, so the text keeps
        // equal room above and below.
        row->setContentsMargins(pad, pad, pad, pad + 1);
        row->setSpacing(0);
        auto* t = new widget_parts::ElidedLabel(*title, m_header);  // yields room first
        TextStyles::bold.style(AppColors::foreground.s1, 17).applyTo(t);
        t->setObjectName(QStringLiteral("sectionCardTitle"));
        row->addWidget(t, 0, Qt::AlignBaseline);
        if (count) {
            row->addSpacing(int(units::w(8)));
            auto* c = widget_parts::styledLabel(QString::number(*count),
                                                TextStyles::medium.style(AppColors::foreground.s3, 14), m_header);
            c->setObjectName(QStringLiteral("sectionCardCount"));
            row->addWidget(c, 0, Qt::AlignBaseline);
        }
        row->addStretch(1);
        column->addWidget(m_header);
    }
    // Reparenting gives the card ownership of the children. AlignLeft keeps them at their own
    // width instead of stretching them across the card.
    for (QWidget* child : children) {
        child->setParent(this);
        column->addWidget(child, 0, Qt::AlignLeft);
    }
}

// The mask also cuts what children paint over the corners, which the card's own rounded fill can't
// do. It depends on the size, so it is rebuilt here and must use the same radius as paintEvent.
void SectionCardWidget::resizeEvent(QResizeEvent*) {
    const qreal r = units::r(16);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), r, r);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void SectionCardWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::r(16);
    p.setPen(QPen(AppColors::border.s4, 1));
    p.setBrush(AppColors::white.s1);
    // Half a unit inwards puts the centre of the 1-wide pen inside the widget; on the bare
    // rectangle half of the line would fall outside.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

// ---- EmptyDataWidget ----

namespace {
// The action button of the empty state: a 32h gradient pill with its label
// and a suffix icon.
class EmptyActionButton : public widget_parts::PressArea {
public:
    // The button takes over the suffix by reparenting it; a null suffix is replaced by the sync
    // icon.
    EmptyActionButton(const QString& label, QWidget* suffix, std::function<void()> onPress, QWidget* parent)
        : PressArea(std::move(onPress), parent) {
        setObjectName(QStringLiteral("emptyDataButton"));
        setFixedHeight(int(units::h(32)));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(int(units::h(16)), 0, int(units::h(16)), 0);
        row->setSpacing(int(units::w(6)));
        auto* l = widget_parts::styledLabel(label, TextStyles::bold.style(AppColors::grey.s700, 14), this);
        // The label and the suffix let the mouse through, so a press on them reaches the button
        // underneath.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(l);
        if (!suffix) suffix = AppIcons::sync({.color = AppColors::grey.s700, .width = units::h(12)}).widget();
        suffix->setParent(this);
        suffix->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(suffix);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        // Half the height as the radius makes both ends full half circles, whatever the scaled
        // height is.
        const qreal r = box.height() / 2;
        QColor base = AppColors::grey.s5;
        base.setAlphaF(0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(base);
        p.drawRoundedRect(box, r, r);
        // The gradient covers the same pill as the grey base, so the base shows through just where
        // the gradient colours are translucent.
        QLinearGradient brand(box.topLeft(), box.topRight());
        brand.setColorAt(0, AppColors::secondary.s5);
        brand.setColorAt(1, AppColors::secondary.s1);
        p.setBrush(brand);
        p.drawRoundedRect(box, r, r);
    }
};
}  // namespace

EmptyDataWidget::EmptyDataWidget(EmptyDataArgs args, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyData"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch();
    // A given icon is used as it is: args.color tints the default box icon and, in either case,
    // the text.
    const VectorIcon icon = args.icon.value_or(AppIcons::boxIcon({.color = args.color, .width = units::h(48)}));
    column->addWidget(icon.widget(this), 0, Qt::AlignHCenter);
    column->addSpacing(int(units::h(8)));
    auto* text = widget_parts::styledLabel(
        shared::tr(args.text), TextStyles::medium.style(args.color.value_or(AppColors::grey.s5), args.textSize), this);
    text->setObjectName(QStringLiteral("emptyDataText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // The button needs both an action and a label; with one of them missing the panel shows just
    // the icon and the text.
    if (args.onButtonPressed && args.buttonText) {
        column->addSpacing(int(units::h(12)));
        m_button = new EmptyActionButton(shared::tr(*args.buttonText), args.buttonIcon, args.onButtonPressed, this);
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    } else if (args.buttonIcon) {
        // This widget owns buttonIcon in both cases: the button adopts it, and without a button it
        // is deleted here. The caller must not use it afterwards.
        delete args.buttonIcon;
    }
    column->addStretch();
}

QPushButton* tryAgainButton(std::function<void()> onPressed, QWidget* parent) {
    auto* button = new QPushButton(shared::tr(QStringLiteral("try_again")), parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: white; border: 1px solid #D7DCE2; "
                       "border-radius: 10px; padding: 8px 18px; font-weight: 600; }"));
    // The button is also the context object, so the connection and the stored callback end with
    // it.
    QObject::connect(button, &QPushButton::clicked, button, std::move(onPressed));
    return button;
}

}  // namespace shared
