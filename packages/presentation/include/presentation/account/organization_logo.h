#pragma once

#include <QPointer>
#include <QWidget>

#include "presentation/account/organization_item.h"
#include "shared/widgets/images/custom_network_image_widget.h"

namespace presentation {

// The logo of an organisation in a box `width` wide and `size` high with
// corners of `radius`: its picture when it has one that loads, else a tile
// in one of four colours (fixed per domain name) with the name's initial.
class OrganizationLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kTileColors[4] = {0xFF0F7B5F, 0xFF2F6FED, 0xFF7C3AED, 0xFFB54708};

    OrganizationLogo(const OrganizationItem& organization, qreal size, qreal width, qreal radius, qreal fontSize,
                     QWidget* parent = nullptr);

    // The fallback tile's colour and letter.
    static QColor tileColor(const QString& domainName);
    static QString initial(const QString& name);

    bool showsTile() const;
    bool isVector() const;
    shared::CustomNetworkImageWidget* image() const { return m_image; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    OrganizationItem m_organization;
    qreal m_size;
    qreal m_width;
    qreal m_radius;
    qreal m_fontSize;
    QPointer<shared::CustomNetworkImageWidget> m_image;
};

}  // namespace presentation
