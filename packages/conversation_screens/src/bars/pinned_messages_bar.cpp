/*
 * Shows one pinned message at a time in a strip, with marks at the left for its place in the list
 * and a pin button at the right. A click opens the message on show and moves the strip to the next
 * one. m_index holds the position and is read through shownIndex(), which keeps it inside the
 * list. Whatever changes the shown message must first save the old title and preview and then call
 * shown(), because paintEvent() fades from those saved texts to the current ones.
 */
#include "conversation_screens/bars/pinned_messages_bar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

#include "conversation/display/message_display.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "widgets/painted_card.h"

namespace conversation {

using conversation_domain::MessageEntity;

namespace {
constexpr QColor kPinnedLine = shared::argb(0xFFEAEEF2);
constexpr int kMarksLeft = 12;
constexpr int kMarksHeight = 36;
}  // namespace

PinnedMessagesBar::PinnedMessagesBar(QList<MessageEntity> pinned, std::function<void(const MessageEntity&)> onOpen,
                                     std::function<void(const MessageEntity&)> onUnpin, QWidget* parent)
    : QWidget(parent), m_pinned(std::move(pinned)), m_onOpen(std::move(onOpen)), m_onUnpin(std::move(onUnpin)) {
    setObjectName(QStringLiteral("pinnedMessagesBar"));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // The animation carries only a progress from 0 to 1; each step asks for a repaint, and
    // paintEvent() derives opacity and shift from it.
    m_switch.setDuration(shared::motion::duration(kSwitchMs));
    m_switch.setStartValue(0.0);
    m_switch.setEndValue(1.0);
    m_switch.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_switch, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setFixedHeight(m_pinned.isEmpty() ? 0 : kHeight);
    setVisible(!m_pinned.isEmpty());
}

QSize PinnedMessagesBar::sizeHint() const { return {400, m_pinned.isEmpty() ? 0 : kHeight}; }

// Returns 0 for an empty list too, so callers must check for emptiness before they index with it.
int PinnedMessagesBar::shownIndex() const {
    return m_pinned.isEmpty() ? 0 : std::clamp(m_index, 0, int(m_pinned.size()) - 1);
}

// The old id and texts are read before the list is replaced, since they depend on it. The position
// is kept, not the message: with A, B, C and B on show, removing A leaves index 1, which is now C,
// and the strip fades to it. An index past the new end goes back to 0.
void PinnedMessagesBar::setPinned(QList<MessageEntity> pinned) {
    const QString before = m_pinned.isEmpty() ? QString() : m_pinned[shownIndex()].id;
    const QString oldTitle = title();
    const QString oldPreview = m_pinned.isEmpty() ? QString() : preview(m_pinned[shownIndex()]);
    m_pinned = std::move(pinned);
    if (m_index >= m_pinned.size()) m_index = 0;
    setFixedHeight(m_pinned.isEmpty() ? 0 : kHeight);
    setVisible(!m_pinned.isEmpty());
    m_oldTitle = oldTitle;
    m_oldPreview = oldPreview;
    shown(before);
}

QString PinnedMessagesBar::title() const {
    if (m_pinned.size() == 1) return shared::tr(QStringLiteral("pinned_message"));
    if (m_pinned.isEmpty()) return {};
    // Positions are shown counting from one: index 1 of 3 passes "2" and "3".
    return shared::tr(QStringLiteral("pinned_message_of"),
                      {QString::number(shownIndex() + 1), QString::number(m_pinned.size())});
}

// A subject that is not blank wins over the message's own preview text. Runs of whitespace, line
// breaks included, become one space because the strip has a single line for it.
QString PinnedMessagesBar::preview(const MessageEntity& message) {
    QString text = message.subject.value_or(QString()).trimmed();
    if (text.isEmpty()) text = previewText(message);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.replace(space, QStringLiteral(" ")).trimmed();
}

// At most four marks are drawn, and longer lists are scaled onto them: index 7 of 10 gives 28 / 10
// = 2, the third mark. An empty list yields one mark, so the count is never zero as a divisor.
PinnedMessagesBar::Marks PinnedMessagesBar::marks(int count, int index) {
    if (count <= 0) return {1, 0};
    const int m = std::min(count, 4);
    return {m, count <= 4 ? index : index * 4 / count};
}

// Clicks, the tooltip and the painted icon all take their place from this rectangle, so they move
// together.
QRect PinnedMessagesBar::unpinRect() const { return QRect(width() - 4 - 40, (height() - 40) / 2, 40, 40); }

void PinnedMessagesBar::open() {
    if (m_pinned.isEmpty()) return;
    const MessageEntity message = m_pinned[shownIndex()];
    m_oldTitle = title();
    m_oldPreview = preview(message);
    if (m_onOpen) m_onOpen(message);
    // Wraps from the last message to the first. With a single message the index stays at 0,
    // shown() sees the same id and no fade starts.
    m_index = (m_index + 1) % int(m_pinned.size());
    shown(message.id);
}

// Starts the fade only when another message has come on show and there was one before it. The
// animation is stopped first so that a quick second click begins again from 0.
void PinnedMessagesBar::shown(const QString& previousId) {
    const QString now = m_pinned.isEmpty() ? QString() : m_pinned[shownIndex()].id;
    if (now != previousId && !previousId.isEmpty()) {
        m_switch.stop();
        m_switch.start();
    }
    update();
}

void PinnedMessagesBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_pinned.isEmpty()) return;
    // Tested before open(), since the pin lies inside the strip and would otherwise open the
    // message.
    if (unpinRect().contains(event->position().toPoint())) {
        if (m_onUnpin) m_onUnpin(m_pinned[shownIndex()]);
        return;
    }
    open();
}

bool PinnedMessagesBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (unpinRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), shared::tr(QStringLiteral("unpin_message")), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PinnedMessagesBar::paintEvent(QPaintEvent*) {
    if (m_pinned.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), kPinnedLine);
    // The marks share the column's height with 2 between them.
    const Marks m = marks(int(m_pinned.size()), shownIndex());
    const qreal top = (height() - kMarksHeight) / 2.0;
    // The gaps are taken off before dividing: four marks get (36 - 6) / 4 = 7.5 each, while a
    // single mark fills all 36.
    const qreal each = (kMarksHeight - 2.0 * (m.count - 1)) / m.count;
    for (int i = 0; i < m.count; ++i) {
        QColor colour = cards::kAccent;
        if (i != m.current) colour.setAlphaF(0.3);
        cards::roundedBox(p, QRectF(kMarksLeft, top + i * (each + 2), 3, each), 2, colour);
    }
    const qreal left = kMarksLeft + 3 + 10;
    // The text ends 4 pixels before the pin's square. At a width of 400 that square starts at 356
    // and the text gets 356 - 25 - 4 = 327.
    const qreal textWidth = unpinRect().left() - left - 4;
    const QFont titleFont = cards::font(700, 13);
    const QFont previewFont = cards::font(400, 14);
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    const qreal previewHeight = QFontMetricsF(previewFont).height();
    const qreal textTop = (height() - titleHeight - 2 - previewHeight) / 2;
    // Draws one title and preview pair. The shift is a fraction of each line's own height, and a
    // positive one moves the text down.
    const auto texts = [&](const QString& title, const QString& previewText, qreal opacity, qreal shift) {
        p.setOpacity(opacity);
        p.setFont(titleFont);
        p.setPen(cards::kAccent);
        p.drawText(QRectF(left, textTop + shift * titleHeight, textWidth, titleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, int(textWidth)));
        p.setFont(previewFont);
        p.setPen(cards::kDark);
        p.drawText(QRectF(left, textTop + titleHeight + 2 + shift * previewHeight, textWidth, previewHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(previewFont).elidedText(previewText, Qt::ElideRight, int(textWidth)));
    };
    // Outside a running fade the progress counts as 1, so the saved old texts are not drawn.
    const qreal t = m_switch.state() == QAbstractAnimation::Running ? m_switch.currentValue().toReal() : 1.0;
    if (t < 1.0) texts(m_oldTitle, m_oldPreview, 1.0 - t, 0);
    // The new text rises into place as it appears: halfway through it has opacity 0.5 and sits
    // 0.15 of a line low.
    texts(title(), preview(m_pinned[shownIndex()]), t, 0.3 * (1.0 - t));
    // The lambda leaves its last opacity on the painter, and the pin would fade along with the
    // text without this reset.
    p.setOpacity(1);
    const QRect pin = unpinRect();
    cards::paintIcon(p, QStringLiteral("message_pin.svg"), QRectF(pin.center().x() - 10, pin.center().y() - 10, 20, 20),
                     cards::kGrey);
}

}  // namespace conversation
