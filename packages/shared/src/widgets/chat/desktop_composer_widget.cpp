/*
 * Lays out and paints the desktop message composer: a rounded box with pending pictures, the text
 * field, two icon buttons and one round action button. The owner's options come in through the
 * constructor or setOptions and are spread over the child widgets by apply(), while each text
 * change reaches updateAction() through the controller's subscription. Both paths end in
 * updateAction(), which picks what the action button shows and does. Enter in the field and a tap
 * on the send button meet in send(), which checks again whether sending is allowed, so neither
 * caller has to. Pictures and documents belong to the options, so the owner has to drop them after
 * a send; the composer itself clears just the text.
 */
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "shared/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/controls/focus_ring_overlay.h"

namespace shared {

namespace {
constexpr int kThumb = 64;
constexpr int kThumbGap = 8;
constexpr QColor kBorder = argb(0xFFE5E7EB);
constexpr QColor kSendGreen = argb(0xFF0F7B5F);

// A round button without fill: an icon, a light grey hover and a tooltip.
class ComposerIconButton : public QWidget {
public:
    ComposerIconButton(std::function<void(QPainter&, const QRectF&)> icon, const QString& tooltip, QWidget* parent)
        : QWidget(parent), m_icon(std::move(icon)) {
        // The widget is 40 high to match the action button, while the hover circle is 32: 4 above,
        // 32 of circle and 4 below. The icon's 20 by 20 square sits in the middle of both.
        setFixedSize(32, 40);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint when the pointer enters or leaves; paintEvent reads underMouse() and
        // would otherwise show an outdated hover circle.
        setAttribute(Qt::WA_Hover);
        // Tab reaches it, the ring shows, and Enter or Space presses it; a
        // click leaves the focus in the field.
        setFocusPolicy(Qt::TabFocus);
        new FocusRingOverlay(this, 16);
    }
    // May be empty; then clicks do nothing and activation keys pass on to the base class.
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(argb(0xFFF1F3F5));
            p.drawEllipse(QRectF(0, 4, 32, 32));
        }
        m_icon(p, QRectF(6, 10, 20, 20));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The tap counts on release and just inside the widget, so a press can be called off by
        // dragging away before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!isActivationKey(event) || !onTap) return QWidget::keyPressEvent(event);
        onTap();
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_icon;
};

void paintSmiley(QPainter& p, const QRectF& r) {
    p.setPen(QPen(argb(0xFF6B7280), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    p.setBrush(argb(0xFF6B7280));
    p.setPen(Qt::NoPen);
    p.drawEllipse(r.center() + QPointF(-3.5, -2.5), 1.3, 1.3);
    p.drawEllipse(r.center() + QPointF(3.5, -2.5), 1.3, 1.3);
    p.setPen(QPen(argb(0xFF6B7280), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock: from 200
    // over 140 degrees to 340 is the lower part of the ellipse, the smile.
    p.drawArc(QRectF(r.center() - QPointF(5, 3), QSizeF(10, 8)), 200 * 16, 140 * 16);
}

void paintPlus(QPainter& p, const QRectF& r) {
    p.setPen(QPen(argb(0xFF6B7280), 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-7, 0), c + QPointF(7, 0));
    p.drawLine(c + QPointF(0, -7), c + QPointF(0, 7));
}

}  // namespace

// ---- PendingPicturesStrip

PendingPicturesStrip::PendingPicturesStrip(QWidget* parent) : QWidget(parent), m_decoded(new ChatPictures(this)) {
    setObjectName(QStringLiteral("pendingPictures"));
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on how many tiles fit on a line, so the layout has to ask heightForWidth
    // instead of relying on the size hint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A picture that is not decoded yet is painted as a grey tile; this repaint replaces it once
    // the image is there.
    connect(m_decoded, &ChatPictures::pictureReady, this, qOverload<>(&QWidget::update));
}

void PendingPicturesStrip::setPictures(QList<PendingPicture> pictures) {
    // apply() hands over the list on every change of options, so an equal list must not cost a new
    // layout and repaint.
    if (pictures == m_pictures) return;
    m_pictures = std::move(pictures);
    updateGeometry();
    update();
}

QRect PendingPicturesStrip::tileRect(int i, int width) const {
    // The last tile of a line needs no gap after it, hence the added gap: a width of 208 gives 216
    // / 72 = 3 tiles, and tile 4 then sits at x 72, y 72. A strip narrower than one tile still
    // counts one per line, which also keeps the divisions below from dividing by zero.
    const int perLine = qMax(1, (width + kThumbGap) / (kThumb + kThumbGap));
    return {(i % perLine) * (kThumb + kThumbGap), (i / perLine) * (kThumb + kThumbGap), kThumb, kThumb};
}

int PendingPicturesStrip::heightForWidth(int width) const {
    if (m_pictures.isEmpty()) return 0;
    // QRect::bottom() is the last pixel row inside the rectangle, so the height is one more: five
    // tiles at width 208 end at row 135 and need 136.
    return tileRect(int(m_pictures.size()) - 1, width).bottom() + 1;
}

bool PendingPicturesStrip::decoded() const { return m_decoded->decodedCount() == m_pictures.size(); }

// Before the first layout the width may be smaller than a tile, so at least one tile's width is
// assumed.
QSize PendingPicturesStrip::sizeHint() const { return {kThumb, heightForWidth(qMax(width(), kThumb))}; }

std::optional<QRect> PendingPicturesStrip::closeMark(int i) const {
    // A picture without an id gets no mark. Painting, the pointer shape and deleting all ask here,
    // so a mark that is returned also guarantees that the id can be dereferenced.
    if (i < 0 || i >= m_pictures.size() || !m_pictures[i].id) return std::nullopt;
    const QRect tile = tileRect(i, width());
    // For tile 0 the right edge is pixel 63, which puts the 20 pixel mark at x 41 and y 2.
    return QRect(tile.right() - 20 - 2, tile.top() + 2, 20, 20);
}

void PendingPicturesStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < m_pictures.size(); ++i) {
        const QRect tile = tileRect(i, width());
        QPainterPath clip;
        clip.addRoundedRect(tile, 8, 8);
        p.save();
        p.setClipPath(clip);
        // The picture is asked for in device pixels, 128 by 128 for a 64 pixel tile at ratio 2, so
        // it stays sharp on dense screens.
        if (const QImage* image = m_decoded->picture(m_pictures[i].path, (QSizeF(tile.size()) * ratio).toSize())) {
            const QSizeF s = image->size();
            // The larger factor fills the tile and crops the longer side evenly. An image of 200
            // by 100 gets max(0.32, 0.64) = 0.64, so 100 by 100 of it is shown, starting at x 50.
            const qreal scale = qMax(tile.width() / s.width(), tile.height() / s.height());
            const QSizeF shown = QSizeF(tile.size()) / scale;
            p.drawImage(tile, *image,
                        QRectF((s.width() - shown.width()) / 2, (s.height() - shown.height()) / 2, shown.width(),
                               shown.height()));
        } else {
            p.fillRect(tile, argb(0xFFE9ECEF));
        }
        p.restore();
        if (const auto mark = closeMark(i)) {
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(argb(0xFF1F2328));
            p.drawEllipse(QRectF(*mark).adjusted(0.75, 0.75, -0.75, -0.75));
            const QPointF c = QRectF(*mark).center();
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
            p.drawLine(c + QPointF(3.5, -3.5), c + QPointF(-3.5, 3.5));
        }
    }
    m_decoded->endFrame();
}

void PendingPicturesStrip::mouseMoveEvent(QMouseEvent* event) {
    bool overMark = false;
    // Moves arrive without a pressed button because the constructor turned mouse tracking on; the
    // hand cursor over a mark depends on that.
    for (int i = 0; i < m_pictures.size(); ++i)
        if (const auto mark = closeMark(i); mark && mark->contains(event->position().toPoint())) overMark = true;
    if (overMark) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void PendingPicturesStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_onDelete) return;
    for (int i = 0; i < m_pictures.size(); ++i)
        if (const auto mark = closeMark(i); mark && mark->contains(event->position().toPoint())) {
            m_onDelete(*m_pictures[i].id);
            // The loop must not go on after the callback, which may lead to setPictures()
            // replacing the list being walked.
            return;
        }
}

// ---- ComposerActionButton

ComposerActionButton::ComposerActionButton(int size, int transitionMs, QWidget* parent)
    : QWidget(parent), m_size(size) {
    setObjectName(QStringLiteral("composerAction"));
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    new FocusRingOverlay(this, size / 2.0);
    m_change.setDuration(motion::duration(transitionMs));
    m_change.setStartValue(0.0);
    m_change.setEndValue(1.0);
    // One animation drives both kinds of content: a widget fades through its opacity effect, while
    // the painted send and stop read the progress in paintEvent.
    connect(&m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_widget)
            if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_widget->graphicsEffect()))
                effect->setOpacity(v.toReal());
        update();
    });
}

qreal ComposerActionButton::transition() const {
    // With no animation running the progress counts as 1, so the current state is painted in full,
    // also before the first change has ever run.
    return m_change.state() == QAbstractAnimation::Running ? m_change.currentValue().toReal() : 1.0;
}

void ComposerActionButton::setState(const QString& key, QWidget* widget, QColor fill, std::function<void()> onTap,
                                    QString tooltip) {
    // Callback and tooltip are taken over before the check for an unchanged state, so a new
    // handler under the same key still takes effect.
    m_onTap = std::move(onTap);
    setToolTip(tooltip);
    // The painted send and stop take Tab, Enter and Space; a screen's own button takes its own.
    setFocusPolicy(m_onTap && !widget ? Qt::TabFocus : Qt::NoFocus);
    if (key == m_key && widget == m_widget) {
        // The same state again (each keystroke asks): repaint only a new colour.
        if (fill != m_fill) {
            m_fill = fill;
            update();
        }
        return;
    }
    // The outgoing widget is hidden but kept, since the same button can be handed in again later.
    // It disappears at once; what fades out is a painted state.
    if (m_widget && m_widget != widget) m_widget->hide();
    const bool first = m_key.isEmpty();
    m_oldKey = m_key;
    m_oldFill = m_fill;
    m_key = key;
    m_fill = fill;
    m_widget = widget;
    if (widget) {
        widget->setParent(this);
        widget->setGeometry(rect());
        // The first state appears without a transition, so it needs no opacity effect.
        if (!first) widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
        // setParent() hides a widget that moves to a new parent, so showing it has to come
        // afterwards.
        widget->show();
    }
    if (first) {
        update();
        return;
    }
    // A change during a running transition starts again from 0, with the state just replaced as
    // the old one.
    m_change.stop();
    m_change.start();
}

void ComposerActionButton::paintState(QPainter& p, const QString& key, const QColor& fill, qreal progress) {
    // Other keys, such as "idle" and "recording", stand for a widget that paints itself, so there
    // is nothing to draw here, even when they are the old state.
    if (key != QLatin1String("send") && key != QLatin1String("stop")) return;
    p.save();
    const QPointF c = QRectF(rect()).center();
    // A state grows from 60 % to full size while it fades in, and the outgoing one runs the other
    // way. At a transition of 0.25 the old mark has opacity 0.75 and scale 0.9, the new one
    // opacity 0.25 and scale 0.7.
    const qreal scale = 0.6 + 0.4 * progress;
    p.translate(c);
    p.scale(scale, scale);
    p.setOpacity(progress);
    const qreal r = m_size / 2.0;
    // A white button (the phone's) carries a grey border and dark marks.
    const bool light = fill == QColor(Qt::white);
    p.setPen(light ? QPen(kBorder, 1) : QPen(Qt::NoPen));
    p.setBrush(fill);
    // The border is centred on the outline, so the radius gives up half a pixel to keep the 1
    // pixel line inside the widget.
    p.drawEllipse(QPointF(0, 0), r - (light ? 0.5 : 0), r - (light ? 0.5 : 0));
    if (key == QLatin1String("send")) {
        VectorIcon(QStringLiteral("icons/send_icon.svg"), light ? shared::AppColors::secondary.s2 : QColor(Qt::white),
                   r)
            .paint(p, QRectF(-r / 2, -r / 2, r, r));
    } else if (light) {
        // A red-outlined square inset by 30 % of the size.
        p.setPen(QPen(argb(0xFFCF2A2A), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(-r * 0.4, -r * 0.4, r * 0.8, r * 0.8), 2, 2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(-r * 0.3, -r * 0.3, r * 0.6, r * 0.6), 2, 2);
    }
    p.restore();
}

void ComposerActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = transition();
    // Old and new are painted over each other during the change; the old key is empty until a
    // second state has been set.
    if (t < 1 && !m_oldKey.isEmpty()) paintState(p, m_oldKey, m_oldFill, 1 - t);
    if (!m_widget) paintState(p, m_key, m_fill, t);
}

void ComposerActionButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

void ComposerActionButton::keyPressEvent(QKeyEvent* event) {
    if (!isActivationKey(event) || !m_onTap) return QWidget::keyPressEvent(event);
    m_onTap();
}

// ---- DesktopComposerWidget

DesktopComposerWidget::DesktopComposerWidget(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    // The controller is used throughout without a null check, so the owner must supply one and
    // keep it alive as long as the composer uses it.
    Q_ASSERT(m_options.controller);
    setObjectName(QStringLiteral("desktopComposer"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(24, 8, 24, 20);
    m_outer->setSpacing(6);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("composerBox"));
    m_outer->addWidget(m_box);
    m_boxLayout = new QVBoxLayout(m_box);
    m_boxLayout->setContentsMargins(10, 6, 6, 6);
    m_boxLayout->setSpacing(8);
    m_strip = new PendingPicturesStrip(m_box);
    m_boxLayout->addWidget(m_strip);
    m_row = new QHBoxLayout;
    m_row->setSpacing(0);
    m_row->setAlignment(Qt::AlignBottom);
    m_boxLayout->addLayout(m_row);

    auto* emoji = new ComposerIconButton(paintSmiley, shared::tr(QStringLiteral("add_emoji")), m_box);
    emoji->setObjectName(QStringLiteral("emojiButton"));
    emoji->onTap = [this, emoji] {
        if (m_options.onEmoji) m_options.onEmoji(emoji);
    };
    m_emoji = emoji;
    auto* attach = new ComposerIconButton(paintPlus, shared::tr(QStringLiteral("desktop_attach")), m_box);
    attach->setObjectName(QStringLiteral("attachButton"));
    attach->onTap = [this, attach] {
        if (m_options.onAttach) m_options.onAttach(attach);
    };
    m_attach = attach;

    ComposerTextField::Options field;
    field.hint = m_options.hint;
    field.minLines = 1;
    field.maxLines = 8;
    field.fontSize = 15;
    field.lineHeight = 1.4;
    // The field asks this before its own key handling; true means the key is used up and never
    // reaches the text.
    field.keyHandler = [this](QKeyEvent* event) { return onKey(event); };
    field.background = QColor(Qt::white);
    if (m_options.onPasteMedia)
        field.onPaste = [this]() -> QCoro::Task<bool> {
            // The handler is read at the time of the paste, since setOptions() may have replaced
            // or removed it. False lets the field do its ordinary paste.
            if (!m_options.onPasteMedia) co_return false;
            co_return co_await m_options.onPasteMedia();
        };
    m_field = new ComposerTextField(m_options.controller, std::move(field), m_box);
    // The field adds these margins to its height: one line of 15 * 1.4 = 21, plus 8 and 8, plus 2
    // makes about 39, close to the 40 of the buttons beside it.
    m_field->setContentsMargins(4, 8, 4, 8);
    m_action = new ComposerActionButton(40, kActionChangeMs, m_box);
    // Everything in the row is aligned to the bottom, so the buttons stay beside the last line
    // while the field grows.
    m_row->addWidget(m_emoji, 0, Qt::AlignBottom);
    m_row->addWidget(m_attach, 0, Qt::AlignBottom);
    m_row->addWidget(m_field, 1, Qt::AlignBottom);
    m_row->addSpacing(4);
    m_row->addWidget(m_action, 0, Qt::AlignBottom);
    // Subscribing comes after the action button is created, because updateAction() uses it on
    // every change of the text.
    m_textSubscription = m_options.controller->listen([this](const ComposerValue&) { updateAction(); }, this);
    apply();
}

DesktopComposerWidget::~DesktopComposerWidget() = default;

void DesktopComposerWidget::setOptions(Options options) {
    // The field and the text subscription were bound to the controller in the constructor and are
    // not rebound here, so new options must carry the same one.
    Q_ASSERT(options.controller == m_options.controller);
    m_options = std::move(options);
    apply();
}

bool DesktopComposerWidget::hasContent() const {
    // Text of nothing but white space does not count as content, in line with the trimmed text
    // that send() passes on.
    return !m_options.controller->text().trimmed().isEmpty() || !m_options.pictures.isEmpty() || m_options.hasDocuments;
}

void DesktopComposerWidget::send() {
    const QString text = m_options.controller->text().trimmed();
    // While onStop is set, Enter is still used up by onKey() but sends nothing, and the draft
    // stays in the field.
    if (!m_options.enabled || m_options.onStop || !hasContent()) return;
    if (m_options.onSend) m_options.onSend(text);
    // The trimmed text was copied out before this, so clearing cannot take it away from the
    // callback. The change also brings updateAction() to run through the subscription.
    m_options.controller->clear();
}

bool DesktopComposerWidget::onKey(QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                            Qt::MetaModifier | Qt::KeypadModifier);
    if (event->key() == Qt::Key_Up) {
        // The text is not trimmed here: even a single space keeps the Up key for moving the caret.
        if (!m_options.controller->text().isEmpty() || (mods & Qt::ShiftModifier) || !m_options.onEditLast)
            return false;
        return m_options.onEditLast();
    }
    // The main Enter key sends (and never breaks the line); the number pad's Enter is another key.
    if (event->key() == Qt::Key_Return && mods == Qt::NoModifier) {
        send();
        return true;
    }
    // Other keys go on to the text edit, among them Shift+Enter, which breaks the line there.
    return false;
}

// Brings the child widgets in line with the current options. It runs again on every setOptions(),
// so widgets of the owner are inserted into a layout just when the pointer differs from the one
// shown last, and the one replaced is hidden.
void DesktopComposerWidget::apply() {
    const bool recording = m_options.isRecording;
    // The header above the box.
    if (m_shownHeader != m_options.header) {
        if (m_shownHeader) m_shownHeader->hide();
        m_shownHeader = m_options.header;
        if (m_options.header) m_outer->insertWidget(0, m_options.header);
    }
    if (m_options.header) m_options.header->show();
    // The pending pictures and documents, hidden while recording.
    m_strip->setPictures(m_options.pictures);
    m_strip->setOnDelete(m_options.onDeleteImg);
    m_strip->setVisible(!recording && !m_options.pictures.isEmpty());
    if (m_shownAttachments != m_options.attachments) {
        if (m_shownAttachments) m_shownAttachments->hide();
        m_shownAttachments = m_options.attachments;
        // Index 0 is the picture strip, so the attachments land between it and the field row.
        if (m_options.attachments) m_boxLayout->insertWidget(1, m_options.attachments);
    }
    if (m_options.attachments) m_options.attachments->setVisible(!recording);
    // The field row.
    m_emoji->setVisible(!recording);
    m_attach->setVisible(!recording && bool(m_options.onAttach));
    // With no recording content to take its place, the field stays visible during a recording.
    m_field->setVisible(!recording || !m_options.recordingContent);
    m_field->setReadOnly(!m_options.enabled);
    m_field->setPlaceholderText(m_options.hint);
    if (m_shownRecording != m_options.recordingContent) {
        if (m_shownRecording) m_shownRecording->hide();
        m_shownRecording = m_options.recordingContent;
        if (m_options.recordingContent) {
            m_options.recordingContent->setFixedHeight(40);
            // Placed right after the field with the same stretch, so it fills the room the hidden
            // field leaves and the action button keeps its place.
            m_row->insertWidget(m_row->indexOf(m_field) + 1, m_options.recordingContent, 1);
        }
    }
    if (m_options.recordingContent) m_options.recordingContent->setVisible(recording);
    // The screen's buttons belong to the composer from now on, shown or not.
    for (QWidget* button : {m_options.idleActionButton, m_options.recordingActionButton})
        if (button && !button->parent()) {
            // A widget without a parent would be a window of its own, so it is hidden and then
            // adopted; setState() shows it when its turn comes.
            button->hide();
            button->setParent(m_action);
        }
    // Runs after the buttons have been adopted, as it may show one of them straight away.
    updateAction();
    updateGeometry();
}

void DesktopComposerWidget::updateAction() {
    // The order of the cases is the priority: the recording button, then stop, then send, then the
    // idle button. With an empty, enabled field and an idle button given, idle is shown; the first
    // visible character switches to send. Without an idle button, send stays even when there is
    // nothing to send, and send() then ignores the tap.
    if (m_options.isRecording && m_options.recordingActionButton) {
        m_action->setState(QStringLiteral("recording"), m_options.recordingActionButton, {}, {});
    } else if (m_options.onStop) {
        m_action->setState(QStringLiteral("stop"), nullptr, argb(0xFF1F2328), m_options.onStop,
                           shared::tr(QStringLiteral("stop")));
    } else if (hasContent() || !m_options.enabled || !m_options.idleActionButton) {
        m_action->setState(
            QStringLiteral("send"), nullptr, kSendGreen, [this] { send(); }, shared::tr(QStringLiteral("send")));
    } else {
        m_action->setState(QStringLiteral("idle"), m_options.idleActionButton, {}, {});
    }
}

void DesktopComposerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 pixel border on whole pixels, which keeps it crisp.
    const QRectF box = QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 14));
    // The shadow is the same shape, 2 pixels lower and painted first. It reaches below the box,
    // which is why this widget draws it inside its own margins and not the box widget.
    p.drawRoundedRect(box.translated(0, 2), 26, 26);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 26, 26);
}

}  // namespace shared
