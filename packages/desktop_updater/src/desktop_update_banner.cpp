#include "desktop_updater/desktop_update_banner.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace desktop_updater {

using shared::AppColors;
using shared::AppIcons;
using shared::TextStyles;

namespace {

QColor backgroundOf(DesktopUpdateStage stage) {
    switch (stage) {
        case DesktopUpdateStage::available: return AppColors::secondary.s5;
        case DesktopUpdateStage::downloading: return AppColors::surface.s3;
        case DesktopUpdateStage::ready: return AppColors::primary.s2;
        case DesktopUpdateStage::failed: return AppColors::warning.s2;
    }
    return AppColors::surface.s3;
}

shared::VectorIcon iconOf(DesktopUpdateStage stage) {
    const qreal width = 22;
    switch (stage) {
        case DesktopUpdateStage::available:
            return AppIcons::magicStar({.color = AppColors::secondary.s2, .width = width});
        case DesktopUpdateStage::downloading:
            return AppIcons::syncTime({.color = AppColors::secondary.s2, .width = width});
        case DesktopUpdateStage::ready: return AppIcons::tickCircle({.color = AppColors::primary.s1, .width = width});
        case DesktopUpdateStage::failed: return AppIcons::warning({.color = AppColors::warning.s3, .width = width});
    }
    return {};
}

// A small rounded mark beside the title ("what's new", "required").
QLabel* mark(const QString& text, const QColor& color, const QColor& background, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    TextStyles::medium.style({.color = color, .size = 14}).applyTo(label);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 2px 8px; }")
                             .arg(color.name(), background.name()));
    return label;
}

shared::ButtonWidget* button(const QString& key, const std::function<void()>& action, bool primary, QWidget* parent) {
    auto* widget = new shared::ButtonWidget({.onPressed = action,
                                             .text = key,
                                             .color = primary ? AppColors::secondary.s3 : AppColors::white.s1,
                                             .borderColor = primary ? QColor(Qt::transparent) : AppColors::border.s1,
                                             .height = 32,
                                             .fontSize = 16,
                                             .textColor = primary ? AppColors::white.s1 : AppColors::foreground.s1,
                                             .sidePadding = 14,
                                             .contentSize = shared::ContentSize::min},
                                            parent);
    widget->setObjectName(key);
    return widget;
}

}  // namespace

QString DesktopUpdateBanner::sizeText(qint64 bytes) {
    if (bytes <= 0) return {};
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

DesktopUpdateBanner::DesktopUpdateBanner(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(12);
    row->addWidget(iconOf(m_args.stage).widget(this));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = new QLabel(titleText(), this);
    m_title->setObjectName(QStringLiteral("title"));
    TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 17}).applyTo(m_title);
    titleRow->addWidget(m_title);
    if (m_args.stage == DesktopUpdateStage::available) {
        if (m_args.required) {
            auto* required = mark(shared::tr(QStringLiteral("app_update_required")), AppColors::white.s1,
                                  AppColors::warning.s1, this);
            required->setObjectName(QStringLiteral("required"));
            titleRow->addWidget(required);
        }
        if (!m_args.releaseNotes.isEmpty()) {
            auto* notes =
                mark(shared::tr(QStringLiteral("whats_new")), AppColors::secondary.s2, AppColors::white.s1, this);
            notes->setObjectName(QStringLiteral("whatsNew"));
            notes->setToolTip(m_args.releaseNotes);
            titleRow->addWidget(notes);
        }
    }
    titleRow->addStretch();
    texts->addStretch();
    texts->addLayout(titleRow);
    m_detail = new QLabel(detailText(), this);
    m_detail->setObjectName(QStringLiteral("detail"));
    TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15}).applyTo(m_detail);
    m_detail->setVisible(!m_detail->text().isEmpty());
    texts->addWidget(m_detail);
    texts->addStretch();
    row->addLayout(texts, 1);

    if (m_args.stage == DesktopUpdateStage::downloading) {
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("progress"));
        bar->setRange(0, 1000);
        bar->setValue(int(std::lround(std::clamp(m_args.progress, 0.0, 1.0) * 1000)));
        bar->setTextVisible(false);
        bar->setFixedSize(220, 6);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                          "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                               .arg(AppColors::border.s2.name(), AppColors::secondary.s4.name()));
        row->addWidget(bar);
    }

    if (m_args.onLater && !m_args.required)
        row->addWidget(button(QStringLiteral("app_update_later"), m_args.onLater, false, this));
    if (m_args.onUpdate) row->addWidget(button(QStringLiteral("update"), m_args.onUpdate, true, this));
    if (m_args.onRestart) row->addWidget(button(QStringLiteral("app_update_restart"), m_args.onRestart, true, this));
    if (m_args.onDismiss) row->addWidget(button(QStringLiteral("dismiss"), m_args.onDismiss, false, this));
    if (m_args.onRetry) row->addWidget(button(QStringLiteral("try_again"), m_args.onRetry, true, this));
}

QString DesktopUpdateBanner::titleText() const {
    switch (m_args.stage) {
        case DesktopUpdateStage::available: return shared::tr(QStringLiteral("app_update_available"), {m_args.version});
        case DesktopUpdateStage::downloading:
            return shared::tr(QStringLiteral("app_update_downloading"),
                              {QString::number(std::lround(std::clamp(m_args.progress, 0.0, 1.0) * 100))});
        case DesktopUpdateStage::ready: return shared::tr(QStringLiteral("app_update_ready"));
        case DesktopUpdateStage::failed: return shared::tr(QStringLiteral("app_update_failed"));
    }
    return {};
}

QString DesktopUpdateBanner::detailText() const {
    switch (m_args.stage) {
        case DesktopUpdateStage::available: return sizeText(m_args.fileSize);
        case DesktopUpdateStage::downloading: return sizeText(m_args.fileSize);
        case DesktopUpdateStage::ready: return shared::tr(QStringLiteral("app_update_ready_hint"));
        case DesktopUpdateStage::failed: return m_args.errorMessage;
    }
    return {};
}

void DesktopUpdateBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundOf(m_args.stage));
    painter.fillRect(QRect(0, height() - 1, width(), 1), AppColors::border.s2);
}

}  // namespace desktop_updater
