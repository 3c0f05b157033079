#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

class QPainter;

namespace shared {

class ChatPictures;

// A chip of the mini-app kit as a painted view draws it: the label in the
// tiny style in the tint's foreground, on its background with corners of 6,
// and an optional leading icon of 12.
struct MiniAppChipPaint {
    QString label;
    MiniAppTint tint;
    IconBuilder icon = nullptr;
};

// How painted views draw the kit's chips and avatars, so that a list's rows
// and the widgets beside them look alike.
namespace mini_app_paint {

// `text` broken into lines of `width` in `font`, at most `maxLines`, the last
// one cut with an ellipsis when the text goes on; one empty line for none.
QStringList wrapLines(const QString& text, const QFont& font, qreal width, int maxLines);

qreal chipHeight();
// The chip as wide as its whole label, or `maxWidth` when that is less.
qreal chipWidth(const MiniAppChipPaint& chip, qreal maxWidth);
// Paints the chip in `box`; a label wider than the box is cut with an ellipsis.
void paintChip(QPainter& painter, const QRectF& box, const MiniAppChipPaint& chip);
// Places the chips in rows `width` wide, `gap` apart across and down, from
// (0, 0); a chip wider than a row takes the row and is cut.
QList<QRectF> flowChips(const QList<MiniAppChipPaint>& chips, qreal width, qreal gap);

// A person's badge in `box`: the photo of `photoUrl` (cut to the box's
// circle, or to a square of corners 12 when `square`) once `pictures` has it,
// otherwise (no address, still loading, failed) the initials in white on
// `color` in `font`.
struct AvatarPaint {
    QString initials;
    QColor color;
    QFont font;
    QString photoUrl;
    bool square = false;
};
void paintAvatar(QPainter& painter, const QRectF& box, const AvatarPaint& avatar, ChatPictures* pictures);

}  // namespace mini_app_paint

// A wrapping group of the kit's chips in one painted widget, as tall as its
// rows at its width: a candidate's forty tags cost one widget.
class MiniAppChipFlow : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppChipFlow(QWidget* parent = nullptr);

    void setChips(QList<MiniAppChipPaint> chips);
    const QList<MiniAppChipPaint>& chips() const { return m_chips; }
    // The chips' boxes at the widget's width.
    QList<QRectF> chipBoxes() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The boxes at `width`, placed once per width.
    const QList<QRectF>& boxesAt(int width) const;

    QList<MiniAppChipPaint> m_chips;
    qreal m_widest = 0;
    mutable int m_placedWidth = -1;
    mutable QList<QRectF> m_boxes;
};

// A person's badge as a widget: the photo, or the initials on a colour while
// there is no photo, it loads or it fails. `size` and `fontSize` are design
// sizes; a square badge has corners of 12, the others are circles.
class MiniAppPhotoAvatar : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString initials;
        QColor color;
        qreal size = 40;
        bool square = false;
        qreal fontSize = 14;
        QString photoUrl;  // empty: the initials
        bool operator==(const Args&) const = default;
    };
    explicit MiniAppPhotoAvatar(Args args, QWidget* parent = nullptr);

    void setArgs(Args args);
    const Args& args() const { return m_args; }
    // Whether the photo is shown now (false while it loads or failed).
    bool showsPhoto() const;
    // Whether the photo could not be loaded: the initials stay.
    bool photoFailed() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pixels() const;

    Args m_args;
    ChatPictures* m_pictures;
};

}  // namespace shared
