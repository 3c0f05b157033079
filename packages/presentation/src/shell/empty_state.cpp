/*
 * Builds a centred placeholder pane with one label that takes its text from the translations.
 */
#include "presentation/shell/empty_state.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace presentation {

QWidget* comingSoonPane(QWidget* parent) {
    auto* pane = new QWidget(parent);
    pane->setObjectName(QStringLiteral("comingSoon"));
    // Has the widget draw its stylesheet background. The #comingSoon selector matches the pane's
    // object name alone, so the label doesn't pick up the rule.
    pane->setAttribute(Qt::WA_StyledBackground);
    pane->setStyleSheet(
        QStringLiteral("#comingSoon{background:%1;}").arg(shared::cssColor(shared::AppColors::surface.s2)));
    auto* column = new QVBoxLayout(pane);
    column->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(pane);
    text->setObjectName(QStringLiteral("comingSoonText"));
    text->setAlignment(Qt::AlignCenter);
    shared::TextStyles::medium.builder(15, shared::AppColors::foreground.s3).applyTo(text);
    // The label gets its text nowhere else, so the callback covers the first text as well as later
    // language changes.
    shared::onLanguage(text, [text] { text->setText(shared::tr(QStringLiteral("coming_soon"))); });
    column->addWidget(text);
    return pane;
}

}  // namespace presentation
