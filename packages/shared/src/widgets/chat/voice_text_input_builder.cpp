#include "shared/widgets/chat/voice_text_input_builder.h"
#include "shared/theme/motion.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/composer_text_field.h"

namespace shared {

namespace {
constexpr int kCarouselHeight = PictureCarousel::kThumb + 12;
constexpr int kCarouselEnds = 12;
constexpr int kCarouselGap = 4;
}  // namespace

// ---- PictureCarousel

PictureCarousel::PictureCarousel(QWidget* parent) : QWidget(parent), m_decoded(new ChatPictures(this)) {
    setObjectName(QStringLiteral("pictureCarousel"));
    m_clock.start();
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, &PictureCarousel::tick);
    connect(m_decoded, &ChatPictures::pictureReady, this, qOverload<>(&QWidget::update));
}

QList<PendingPicture> PictureCarousel::shown() const {
    QList<PendingPicture> out;
    for (const Item& item : m_items) out << item.picture;
    return out;
}

void PictureCarousel::sync(const QList<PendingPicture>& pictures) {
    const qint64 now = m_clock.elapsed();
    auto holds = [](const QList<PendingPicture>& list, const PendingPicture& p) {
        for (const PendingPicture& q : list)
            if (q.id == p.id) return true;
        return false;
    };
    for (int i = 0; i < pictures.size(); ++i) {
        bool present = false;
        for (const Item& item : m_items) present = present || (!item.leaving && item.picture.id == pictures[i].id);
        if (present) continue;
        m_items.insert(qMin<qsizetype>(i, m_items.size()), Item{pictures[i], now, false});
        ++m_insertions;
    }
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_items[i].leaving || holds(pictures, m_items[i].picture)) continue;
        m_items[i].leaving = true;
        m_items[i].startedMs = now;
        ++m_removals;
    }
    if (animating()) m_frames.start();
    updateGeometry();
    update();
}

qreal PictureCarousel::factorOf(const Item& item) const {
    const qreal t = qBound<qreal>(0, qreal(m_clock.elapsed() - item.startedMs) / kAnimationMs, 1);
    const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    return item.leaving ? 1 - eased : eased;
}

bool PictureCarousel::animating() const {
    for (const Item& item : m_items)
        if (m_clock.elapsed() - item.startedMs < kAnimationMs) return true;
    return false;
}

void PictureCarousel::tick() {
    // Pictures that have shrunk away leave the copy.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i)
        if (m_items[i].leaving && m_clock.elapsed() - m_items[i].startedMs >= kAnimationMs) m_items.removeAt(i);
    if (!animating()) m_frames.stop();
    updateGeometry();
    update();
}

std::optional<QRect> PictureCarousel::itemRect(int i) const {
    if (i < 0 || i >= m_items.size()) return std::nullopt;
    qreal x = kCarouselEnds;
    for (int k = 0; k < i; ++k) x += (kThumb + kCarouselGap) * factorOf(m_items[k]);
    const qreal w = kThumb * factorOf(m_items[i]);
    return QRect(qRound(x), 12, qRound(w), kThumb);
}

QSize PictureCarousel::sizeHint() const { return {200, m_items.isEmpty() ? 0 : kCarouselHeight}; }

void PictureCarousel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = *itemRect(i);
        if (r.width() <= 0) continue;
        p.save();
        p.setOpacity(factorOf(m_items[i]));
        QPainterPath clip;
        clip.addRoundedRect(r, 12, 12);
        p.setClipPath(clip);
        const QImage* image = m_decoded->picture(m_items[i].picture.path, (QSizeF(kThumb, kThumb) * ratio).toSize());
        if (image) {
            const QSizeF s = image->size();
            const qreal side = qMin(s.width(), s.height());
            p.drawImage(r, *image, QRectF((s.width() - side) / 2, (s.height() - side) / 2, side, side));
        } else {
            p.fillRect(r, argb(0xFFE9ECEF));
        }
        p.setClipping(false);
        p.setPen(QPen(QColor(0, 0, 0, 20), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // The close mark.
        const QPointF c(r.right() - 8, r.top() + 8);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(0xFF1F2328));
        p.drawEllipse(c, 7, 7);
        p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
        p.drawLine(c + QPointF(2.5, -2.5), c + QPointF(-2.5, 2.5));
        p.restore();
    }
    m_decoded->endFrame();
}

void PictureCarousel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].leaving || !itemRect(i)->contains(event->position().toPoint())) continue;
        // A picture without an id cannot be removed from here.
        if (m_items[i].picture.id && m_onDelete) m_onDelete(*m_items[i].picture.id);
        return;
    }
}

// ---- VoiceTextInputBuilder

VoiceTextInputBuilder::VoiceTextInputBuilder(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    Q_ASSERT(m_options.viewItem.controller);
    setObjectName(QStringLiteral("phoneComposer"));
    setAttribute(Qt::WA_TranslucentBackground);
    const bool outlined = m_options.outlined;
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(outlined ? 32 : 24, 8, outlined ? 32 : 16, 8);
    m_outer->setSpacing(6);
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    m_outer->addLayout(inputRow);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("composerBox"));
    inputRow->addWidget(m_box, 1);
    m_column = new QVBoxLayout(m_box);
    m_column->setContentsMargins(outlined ? 4 : 10, 0, 4, 4);
    m_column->setSpacing(0);
    m_carousel = new PictureCarousel(m_box);
    m_column->addWidget(m_carousel);
    m_fieldRow = new QHBoxLayout;
    m_fieldRow->setSpacing(4);
    m_column->addLayout(m_fieldRow);

    ComposerTextField::Options field;
    field.hint = m_options.viewItem.hint.value_or(shared::tr(QStringLiteral("type_message")));
    field.minLines = 1;
    field.maxLines = 12;
    field.fontSize = 16;
    field.lineHeight = 1.3;
    field.fontWeight = outlined ? 400 : 500;
    if (m_options.onPaste)
        field.onPaste = [this]() -> QCoro::Task<bool> {
            if (!m_options.onPaste) co_return false;
            co_return co_await m_options.onPaste();
        };
    m_field = new ComposerTextField(m_options.viewItem.controller, std::move(field), m_box);
    m_field->setContentsMargins(outlined ? 12 : 4, 10, 4, 8);
    m_fieldRow->addWidget(m_field, 1, Qt::AlignBottom);
    const int action = outlined ? int(actionSize) : 46;
    m_action = new ComposerActionButton(action, kActionChangeMs, this);
    if (outlined) {
        m_fieldRow->addWidget(m_action, 0, Qt::AlignBottom);
    } else {
        inputRow->addWidget(m_action, 0, Qt::AlignBottom);
    }
    m_inputFade = new QGraphicsOpacityEffect(m_field);
    m_inputFade->setOpacity(1);
    m_field->setGraphicsEffect(m_inputFade);
    m_recordingFade = new QVariantAnimation(this);
    m_recordingFade->setDuration(motion::duration(kRecordingFadeMs));
    connect(m_recordingFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal shown = v.toReal();
        m_inputFade->setOpacity(1 - shown);
        if (m_shownRecording)
            if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_shownRecording->graphicsEffect()))
                effect->setOpacity(shown);
    });
    m_textSubscription = m_options.viewItem.controller->listen([this](const ComposerValue&) { updateAction(); }, this);
    apply();
}

VoiceTextInputBuilder::~VoiceTextInputBuilder() = default;

void VoiceTextInputBuilder::setOptions(Options options) {
    Q_ASSERT(options.viewItem.controller == m_options.viewItem.controller && options.outlined == m_options.outlined);
    m_options = std::move(options);
    apply();
}

bool VoiceTextInputBuilder::showsRecording() const {
    return m_options.outlined && m_options.isRecording && m_options.recordingContent;
}

void VoiceTextInputBuilder::submit() {
    const QString text = m_options.viewItem.controller->text().trimmed();
    if (!m_options.enabled || (text.isEmpty() && !m_options.viewItem.hasPendingContent())) return;
    // While a send is in progress nothing happens.
    if (m_options.viewItem.isSending) return;
    if (m_options.onSend) m_options.onSend(text);
    m_options.viewItem.controller->clear();
}

void VoiceTextInputBuilder::place(QPointer<QWidget>& slot, QWidget* widget,
                                  const std::function<void(QWidget*)>& insert) {
    if (slot == widget) return;
    if (slot) slot->hide();
    slot = widget;
    if (widget) insert(widget);
}

void VoiceTextInputBuilder::apply() {
    const bool outlined = m_options.outlined;
    // The hint follows the page (a conversation's name arrives after it opened).
    m_field->setPlaceholderText(m_options.viewItem.hint.value_or(shared::tr(QStringLiteral("type_message"))));
    place(m_shownHeader, m_options.header, [this](QWidget* w) { m_outer->insertWidget(0, w); });
    if (m_options.header) m_options.header->show();
    place(m_shownTopBar, outlined ? nullptr : m_options.topBar,
          [this](QWidget* w) { m_outer->insertWidget(m_outer->count() - 1, w); });
    if (m_shownTopBar) m_shownTopBar->show();
    m_carousel->sync(m_options.viewItem.pictures);
    m_carousel->setOnDelete(m_options.onDeleteImg);
    place(m_shownAttachments, m_options.attachments, [this](QWidget* w) { m_column->insertWidget(1, w); });
    if (m_options.attachments) m_options.attachments->show();
    place(m_shownPrefix, m_options.prefixIcon, [this](QWidget* w) {
        m_fieldRow->insertWidget(0, w, 0, Qt::AlignBottom);
        // Drawn before the field, so reached before it with Tab.
        QWidget::setTabOrder(m_field->previousInFocusChain(), w);
        QWidget::setTabOrder(w, m_field);
    });
    m_field->setReadOnly(!m_options.enabled);
    // The recording bar fades in over the field.
    place(m_shownRecording, m_options.recordingContent, [this](QWidget* w) {
        w->setGraphicsEffect(new QGraphicsOpacityEffect(w));
        w->setFixedHeight(int(actionSize));
        m_fieldRow->insertWidget(m_fieldRow->indexOf(m_field) + 1, w, 1, Qt::AlignBottom);
    });
    const bool recording = showsRecording();
    m_field->setVisible(!recording);
    if (m_options.prefixIcon) m_options.prefixIcon->setVisible(!recording);
    if (m_shownRecording) m_shownRecording->setVisible(recording);
    const qreal target = recording ? 1 : 0;
    if (m_recordingFade->endValue().isValid() ? m_recordingFade->endValue().toReal() != target : recording) {
        m_recordingFade->stop();
        m_recordingFade->setStartValue(1 - target);
        m_recordingFade->setEndValue(target);
        m_recordingFade->start();
    }
    // The screen's buttons belong to the composer from now on, shown or not.
    for (QWidget* button : {m_options.idleActionButton, m_options.recordingActionButton})
        if (button && !button->parent()) {
            button->hide();
            button->setParent(m_action);
        }
    updateAction();
    updateGeometry();
}

void VoiceTextInputBuilder::updateAction() {
    const auto& item = m_options.viewItem;
    auto send = [this] { submit(); };
    if (!m_options.outlined) {
        if (item.isSending) {
            m_action->setState(QStringLiteral("stop"), nullptr, Qt::white, m_options.onStop);
        } else {
            m_action->setState(QStringLiteral("send"), nullptr, Qt::white, send);
        }
        return;
    }
    if (m_options.isRecording && m_options.recordingActionButton) {
        m_action->setState(QStringLiteral("recording"), m_options.recordingActionButton, {}, {});
    } else if (item.isSending) {
        m_action->setState(QStringLiteral("stop"), nullptr, Qt::white, m_options.onStop);
    } else if (!item.controller->text().trimmed().isEmpty() || item.hasPendingContent() ||
               !m_options.idleActionButton) {
        m_action->setState(QStringLiteral("send"), nullptr, shared::AppColors::secondary.s2, send);
    } else {
        m_action->setState(QStringLiteral("idle"), m_options.idleActionButton, {}, {});
    }
}

void VoiceTextInputBuilder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_options.outlined ? qMin<qreal>(28, box.height() / 2) : qMin<qreal>(24, box.height() / 2);
    p.setPen(m_options.outlined ? QPen(argb(0xFFE5E7EB), 1) : QPen(Qt::NoPen));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, radius, radius);
}

}  // namespace shared
