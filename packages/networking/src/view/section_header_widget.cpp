/*
 * Shows a section's title on the left and two buttons, one for viewing and one for adding, on the
 * right. The constructor builds the parts once, and setItem fills them from a view item and may be
 * called again for each new one. Presses go to the two callbacks given at construction.
 */
#include "networking/view/section_header_widget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

namespace units = shared::units;

// Either callback may be empty, in which case its button does nothing when pressed. The title has
// no text until the first setItem.
SectionHeaderWidget::SectionHeaderWidget(std::function<void()> onView, std::function<void()> onAdd,
                                         qreal horizontalMargin, QWidget* parent)
    : QWidget(parent), m_onView(std::move(onView)), m_onAdd(std::move(onAdd)) {
    auto* row = new QHBoxLayout(this);
    const int margin = int(units::w(horizontalMargin));
    row->setContentsMargins(margin, 0, margin, 0);
    row->setSpacing(int(units::w(8)));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("sectionHeaderTitle"));
    shared::TextStyles::black.style(Qt::white, 20).applyTo(m_title);
    row->addWidget(m_title);
    // The stretch takes the spare width, which keeps the buttons at the right edge whatever the
    // length of the title.
    row->addStretch(1);
    m_action = new shared::ButtonWidget({.onPressed =
                                             [this] {
                                                 if (m_onView) m_onView();
                                             },
                                         .color = Qt::transparent,
                                         .borderColor = relationship_colors::divider,
                                         .height = units::h(32),
                                         .fontSize = 14,
                                         .textColor = Qt::white,
                                         .contentSize = shared::ContentSize::min},
                                        this);
    m_action->setObjectName(QStringLiteral("sectionHeaderAction"));
    row->addWidget(m_action);
    m_add = new shared::ButtonWidget({.onPressed =
                                          [this] {
                                              if (m_onAdd) m_onAdd();
                                          },
                                      .icon = shared::AppIcons::people({.color = Qt::white, .width = units::w(18)}),
                                      .height = units::h(32),
                                      .contentSize = shared::ContentSize::min},
                                     this);
    m_add->setObjectName(QStringLiteral("sectionHeaderAdd"));
    row->addWidget(m_add);
}

void SectionHeaderWidget::setItem(const SectionHeaderViewItem& item) {
    m_title->setText(shared::tr(item.titleKey));
    m_action->setVisible(!item.hideAction);
    // A hidden action keeps its old text, which does no harm because the text is set again
    // whenever an item shows the action.
    if (!item.hideAction) {
        // Starts from a copy of the current arguments so that only the text changes. Fresh
        // arguments would lose the press handler, colours and sizes set in the constructor.
        auto args = m_action->args();
        args.text = item.actionText.isEmpty() ? QStringLiteral("view_all") : item.actionText;
        m_action->setArgs(std::move(args));
    }
    m_add->setVisible(!item.hideAddMore);
}

}  // namespace networking
