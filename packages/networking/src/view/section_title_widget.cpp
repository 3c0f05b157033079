/*
 * Builds a section title once from its view item, with an optional divider line above it and fixed
 * spacing around both.
 */
#include "networking/view/section_title_widget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace units = shared::units;

SectionTitleWidget::SectionTitleWidget(const SectionTitleViewItem& item, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // m_divider is set only in this branch, so code that uses it must allow for an item without a
    // divider.
    if (item.showDivider) {
        column->addSpacing(int(units::h(12)));
        m_divider = new QWidget(this);
        m_divider->setObjectName(QStringLiteral("sectionTitleDivider"));
        m_divider->setFixedHeight(3);
        // A plain widget fills itself with the palette's Window colour only when this is on.
        m_divider->setAutoFillBackground(true);
        QPalette palette = m_divider->palette();
        palette.setColor(QPalette::Window, relationship_colors::grey);
        m_divider->setPalette(palette);
        column->addWidget(m_divider);
        column->addSpacing(int(units::h(12)));
    }
    m_title = new QLabel(shared::tr(item.titleKey), this);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    // Plain text shows characters such as < as they are instead of reading them as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    shared::TextStyles::regular.style(relationship_colors::grey, 18).applyTo(m_title);
    column->addWidget(m_title, 0, Qt::AlignLeft);
    column->addSpacing(int(units::h(8)));
}

}  // namespace networking
