#include "shared/widgets/controls/fields/error_field_alert_widget.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QVBoxLayout>

#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/controls_focus.h"

namespace shared {

ErrorFieldAlertWidget::ErrorFieldAlertWidget(std::optional<QString> message, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(qRound(units::w(2)), 0, qRound(units::h(8)), 0);
    row->setSpacing(qRound(units::w(6)));
    auto* icon = AppIcons::warning({.width = units::h(16)}).widget();
    icon->setObjectName(QStringLiteral("errorIcon"));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("errorText"));
    m_label->setWordWrap(true);
    TextStyles::medium.style(AppColors::black.s1, 11).applyTo(m_label);
    row->addWidget(m_label, 1);

    m_animation.setDuration(motion::duration(kAnimationMs));
    m_animation.setEasingCurve(easeCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_height = v.toInt();
        setFixedHeight(m_height);
    });
    setFixedHeight(0);
    setMessage(message);
}

QString ErrorFieldAlertWidget::shownText() const { return m_message.value_or(QString()); }

int ErrorFieldAlertWidget::targetHeight() const {
    if (!m_message) return 0;
    const int width = this->width() > 0 ? this->width() : m_content->sizeHint().width();
    const int content =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    return content + 2 * qRound(units::h(4));
}

void ErrorFieldAlertWidget::animateTo(int height) {
    if (m_animation.state() == QAbstractAnimation::Running && m_animation.endValue().toInt() == height) return;
    if (m_animation.state() != QAbstractAnimation::Running && m_height == height) return;
    m_animation.stop();
    m_animation.setStartValue(m_height);
    m_animation.setEndValue(height);
    m_animation.start();
}

void ErrorFieldAlertWidget::setMessage(const std::optional<QString>& message) {
    m_message = message;
    if (message) m_label->setText(*message);
    animateTo(targetHeight());
}

QSize ErrorFieldAlertWidget::sizeHint() const { return QSize(m_content->sizeHint().width(), m_height); }

void ErrorFieldAlertWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = qRound(units::h(4));
    const int content = m_message ? qMax(0, targetHeight() - 2 * margin) : 0;
    m_content->setGeometry(0, margin, width(), content);
    m_content->setVisible(m_message.has_value() || m_height > 0);
    if (m_animation.state() != QAbstractAnimation::Running && m_message) animateTo(targetHeight());
}

KeyboardAwareOverlay::KeyboardAwareOverlay(QWidget* child, bool ignoreKeyboard, QWidget* parent)
    : QWidget(parent), m_ignoreKeyboard(ignoreKeyboard) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_animation.setDuration(motion::duration(200));
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { this->layout()->setContentsMargins(0, 0, 0, v.toInt()); });
    if (auto* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::keyboardRectangleChanged, this, [this] { updateInset(); });
        connect(input, &QInputMethod::visibleChanged, this, [this] { updateInset(); });
    }
    updateInset();
}

int KeyboardAwareOverlay::bottomPadding() const { return m_ignoreKeyboard ? 0 : qRound(m_keyboardHeight); }

void KeyboardAwareOverlay::updateInset() {
    QInputMethod* input = QGuiApplication::inputMethod();
    // The rectangle is in logical pixels already; a hidden keyboard has none.
    m_keyboardHeight = (input && input->isVisible()) ? input->keyboardRectangle().height() : 0;
    m_animation.stop();
    m_animation.setStartValue(layout()->contentsMargins().bottom());
    m_animation.setEndValue(bottomPadding());
    m_animation.start();
}

}  // namespace shared
