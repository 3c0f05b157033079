#include "widgets/office_view.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QToolTip>

#include "shared/theme/motion.h"

namespace office {

FrameTicker& FrameTicker::instance() {
    static FrameTicker* ticker = new FrameTicker();
    return *ticker;
}

FrameTicker::FrameTicker() {
    m_elapsed.start();
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

double FrameTicker::now() const { return m_clock ? m_clock() : double(m_elapsed.nsecsElapsed()) / 1e6; }

void FrameTicker::add(QWidget* view) {
    if (shared::motion::animationsDisabled()) return;
    m_views.insert(view);
    if (!m_timer.isActive()) m_timer.start();
}

void FrameTicker::remove(QWidget* view) {
    m_views.remove(view);
    if (m_views.isEmpty()) m_timer.stop();
}

void FrameTicker::tick() {
    for (QWidget* view : std::as_const(m_views)) view->update();
}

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

OfficeView::OfficeView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(&PhotoCache::instance(), &PhotoCache::arrived, this, [this] { update(); });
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
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = hitAt(help->pos());
        if (index >= 0 && !m_hits[index].tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), m_hits[index].tooltip, this, m_hits[index].rect.toRect(), 10000);
        else
            QToolTip::hideText();
        return true;
    }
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
    m_cardHovered = true;
    updateHover(event->position());
    update();
}

void OfficeView::leaveEvent(QEvent*) {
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
