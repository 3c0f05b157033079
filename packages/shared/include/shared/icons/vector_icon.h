#pragma once

#include <optional>

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace shared {

// The optional arguments of a vector icon:
//   AppIcons::searchIcon({.color = AppColors::grey.s4, .width = units::h(20)})
struct IconArgs {
    // Draws every painted pixel in this colour, keeping its alpha.
    std::optional<QColor> color = std::nullopt;
    // Logical pixels; the height follows the picture's aspect ratio.
    std::optional<qreal> width = std::nullopt;
};

enum class IconFit {
    Contain,  // the whole picture inside its box, centred
    Cover,    // the picture fills its box; what overflows is cut off
};

// One SVG picture of the assets with its tint and width: a small value that
// screens paint, turn into a pixmap or QIcon, or show as a widget. A file
// that is missing or unreadable draws nothing (and is logged once).
class VectorIcon {
public:
    VectorIcon() = default;
    // `relativePath` is relative to the assets folder ("icons/copy.svg").
    VectorIcon(QString relativePath, std::optional<QColor> color, std::optional<qreal> width,
               IconFit fit = IconFit::Contain);

    const QString& relativePath() const { return m_relativePath; }
    QString filePath() const;
    const std::optional<QColor>& color() const { return m_color; }
    const std::optional<qreal>& width() const { return m_width; }
    IconFit fit() const { return m_fit; }

    // True when the file exists and is a readable SVG.
    bool isValid() const;
    // The picture's own size in logical pixels.
    QSizeF naturalSize() const;
    // `width` wide (or the natural width) with the picture's aspect ratio.
    QSizeF size() const;

    // Draws the icon fitted into `box`.
    void paint(QPainter& painter, const QRectF& box) const;
    // The icon at size(), for `devicePixelRatio`.
    QPixmap pixmap(qreal devicePixelRatio = 1.0) const;
    // The icon filling a circle `side` logical pixels across, what lies
    // outside it cut off (a round flag or picture), for `devicePixelRatio`.
    QPixmap roundPixmap(qreal side, qreal devicePixelRatio = 1.0) const;
    QIcon icon() const { return QIcon(pixmap(2.0)); }
    // A widget that shows the icon at its size.
    QWidget* widget(QWidget* parent = nullptr) const;

private:
    QString m_relativePath;
    std::optional<QColor> m_color;
    std::optional<qreal> m_width;
    IconFit m_fit = IconFit::Contain;
};

// What screens accept where any icon of AppIcons may be passed.
using IconBuilder = VectorIcon (*)(const IconArgs&);

// Shows one VectorIcon, painted at its size and centred in the widget.
class VectorIconWidget : public QWidget {
    Q_OBJECT
public:
    explicit VectorIconWidget(VectorIcon icon, QWidget* parent = nullptr);

    const VectorIcon& icon() const { return m_icon; }
    void setIcon(VectorIcon icon);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VectorIcon m_icon;
};

namespace icons_detail {
// The member's icon with the defaults of its name (colour, width) applied
// where the caller gave none. Used by the generated AppIcons.
VectorIcon vectorMember(const char* member, const char* file, const IconArgs& args);
// The shared raster picture of one file of the image folder.
QPixmap rasterMember(const char* file);
// The member's default tint, if it has one.
std::optional<QColor> defaultColor(const QString& member);
// The member's default width, if it has one.
std::optional<qreal> defaultWidth(const QString& member);
// The flag of a two-letter code, in either letter case: 80h wide, cover fit.
VectorIcon flag(const QString& code);
}  // namespace icons_detail

}  // namespace shared
