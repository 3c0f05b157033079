/*
 * Draws an organization's picture in rounded corners, or a coloured square tile with the first
 * letter of its name when there is no picture to show. The picture is a child widget that reports
 * its loading state; each change sets its visibility and repaints, and paintEvent() asks
 * showsTile() whether the tile is due.
 */
#include "presentation/account/organization_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include "shared/theme/text_styles.h"
#include "shared/widgets/images/custom_network_image_widget.h"

namespace presentation {

using shared::CustomNetworkImageWidget;

OrganizationLogo::OrganizationLogo(const OrganizationItem& organization, qreal size, qreal width, qreal radius,
                                   qreal fontSize, QWidget* parent)
    : QWidget(parent),
      m_organization(organization),
      m_size(size),
      m_width(width),
      m_radius(radius),
      m_fontSize(fontSize) {
    setFixedSize(sizeHint());
    const QString url = m_organization.imageUrl.value_or(QString());
    if (url.isEmpty()) return;
    shared::NetworkImageViewItem item;
    item.url = url;
    item.width = m_width;
    item.height = m_size;
    item.fit = m_width != m_size ? shared::ImageFit::Contain : shared::ImageFit::Cover;
    // The tile stands in for the picture while it is missing: no spinner, no grey placeholder.
    item.placeholder = [](QWidget* parent) { return new QWidget(parent); };
    m_image = new CustomNetworkImageWidget(item, this);
    m_image->move(0, 0);
    // Lets clicks through to what lies beneath, such as the row in the organization list.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, m_width, m_size), m_radius, m_radius);
    // The child paints itself, so the clip path in paintEvent() does not reach it; the mask rounds
    // its corners instead.
    m_image->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    auto follow = [this](CustomNetworkImageWidget::State state) {
        // The picture shows once loaded; until then the tile (vector) or nothing (raster).
        m_image->setVisible(state == CustomNetworkImageWidget::State::Loaded);
        update();
    };
    connect(m_image, &CustomNetworkImageWidget::stateChanged, this, follow);
    // The connection reports later changes only, so the state the image already has is applied by
    // hand.
    follow(m_image->state());
}

QSize OrganizationLogo::sizeHint() const { return QSize(qRound(m_width), qRound(m_size)); }

bool OrganizationLogo::isVector() const { return m_image && m_image->isVector(); }

bool OrganizationLogo::showsTile() const {
    if (!m_image) return true;
    switch (m_image->state()) {
        case CustomNetworkImageWidget::State::Loaded: return false;
        case CustomNetworkImageWidget::State::Loading: return m_image->isVector();
        default: return true;
    }
}

QColor OrganizationLogo::tileColor(const QString& domainName) {
    // FNV-1a over the UTF-8 bytes: the same domain gets the same colour in every run.
    quint32 hash = 2166136261u;
    for (const char byte : domainName.toUtf8()) {
        // The cast keeps a byte above 127 from being sign-extended into the upper bits. For the
        // domain "a" the hash ends as 0xE40C292C, and modulo 4 that picks colour 0.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return QColor::fromRgba(kTileColors[hash % 4]);
}

QString OrganizationLogo::initial(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    // Cuts at a grapheme, not at a QChar, so an emoji or a letter with a combining accent stays
    // whole.
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

void OrganizationLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_width, m_size);
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter.setClipPath(clip);
    if (!showsTile()) return;
    // Centres a square in the box: with width 50 and size 30 the tile runs from x 10 to 40.
    const QRectF tile((m_width - m_size) / 2, 0, m_size, m_size);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, m_radius, m_radius);
    painter.fillPath(tilePath, tileColor(m_organization.domainName));
    const QString letter = initial(m_organization.name);
    if (letter.isEmpty()) return;
    painter.setFont(shared::TextStyles::black.builder(m_fontSize, shared::AppColors::white.s1).font());
    painter.setPen(shared::AppColors::white.s1);
    painter.drawText(tile, Qt::AlignCenter, letter);
}

}  // namespace presentation
