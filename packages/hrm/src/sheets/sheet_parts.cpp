#include "sheets/sheet_parts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace hrm::sheet_parts {

using shared::MiniAppColors;
namespace units = shared::units;

namespace {

class FitScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) return QScrollArea::sizeHint();
        const int w = viewport()->width() > 0 ? viewport()->width() : content->sizeHint().width();
        const int h = content->hasHeightForWidth() ? content->heightForWidth(w) : content->sizeHint().height();
        return {content->sizeHint().width(), h + 2 * frameWidth()};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace

std::optional<QString> labelOf(const std::optional<hrm_domain::HrmOptionEntity>& option) {
    if (!option) return std::nullopt;
    return option->label;
}

std::optional<QString> keyOf(const std::optional<hrm_domain::HrmOptionEntity>& option) {
    if (!option) return std::nullopt;
    return option->key;
}

QHBoxLayout* halves(QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(10)));
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

QWidget* fitScroll(QWidget* content) {
    auto* area = new FitScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

QPushButton* outlinedButton(const QString& label, std::function<void()> onPressed) {
    auto* button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(qRound(units::h(46)));
    button->setFont(shared::TextStyles::bold.style({.size = 15}).font());
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %2;"
                                         " border-radius: %3px; }"
                                         "QPushButton:hover { background: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(MiniAppColors::ink.name(), MiniAppColors::border.name())
                              .arg(qRound(units::r(14)))
                              .arg(MiniAppColors::neutralSoft.name(), shared::AppColors::secondary.s2.name()));
    QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] {
        if (onPressed) onPressed();
    });
    return button;
}

}  // namespace hrm::sheet_parts
