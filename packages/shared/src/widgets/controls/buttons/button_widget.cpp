/*
 * Builds a push button out of child widgets: a painted box that holds either a spinner or an icon,
 * a text and a suffix, wrapped in a BouncingWidget that reports presses. The constructor and
 * setArgs both store the arguments and call rebuild, which replaces the whole subtree and carries
 * keyboard focus over to the new one. A press passes through onPressed, which holds m_busy while
 * the caller's action runs, so that a further press in that time is dropped. The two-button row at
 * the end sets a cancel and a confirm button side by side.
 */
#include "shared/widgets/controls/buttons/button_widget.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "widgets/controls/control_parts.h"

namespace shared {

namespace {

constexpr qreal kMinTextPx = 10;
constexpr qreal kMaxTextPx = 16;

// The painted box of a button: background or gradient, outline, corners.
class ButtonBox : public QWidget {
public:
    ButtonBox(QColor background, bool gradient, QColor border, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_background(background), m_gradient(gradient), m_border(border), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The one pixel outline is centred on the path, so the path is moved in by half a pixel;
        // otherwise the outer half of the line would be cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Capped at half the height, which turns a large radius into a pill: a widget 48 high has
        // a box of 47, so a radius of 50 becomes 23.5.
        const qreal radius = qMin(m_radius, box.height() / 2);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        if (m_gradient) {
            QLinearGradient fill(box.topLeft(), box.bottomLeft());
            fill.setColorAt(0, AppColors::secondary.s10);
            fill.setColorAt(1, AppColors::secondary.s9);
            painter.fillPath(path, fill);
        } else {
            painter.fillPath(path, m_background);
        }
        painter.setPen(QPen(m_border, 1));
        painter.drawPath(path);
    }

private:
    QColor m_background;
    bool m_gradient;
    QColor m_border;
    qreal m_radius;
};

}  // namespace

ButtonWidget::ButtonWidget(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ButtonWidget::setArgs(Args args) {
    m_args = std::move(args);
    rebuild();
}

QString ButtonWidget::shownText() const {
    if (!m_args.text) return {};
    // Text holding "%{" is ready-made rich text rather than a translation key, so it is returned
    // untouched. rebuild makes the same test when it picks the label type.
    if (m_args.text->contains(QLatin1String("%{"))) return *m_args.text;
    return shared::tr(*m_args.text);
}

QColor ButtonWidget::backgroundColor() const {
    // The disabled grey wins over a colour given by the caller.
    return m_args.enabled ? m_args.color.value_or(AppColors::secondary.s3) : AppColors::grey.s100;
}

QColor ButtonWidget::shownTextColor() const {
    return m_args.enabled ? m_args.textColor.value_or(AppColors::white.s1) : AppColors::grey.s400;
}

void ButtonWidget::onPressed() {
    if (!m_args.enabled) return;
    m_busy = true;
    // The action may delete this button, so the flag is reset through a guarded pointer that turns
    // null in that case. The reset sits in a destructor and therefore also runs when the action
    // throws.
    QPointer<ButtonWidget> self(this);
    struct Clear {
        QPointer<ButtonWidget>& self;
        ~Clear() {
            if (self) self->m_busy = false;
        }
    } clear{self};
    if (m_args.onPressed) {
        // A copy is called because the action may call setArgs, which replaces m_args and would
        // destroy the function while it is still running.
        auto call = m_args.onPressed;
        call();
    }
}

void ButtonWidget::rebuild() {
    // Read before the old widget is hidden, since hiding a widget takes the focus away from it.
    const bool hadFocus = m_bouncing && m_bouncing->hasFocus();
    if (m_bouncing) {
        layout()->removeWidget(m_bouncing);
        m_bouncing->hide();
        // Deleted later, not at once: rebuild may have been reached from a press that this very
        // widget is still handling.
        m_bouncing->deleteLater();
    }
    const Args& a = m_args;
    const bool hasText = a.text.has_value();
    const qreal height = a.height.value_or(units::h(48));
    const qreal radius = a.borderRadius.value_or(units::r(50));

    auto* box = new ButtonBox(backgroundColor(), a.gradient, a.borderColor, radius);
    box->setObjectName(QStringLiteral("buttonBox"));
    box->setFixedHeight(qRound(height));
    auto* row = new QHBoxLayout(box);
    const int side = qRound(units::h(hasText ? 10 : 11));
    const int vertical = qRound(units::h(5));
    row->setContentsMargins(side, vertical, side, vertical);
    row->setSpacing(0);
    // Together with the stretch added after the content, this keeps the content centred when the
    // button is wider than it needs.
    row->addStretch(1);

    const QColor textColor = shownTextColor();
    if (a.loading) {
        auto* spinner = new SpinnerWidget(units::h(18), AppColors::white.s1, 2);
        spinner->setObjectName(QStringLiteral("buttonSpinner"));
        row->addWidget(spinner);
    } else {
        if (a.icon) {
            auto* icon = new VectorIconWidget(*a.icon);
            icon->setObjectName(QStringLiteral("buttonIcon"));
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(icon);
        }
        if (hasText) {
            // The same gap goes on both sides of the text: 8 units beside an icon or suffix,
            // otherwise 5 if side padding is asked for, otherwise none.
            const int textPad = qRound((a.icon || a.suffix) ? units::h(8) : (a.sidePadding ? units::h(5) : 0));
            row->addSpacing(textPad);
            const qreal fontSize = a.fontSize.value_or(16);
            // A given textStyle replaces the whole plain style, colour included; textColor and
            // fontSize then affect just the bold marked parts of rich text.
            const TextStyle plain = a.textStyle.value_or(TextStyles::regular.style(textColor, fontSize));
            QWidget* label = nullptr;
            if (a.text->contains(QLatin1String("%{"))) {
                label = new CustomRichTextWidget(
                    *a.text, CustomRichTextOptions{.style = plain,
                                                   .markedStyle = TextStyles::bold.style(textColor, fontSize),
                                                   .textAlign = Qt::AlignCenter});
            } else {
                // The limits also bound the requested size, so a fontSize of 20 is drawn at 16 at
                // most and shrinks towards 10 when space is short.
                label = new ShrinkTextLabel(shared::tr(*a.text), plain, kMinTextPx, kMaxTextPx);
            }
            label->setObjectName(QStringLiteral("buttonText"));
            row->addWidget(label);
            row->addSpacing(textPad);
        }
        if (a.suffix) {
            auto* suffix = new VectorIconWidget(*a.suffix);
            suffix->setObjectName(QStringLiteral("buttonSuffix"));
            suffix->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(suffix);
        }
    }
    row->addStretch(1);

    m_bouncing = new BouncingWidget(box, nullptr, a.enabled);
    m_bouncing->setObjectName(QStringLiteral("buttonBouncing"));
    // The busy test is here and not in onPressed, so it covers presses coming from the widget and
    // not direct calls of that method.
    m_bouncing->setOnPressed([this] {
        if (!m_busy) onPressed();
    });
    m_bouncing->setFocusRadius(qMin(radius, height / 2));
    layout()->addWidget(m_bouncing);
    // A button on show that gets new arguments shows its new content at once.
    if (isVisible()) m_bouncing->show();
    // Set again on each rebuild, because the earlier proxy is the widget now waiting to be
    // deleted.
    setFocusProxy(m_bouncing);
    setSizePolicy(a.contentSize == ContentSize::max ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(qRound(height));
    // Comes after the new widget is in the layout and shown, so that it can take the focus.
    if (hadFocus) m_bouncing->setFocus();
    updateGeometry();
}

TwoButtonsRowWidget::TwoButtonsRowWidget(Args args, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(8)));
    m_cancel = new ButtonWidget(ButtonWidget::Args{
        .onPressed = args.onCancel,
        .icon = args.cancelIcon,
        .text = args.cancelText.value_or(QStringLiteral("cancel")),
        .color = args.cancelColor.value_or(AppColors::grey.s2),
        .borderColor = args.cancelBorderColor.value_or(Qt::transparent),
        .height = units::h(40),
        .fontSize = args.fontSize,
        .textColor = AppColors::foreground.s1,
        .enabled = args.cancelEnabled,
        .loading = args.cancelLoading,
    });
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = new ButtonWidget(ButtonWidget::Args{
        .onPressed = args.onConfirm,
        .text = args.confirmText,
        .color = AppColors::secondary.s2,
        .borderColor = Qt::transparent,
        .height = units::h(40),
        .fontSize = args.fontSize,
        .textColor = AppColors::white.s1,
        .enabled = args.confirmEnabled,
        .loading = args.confirmLoading,
    });
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    // Equal stretch factors, so neither button is favoured when spare width is shared out.
    row->addWidget(m_cancel, 1);
    row->addWidget(m_confirm, 1);
}

}  // namespace shared
