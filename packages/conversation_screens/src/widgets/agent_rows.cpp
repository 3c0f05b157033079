/*
 * Builds the agent's side of a chat: typing dots, collapsible reasoning, answer bubbles and an
 * intro page. The row functions measure first: they lay text out for the width they are given, fix
 * the size of the element or card, and hand back paint closures that hold those measurements by
 * value. The closures share ownership of their text blocks and documents, so these live as long as
 * the row that draws them. The intro works differently, as a tree of real widgets in a scroll
 * area. Its tile and talk pill take their colours from the gradient computed from the agent's
 * name.
 */
#include "conversation_screens/widgets/agent_rows.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include "painted_card.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/agent_answer.h"
#include "shared/widgets/chat/chat_list_rules.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace conversation {

using shared::tr;

namespace agent_rows_parts {

constexpr qreal kTail = 7;  // how far a received bubble's tail sticks out on the left
constexpr QColor kDotLight = shared::argb(0xFFB5BCC5);
constexpr QColor kDotDark = shared::AppColors::foreground.s3;

// A received bubble from `box`, its tail drawn outside the box on the left.
void paintBubble(QPainter& p, const QRectF& box, bool tail, bool joinedAbove, bool joinedBelow) {
    const shared::ChatBubbleBorder border{false, tail, joinedAbove, joinedBelow};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shared::ChatBubbleColors::fill(false));
    // Body and tail are united into one path, so they are filled in a single pass with no
    // antialiased seam where they meet.
    p.drawPath(border.path(box).united(border.spur(box)));
    p.restore();
}

}  // namespace agent_rows_parts

// Both colours share one saturation. The end colour sits 40 degrees further round the hue circle
// and is darker, with lightness 0.32 against 0.5.
AgentColors agentGradient(const QString& name) {
    const QColor base = shared::ColorUtils::colorForString(name).toHsl();
    // Qt reports a hue of -1 for greys. Raising it to 0 keeps fromHslF in range, and such a name
    // then gets a gradient that starts at red.
    const qreal hue = qMax<qreal>(0, base.hslHueF());
    // The boost is held between 0.45 and 0.85, so a pale 0.3 gives 0.33 and is lifted to 0.45,
    // while 0.8 gives 0.88 and is cut to 0.85.
    const qreal saturation = std::clamp(base.hslSaturationF() * 1.1, 0.45, 0.85);
    const QColor start = QColor::fromHslF(float(hue), float(saturation), 0.5f);
    // Works in degrees and wraps past the full circle: a hue of 0.95 is 342, plus 40 is 382, which
    // wraps to 22, or about 0.061.
    const qreal endHue = std::fmod(hue * 360 + 40, 360) / 360;
    const QColor end = QColor::fromHslF(float(endHue), float(saturation), 0.32f);
    return {start.toRgb(), end.toRgb()};
}

// Draws in white when the avatar lies on the gradient tile, otherwise in the name's own colour.
// Radius and font scale with the box: a width of 64 gives a radius of 19.2 and initials of about
// 21.8. A null photo selects the initials.
void AgentAvatarWidget::paint(QPainter& p, const QRectF& box, const QString& name, const QImage& photo,
                              bool onGradient) {
    const QColor c = onGradient ? QColor(Qt::white) : shared::ColorUtils::colorForString(name);
    const qreal radius = 0.3 * box.width();
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = c;
    fill.setAlphaF(onGradient ? 0.2f : 0.15f);
    p.fillPath(shape, fill);
    if (!photo.isNull()) {
        p.setClipPath(shape);
        // Scales the photo to cover the box and centres it, leaving the overflow to the clip. A
        // 200 by 100 photo in a 64 by 64 box becomes 128 by 64 and loses 32 on either side.
        const QSizeF scaled = QSizeF(photo.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), photo);
        // The clip has to end before the outline is drawn, or its antialiased outer edge would be
        // cut.
        p.setClipping(false);
    } else {
        p.setPen(c);
        p.setFont(cards::font(700, 0.34 * box.width()));
        p.drawText(box, Qt::AlignCenter, shared::UserAvatarWidget::initials(name).left(2));
    }
    QColor line = c;
    line.setAlphaF(0.4f);
    p.setPen(QPen(line, 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the one pixel line stays inside the box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

// Searches from the end for the last line that isn't blank, so "Searching\nReading files\n" gives
// "Reading files". Empty or blank text gives nullopt, and the typing row then shows its dots
// alone.
std::optional<QString> AgentTypingRowWidget::statusLine(const QString& text) {
    const QStringList lines = text.trimmed().split(u'\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->trimmed().isEmpty()) return it->trimmed();
    return std::nullopt;
}

// Maps the cycle's phase v, from 0 up to 1, to one dot's lift and colour. Each dot runs 0.18 of a
// cycle behind the one before it, which makes the wave.
AgentTypingRowWidget::Dot AgentTypingRowWidget::dot(qreal v, int index) {
    using namespace agent_rows_parts;
    qreal t = std::fmod(v - 0.18 * index, 1.0);
    // fmod keeps the sign of a negative value, so a dot whose turn hasn't come is wrapped to the
    // end of the previous cycle: v 0.1 with index 1 gives -0.08, then 0.92, which is at rest.
    if (t < 0) t += 1;
    qreal y = 0;
    // The hop fills the first 0.4 of the cycle, half of it rising and half falling. At v 0.46 dot
    // 2 has t 0.1, so x is 0.5, the eased y is 0.5 and the lift is 2.
    if (t < 0.4) {
        const qreal x = t < 0.2 ? t / 0.2 : (0.4 - t) / 0.2;
        y = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(x);
    }
    return {4 * y, cards::mix(kDotLight, kDotDark, y)};
}

shared::ChatElement AgentTypingRowWidget::element(const QString& text, bool embedded, bool joinsPrevious, qreal width) {
    using namespace agent_rows_parts;
    const bool tail = !embedded;
    const qreal x0 = embedded ? 0 : kTail;
    // Three dots of 7 with gaps of 4 inside padding of 14 make 57 across. The height of 35
    // includes 4 of headroom for the hop.
    const QSizeF bubble(14 * 2 + 3 * 7 + 2 * 4, 12 * 2 + 7 + 4);
    std::shared_ptr<cards::TextBlock> status;
    if (const auto line = statusLine(text)) {
        // What remains beside the bubble after a gap of 10: a width of 300 with a tail leaves 300
        // - 7 - 57 - 10 = 226. At 20 or less the status is dropped rather than squeezed.
        const qreal room = width - x0 - bubble.width() - 10;
        if (room > 20)
            status = std::make_shared<cards::TextBlock>(
                *line, cards::TextBlock::Style{cards::font(400, 13, true), cards::kGrey, 0, 2}, room);
    }
    const qreal height = qMax(bubble.height(), status ? status->size().height() : 0);
    shared::ChatElement element;
    element.size = QSizeF(x0 + bubble.width() + (status ? 10 + status->size().width() : 0), height);
    element.animated = true;
    element.paint = [=](QPainter& p, const QRectF& r) {
        const QRectF box(r.left() + x0, r.top() + (height - bubble.height()) / 2, bubble.width(), bubble.height());
        paintBubble(p, box, tail, joinsPrevious, false);
        // The phase is read from the clock at paint time, so no animation state is stored and
        // typing rows painted together move in step. The dots advance only when the row is
        // repainted.
        const qreal v = qreal(QDateTime::currentMSecsSinceEpoch() % cycleMs) / cycleMs;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            const Dot d = dot(v, i);
            p.setBrush(d.color);
            // A resting dot starts 16 below the bubble's top. The full lift of 4 brings it to 12,
            // so it never enters the top padding.
            p.drawEllipse(QRectF(box.left() + 14 + i * 11, box.top() + 12 + 4 - d.lift, 7, 7));
        }
        p.restore();
        if (status) status->paint(p, {box.right() + 10, r.top() + (height - status->size().height()) / 2});
    };
    return element;
}

cards::PaintedCard AgentReasoningBubbleWidget::card(const Inputs& in, qreal width) {
    cards::PaintedCard card;
    // The gap above belongs to the card itself, and is smaller when the row continues the one
    // before it.
    const qreal top = in.joinsPrevious ? 4 : 12;
    const qreal w = width;
    // The header: sparkles, the title and the chevron that turns half a turn when open.
    auto title = std::make_shared<cards::TextBlock>(tr(QStringLiteral("agent_reasoning")),
                                                    cards::TextBlock::Style{cards::font(500, 13), cards::kGrey},
                                                    w - 14 - 6 - 18 - 6);
    const qreal headerHeight = qMax<qreal>(18, title->size().height());
    card.draw([top, headerHeight](QPainter& p) {
        cards::paintIcon(p, QStringLiteral("card_sparkles.svg"), QRectF(0, top + (headerHeight - 14) / 2, 14, 14),
                         cards::kGrey);
    });
    // The 20 is the icon's 14 plus a gap of 6. The title's maximum width also leaves room for the
    // chevron, so a long title cannot push it past the card's edge.
    card.text(title, {20, top + (headerHeight - title->size().height()) / 2});
    const qreal chevronX = 20 + title->size().width() + 4;
    const qreal turn = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(std::clamp<qreal>(in.openness, 0, 1));
    card.draw([chevronX, top, headerHeight, turn](QPainter& p) {
        p.save();
        const QPointF centre(chevronX + 9, top + headerHeight / 2);
        // With the origin moved to the chevron's centre, the rotation turns it in place. The icon
        // is therefore drawn from -9 to 9.
        p.translate(centre);
        p.rotate(180 * turn);
        cards::paintIcon(p, QStringLiteral("chevron_down.svg"), QRectF(-9, -9, 18, 18), cards::kGrey);
        p.restore();
    });
    card.area(QStringLiteral("header"), QRectF(0, top, chevronX + 18, headerHeight), in.onToggle);

    // The text beside its rule: two faded lines while closed, all of it when open.
    const qreal textTop = top + headerHeight + 4;
    const QString text = in.text.trimmed();
    const cards::TextBlock::Style style{cards::font(400, 14), cards::kGrey, 1.45};
    // The text is laid out twice at the same width, whole and cut to two lines, because both
    // heights are needed to animate between them. The 12 is the left rule plus its gap.
    auto full = std::make_shared<cards::TextBlock>(text, style, w - 12);
    cards::TextBlock::Style shortStyle = style;
    shortStyle.maxLines = 2;
    auto clipped = std::make_shared<cards::TextBlock>(text, shortStyle, w - 12);
    const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp<qreal>(in.openness, 0, 1));
    const qreal closedHeight = clipped->size().height(), openHeight = full->size().height();
    // The row's height follows the eased openness. With 40 closed and 200 open, an openness of 0.5
    // eases to 0.875 and gives 40 + 160 * 0.875 = 180.
    const qreal textHeight = closedHeight + (openHeight - closedHeight) * eased;
    // This is the state being moved to, while eased tells how far the movement has come. During
    // closing it is already false with eased above 0, and the full text is still drawn, so the
    // two-line version with its ellipsis appears only once the row is shut.
    const bool open = in.expanded;
    card.draw([=](QPainter& p) {
        cards::roundedBox(p, QRectF(0, textTop, 2, textHeight), 1, cards::kBorder);
        const QRectF clip(12, textTop, w - 12, textHeight);
        if (open && eased >= 1) {
            full->paint(p, clip.topLeft());
            return;
        }
        // Faded out downwards: whole to 45 % of the height, gone at the bottom.
        QImage layer((clip.size() * p.device()->devicePixelRatioF()).toSize(), QImage::Format_ARGB32_Premultiplied);
        // The layer is allocated in device pixels and told its ratio, so the text stays sharp on
        // dense screens while the drawing below uses logical coordinates.
        layer.setDevicePixelRatio(p.device()->devicePixelRatioF());
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            (open || eased > 0 ? full : clipped)->paint(lp, {0, 0});
            // DestinationIn keeps the text's colour and multiplies its alpha by the gradient's. It
            // needs a separate layer, since on p it would also erase the background already
            // painted there.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient fade(0, 0, 0, clip.height());
            const qreal fadeTo = open ? 0.45 + 0.55 * eased : 0.45;
            fade.setColorAt(0, Qt::black);
            // Capped below 1 because a second stop at the same position would replace the first.
            // While opening, eased 0.875 puts the start of the fade at 0.45 + 0.55 * 0.875, about
            // 0.93.
            fade.setColorAt(qMin<qreal>(fadeTo, 0.999), Qt::black);
            fade.setColorAt(1, eased >= 1 ? QColor(Qt::black) : QColor(Qt::transparent));
            lp.fillRect(QRectF(QPointF(0, 0), clip.size()), fade);
        }
        p.drawImage(clip.topLeft(), layer);
    });
    // A tap on the text toggles, except on the open desktop text, which is left for selecting.
    if (!(in.expanded && in.embedded))
        card.area(QStringLiteral("text"), QRectF(0, textTop, w, textHeight), in.onToggle);
    card.size = QSizeF(w, textTop + textHeight);
    return card;
}

shared::ChatElement AgentReasoningBubbleWidget::element(const Inputs& inputs, qreal width) {
    return card(inputs, width).element();
}

std::unique_ptr<QTextDocument> AgentAnswerBubbleWidget::document(const QString& text, qreal width) {
    static const QString styleSheet = QStringLiteral(
        "body { color: #0A1F1D; }"
        "p { font-size: 16px; line-height: 140%; }"
        "strong, b { font-weight: 700; }"
        "em, i { font-style: italic; }"
        "h1 { font-size: 19px; font-weight: 700; }"
        "h2 { font-size: 17px; font-weight: 700; }"
        "h3 { font-size: 16px; font-weight: 700; }"
        "a { color: #2563EB; text-decoration: underline; }"
        "code { font-family: monospace; font-size: 13px; background-color: #EEF0F3; }"
        "pre { font-family: monospace; font-size: 13px; background-color: #EEF0F3; }"
        "blockquote { background-color: #F4F6F8; }"
        "th { font-size: 13px; font-weight: 700; text-align: left; }"
        "td { font-size: 13px; }");
    auto document = shared::AgentAnswer::markdownDocument(text, width, styleSheet, cards::font(400, 16));
    return document;
}

shared::ChatElement AgentAnswerBubbleWidget::element(const QString& text, const common::DateTime& createdAt,
                                                     bool embedded, bool joinsPrevious, bool joinsNext, qreal width) {
    using namespace agent_rows_parts;
    // In a run of joined answers only the last one carries the tail, and embedded rows have none.
    const bool tail = !embedded && !joinsNext;
    // The tail's space is kept even when no tail is drawn, so the bubbles of a run line up on the
    // left.
    const qreal x0 = embedded ? 0 : kTail;
    const qreal padH = 14, padV = 10;
    // The floor of 40 keeps the layout usable in very narrow lists, at the price that the bubble
    // may then be wider than the given width.
    const qreal inner = qMax<qreal>(40, width - x0 - 2 * padH);
    // Held as a shared pointer because the paint closure must be copyable, which a unique_ptr
    // capture would prevent.
    std::shared_ptr<QTextDocument> doc = document(text, inner);
    // Shrinks the bubble to its text: with 300 available and an ideal width of 180.3 the document
    // gets 181. Rounding up keeps a fraction of a pixel from causing another wrap. The new width
    // changes the layout, so it must be set before the height is read.
    const qreal docWidth = qMin(inner, std::ceil(doc->idealWidth()));
    doc->setTextWidth(docWidth);
    const QString time = shared::MessageMetaWidget::formatTime(createdAt);
    const QFont timeFont = cards::font(400, 12);
    const QFontMetricsF metrics(timeFont);
    // A very short answer can be narrower than its time, so the wider of the two sets the bubble's
    // width.
    const qreal contentWidth = qMax(docWidth, metrics.horizontalAdvance(time));
    const QSizeF bubble(contentWidth + 2 * padH, padV + doc->size().height() + 2 + metrics.height() + padV);
    shared::ChatElement element;
    element.size = QSizeF(x0 + bubble.width(), bubble.height());
    element.paint = [=](QPainter& p, const QRectF& r) {
        const QRectF box(r.left() + x0, r.top(), bubble.width(), bubble.height());
        paintBubble(p, box, tail, joinsPrevious, joinsNext);
        p.save();
        // drawContents paints from the painter's origin, so the origin is moved to the inside of
        // the padding first.
        p.translate(box.left() + padH, box.top() + padV);
        doc->drawContents(&p);
        p.restore();
        p.save();
        p.setFont(timeFont);
        p.setPen(cards::kGrey);
        p.drawText(QRectF(box.left() + padH, box.bottom() - padV - metrics.height(), contentWidth, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, time);
        p.restore();
    };
    // Links are drawn but lead nowhere: a tap on the bubble is the list's own.
    return element;
}

namespace agent_rows_parts {

// The agent's tile of the intro: its colours from the top left to the bottom right around its face.
class IntroTile : public QWidget {
public:
    IntroTile(QString name, std::optional<QString> avatarUrl, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_colors(agentGradient(m_name)) {
        setFixedSize(84, 84);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        QColor glow = m_colors.end;
        glow.setAlphaF(0.35f);
        shadow->setColor(glow);
        shadow->setOffset(0, 8);
        shadow->setBlurRadius(24);
        setGraphicsEffect(shadow);
        // Without a usable address m_photo stays null and the tile keeps showing initials.
        if (avatarUrl && !avatarUrl->trimmed().isEmpty()) {
            shared::NetworkImageViewItem item;
            item.url = avatarUrl;
            item.width = item.height = 64;
            m_photo = new shared::CustomNetworkImageWidget(item, this);
            m_photo->setGeometry(10, 10, 64, 64);
            // Hidden until the image reports Loaded. Any other state hides it again, so the
            // initials serve both while waiting and after a failure.
            m_photo->hide();
            connect(m_photo, &shared::CustomNetworkImageWidget::stateChanged, this,
                    [this](shared::CustomNetworkImageWidget::State state) {
                        m_photo->setVisible(state == shared::CustomNetworkImageWidget::State::Loaded);
                    });
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_colors.start);
        gradient.setColorAt(1, m_colors.end);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(rect()), 30, 30);
        if (!m_photo || !m_photo->isVisible()) AgentAvatarWidget::paint(p, QRectF(10, 10, 64, 64), m_name, {}, true);
    }

private:
    // Must stay declared before m_colors: members are initialised in declaration order, and the
    // gradient is computed from this name.
    QString m_name;
    AgentColors m_colors;
    shared::CustomNetworkImageWidget* m_photo = nullptr;
};

// The white pill that offers a voice call with the agent.
class TalkPill : public QWidget {
public:
    TalkPill(QColor accent, QWidget* parent) : QWidget(parent), m_accent(std::move(accent)) {
        m_text = shared::tr(QStringLiteral("agent_chat_talk_instead"));
        const QFontMetricsF metrics(cards::font(500, 14));
        // Left padding, icon, gap, text and right padding. A text 100 wide gives 160, and
        // paintEvent then leaves it 160 - 42 - 16 = 102, two spare pixels against rounding. The
        // font measured here has to match the one painted with.
        setFixedSize(int(std::ceil(16 + 18 + 8 + metrics.horizontalAdvance(m_text) + 18)), 40);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        cards::roundedBox(p, QRectF(rect()), height() / 2.0, Qt::white, cards::kBorder);
        cards::paintIcon(p, QStringLiteral("card_waveform.svg"), QRectF(16, 11, 18, 18), m_accent);
        p.setFont(cards::font(500, 14));
        p.setPen(cards::kDark);
        p.drawText(QRectF(42, 0, width() - 42 - 16, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QColor m_accent;
    QString m_text;
};

}  // namespace agent_rows_parts

AgentIntroWidget::AgentIntroWidget(Inputs inputs, QWidget* parent) : QWidget(parent), m_inputs(std::move(inputs)) {
    using namespace agent_rows_parts;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows to fill the viewport, which lets the equal stretches at both ends centre
    // the column vertically. When the content is taller than the viewport, it scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24 + m_inputs.bottomInset);
    column->setSpacing(0);
    column->addStretch(1);

    m_tile = new IntroTile(m_inputs.agentName, m_inputs.avatarUrl, content);
    column->addWidget(m_tile, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    auto* title = new QLabel(shared::tr(QStringLiteral("agent_chat_intro_title"), {m_inputs.agentName}), content);
    title->setFont(cards::font(700, 22));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);

    // A missing or blank description adds neither a label nor its gap.
    const QString description = m_inputs.description.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        column->addSpacing(8);
        m_description = new QLabel(content);
        m_description->setFont(cards::font(400, 15));
        m_description->setAlignment(Qt::AlignCenter);
        m_description->setWordWrap(true);
        m_description->setTextFormat(Qt::PlainText);
        QPalette palette = m_description->palette();
        palette.setColor(QPalette::WindowText, cards::kGrey);
        m_description->setPalette(palette);
        // At most four lines, the last one ending in an ellipsis.
        cards::TextBlock block(description, cards::TextBlock::Style{cards::font(400, 15), cards::kGrey, 1.4, 4}, 360);
        QString shown = description;
        if (block.elided()) {
            const QFontMetricsF metrics(cards::font(400, 15));
            // elidedText cuts a single line, so four lines are treated as one of 1440. Six average
            // characters are taken off for the space that word wrapping leaves at line ends: at 8
            // each, 1392 remain.
            shown = metrics.elidedText(description, Qt::ElideRight, 360 * 4 - metrics.averageCharWidth() * 6);
        }
        m_description->setText(shown);
        // The whole row's width, so the wrapped lines are measured at the width they are shown at.
        column->addWidget(m_description);
    }
    // Without a callback there is no pill and no gap for it.
    if (m_inputs.onTalk) {
        column->addSpacing(20);
        auto* pill = new TalkPill(agentGradient(m_inputs.agentName).end, nullptr);
        auto* bouncing = new shared::BouncingWidget(pill, m_inputs.onTalk, true, content);
        m_talk = bouncing;
        column->addWidget(bouncing, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

}  // namespace conversation
