/*
 * Provides two ways to start a new post: a closed bar that swaps with an inline composer box, and
 * a round button in the bottom right corner. The desktop widget shows either the bar or the box,
 * and place() and sizeHint() both rely on contentHeight() so that position and requested height
 * agree. Opening, closing and layout changes of the box lead to measure(), which passes a changed
 * height to the composer height callback. The round button's size is constant, so it reports its
 * height just once.
 */
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include "conversation_screens/post_editor/new_post_sheet.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace {

// Free space above and below the bar or box. sizeHint() adds both to the content height and
// place() keeps the same distances, so the two methods have to stay in step.
constexpr int kBoxAbove = 8;
constexpr int kBoxBelow = 20;

// The closed bar: an accent button with the edit icon and "new_post".
class NewPostBar : public sheets::TapArea {
public:
    NewPostBar(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent, 10, false) {
        setObjectName(QStringLiteral("bar"));
        m_text = shared::tr(QStringLiteral("new_post"));
        setFixedHeight(38);
    }
    QRect buttonRect() const {
        // Left padding 14, icon 18, gap 8 and right padding 16 around the text: a text 60 wide
        // gives 116. paintEvent() starts the text at 14 + 18 + 8 = 40, so a change here must be
        // repeated there.
        const int w = QFontMetrics(cards::font(700, 14)).horizontalAdvance(m_text) + 14 + 18 + 8 + 16;
        return QRect(0, 0, w, height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect button = buttonRect();
        cards::roundedBox(p, QRectF(button), 10, cards::kAccent);
        cards::paintIcon(p, QStringLiteral("header_edit.svg"), QRectF(14, (height() - 18) / 2.0, 18, 18), Qt::white);
        p.setFont(cards::font(700, 14));
        p.setPen(Qt::white);
        p.drawText(QRect(14 + 18 + 8, 0, button.width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // place() stretches the bar over the composer width while the button covers its left part,
        // so a release beside the button must not count as a tap.
        if (buttonRect().contains(event->position().toPoint())) TapArea::mouseReleaseEvent(event);
    }

private:
    QString m_text;
};

// Slides `incoming`, placed already, up from a quarter of its height below its place.
void slideUp(QWidget* incoming) {
    // Both ends derive from the position at the time of the call, so the geometry must be set
    // first. A widget 38 high starts 38 / 4 = 9 pixels lower.
    auto* slide = new QPropertyAnimation(incoming, "pos", incoming);
    slide->setDuration(shared::motion::duration(DesktopNewPostWidget::kSwitchMs));
    slide->setStartValue(incoming->pos() + QPoint(0, incoming->height() / 4));
    slide->setEndValue(incoming->pos());
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Fades `incoming` in while it slides up from a quarter of its height below its place.
void fadeIn(QWidget* incoming) {
    auto* effect = new QGraphicsOpacityEffect(incoming);
    incoming->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", incoming);
    fade->setDuration(shared::motion::duration(DesktopNewPostWidget::kSwitchMs));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Clearing the effect also deletes it, and the widget paints directly again instead of through
    // the effect.
    QObject::connect(fade, &QPropertyAnimation::finished, incoming,
                     [incoming] { incoming->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Prefers the height for the given width, since wrapped content grows as it narrows. The minimum
// is a floor: the bar's fixed height of 38 is also its minimum, so it never comes out lower.
int contentHeight(const QWidget* content, int width) {
    const int hint = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return std::max(hint, content->minimumHeight());
}

// The accent circle with the edit icon and its soft accent shadow, 8 to
// spare around it and 6 more below for the shadow.
class RoundPostButton : public QWidget {
public:
    RoundPostButton() {
        setFixedSize(NewPostButtonWidget::kSize + 16, NewPostButtonWidget::kSize + 22);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF button(8, 8, NewPostButtonWidget::kSize, NewPostButtonWidget::kSize);
        QColor shadow = cards::kAccent;
        // Eight overlapping ellipses share the opacity. The outermost ring is covered once, at
        // about 0.04, and the middle by all eight, at about 0.30, which gives a soft edge. The
        // largest reaches 8 + 6 = 14 below the circle, the space the fixed size leaves there.
        shadow.setAlphaF(0.35 / 8);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        for (int i = 8; i > 0; --i) p.drawEllipse(button.translated(0, 6).adjusted(-i, -i, i, i));
        p.setBrush(cards::kAccent);
        p.drawEllipse(button);
        cards::paintIcon(p, QStringLiteral("header_edit.svg"),
                         QRectF(button.center() - QPointF(12, 12), QSizeF(24, 24)), Qt::white);
    }
};

}  // namespace

DesktopNewPostWidget::DesktopNewPostWidget(NewPostSheet::Options options, std::function<void(qreal)> onComposerHeight,
                                           qreal widthFactor, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_onComposerHeight(std::move(onComposerHeight)),
      m_widthFactor(widthFactor) {
    setObjectName(QStringLiteral("desktopNewPost"));
    m_bar = new NewPostBar([this] { setOpen(true); }, this);
    place();
    // Queued, so the callback does not run inside the constructor.
    measureLater();
}

QSize DesktopNewPostWidget::sizeHint() const {
    QWidget* content = m_open && m_box ? static_cast<QWidget*>(m_box) : m_bar;
    const int w = std::max(1, int(width() * m_widthFactor));
    const int h = contentHeight(content, w);
    return {std::max(width(), 200), kBoxAbove + h + kBoxBelow};
}

void DesktopNewPostWidget::setOpen(bool open) {
    if (m_open == open) return;
    m_open = open;
    if (open) {
        // A copy is changed, so m_options keeps its own subtitle and onClose for the close branch
        // and for the next opening.
        NewPostSheet::Options options = m_options;
        options.inline_ = true;
        options.subtitle.reset();
        // The sheet calls this from its own code, so closing waits for the next turn of the event
        // loop instead of tearing the sheet down during the call.
        options.onClose = [this] { QTimer::singleShot(0, this, [this] { setOpen(false); }); };
        m_box = new NewPostSheet(std::move(options), this);
        m_box->installEventFilter(this);
        m_bar->hide();
        m_box->show();
        fadeIn(m_box);
    } else {
        // A closed box loses what was typed.
        if (m_box) m_box->deleteLater();
        m_box = nullptr;
        m_bar->show();
        fadeIn(m_bar);
        if (m_options.onClose) m_options.onClose();
    }
    // m_open and m_box are settled by now, so place() picks the new content. slideUp() reads the
    // position set here and must follow it.
    place();
    slideUp(m_open && m_box ? static_cast<QWidget*>(m_box) : m_bar);
    updateGeometry();
    QTimer::singleShot(kMeasureMs, this, [this] { measure(); });
}

void DesktopNewPostWidget::place() {
    QWidget* content = m_open && m_box ? static_cast<QWidget*>(m_box) : m_bar;
    const int w = std::max(1, int(width() * m_widthFactor));
    const int h = contentHeight(content, w);
    // Centred across and held 20 above the bottom edge. In a widget 300 high, content of 100
    // starts at y = 180; content of 290 would start at -10 and is kept at 8, running on downwards.
    content->setGeometry((width() - w) / 2, std::max(kBoxAbove, height() - kBoxBelow - h), w, h);
}

void DesktopNewPostWidget::resizeEvent(QResizeEvent*) { place(); }

bool DesktopNewPostWidget::eventFilter(QObject* watched, QEvent* event) {
    // The box grew or shrank (a line more, the mention list, the media strip).
    if (watched == m_box && event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
        measureLater();
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopNewPostWidget::measure() {
    const qreal height = sizeHint().height();
    // qFuzzyCompare() is relative and unreliable near zero, hence the 1 added to both sides. An
    // unchanged height is not reported again.
    if (m_reported && qFuzzyCompare(*m_reported + 1, height + 1)) return;
    m_reported = height;
    if (m_onComposerHeight) m_onComposerHeight(height);
}

void DesktopNewPostWidget::measureLater() {
    if (m_measureQueued) return;
    m_measureQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Requests made before the timer fires share one measurement. The flag is cleared first so
        // that a change caused by the callback can queue another.
        m_measureQueued = false;
        measure();
    });
}

NewPostButtonWidget::NewPostButtonWidget(std::function<void()> onTap, std::function<void(qreal)> onComposerHeight,
                                         QWidget* parent)
    : QWidget(parent), m_onComposerHeight(std::move(onComposerHeight)) {
    setObjectName(QStringLiteral("newPostButton"));
    // The round button shrinks a little while pressed.
    m_press = new shared::BouncingWidget(new RoundPostButton, std::move(onTap), true, this);
    m_press->setCursor(Qt::PointingHandCursor);
}

QRect NewPostButtonWidget::buttonRect() const {
    return QRect(width() - kMargin - kSize, height() - kMargin - kSize, kSize, kSize);
}

// The extra 8, 8, 8 and 14 match the shadow space in RoundPostButton, whose circle starts at (8,
// 8), so the circle itself lands exactly on buttonRect().
void NewPostButtonWidget::resizeEvent(QResizeEvent*) { m_press->setGeometry(buttonRect().adjusted(-8, -8, 8, 14)); }

void NewPostButtonWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_reported) return;
    m_reported = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_onComposerHeight) m_onComposerHeight(kSize + 2 * kMargin);
    });
}

}  // namespace conversation
