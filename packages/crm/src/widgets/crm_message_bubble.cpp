/*
 * Turns one chat message into an element the chat list can size, paint and tap. The constructor
 * does the measuring: it picks the kind of content, lays out the bubble and the detail row under
 * it from the top left corner, then moves everything right for outgoing messages. element() copies
 * those results into closures for painting, hit tests and taps, so drawing reuses the stored
 * rectangles. rowBuilder() joins the two steps for the list's rows. Painting must use the same
 * fonts as the measuring, or texts would no longer fit their rectangles.
 */
#include "crm/widgets/crm_message_bubble.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "crm/theme/crm_theme.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/painted_text.h"

namespace crm {

using crm_domain::CrmMessageAttachmentEntity;
using crm_domain::CrmMessageEntity;
using shared::argb;

namespace {

constexpr qreal kPadX = 12, kPadY = 9;
constexpr QColor kLine = argb(0xFFE4E7EB);
constexpr QColor kOutbound = argb(0xFFDCEFE7);
constexpr QColor kGrey = argb(0xFF5B6470);
constexpr QColor kViolet = argb(0xFF7C3AED);

// The corners of a bubble: the sharp one is the top corner on the sender's side.
struct Corners {
    qreal topLeft, topRight, bottomRight, bottomLeft;
};
// With big 14 and small 4, an outgoing bubble gets 14 at the top left and 4 at the top right, an
// incoming one the reverse; both bottom corners get 14.
Corners radius(bool outbound, qreal big, qreal small) {
    return {outbound ? big : small, outbound ? small : big, big, big};
}

// Runs clockwise from the end of the top left corner. Qt counts angles counter-clockwise from
// three o'clock, so each arc sweeps -90, and it is cut from a square whose side is twice the
// radius.
QPainterPath roundedPath(const QRectF& r, const Corners& c) {
    QPainterPath path;
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * c.topRight, r.top(), 2 * c.topRight, 2 * c.topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.arcTo(
        QRectF(r.right() - 2 * c.bottomRight, r.bottom() - 2 * c.bottomRight, 2 * c.bottomRight, 2 * c.bottomRight), 0,
        -90);
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * c.bottomLeft, 2 * c.bottomLeft, 2 * c.bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * c.topLeft, 2 * c.topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

// The builder wants a colour, but just the font is taken from its result, so the black has no
// effect on what is painted.
QFont fontOf(int weight, qreal size, bool italic = false) {
    QFont font = shared::FontFamily(weight).builder(size, Qt::black).font();
    font.setItalic(italic);
    return font;
}

QString iconPath(const char* name) { return QStringLiteral("icons/%1.svg").arg(QLatin1String(name)); }

}  // namespace

// What the constructor measured, for painting: the texts laid out and where they stand.
struct CrmMessageBubble::Layout {
    // Stays null when there is no text to show; element() tests for that before handing the body
    // to the list.
    std::shared_ptr<shared::PaintedText> body;
    QPointF bodyAt;
    QString noteIcon;
    QRectF noteIconRect;
    QFont noteFont;
    QRectF noteRect;
    std::shared_ptr<shared::PaintedText> title;
    QPointF titleAt;
    QString fileIcon;
    QFont detailFont;
    QRectF fileDetailRect;
    QRectF aiTag;
    QString aiText;
    QFont aiFont;
    QRectF detailText;
    QString detailShown;
    QRectF failedIcon;
    QRectF failedText;
    QString failedShown;
};

// Splits at the ** markers, which leaves the marked words at the odd places. "a **b** c" gives "a
// ", "b" and " c", with "b" bold.
QList<shared::TextRun> CrmMessageBubble::spans(const QString& text) {
    QList<shared::TextRun> runs;
    const QStringList parts = text.split(QStringLiteral("**"));
    for (qsizetype p = 0; p < parts.size(); ++p) {
        // An empty part, such as the one before a leading marker, adds no run but still counts in
        // p, so even and odd keep their meaning.
        if (parts[p].isEmpty()) continue;
        shared::TextRun run;
        if (p % 2 == 0) {
            run.text = parts[p];
        } else if (p + 1 < parts.size()) {
            run.text = parts[p];
            run.bold = true;
        } else {
            // An odd part at the very end has no closing marker: "a **b" puts its marker back and
            // shows "**b" as plain text.
            run.text = QStringLiteral("**") + parts[p];
        }
        runs << run;
    }
    return runs;
}

// Divides by 1024 until the value drops below it or the last unit is reached. 1536 gives "1.5"
// with the kb text; 10485760 gives 10240, then 10, shown as "10" with the mb text. The limit on
// unit keeps the index inside the array, so 5120 gigabytes stay in the gb text.
QString CrmMessageBubble::bytes(qint64 n) {
    if (n < 1024) return shared::tr(QStringLiteral("crm_size_bytes"), {QString::number(n)});
    static const char* const units[] = {"crm_size_kb", "crm_size_mb", "crm_size_gb"};
    double v = double(n) / 1024;
    int unit = 0;
    while (v >= 1024 && unit < 2) {
        v /= 1024;
        ++unit;
    }
    const QString shown = v < 10 ? QString::number(v, 'f', 1) : QString::number(std::llround(v));
    return shared::tr(QString::fromLatin1(units[unit]), {shown});
}

// Matches the kind exactly, capitals included, and falls back to a general note for a kind not in
// the list. The list holds translation keys instead of translated texts, so being static does not
// tie it to the language of the first call.
QString CrmMessageBubble::unsupported(const QString& kind) {
    static const QList<std::pair<QStringList, const char*>> notes{
        {{"sticker"}, "crm_message_sticker"},       {{"location", "venue"}, "crm_message_location"},
        {{"contact"}, "crm_message_contact"},       {{"poll"}, "crm_message_poll"},
        {{"animation", "gif"}, "crm_message_gif"},  {{"video_note"}, "crm_message_video_note"},
        {{"voice"}, "crm_message_voice"},           {{"audio"}, "crm_message_audio"},
        {{"video"}, "crm_message_video"},           {{"photo", "image"}, "crm_message_photo"},
        {{"document", "file"}, "crm_message_file"},
    };
    for (const auto& [kinds, key] : notes)
        if (kinds.contains(kind)) return shared::tr(QString::fromLatin1(key));
    return shared::tr(QStringLiteral("crm_message_unsupported"));
}

// Missing sizes and sizes below 1 give 4:3, which also rules out a division by zero. The bounds
// stop extreme pictures from making very tall or flat bubbles: 1080 by 1920 is 0.5625 and becomes
// 0.6, so a picture 240 wide is 400 high.
qreal CrmMessageBubble::aspectOf(const CrmMessageAttachmentEntity& a) {
    if (!a.width || !a.height || *a.width < 1 || *a.height < 1) return 4.0 / 3.0;
    return qBound(0.6, qreal(*a.width) / qreal(*a.height), 2.4);
}

// Takes what follows the last dot: "report.tar.gz" gives "GZ". A title without a dot, or ending in
// one, gives an empty string, which the constructor leaves out of the details.
QString CrmMessageBubble::extensionOf(const QString& title) {
    const qsizetype dot = title.lastIndexOf(u'.');
    return dot < 0 ? QString() : title.mid(dot + 1).toUpper();
}

bool CrmMessageBubble::openable(const std::optional<QString>& address) {
    return address && !address->isEmpty() && shared::UrlLauncherUtils::isAllowed(QUrl(*address));
}

// The order matters: the attachment is tested before it is read. A true result also promises
// element() an attachment with a non-empty url.
bool CrmMessageBubble::showsPicture(const CrmMessageEntity& m) {
    return !m.isDeleted && m.attachment && m.attachment->isImage() && openable(m.attachment->url);
}

QColor CrmMessageBubble::textColor() const { return m_message.isOutbound ? argb(0xFF12392F) : argb(0xFF1F2328); }

std::optional<QString> CrmMessageBubble::fileAddress() const {
    // The constructor picks Content::file just when there is an attachment, so this test also
    // guards the dereference below.
    if (m_content != Content::file) return std::nullopt;
    const auto& a = *m_message.attachment;
    // The download address, else the shown one: the first one there is, and only one the desktop may open.
    const std::optional<QString> address = a.downloadUrl && !a.downloadUrl->isEmpty() ? a.downloadUrl : a.url;
    return openable(address) ? address : std::nullopt;
}

// The floor of 80 keeps the narrowest texts above zero width: 80 - 24 - 22 leaves 34 for a note,
// and 80 - 68 leaves 12 for a file title.
CrmMessageBubble::CrmMessageBubble(CrmMessageEntity message, qreal maxWidth)
    : m_message(std::move(message)), m_maxWidth(qMax<qreal>(80, maxWidth)) {
    auto layout = std::make_shared<Layout>();
    // Read the member from here on: the parameter has been moved from.
    const CrmMessageEntity& m = m_message;
    // Trimming makes a message of spaces count as empty, so without an attachment it gets the
    // unsupported note instead of a blank bubble.
    const QString text = m.text.trimmed();
    // The content: the first rule that holds. A picture loads only from an
    // address the desktop may open; any other shows as a file row.
    if (m.isDeleted)
        m_content = Content::deleted;
    else if (showsPicture(m))
        m_content = Content::image;
    else if (!m.attachment)
        m_content = text.isEmpty() ? Content::unsupported : Content::text;
    else
        m_content = Content::file;
    const bool withText = m_content != Content::deleted && m_content != Content::unsupported && !text.isEmpty();

    // Builds the body and returns the size it takes within the given width. The caller must set
    // bodyAt itself, since the place depends on what stands above the text.
    const auto bodyText = [&](qreal width) {
        layout->body =
            std::make_shared<shared::PaintedText>(spans(text), shared::PaintedTextStyle{14, textColor(), 1.45, {}, {}});
        return layout->body->layout(width);
    };
    qreal width = 0, y = 0;
    // Each case leaves the bubble's full size in width and y, its own margins included.
    switch (m_content) {
        case Content::deleted:
        case Content::unsupported: {
            m_note =
                m_content == Content::deleted ? shared::tr(QStringLiteral("message_deleted")) : unsupported(m.type);
            layout->noteIcon = iconPath(m_content == Content::deleted ? "task_close" : "question_icon");
            layout->noteFont = fontOf(400, 13, true);
            const QFontMetricsF metrics(layout->noteFont);
            // The spare pixel keeps a note that fits from being cut with an ellipsis when painted.
            // The 22 is the 16 pixel icon and a gap of 6.
            const qreal textWidth = qMin(metrics.horizontalAdvance(m_note) + 1, m_maxWidth - 2 * kPadX - 22);
            layout->noteIconRect = QRectF(kPadX, kPadY + (metrics.height() - 16) / 2, 16, 16);
            layout->noteRect = QRectF(kPadX + 22, kPadY, textWidth, metrics.height());
            width = 2 * kPadX + 22 + textWidth;
            y = 2 * kPadY + metrics.height();
            break;
        }
        case Content::text: {
            const QSizeF size = bodyText(m_maxWidth - 2 * kPadX);
            layout->bodyAt = QPointF(kPadX, kPadY);
            width = size.width() + 2 * kPadX;
            y = size.height() + 2 * kPadY;
            break;
        }
        case Content::image: {
            // The picture has a margin of 3 on each side. With 400 available, side is 240 and the
            // bubble 246 wide; at 4:3 the picture is 180 high and y becomes 186.
            const qreal side = qMin(m_maxWidth - 6, 240.0);
            m_image = QRectF(3, 3, side, side / aspectOf(*m.attachment));
            width = side + 6;
            y = m_image.bottom() + 3;
            if (withText) {
                // The caption wraps to the picture's bubble and does not widen it, so width stays
                // as it is.
                const QSizeF size = bodyText(width - 2 * kPadX);
                layout->bodyAt = QPointF(kPadX, y + kPadY);
                y += size.height() + 2 * kPadY;
            }
            break;
        }
        case Content::file: {
            const auto& a = *m.attachment;
            m_fileTitle = a.title.isEmpty() ? shared::tr(QStringLiteral("attachment")) : a.title;
            QStringList details;
            if (const QString ext = extensionOf(a.title); !ext.isEmpty()) details << ext;
            if (a.size) details << bytes(*a.size);
            m_fileDetails = details.join(QStringLiteral(" · "));
            layout->fileIcon = iconPath(a.isVideo() ? "post_play" : a.isAudio() ? "card_waveform" : "file_document");
            // Takes off the bubble's margins (12), the icon square (40), the gap beside it (10)
            // and the space at the right (6). At 300 or more that leaves 232.
            const qreal textRoom = qMin(m_maxWidth, 300.0) - 12 - 40 - 10 - 6;
            shared::TextRun run;
            run.text = m_fileTitle;
            run.bold = true;
            layout->title = std::make_shared<shared::PaintedText>(QList<shared::TextRun>{run},
                                                                  shared::PaintedTextStyle{14, textColor(), 0, 2, {}});
            const QSizeF title = layout->title->layout(textRoom);
            layout->detailFont = fontOf(400, 12);
            const QFontMetricsF metrics(layout->detailFont);
            const qreal detailsWidth =
                m_fileDetails.isEmpty() ? 0 : qMin(metrics.horizontalAdvance(m_fileDetails) + 1, textRoom);
            const qreal textHeight = title.height() + (m_fileDetails.isEmpty() ? 0 : 2 + metrics.height());
            // The row is at least as high as the icon square. Shorter text is centred against it:
            // a text height of 34 puts the title at 6 + (40 - 34) / 2 = 9.
            const qreal rowHeight = qMax<qreal>(40, textHeight);
            const qreal rowWidth = 40 + 10 + qMax(title.width(), detailsWidth) + 6;
            m_file = QRectF(6, 6, rowWidth, rowHeight);
            layout->titleAt = QPointF(6 + 50, 6 + (rowHeight - textHeight) / 2);
            layout->fileDetailRect =
                QRectF(6 + 50, layout->titleAt.y() + title.height() + 2, detailsWidth, metrics.height());
            width = rowWidth + 12;
            y = m_file.bottom() + 6;
            if (withText) {
                const QSizeF size = bodyText(m_maxWidth - 2 * kPadX);
                // Unlike a picture's caption, the text under a file may make the bubble wider than
                // the row above it.
                width = qMax(width, size.width() + 2 * kPadX);
                layout->bodyAt = QPointF(kPadX, y + kPadY);
                y += size.height() + 2 * kPadY;
            }
            break;
        }
    }
    m_bubble = QRectF(0, 0, qMin(width, m_maxWidth), y);

    // The detail row: the AI agent's tag, the details, the failed mark.
    QStringList parts;
    // A person's name is shown on outgoing messages alone; an automated one gets the tag below
    // instead.
    if (m.isOutbound && !m.isByAutomation && !m.authorName.isEmpty()) parts << m.authorName;
    if (m.createdAt) {
        const common::DateTime at = m.createdAt->toLocal();
        parts << QStringLiteral("%1:%2")
                     .arg(at.hour(), 2, 10, QLatin1Char('0'))
                     .arg(at.minute(), 2, 10, QLatin1Char('0'));
    }
    if (m.editedAt && !m.isDeleted) parts << shared::tr(QStringLiteral("crm_message_edited"));
    if (m.isOutbound && m.readAt) parts << shared::tr(QStringLiteral("crm_message_seen"));
    m_details = parts.join(QStringLiteral(" · "));
    const QFont detailFont = fontOf(400, 11);
    const QFontMetricsF small(detailFont);
    const qreal rowY = m_bubble.bottom() + 3;
    const qreal rowHeight = small.height() + 2;
    qreal x = 0;
    if (m.isByAutomation) {
        layout->aiText = shared::tr(QStringLiteral("crm_message_ai_agent"));
        layout->aiFont = fontOf(600, 10);
        const qreal tagWidth = QFontMetricsF(layout->aiFont).horizontalAdvance(layout->aiText) + 12;
        // Half the width at most, so a long translation of the tag leaves space for the rest of
        // the row.
        layout->aiTag = QRectF(0, rowY, qMin(tagWidth, m_maxWidth / 2), rowHeight);
        x = layout->aiTag.right() + 6;
    }
    qreal failedWidth = 0;
    if (m.hasFailed()) {
        layout->failedShown = shared::tr(QStringLiteral("crm_message_not_sent"));
        // The icon (14), a gap (4), the text and a spare pixel. The rectangles below split it
        // again at 18.
        failedWidth = 14 + 4 + small.horizontalAdvance(layout->failedShown) + 1;
    }
    // The tag and the failed mark are taken off first, so the details are what gets shortened.
    // With 300 available, a tag of 60 and a mark of 80, x is 66 and the room is 300 - 66 - 86 =
    // 148. Below zero it becomes 0.
    const qreal room = qMax<qreal>(0, m_maxWidth - x - (failedWidth > 0 ? failedWidth + 6 : 0));
    layout->detailShown = small.elidedText(m_details, Qt::ElideRight, room);
    const qreal detailWidth = m_details.isEmpty() ? 0 : small.horizontalAdvance(layout->detailShown) + 1;
    layout->detailText = QRectF(x, rowY, detailWidth, rowHeight);
    x += detailWidth;
    if (failedWidth > 0) {
        if (detailWidth > 0 || m.isByAutomation) x += 6;
        layout->failedIcon = QRectF(x, rowY + (rowHeight - 14) / 2, 14, 14);
        layout->failedText = QRectF(x + 18, rowY, failedWidth - 18, rowHeight);
        x += failedWidth;
    }
    const bool hasRow = x > 0;
    // Without a row the rectangle stays null, and the element ends at the bubble's bottom edge.
    m_detail = hasRow ? QRectF(0, rowY, x, rowHeight) : QRectF();
    // Either part may be the wider one. For an outgoing bubble of 60 over a row of 100, total is
    // 100: the bubble moves 40 and the row stays.
    const qreal total = qMax(m_bubble.width(), m_detail.width());
    // Outgoing messages stand at the right: the bubble and the row end at the element's right edge.
    if (m.isOutbound) {
        const auto shift = [&](QRectF& r, qreal width) {
            if (!r.isNull()) r.translate(total - width, 0);
        };
        const qreal bubbleShift = total - m_bubble.width();
        m_bubble.translate(bubbleShift, 0);
        if (!m_image.isNull()) m_image.translate(bubbleShift, 0);
        if (!m_file.isNull()) m_file.translate(bubbleShift, 0);
        // These need no null test: moving a rectangle of zero size leaves it null, and a point
        // that this content does not use is not read later.
        layout->bodyAt.rx() += bubbleShift;
        layout->noteIconRect.translate(bubbleShift, 0);
        layout->noteRect.translate(bubbleShift, 0);
        layout->titleAt.rx() += bubbleShift;
        layout->fileDetailRect.translate(bubbleShift, 0);
        const qreal rowWidth = m_detail.width();
        // All pieces of the row move by the same distance, total less the row's width, so the gaps
        // between them hold.
        for (QRectF* r : {&layout->aiTag, &layout->detailText, &layout->failedIcon, &layout->failedText})
            shift(*r, rowWidth);
        shift(m_detail, rowWidth);
    }
    m_size = QSizeF(total, hasRow ? m_detail.bottom() : m_bubble.bottom());
    m_layout = std::move(layout);
}

// The closures hold copies and a share of the layout, not the bubble itself. This is required,
// since rowBuilder() calls this on a temporary that is gone before the list paints.
shared::ChatElement CrmMessageBubble::element(CrmBubbleActions actions) const {
    shared::ChatElement element;
    element.size = m_size;
    const bool outbound = m_message.isOutbound;
    const auto layout = m_layout;
    const QRectF bubble = m_bubble, image = m_image, file = m_file;
    const Content content = m_content;
    const QString note = m_note,
                  source = m_message.attachment ? m_message.attachment->url.value_or(QString()) : QString();
    const QString fileDetails = m_fileDetails;
    element.paintPictures = [=](QPainter& p, const QRectF& r, shared::ChatPictures& pictures) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The stored rectangles count from the element's own corner, so the painter is moved there
        // once. The hit tests below compare against the same rectangles unmoved.
        p.translate(r.topLeft());
        const QPainterPath frame = roundedPath(bubble, radius(outbound, 14, 4));
        p.fillPath(frame, outbound ? kOutbound : QColor(Qt::white));
        if (!outbound) {
            p.setPen(QPen(kLine, 1));
            // Half a pixel inwards, so that the one pixel line falls inside the bubble instead of
            // straddling its edge.
            p.drawPath(roundedPath(bubble.adjusted(0.5, 0.5, -0.5, -0.5), radius(outbound, 14, 4)));
        }
        if (content == Content::deleted || content == Content::unsupported) {
            shared::VectorIcon(layout->noteIcon, kGrey, 16).paint(p, layout->noteIconRect);
            p.setFont(layout->noteFont);
            p.setPen(kGrey);
            p.drawText(layout->noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(layout->noteFont).elidedText(note, Qt::ElideRight, layout->noteRect.width()));
        }
        if (content == Content::image) {
            // The 11 is the bubble's 14 less the margin of 3, so the two curves run side by side.
            const QPainterPath clip = roundedPath(image, radius(outbound, 11, 2));
            // Asks for the picture in device pixels: at a ratio of 2, an area of 240 by 180 asks
            // for 480 by 360 and stays sharp.
            const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1;
            const QImage* picture =
                source.isEmpty() ? nullptr : pictures.coverPicture(source, (image.size() * ratio).toSize(), 0);
            if (picture) {
                // The inner save and restore confine the clip to the picture; otherwise it would
                // cut off the detail row painted later. Intersecting also respects a clip the
                // painter already had.
                p.save();
                p.setClipPath(clip, Qt::IntersectClip);
                p.drawImage(image, *picture);
                p.restore();
            } else {
                p.fillPath(clip, argb(0xFFE9ECEF));
                // Until it shows (and when it cannot), the broken-picture mark.
                const QRectF mark(image.center() - QPointF(14, 14), QSizeF(28, 28));
                shared::VectorIcon(iconPath("placeholder_image_icon"), argb(0xFF8A94A0), 28).paint(p, mark);
            }
        }
        if (content == Content::file) {
            const QRectF square(file.topLeft(), QSizeF(40, 40));
            QPainterPath box;
            box.addRoundedRect(square, 10, 10);
            p.fillPath(box, outbound ? QColor(255, 255, 255, 153) : argb(0xFFE9ECEF));
            shared::VectorIcon(layout->fileIcon, outbound ? argb(0xFF0B5E48) : argb(0xFF3D4550), 20)
                .paint(p, QRectF(square.center() - QPointF(10, 10), QSizeF(20, 20)));
            layout->title->paint(p, layout->titleAt);
            if (!fileDetails.isEmpty()) {
                p.setFont(layout->detailFont);
                p.setPen(kGrey);
                p.drawText(layout->fileDetailRect, Qt::AlignLeft | Qt::AlignVCenter,
                           QFontMetricsF(layout->detailFont)
                               .elidedText(fileDetails, Qt::ElideRight, layout->fileDetailRect.width()));
            }
        }
        // The body is the list's to paint: a person can select it.
        // The detail row.
        if (!layout->aiTag.isNull()) {
            QPainterPath tag;
            // A radius of half the height gives the tag fully round ends.
            tag.addRoundedRect(layout->aiTag, layout->aiTag.height() / 2, layout->aiTag.height() / 2);
            p.fillPath(tag, CrmColors::violet.background);
            p.setFont(layout->aiFont);
            p.setPen(kViolet);
            p.drawText(layout->aiTag, Qt::AlignCenter, layout->aiText);
        }
        // Must match the constructor's detail font, 400 and 11: detailShown was already shortened
        // for it and is drawn here without another cut.
        const QFont small = fontOf(400, 11);
        p.setFont(small);
        if (!layout->detailText.isNull()) {
            p.setPen(kGrey);
            p.drawText(layout->detailText, Qt::AlignLeft | Qt::AlignVCenter, layout->detailShown);
        }
        if (!layout->failedText.isNull()) {
            shared::VectorIcon(iconPath("warning"), CrmColors::alert, 14).paint(p, layout->failedIcon);
            p.setPen(CrmColors::alert);
            p.drawText(layout->failedText, Qt::AlignLeft | Qt::AlignVCenter, layout->failedShown);
        }
        p.restore();
    };
    const std::optional<QString> address = fileAddress();
    const qint64 id = m_message.id;
    const bool picture = content == Content::image;
    // Uses the same conditions as element.tap below, so a tap that is claimed is also handled. A
    // file without an address that may be opened takes no taps.
    const auto hit = [=](const QPointF& at) {
        return (picture && image.contains(at)) || (address && file.contains(at));
    };
    element.takesTap = hit;
    if (layout->body) element.texts.push_back({layout->body, layout->bodyAt});
    if (picture)
        element.heroAt = [=](const QPointF& at) -> std::optional<std::pair<QString, QRectF>> {
            if (!image.contains(at)) return std::nullopt;
            return std::pair{heroTagOf(id), image};
        };
    element.tap = [=](const QPointF& at) {
        if (picture && image.contains(at)) {
            // The actions are optional, and calling an empty std::function would throw. The tap
            // counts as handled either way.
            if (actions.openImage) actions.openImage(id);
            return true;
        }
        if (address && file.contains(at)) {
            if (actions.openFile) actions.openFile(*address);
            return true;
        }
        return false;
    };
    return element;
}

// Depends on the message id alone, so another view can build the same tag: 42 gives
// "hero_img_crm_42".
QString CrmMessageBubble::heroTagOf(qint64 messageId) { return QStringLiteral("hero_img_crm_%1").arg(messageId); }

// The width limit is asked for at each build, so a rebuilt row follows its current value. Unlike
// the actions, widest is called without a test and must be set.
shared::ChatWidget::RowBuilder CrmMessageBubble::rowBuilder(std::function<qreal()> widest, CrmBubbleActions actions) {
    return [widest = std::move(widest), actions = std::move(actions)](
               const shared::ChatRow& row, qreal width) -> std::optional<shared::ChatElement> {
        const QVariant value = row.meta(QString::fromLatin1(kMessageKey));
        // Rows that carry no message are declined here. Without the type test, value() would
        // return a default message and the row would show up as a bubble.
        if (value.metaType() != QMetaType::fromType<CrmMessageEntity>()) return std::nullopt;
        return CrmMessageBubble(value.value<CrmMessageEntity>(), qMin(width, widest())).element(actions);
    };
}

}  // namespace crm
