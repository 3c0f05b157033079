/*
 * Builds a column of pill rows, one per date type on offer, and remembers the type last tapped
 * together with the date worked out for it. The order given by options() ties the rows to their
 * types: the constructor fills m_rows in that order, and rowOf and choose look rows up by the same
 * position. Saving hands type and date to the callback, then closes the popup.
 */
#include "networking/view/popup/select_date_popup_widget.h"

#include <QVBoxLayout>

#include "networking/view/popup/menu_popup_widget.h"
#include "shared/framework/app_router.h"
#include "shared/theme/screen_scale.h"

namespace networking {

namespace {
const QColor kChosenFill(0xEB, 0xEC, 0xF0);
const QColor kBorder(0xE2, 0xE4, 0xE2);

MenuPillRow::Look lookOf(ContactedDateType type, bool chosen) {
    return {.icon = std::nullopt,
            .title = titleKey(type),
            .description = std::nullopt,
            .titleColor = relationship_colors::ink,
            .border = chosen ? QColor(Qt::transparent) : kBorder,
            .fill = chosen ? kChosenFill : QColor(Qt::transparent)};
}
}  // namespace

QList<ContactedDateType> SelectDatePopupWidget::options() {
    QList<ContactedDateType> offered;
    for (const ContactedDateType type : allValues<ContactedDateType>())
        if (type != ContactedDateType::custom && type != ContactedDateType::never) offered << type;
    return offered;
}

SelectDatePopupWidget::SelectDatePopupWidget(std::function<void(ContactedDateType, const common::DateTime&)> onSave,
                                             Clock now, QWidget* parent)
    : QWidget(parent), m_onSave(std::move(onSave)), m_now(now ? std::move(now) : Clock(common::DateTime::now)) {
    setObjectName(QStringLiteral("selectContactedDate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(shared::units::h(8)), 0, int(shared::units::h(8)));
    column->setSpacing(int(shared::units::h(10)));
    for (const ContactedDateType type : options()) {
        auto* row = new MenuPillRow(lookOf(type, false), this);
        row->setObjectName(QStringLiteral("contactedDate_") + textForm(type));
        connect(row, &QAbstractButton::clicked, this, [this, type] { choose(type); });
        m_rows << row;
        column->addWidget(row);
    }
}

// Gives null for a type without a row, such as custom, where indexOf returns -1.
MenuPillRow* SelectDatePopupWidget::rowOf(ContactedDateType type) const {
    const qsizetype at = options().indexOf(type);
    return at < 0 ? nullptr : m_rows.at(at);
}

void SelectDatePopupWidget::choose(ContactedDateType type) {
    m_chosen = type;
    // The date is worked out at the tap, not at the save, so time spent with the popup open
    // doesn't shift it.
    m_date = getDateTime(type, m_now());
    const QList<ContactedDateType> offered = options();
    for (qsizetype i = 0; i < offered.size(); ++i) m_rows.at(i)->setLook(lookOf(offered.at(i), offered.at(i) == type));
}

void SelectDatePopupWidget::onSave() {
    // Until a row has been tapped, saving does nothing and the popup stays open.
    if (!m_chosen || !m_date) return;
    if (m_onSave) m_onSave(*m_chosen, *m_date);
    shared::AppRouter::pop(this);
}

}  // namespace networking
