#include "widgets/office_view.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QToolTip>
#include <QWindow>

#include "shared/theme/motion.h"

namespace office {

FrameTicker& FrameTicker::instance() {
    static FrameTicker* ticker = new FrameTicker();
    return *ticker;
}

FrameTicker::FrameTicker() {
    m_elapsed.start();
    m_timer.setInterval(kLoopFrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

double FrameTicker::now() const { return m_clock ? m_clock() : double(m_elapsed.nsecsElapsed()) / 1e6; }

void FrameTicker::add(QWidget* view) {
    if (shared::motion::animationsDisabled()) return;
    m_views.insert(view);
    if (!m_timer.isActive()) m_timer.start(kLoopFrameMs);
}

void FrameTicker::remove(QWidget* view) {
    m_views.remove(view);
    if (m_views.isEmpty()) m_timer.stop();
}

bool FrameTicker::onScreen(const QWidget* view) {
    if (!view->isVisible()) return false;
    const QWidget* window = view->window();
    if (window->isMinimized()) return false;
    const QWindow* handle = window->windowHandle();
    return !handle || handle->isExposed();
}

void FrameTicker::tick() {
    bool shown = false;
    for (QWidget* view : std::as_const(m_views))
        if (onScreen(view)) {
            view->update();
            shown = true;
        }
    // Nothing on screen (the window minimised or covered): only a look now and then whether it shows again.
    m_timer.setInterval(shown ? kLoopFrameMs : kHiddenCheckMs);
}

double Transition::clock() {
    static QElapsedTimer elapsed;
    if (!elapsed.isValid()) elapsed.start();
    return double(elapsed.nsecsElapsed()) / 1e6;
}

void Transition::start() {
    m_duration = shared::motion::animationsDisabled() ? 0 : shared::motion::duration(m_ms);
    m_startedAt = clock();
}

double Transition::value() const {
    if (!started()) return 0;
    const double p = m_duration <= 0 ? 1.0 : (clock() - m_startedAt) / m_duration;
    return p >= 1 ? 1.0 : m_curve.valueForProgress(std::max(p, 0.0));
}

QEasingCurve hoverCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1, 1));
    return curve;
}

QEasingCurve easeCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    return curve;
}

namespace {

QString hoverKey(const QString& name, int index) { return name + QChar(0x1F) + QString::number(index); }
const QString kCardKey = QStringLiteral("\x1F card");

}  // namespace

PhotoCache& PhotoCache::instance() {
    static PhotoCache* cache = new PhotoCache();
    return *cache;
}

std::optional<QPixmap> PhotoCache::photo(const QString& address) {
    if (auto it = m_photos.constFind(address); it != m_photos.constEnd()) return *it;
    if (m_asked.contains(address)) return std::nullopt;
    m_asked.insert(address);
    const QUrl url(address);
    if (url.isLocalFile()) {
        QPixmap loaded;
        if (loaded.load(url.toLocalFile())) m_photos.insert(address, loaded);
        return m_photos.contains(address) ? std::optional<QPixmap>(loaded) : std::nullopt;
    }
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return std::nullopt;
    if (!m_network) m_network = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        QPixmap loaded;
        if (reply->error() == QNetworkReply::NoError && loaded.loadFromData(reply->readAll())) {
            m_photos.insert(address, loaded);
            Q_EMIT arrived();
        }
    });
    return std::nullopt;
}

HoverFades::HoverFades(QWidget* widget) : QObject(widget), m_widget(widget) {
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, &HoverFades::tick);
}

void HoverFades::tick() {
    m_widget->update();
    const double now = Transition::clock();
    bool moving = false;
    for (auto it = m_fades.begin(); it != m_fades.end();) {
        const bool done = now - it->at >= it->ms;
        moving = moving || !done;
        if (done && !it->on)
            it = m_fades.erase(it);
        else
            ++it;
    }
    if (!moving) m_frames.stop();
}

double HoverFades::amount(const QString& key) const {
    const auto it = m_fades.constFind(key);
    if (it == m_fades.constEnd()) return 0;
    const double p = it->ms <= 0 ? 1.0 : std::clamp((Transition::clock() - it->at) / it->ms, 0.0, 1.0);
    if (p >= 1) return it->on ? 1.0 : 0.0;
    static const QEasingCurve curve = hoverCurve();
    const double eased = curve.valueForProgress(p);
    return it->on ? it->from + (1 - it->from) * eased : it->from * (1 - eased);
}

void HoverFades::set(const QString& key, bool on) {
    const double from = amount(key);
    const int ms = shared::motion::animationsDisabled() ? 0 : shared::motion::duration(120);
    if (ms <= 0) {
        if (on)
            m_fades.insert(key, {true, 1, 0, 0});
        else
            m_fades.remove(key);
        m_widget->update();
        return;
    }
    m_fades.insert(key, {on, from, Transition::clock(), ms});
    if (!m_frames.isActive()) m_frames.start();
}

OfficeView::OfficeView(QWidget* parent) : QWidget(parent), m_fades(new HoverFades(this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(&PhotoCache::instance(), &PhotoCache::arrived, this, [this] { update(); });
    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setTimerType(Qt::PreciseTimer);
    m_tooltipTimer.setInterval(kTooltipDelayMs);
    connect(&m_tooltipTimer, &QTimer::timeout, this, &OfficeView::showTooltip);
}

double OfficeView::hoverAmount(const QString& name, int index) const { return m_fades->amount(hoverKey(name, index)); }

double OfficeView::cardHoverAmount() const { return m_fades->amount(kCardKey); }

void OfficeView::showTooltip() {
    const int index = hitAt(m_pointer);
    if (index < 0 || m_hits[index].tooltip.isEmpty() || !underMouse()) return;
    QToolTip::showText(mapToGlobal(m_pointer.toPoint()), m_hits[index].tooltip, this, m_hits[index].rect.toRect(),
                       10000);
}

OfficeView::~OfficeView() { FrameTicker::instance().remove(this); }

std::optional<Hit> OfficeView::hit(const QString& name, int index) const {
    int seen = 0;
    for (const Hit& h : m_hits)
        if (h.name == name && seen++ == index) return h;
    return std::nullopt;
}

const Hit* OfficeView::hovered() const {
    return m_hoveredIndex >= 0 && m_hoveredIndex < m_hits.size() ? &m_hits[m_hoveredIndex] : nullptr;
}

bool OfficeView::isHovered(const QString& name, int index) const {
    return m_hoveredName == name && m_hoveredOrdinal == index;
}

double OfficeView::loopTime() const {
    if (m_bornAt < 0) return 0;
    return FrameTicker::instance().now() - m_bornAt;
}

void OfficeView::setAnimates(bool animates) {
    m_animates = animates;
    if (m_bornAt < 0 && animates) m_bornAt = FrameTicker::instance().now();
    const bool want = animates && isVisible();
    if (want == m_subscribed) return;
    m_subscribed = want;
    if (want)
        FrameTicker::instance().add(this);
    else
        FrameTicker::instance().remove(this);
}

void OfficeView::paintEvent(QPaintEvent*) {
    m_hits.clear();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintView(painter);
    // The spot under the pointer may have moved with the new layout.
    if (m_hoveredIndex >= m_hits.size()) m_hoveredIndex = -1;
}

bool OfficeView::event(QEvent* event) {
    // Tooltips come from the view's own rest timer, not the style's delay.
    if (event->type() == QEvent::ToolTip) return true;
    return QWidget::event(event);
}

int OfficeView::hitAt(const QPointF& position) const {
    for (int i = 0; i < m_hits.size(); ++i)
        if (m_hits[i].hoverable && m_hits[i].rect.contains(position)) return i;
    return -1;
}

void OfficeView::updateHover(const QPointF& position) {
    const int index = hitAt(position);
    QString name;
    int ordinal = 0;
    if (index >= 0) {
        name = m_hits[index].name;
        for (int i = 0; i < index; ++i)
            if (m_hits[i].name == name) ++ordinal;
    }
    const bool changed = index != m_hoveredIndex || name != m_hoveredName || ordinal != m_hoveredOrdinal;
    if (name != m_hoveredName || ordinal != m_hoveredOrdinal) {
        if (!m_hoveredName.isEmpty()) m_fades->set(hoverKey(m_hoveredName, m_hoveredOrdinal), false);
        if (!name.isEmpty()) m_fades->set(hoverKey(name, ordinal), true);
    }
    // The tooltip waits for the pointer to rest on its spot.
    m_pointer = position;
    if (index >= 0 && !m_hits[index].tooltip.isEmpty()) {
        if (changed) QToolTip::hideText();
        m_tooltipTimer.start();
    } else {
        m_tooltipTimer.stop();
        if (changed) QToolTip::hideText();
    }
    m_hoveredIndex = index;
    m_hoveredName = name;
    m_hoveredOrdinal = ordinal;
    if (index >= 0 && m_hits[index].tap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (changed) update();
}

void OfficeView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_cardHovered) {
        m_cardHovered = true;
        m_fades->set(kCardKey, true);
        update();
    }
    updateHover(event->position());
    QWidget::mouseMoveEvent(event);
}

void OfficeView::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position();
    event->accept();
}

void OfficeView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) return;
    m_pressed = false;
    const int index = hitAt(event->position());
    if (index < 0 || !m_hits[index].rect.contains(m_pressAt)) return;
    // The tap may rebuild or delete this view: run it from a copy.
    const std::function<void()> tap = m_hits[index].tap;
    if (tap) tap();
}

void OfficeView::enterEvent(QEnterEvent* event) {
    if (!m_cardHovered) m_fades->set(kCardKey, true);
    m_cardHovered = true;
    updateHover(event->position());
    update();
}

void OfficeView::leaveEvent(QEvent*) {
    if (m_cardHovered) m_fades->set(kCardKey, false);
    if (!m_hoveredName.isEmpty()) m_fades->set(hoverKey(m_hoveredName, m_hoveredOrdinal), false);
    m_tooltipTimer.stop();
    m_cardHovered = false;
    m_hoveredIndex = -1;
    m_hoveredName.clear();
    unsetCursor();
    update();
}

void OfficeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setAnimates(m_animates);
}

void OfficeView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_subscribed) {
        m_subscribed = false;
        FrameTicker::instance().remove(this);
    }
}

}  // namespace office
