/*
 * Draws label chips and avatars with free functions on a QPainter and wraps both in widgets. Chips
 * are measured in one shared font; flowChips turns their widths into rows of boxes and paintChip
 * fills a box. MiniAppChipFlow keeps the boxes for one width and uses them for its height, its
 * hints and its painting, so layout and picture agree. MiniAppPhotoAvatar paints the photo its
 * ChatPictures hands out, or the initials while there is none, and repaints on pictureReady.
 */
#include "shared/widgets/scaffolds/mini_app_painted.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include "shared/theme/screen_scale.h"
#include "shared/widgets/chat/chat_pictures.h"

namespace shared {

namespace mini_app_paint {

namespace {

// The chips' font at the current scale, made again only when the scale changes.
const QFont& chipFont() {
    // No scale yet: -1 differs from the real one, so the first call builds the font.
    static qreal madeAt = -1;
    static QFont font;
    const qreal scale = units::sp(100);
    if (scale != madeAt) {
        madeAt = scale;
        font = MiniAppText::tiny().font();
    }
    return font;
}

qreal sidePadding() { return units::w(8); }
qreal iconSide() { return units::h(12); }
qreal iconGap() { return units::w(4); }
qreal extraOf(const MiniAppChipPaint& chip) { return 2 * sidePadding() + (chip.icon ? iconSide() + iconGap() : 0); }

}  // namespace

// Breaks text into at most maxLines lines for a positive maxLines, and gives back one empty string
// rather than an empty list. Every line but the last allowed one comes from the layout; that one
// takes all the remaining text and is then elided. With maxLines 2, a text needing four lines
// gives its first line and the other three joined, cut with an ellipsis.
QStringList wrapLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The last allowed line: take everything from here on, not just what fits, so that the
        // elision below knows whether text is left over.
        if (lines.size() == maxLines - 1) {
            lastStart = line.textStart();
            lines << text.mid(lastStart);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.size() == maxLines) {
        const QFontMetricsF metrics(font);
        QString rest = text.mid(lastStart).simplified();
        // Text that fits comes back without an ellipsis, so a text of exactly maxLines lines stays
        // whole.
        lines.last() = metrics.elidedText(rest, Qt::ElideRight, width);
    }
    if (lines.isEmpty()) lines << QString();
    return lines;
}

qreal chipHeight() { return QFontMetricsF(chipFont()).lineSpacing() + units::h(6); }

// The result is capped at maxWidth; paintChip then elides the label. Uncapped, a 40 px label with
// 8 px sides and no icon gives 8 + 40 + 8 + 1 = 57.
qreal chipWidth(const MiniAppChipPaint& chip, qreal maxWidth) {
    // A pixel beyond the advance, so that rounding never cuts the label.
    return std::min(maxWidth, extraOf(chip) + QFontMetricsF(chipFont()).horizontalAdvance(chip.label) + 1);
}

void paintChip(QPainter& p, const QRectF& box, const MiniAppChipPaint& chip) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(chip.tint.background);
    p.drawRoundedRect(box, units::r(6), units::r(6));
    qreal x = box.left() + sidePadding();
    if (chip.icon) {
        const qreal icon = iconSide();
        chip.icon({.color = chip.tint.foreground, .width = icon})
            .paint(p, QRectF(x, box.center().y() - icon / 2, icon, icon));
        x += icon + iconGap();
    }
    const QFont& font = chipFont();
    p.setFont(font);
    p.setPen(chip.tint.foreground);
    // Undoes the sum in chipWidth: for the 57 px box the label gets 57 - 16 + 1 = 42 px, two more
    // than it needs. The max keeps the width from going negative in a very narrow box.
    const QRectF text(x, box.top(), std::max<qreal>(0, box.right() - sidePadding() - x + 1), box.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(chip.label, Qt::ElideRight, text.width()));
    p.restore();
}

// Places chips left to right, one box per chip in the same order. At width 200 and gap 6, chips of
// 90, 90 and 50 start at 0 and 96, and the third wraps, since 192 + 50 passes 200.
QList<QRectF> flowChips(const QList<MiniAppChipPaint>& chips, qreal width, qreal gap) {
    QList<QRectF> boxes;
    boxes.reserve(chips.size());
    const qreal height = chipHeight();
    qreal x = 0;
    qreal top = 0;
    for (const MiniAppChipPaint& chip : chips) {
        const qreal w = chipWidth(chip, width);
        if (x > 0 && x + w > width) {
            x = 0;
            top += height + gap;
        }
        boxes.append(QRectF(x, top, w, height));
        x += w + gap;
    }
    return boxes;
}

void paintAvatar(QPainter& p, const QRectF& box, const AvatarPaint& avatar, ChatPictures* pictures) {
    const qreal radius = avatar.square ? units::r(12) : box.width() / 2;
    const QImage* picture = nullptr;
    if (pictures && !avatar.photoUrl.isEmpty()) {
        // The picture is requested in device pixels, radius included, so that it stays sharp on
        // scaled screens.
        const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const QSize pixels = (box.size() * dpr).toSize();
        picture = pictures->coverPicture(avatar.photoUrl, pixels, radius * dpr);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (picture) {
        p.drawImage(box, *picture);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(avatar.color);
        p.drawRoundedRect(box, radius, radius);
        p.setPen(Qt::white);
        p.setFont(avatar.font);
        p.drawText(box, Qt::AlignCenter, avatar.initials);
    }
    p.restore();
}

}  // namespace mini_app_paint

// ---- MiniAppChipFlow ----

namespace {
qreal flowGap() { return units::w(6); }
}  // namespace

MiniAppChipFlow::MiniAppChipFlow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("miniAppChipFlow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth, and wrapped rows would get no extra
    // height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MiniAppChipFlow::setChips(QList<MiniAppChipPaint> chips) {
    m_chips = std::move(chips);
    // Drops the cached boxes; paintEvent pairs boxes and chips by index, so the two must change
    // together.
    m_placedWidth = -1;
    m_widest = 0;
    for (const MiniAppChipPaint& chip : m_chips) m_widest = std::max(m_widest, mini_app_paint::chipWidth(chip, 1e6));
    updateGeometry();
    update();
}

// Holds the boxes of one width at a time. The reference points into m_boxes, so a call with
// another width overwrites what it shows.
const QList<QRectF>& MiniAppChipFlow::boxesAt(int width) const {
    if (width != m_placedWidth) {
        m_placedWidth = width;
        m_boxes = mini_app_paint::flowChips(m_chips, width, flowGap());
    }
    return m_boxes;
}

QList<QRectF> MiniAppChipFlow::chipBoxes() const { return boxesAt(width()); }

int MiniAppChipFlow::heightForWidth(int width) const {
    const QList<QRectF>& boxes = boxesAt(width);
    // All chips are equally tall, so the last box ends the last row.
    return boxes.isEmpty() ? 0 : int(std::ceil(boxes.last().bottom()));
}

QSize MiniAppChipFlow::sizeHint() const {
    // As wide as the widest chip; as tall as its rows at the width it has.
    const int w = width() > 0 ? width() : int(std::ceil(m_widest));
    return {int(std::ceil(m_widest)), heightForWidth(w)};
}

// A minimum width of 0 lets a layout squeeze the flow below its widest chip, which then gets
// elided.
QSize MiniAppChipFlow::minimumSizeHint() const { return {0, heightForWidth(std::max(1, width()))}; }

void MiniAppChipFlow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QList<QRectF>& boxes = boxesAt(width());
    for (qsizetype i = 0; i < boxes.size(); ++i)
        if (boxes[i].intersects(event->rect())) mini_app_paint::paintChip(p, boxes[i], m_chips[i]);
}

// ---- MiniAppPhotoAvatar ----

MiniAppPhotoAvatar::MiniAppPhotoAvatar(Args args, QWidget* parent)
    : QWidget(parent), m_pictures(new ChatPictures(this)) {
    setObjectName(QStringLiteral("miniAppPhotoAvatar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_pictures, &ChatPictures::pictureReady, this, [this] { update(); });
    setArgs(std::move(args));
}

void MiniAppPhotoAvatar::setArgs(Args args) {
    // Equal arguments are skipped only while the widget has an area.
    if (args == m_args && !size().isEmpty()) return;
    m_args = std::move(args);
    const qreal side = units::h(m_args.size);
    setFixedSize(QSizeF(side, side).toSize());
    update();
}

QSize MiniAppPhotoAvatar::pixels() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

// Asks for the same pixel size and radius as paintAvatar, so the answer matches what gets painted;
// change the two together.
bool MiniAppPhotoAvatar::showsPhoto() const {
    if (m_args.photoUrl.isEmpty() || m_pictures->failed(m_args.photoUrl)) return false;
    const qreal radius = m_args.square ? units::r(12) : width() / 2.0;
    return m_pictures->coverPicture(m_args.photoUrl, pixels(), radius * devicePixelRatioF()) != nullptr;
}

bool MiniAppPhotoAvatar::photoFailed() const {
    return !m_args.photoUrl.isEmpty() && m_pictures->failed(m_args.photoUrl);
}

void MiniAppPhotoAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    mini_app_paint::paintAvatar(p, QRectF(rect()),
                                {.initials = m_args.initials,
                                 .color = m_args.color,
                                 .font = TextStyles::black.style(Qt::white, m_args.fontSize).font(),
                                 .photoUrl = m_args.photoUrl,
                                 .square = m_args.square},
                                m_pictures);
}

}  // namespace shared
