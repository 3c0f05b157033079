/*
 * Shows a message recipient as a white rounded pill with an avatar in front of the name. The
 * constructor builds the row and the label once, then hands over to setRecipient, which can be
 * called again to show someone else.
 */
#include "networking/view/contacts/recipient_contact_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "networking/util/enums_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace networking {

RecipientContactWidget::RecipientContactWidget(const QString& photoUrl, const QString& name, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("recipientContact"));
    // Maximum keeps the pill from growing wider than its content when the parent layout has room
    // to spare.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(int(shared::units::w(6)), int(shared::units::h(6)), int(shared::units::w(12)),
                              int(shared::units::h(6)));
    m_row->setSpacing(int(shared::units::w(8)));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("recipientName"));
    shared::TextStyles::medium.style(relationship_colors::ink, 14).applyTo(m_name);
    m_row->addWidget(m_name);
    // Must come after the label and the row exist, as both are used there.
    setRecipient(photoUrl, name);
}

void RecipientContactWidget::setRecipient(const QString& photoUrl, const QString& name) {
    m_name->setText(name);
    // The avatar is rebuilt only when the photo or the name differs from what it was built with.
    // The null check makes the first call build one even for two empty strings.
    if (m_avatar && photoUrl == m_photoUrl && name == m_avatarName) return;
    m_photoUrl = photoUrl;
    m_avatarName = name;
    // A destroyed widget leaves its layout by itself, so the new avatar can go in at index 0,
    // before the name.
    delete m_avatar;
    m_avatar = new shared::UserAvatarWidget(name.simplified(), photoUrl, shared::units::h(20), 9, this);
    m_avatar->setObjectName(QStringLiteral("recipientAvatar"));
    m_row->insertWidget(0, m_avatar);
}

QString RecipientContactWidget::name() const { return m_name->text(); }

void RecipientContactWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(relationship_colors::divider, 1));
    p.setBrush(Qt::white);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

}  // namespace networking
