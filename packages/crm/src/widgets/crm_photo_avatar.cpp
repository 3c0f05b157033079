/*
 * Shows a person's badge, with initials taken from the name, a colour chosen by the seed and a
 * text size set by the badge's size. The constructor fixes size and shape, and setPerson() can
 * later swap the person.
 */
#include "crm/widgets/crm_photo_avatar.h"

#include <QVBoxLayout>

#include "shared/utils/name_badges.h"

namespace crm {

CrmPhotoAvatar::CrmPhotoAvatar(QString name, QString seed, std::optional<QString> photoUrl, qreal size, bool square,
                               QWidget* parent)
    : QWidget(parent), m_size(size), m_square(square) {
    setObjectName(QStringLiteral("crmPhotoAvatar"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_badge = new shared::MiniAppPhotoAvatar({}, this);
    box->addWidget(m_badge);
    // The badge starts with empty arguments, and this call fills them in.
    setPerson(std::move(name), std::move(seed), std::move(photoUrl));
}

QString CrmPhotoAvatar::initialsOf(const QString& name) {
    return shared::twoInitials(name, shared::InitialsOf::anyCharacter);
}

QColor CrmPhotoAvatar::colorOf(const QString& seed) {
    // The remainder keeps the index inside the palette, and equal seeds get equal colours.
    return QColor::fromRgba(kPalette[shared::textHash(seed) % kPalette.size()]);
}

// The limits belong to the larger step: 29 gives 10, 30 gives 13 and 50 gives 20.
qreal CrmPhotoAvatar::textSizeOf(qreal size) {
    if (size < 30) return 10;
    if (size < 50) return 13;
    return 20;
}

void CrmPhotoAvatar::setPerson(QString name, QString seed, std::optional<QString> photoUrl) {
    m_badge->setArgs({.initials = initialsOf(name),
                      .color = colorOf(seed),
                      .size = m_size,
                      .square = m_square,
                      .fontSize = textSizeOf(m_size),
                      .photoUrl = photoUrl.value_or(QString())});
}

}  // namespace crm
