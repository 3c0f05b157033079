#include "widgets/office_view.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVarLengthArray>
#include <QWindow>

#include "shared/theme/motion.h"
#include "shared/utils/paint_stamps.h"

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

double FrameTicker::now() const { return m_clock ? m_clock() : elapsed(); }

double FrameTicker::elapsed() const { return double(m_elapsed.nsecsElapsed()) / 1e6; }

void FrameTicker::add(QWidget* view) {
    if (shared::motion::animationsDisabled()) return;
    m_views.insert(view);
    if (!m_timer.isActive()) m_timer.start(kLoopFrameMs);
}

void FrameTicker::remove(QWidget* view) {
    m_views.remove(view);
    if (m_views.isEmpty()) m_timer.stop();
}

namespace {

// Whether a window shows: neither minimised nor covered.
bool windowShows(const QWidget* window) {
    if (window->isMinimized()) return false;
    const QWindow* handle = window->windowHandle();
    return !handle || handle->isExposed();
}

}  // namespace

bool FrameTicker::onScreen(const QWidget* view) { return view->isVisible() && windowShows(view->window()); }

void FrameTicker::tick() {
    bool shown = false;
    // The views share a window or two: whether each shows is asked once a frame.
    QVarLengthArray<std::pair<const QWidget*, bool>, 4> windows;
    const auto shows = [&windows](const QWidget* window) {
        for (const auto& [known, showing] : windows)
            if (known == window) return showing;
        windows.append({window, windowShows(window)});
        return windows.back().second;
    };
    for (QWidget* view : std::as_const(m_views))
        if (view->isVisible() && shows(view->window())) {
            if (auto* painted = qobject_cast<OfficeView*>(view))
                painted->advanceLoops();
            else
                view->update();
            shown = true;
        }
    // Nothing on screen (the window minimised or covered): only a look now and then whether it shows again.
    m_timer.setInterval(shown ? kLoopFrameMs : kHiddenCheckMs);
}

double Transition::clock() { return FrameTicker::instance().elapsed(); }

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

HoverFades::HoverFades(QWidget* widget, std::function<void()> changed)
    : QObject(widget), m_widget(widget), m_changed(std::move(changed)) {
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, &HoverFades::tick);
}

void HoverFades::changed() {
    if (m_changed)
        m_changed();
    else
        m_widget->update();
}

void HoverFades::tick() {
    changed();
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
        changed();
        return;
    }
    m_fades.insert(key, {on, from, Transition::clock(), ms});
    if (!m_frames.isActive()) m_frames.start();
}

// ---- Loop parts and layers ----

namespace {

// The paint of a layered view's still parts under way: the moving parts it
// meets are taken (first pass) or mark where the still parts are cut (second pass).
struct LayerPass {
    enum Kind { still, cut } kind = still;
    QRect viewRect;
    QList<LoopPart>* parts = nullptr;
    std::function<void(QPainter&)> cutHere;
};
LayerPass* g_pass = nullptr;
// The backdrop under the lone part a frame draws, while it draws it.
std::optional<QColor> g_frameBackdrop;

}  // namespace

void drawLoopPart(QPainter& p, const QRectF& bounds, double t, int frameMs, LoopPart::Draw draw, double endsAt,
                  bool round) {
    if (!g_pass || t >= endsAt || shared::motion::animationsDisabled()) {
        draw(p, t);
        return;
    }
    if (g_pass->kind == LayerPass::cut) {
        g_pass->cutHere(p);
        return;
    }
    LoopPart part;
    const QRect box = p.worldTransform().mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    part.shape = QRegion(box, round ? QRegion::Ellipse : QRegion::Rectangle) & g_pass->viewRect;
    part.area = part.shape.boundingRect();
    part.frameMs = frameMs;
    part.endsAt = endsAt;
    part.transform = p.worldTransform();
    part.opacity = p.opacity();
    part.draw = std::move(draw);
    // Kept even when it shows nowhere: the second pass cuts at every part the first one took.
    g_pass->parts->append(std::move(part));
}

bool takesLoopParts(const QPainter&) { return g_pass && !shared::motion::animationsDisabled(); }

std::optional<QColor> loopBackdrop() { return g_frameBackdrop; }

void drawLonePart(QPainter& p, const QRegion& region, double t, int frameMs, LoopPart::Draw draw) {
    if (!g_pass || shared::motion::animationsDisabled()) {
        draw(p, t);
        return;
    }
    if (g_pass->kind == LayerPass::cut) return;
    const QPointF shift = p.worldTransform().map(QPointF(0, 0));
    LoopPart part;
    part.alone = true;
    part.shape = region.translated(shift.toPoint()) & g_pass->viewRect;
    part.area = part.shape.boundingRect();
    part.frameMs = frameMs;
    part.transform = p.worldTransform();
    part.opacity = p.opacity();
    part.draw = std::move(draw);
    if (!part.area.isEmpty()) g_pass->parts->append(std::move(part));
}

// A layered view's pictures: the still parts whole, and for each group of
// moving parts that overlap, the still parts before, between and after them
// within the group's bounds.
struct OfficeView::Layers {
    struct Stack {
        QRegion region;
        QRect bounds;
        QList<int> parts;
        QList<QPixmap> between;  // one more than `parts`; empty for a part alone in its pixels
    };
    QSize size;
    qreal ratio = 1;
    bool still = false;  // animations disabled: every loop rests
    QPixmap whole;
    QList<LoopPart> parts;
    QList<Stack> stacks;
    QRegion area;
    // The pixels of the parts alone in them.
    QRegion lone;
    // The parts of one cadence come to a new frame together: what each cadence repaints, and its last frame.
    struct Cadence {
        int frameMs = 0;
        QRegion dirty;
        qint64 shownFrame = -1;
    };
    QList<Cadence> cadences;
    // The loop time from which the first part rests.
    double restsAt = std::numeric_limits<double>::infinity();
};

namespace {

QImage blankImage(const QSize& size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void startPaint(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Whether every pixel of a premultiplied picture is transparent.
bool isBlank(const QImage& image) {
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if (qAlpha(line[col]) != 0) return false;
    }
    return true;
}

// The view's rectangle `r` in device pixels.
QRect devicePixels(const QRect& r, qreal ratio) {
    const int left = int(std::floor(r.left() * ratio)), top = int(std::floor(r.top() * ratio));
    return {QPoint(left, top),
            QPoint(int(std::ceil((r.right() + 1) * ratio)) - 1, int(std::ceil((r.bottom() + 1) * ratio)) - 1)};
}

}  // namespace

OfficeView::OfficeView(QWidget* parent) : QWidget(parent), m_fades(new HoverFades(this, [this] { refresh(); })) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(&PhotoCache::instance(), &PhotoCache::arrived, this, [this] { refresh(); });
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
    if (m_layerTime) return *m_layerTime;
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

void OfficeView::setLayered(bool layered) {
    if (m_layered == layered) return;
    m_layered = layered;
    updateOpaque();
    refresh();
}

void OfficeView::setBackdrop(std::optional<QColor> backdrop) {
    m_backdrop = std::move(backdrop);
    updateOpaque();
    refresh();
}

void OfficeView::updateOpaque() {
    // Layered over its backdrop the view paints every pixel of what it repaints: the window paints nothing under it.
    setAttribute(Qt::WA_OpaquePaintEvent, m_layered && m_backdrop && m_backdrop->alpha() == 255);
}

void OfficeView::refresh() {
    m_layersStale = true;
    update();
}

QRegion OfficeView::loopArea() const { return m_layers && !m_layersStale ? m_layers->area : QRegion(); }

void OfficeView::advanceLoops() {
    if (!m_layered || m_layersStale || !m_layers) {
        update();
        return;
    }
    const double t = loopTime();
    // A part come to rest is painted with the still parts from now on.
    if (t >= m_layers->restsAt) {
        refresh();
        return;
    }
    QVarLengthArray<const Layers::Cadence*, 4> due;
    for (Layers::Cadence& cadence : m_layers->cadences) {
        const qint64 frame = qint64(std::floor(t / cadence.frameMs));
        if (frame == cadence.shownFrame) continue;
        cadence.shownFrame = frame;
        due.append(&cadence);
    }
    if (due.isEmpty()) return;
    // The areas of each cadence are added up once, with the layers: a frame adds up none.
    if (due.size() == m_layers->cadences.size())
        update(m_layers->area);
    else if (due.size() == 1)
        update(due.first()->dirty);
    else {
        QRegion dirty;
        for (const Layers::Cadence* cadence : due) dirty += cadence->dirty;
        update(dirty);
    }
}

void OfficeView::paintWhole(QPainter& painter) {
    m_hits.clear();
    paintView(painter);
    // The spot under the pointer may have moved with the new layout.
    if (m_hoveredIndex >= m_hits.size()) m_hoveredIndex = -1;
}

void OfficeView::paintLayers(qreal ratio) {
    ++m_layerPaints;
    // Both passes meet the same parts: they paint at one loop time.
    m_layerTime = loopTime();
    auto layers = std::make_unique<Layers>();
    layers->size = size();
    layers->ratio = ratio;
    layers->still = shared::motion::animationsDisabled();
    const QRect viewRect = rect();

    // The still parts whole; the moving parts they meet are taken.
    LayerPass pass;
    pass.viewRect = viewRect;
    pass.parts = &layers->parts;
    QImage whole = blankImage(size(), ratio);
    if (m_backdrop) whole.fill(*m_backdrop);
    {
        QPainter painter(&whole);
        startPaint(painter);
        g_pass = &pass;
        paintWhole(painter);
        g_pass = nullptr;
    }
    layers->whole = QPixmap::fromImage(whole);

    // Moving parts that share pixels with still ones, grouped where they overlap.
    QList<int> stacked;
    for (int i = 0; i < layers->parts.size(); ++i)
        if (!layers->parts[i].alone) stacked.append(i);
    QList<QList<int>> groups;
    QList<QRect> groupBounds;
    for (const int i : stacked) {
        if (layers->parts[i].area.isEmpty()) continue;
        QList<int> group{i};
        QRect bounds = layers->parts[i].area;
        for (int g = int(groups.size()) - 1; g >= 0; --g)
            if (groupBounds[g].intersects(bounds)) {
                group += groups.takeAt(g);
                bounds |= groupBounds.takeAt(g);
            }
        std::sort(group.begin(), group.end());
        groups.append(group);
        groupBounds.append(bounds);
    }
    // Merging groups may make bounds meet again.
    for (bool merged = true; merged;) {
        merged = false;
        for (int a = 0; a < groups.size() && !merged; ++a)
            for (int b = a + 1; b < groups.size() && !merged; ++b)
                if (groupBounds[a].intersects(groupBounds[b])) {
                    groups[a] += groups.takeAt(b);
                    std::sort(groups[a].begin(), groups[a].end());
                    groupBounds[a] |= groupBounds.takeAt(b);
                    merged = true;
                }
    }

    if (!groups.isEmpty()) {
        // The still parts again, cut at each stacked moving part: cut k holds what lies between parts k-1 and k.
        std::deque<QImage> cuts;
        cuts.push_back(blankImage(size(), ratio));
        if (m_backdrop) cuts.back().fill(*m_backdrop);
        QPainter painter(&cuts.back());
        startPaint(painter);
        LayerPass cut;
        cut.kind = LayerPass::cut;
        cut.viewRect = viewRect;
        cut.cutHere = [&](QPainter& p) {
            const QTransform transform = p.worldTransform();
            const qreal opacity = p.opacity();
            const QPen pen = p.pen();
            const QBrush brush = p.brush();
            const QFont font = p.font();
            p.end();
            cuts.push_back(blankImage(size(), ratio));
            p.begin(&cuts.back());
            startPaint(p);
            p.setWorldTransform(transform);
            p.setOpacity(opacity);
            p.setPen(pen);
            p.setBrush(brush);
            p.setFont(font);
        };
        g_pass = &cut;
        paintWhole(painter);
        g_pass = nullptr;
        painter.end();

        // Part i of the view is the k-th stacked part: between cut k and cut k + 1.
        QHash<int, int> order;
        for (int k = 0; k < stacked.size(); ++k) order.insert(stacked[k], k);
        const int cutCount = int(cuts.size());
        for (int g = 0; g < groups.size(); ++g) {
            Layers::Stack stack;
            stack.bounds = groupBounds[g];
            stack.parts = groups[g];
            for (const int i : stack.parts) stack.region += layers->parts[i].shape;
            const QRect pixels = devicePixels(stack.bounds, ratio);
            const QRectF within(QPointF(0, 0), QSizeF(pixels.size()) / ratio);
            // Outside the parts' pixels the still parts show as they are whole: the first piece holds them there.
            const QRegion outside = QRegion(within.toAlignedRect()) - stack.region.translated(-stack.bounds.topLeft());
            int from = 0;
            for (int n = 0; n <= stack.parts.size(); ++n) {
                const int to = n < stack.parts.size() ? order.value(stack.parts[n]) + 1 : cutCount;
                QImage piece(pixels.size(), QImage::Format_ARGB32_Premultiplied);
                piece.fill(Qt::transparent);
                {
                    QPainter q(&piece);
                    // Pixels to pixels: the piece takes its ratio once filled.
                    for (int c = from; c < std::min(to, cutCount); ++c)
                        q.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels.size())), cuts[c], QRectF(pixels));
                }
                piece.setDevicePixelRatio(ratio);
                {
                    QPainter q(&piece);
                    q.setClipRegion(outside);
                    q.setCompositionMode(QPainter::CompositionMode_Source);
                    if (n == 0)
                        q.drawImage(within, whole, QRectF(pixels));
                    else
                        q.fillRect(within, Qt::transparent);
                }
                // Most parts have nothing over them: a piece left blank is not drawn at each frame.
                const bool blank = isBlank(piece);
                stack.between.append(blank ? QPixmap() : QPixmap::fromImage(piece));
                from = to;
            }
            layers->stacks.append(stack);
        }
    }
    for (int i = 0; i < layers->parts.size(); ++i)
        if (layers->parts[i].alone) layers->stacks.prepend({layers->parts[i].shape, {}, {i}, {}});
    for (const Layers::Stack& stack : std::as_const(layers->stacks)) {
        const QRegion covered = stack.between.isEmpty() ? stack.region : QRegion(stack.bounds);
        layers->area += covered;
        if (stack.between.isEmpty()) layers->lone += stack.region;
        for (const int i : stack.parts) {
            const LoopPart& part = layers->parts[i];
            const int frameMs = std::max(1, part.frameMs);
            auto cadence = std::find_if(layers->cadences.begin(), layers->cadences.end(),
                                        [frameMs](const Layers::Cadence& c) { return c.frameMs == frameMs; });
            if (cadence == layers->cadences.end())
                cadence = layers->cadences.insert(layers->cadences.end(), {frameMs, {}, -1});
            cadence->dirty += part.alone ? part.shape : QRegion(part.area);
        }
    }
    for (const LoopPart& part : std::as_const(layers->parts)) layers->restsAt = std::min(layers->restsAt, part.endsAt);
    m_layerTime.reset();
    m_layers = std::move(layers);
    m_layersStale = false;
}

void OfficeView::paintFrame(QPainter& painter, const QRegion& region) {
    const Layers& layers = *m_layers;
    const QRegion still = region - layers.area;
    if (!still.isEmpty()) {
        painter.setClipRegion(still);
        shared::PaintStamps::blit(painter, QPointF(0, 0), layers.whole);
    }
    const double t = loopTime();
    auto drawPart = [&](const LoopPart& part) {
        painter.save();
        painter.setWorldTransform(part.transform);
        painter.setOpacity(part.opacity);
        part.draw(painter, t);
        painter.restore();
    };
    // A part alone in its pixels draws nowhere else.
    painter.setClipping(false);
    for (const Layers::Stack& stack : layers.stacks) {
        if (!stack.between.isEmpty()) continue;
        if (!stack.region.intersects(region)) continue;
        // On an opaque view the window paints nothing under the part: it paints the backdrop itself.
        if (testAttribute(Qt::WA_OpaquePaintEvent)) g_frameBackdrop = m_backdrop;
        drawPart(layers.parts[stack.parts.first()]);
        g_frameBackdrop.reset();
    }
    // The others over the still parts before them, under those after them; outside their pixels the first piece shows
    // the still parts whole.
    for (const Layers::Stack& stack : layers.stacks) {
        if (stack.between.isEmpty() || !region.intersects(stack.bounds)) continue;
        const QRegion clip = layers.lone.isEmpty() ? region & stack.bounds : (region & stack.bounds) - layers.lone;
        if (clip.isEmpty()) continue;
        painter.setClipRegion(clip);
        const QRect pixels = devicePixels(stack.bounds, layers.ratio);
        const QPointF at(pixels.left() / layers.ratio, pixels.top() / layers.ratio);
        for (int n = 0; n < stack.parts.size(); ++n) {
            if (!stack.between[n].isNull()) shared::PaintStamps::blit(painter, at, stack.between[n]);
            drawPart(layers.parts[stack.parts[n]]);
        }
        if (!stack.between.last().isNull()) shared::PaintStamps::blit(painter, at, stack.between.last());
    }
    painter.setClipping(false);
}

void OfficeView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    startPaint(painter);
    if (!m_layered) {
        paintWhole(painter);
        return;
    }
    // The ratio the painters draw at: the window's, or a picture's when the view is rendered into one.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    if (m_layersStale || !m_layers || m_layers->size != size() || !qFuzzyCompare(m_layers->ratio, ratio) ||
        m_layers->still != shared::motion::animationsDisabled())
        paintLayers(ratio);
    paintFrame(painter, event->region());
}

void OfficeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::LanguageChange:
        case QEvent::LocaleChange: refresh(); break;
        default: break;
    }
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
    if (changed) refresh();
}

void OfficeView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_cardHovered) {
        m_cardHovered = true;
        m_fades->set(kCardKey, true);
        refresh();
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
    refresh();
}

void OfficeView::leaveEvent(QEvent*) {
    if (m_cardHovered) m_fades->set(kCardKey, false);
    if (!m_hoveredName.isEmpty()) m_fades->set(hoverKey(m_hoveredName, m_hoveredOrdinal), false);
    m_tooltipTimer.stop();
    m_cardHovered = false;
    m_hoveredIndex = -1;
    m_hoveredName.clear();
    unsetCursor();
    refresh();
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
