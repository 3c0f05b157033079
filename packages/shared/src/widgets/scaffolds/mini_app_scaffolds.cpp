/*
 * Builds the page frames of a mini app: a scrolling page, swipeable pages, a board of columns and
 * its progress strip. Sections are spaced into a column, with leading ones optionally pinned in a
 * band above the scrolling part. On first show a page looks for an enclosing MiniAppTabHost, hands
 * it the leading page header and rebuilds the band from what is left. MiniAppPagedView does the
 * swiping and shares the current page with its MiniAppPageController, while the paged and board
 * pages supply its contents.
 */
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"
#include "widgets/widget_parts.h"

namespace shared {

// Besides holding the child, the type serves as a mark: sectionGaps and spacedColumn recognise it
// and give it a smaller gap above and no side inset.
MiniAppFullBleed::MiniAppFullBleed(QWidget* child, QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    child->setParent(this);
    l->addWidget(child);
}

MiniAppTabHost::MiniAppTabHost(MiniAppHeaderHolder* header, QWidget* child, QWidget* parent)
    : QWidget(parent), m_header(header) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    child->setParent(this);
    l->addWidget(child);
}

// Finds the nearest host above the widget, starting at its parent, so a host does not find itself.
// Null in gives null out. The answer depends on the widget already sitting in its final tree,
// which is why the pages ask in showEvent and not in their constructors.
MiniAppTabHost* MiniAppTabHost::maybeOf(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<MiniAppTabHost*>(w)) return host;
    }
    return nullptr;
}

// Only sends the request. The connected MiniAppPagedView clamps the page, moves there and writes
// the new page back into the controller.
void MiniAppPageController::animateToPage(int page) { emit pageRequested(page); }

namespace mini_app {

// One gap per section, to go above it. With gap 16, a plain, a full-bleed and a plain section get
// 0, 12 and 16 scaled units. A gap below 4 makes the full-bleed entry negative, and spacedColumn
// then adds no spacing for it.
QList<qreal> sectionGaps(const QList<QWidget*>& sections, qreal gap) {
    QList<qreal> gaps;
    for (int i = 0; i < sections.size(); ++i) {
        if (i == 0)
            gaps << 0;
        else if (qobject_cast<MiniAppFullBleed*>(sections[i]))
            gaps << units::h(gap - 4);
        else
            gaps << units::h(gap);
    }
    return gaps;
}

// The top is half a gap because the pinned band ends with the other half; together they keep the
// header and the first section one gap apart. The bottom is 100 scaled units inside a tab host and
// 24 outside, plus safeBottom, which is added unscaled.
QMargins bodyPadding(bool insideHost, qreal gap, qreal safeBottom) {
    return QMargins(0, int(std::round(units::h(gap) / 2)), 0,
                    int(std::round((insideHost ? units::h(100) : units::h(24)) + safeBottom)));
}

// The outer edges of the board get 16 and the inner ones 5, so neighbouring columns stand 10
// apart. A single column is both first and last and gets 16 on both sides.
QMarginsF boardColumnPadding(int index, int count) {
    return QMarginsF(index == 0 ? units::h(16) : units::h(5), 0, index == count - 1 ? units::h(16) : units::h(5), 0);
}

}  // namespace mini_app

namespace {

// The sections, spaced and inset, in a column.
QWidget* spacedColumn(const QList<QWidget*>& sections, qreal gap, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(0, 0, 0, 0);
    // The gaps differ from section to section, so they go in as separate spacing items and the
    // layout's own spacing must stay 0.
    l->setSpacing(0);
    const QList<qreal> gaps = mini_app::sectionGaps(sections, gap);
    const int side = int(units::h(16));
    for (int i = 0; i < sections.size(); ++i) {
        if (gaps[i] > 0) l->addSpacing(int(std::round(gaps[i])));
        sections[i]->setParent(column);
        if (qobject_cast<MiniAppFullBleed*>(sections[i])) {
            l->addWidget(sections[i]);
        } else {
            // A layout has one set of margins for all its items, so a plain section gets its side
            // inset from a wrapper of its own, while full-bleed ones reach both edges.
            auto* inset = new QWidget(column);
            auto* il = new QVBoxLayout(inset);
            il->setContentsMargins(side, 0, side, 0);
            il->addWidget(sections[i]);
            l->addWidget(inset);
        }
    }
    return column;
}

// Fills itself with the page colour in paintEvent, so its background does not depend on a palette
// or on its parent.
class Band : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), MiniAppColors::page); }
};

// The bottom margin is the half gap that bodyPadding's top margin completes; change them together.
QWidget* pinnedHeader(const QList<QWidget*>& sections, qreal gap, QWidget* parent) {
    auto* band = new Band(parent);
    band->setObjectName(QStringLiteral("miniAppPinnedHeader"));
    auto* l = new QVBoxLayout(band);
    l->setContentsMargins(0, int(units::h(4)), 0, int(std::round(units::h(gap) / 2)));
    l->addWidget(spacedColumn(sections, gap, band));
    return band;
}

// Hands the leading page header to an enclosing tab host; gives back what the
// page itself still shows.
QList<QWidget*> handHeaderUp(QWidget* context, const QList<QWidget*>& sections) {
    MiniAppTabHost* host = MiniAppTabHost::maybeOf(context);
    // Only a MiniAppPageHeader in first place is handed up. In all other cases the list comes back
    // unchanged and the page keeps showing it.
    if (!host || sections.isEmpty() || !qobject_cast<MiniAppPageHeader*>(sections.first())) return sections;
    QPointer<QWidget> header = sections.first();
    // Detached at once, because adoptHeader deletes the old band next and a header still inside
    // would be deleted with it.
    header->setParent(nullptr);
    QPointer<MiniAppTabHost> guard(host);
    // The holder is set from the event loop, after the show event that led here has finished. By
    // then either widget may be gone, hence the two QPointers; the timer is also dropped if the
    // host dies first.
    QTimer::singleShot(0, host, [guard, header] {
        if (guard && header) guard->header()->set(header);
    });
    return sections.mid(1);
}

QScrollArea* verticalList(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, and grows to its height when the content is short.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    QPalette pal = scroll->palette();
    pal.setColor(QPalette::Window, MiniAppColors::page);
    scroll->setPalette(pal);
    scroll->viewport()->setPalette(pal);
    // Must come after setWidget, which switches the content's background filling on. Off again,
    // the page colour of the viewport shows through.
    content->setAutoFillBackground(false);
    return scroll;
}

QWidget* paddedBody(const QList<QWidget*>& sections, qreal gap, const QMargins& padding, QWidget* parent) {
    auto* body = new QWidget(parent);
    body->setObjectName(QStringLiteral("miniAppBody"));
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(padding);
    l->setSpacing(0);
    l->addWidget(spacedColumn(sections, gap, body));
    // Takes up the spare height, so short content stays at the top and its sections are not
    // stretched.
    l->addStretch();
    return body;
}

// The page's own header sections turn into the pinned band; inside a tab host
// the leading page header goes up to the host instead.
QWidget* adoptHeader(QWidget* page, QVBoxLayout* layout, QWidget* oldBand, const QList<QWidget*>& header, qreal gap) {
    const QList<QWidget*> left = handHeaderUp(page, header);
    // Deleting a widget deletes its children, so the remaining sections must move to the page
    // before the old band goes. The inset wrappers are left behind in the band; pinnedHeader makes
    // new ones.
    for (QWidget* section : left) section->setParent(page);  // out of the old band
    delete oldBand;
    // The null becomes the caller's m_band, so that it does not keep pointing at the deleted band.
    if (left.isEmpty()) return nullptr;
    QWidget* band = pinnedHeader(left, gap, page);
    layout->insertWidget(0, band);
    return band;
}

// The column of the paged pages: the pinned band of the header sections, when
// there are any, above whatever the page adds.
QVBoxLayout* pagedColumn(QWidget* page, const QList<QWidget*>& header, qreal gap, QWidget*& band) {
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (!header.isEmpty()) {
        band = pinnedHeader(header, gap, page);
        l->addWidget(band);
    }
    return l;
}

}  // namespace

// ---- MiniAppScrollPage ----

MiniAppScrollPage::MiniAppScrollPage(QList<QWidget*> sections, qreal gap, int pinnedCount, QWidget* parent)
    : QWidget(parent), m_header(sections.mid(0, pinnedCount)), m_gap(gap) {
    setObjectName(QStringLiteral("miniAppScrollPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, MiniAppColors::page);
    setPalette(pal);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_scroll =
        verticalList(paddedBody(sections.mid(pinnedCount), gap, mini_app::bodyPadding(false, gap), nullptr), this);
    l->addWidget(m_scroll, 1);
    if (!m_header.isEmpty()) {
        m_band = pinnedHeader(m_header, gap, this);
        l->insertWidget(0, m_band);
    }
}

QWidget* MiniAppScrollPage::body() const { return m_scroll->widget(); }

// The first show settles the matter, whether a host is found or not. It must not run twice:
// m_header still lists the section given to the host, and a second pass would detach it from
// there.
void MiniAppScrollPage::showEvent(QShowEvent*) {
    if (m_adopted) return;
    m_adopted = true;
    if (!MiniAppTabHost::maybeOf(this)) return;
    m_band = adoptHeader(this, static_cast<QVBoxLayout*>(layout()), m_band, m_header, m_gap);
    // The band is done, but the body was padded as if outside a host; this raises its bottom from
    // 24 to 100 scaled units.
    body()->layout()->setContentsMargins(mini_app::bodyPadding(true, m_gap));
}

// ---- MiniAppPagedView ----

MiniAppPagedView::MiniAppPagedView(MiniAppPageController* controller, QList<QWidget*> pages, bool padEnds,
                                   std::function<void(int)> onPageChanged, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_pages(std::move(pages)),
      m_padEnds(padEnds),
      m_onPageChanged(std::move(onPageChanged)) {
    setObjectName(QStringLiteral("miniAppPagedView"));
    for (QWidget* page : m_pages) {
        page->setParent(this);
        // Mouse events go to the widget under the pointer, so the view listens in on the pages and
        // on all the descendants they have at this point to notice a drag that starts on a button
        // or label.
        page->installEventFilter(this);
        for (QWidget* w : page->findChildren<QWidget*>()) w->installEventFilter(this);
    }
    if (m_controller) {
        // The inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs
        // low <= high.
        m_page = std::clamp(m_controller->m_page, 0, std::max(0, int(m_pages.size()) - 1));
        connect(m_controller, &MiniAppPageController::pageRequested, this, [this](int p) { goToPage(p, true); });
    }
}

int MiniAppPagedView::currentPage() const { return m_page; }

qreal MiniAppPagedView::pageWidth() const { return width() * (m_controller ? m_controller->viewportFraction() : 1.0); }

// The offset at which a page rests. At width 400 with three pages of 320, m_padEnds centres them:
// -40, 280, 600. Without it the ends stay flush with the view: 0, 320, and 560 instead of 640,
// because 960 - 400 is the furthest scroll.
qreal MiniAppPagedView::offsetOf(int page) const {
    const qreal pw = pageWidth();
    qreal offset = page * pw - (m_padEnds ? (width() - pw) / 2 : 0);
    if (!m_padEnds) offset = std::clamp(offset, 0.0, std::max(0.0, m_pages.size() * pw - width()));
    return offset;
}

// Any page number is allowed and gets clamped, so callers may pass current plus or minus one.
// m_page and the controller change at once, before an animation has run, and m_onPageChanged is
// called only for a real change. Going to the current page still moves m_offset back to its
// resting place.
void MiniAppPagedView::goToPage(int page, bool animated, int durationMs) {
    page = std::clamp(page, 0, std::max(0, int(m_pages.size()) - 1));
    const bool changed = page != m_page;
    m_page = page;
    if (m_controller) m_controller->m_page = page;
    const qreal target = offsetOf(page);
    if (animated) {
        QPointer<MiniAppPagedView> self(this);
        widget_parts::animate(this, m_offset, target, durationMs, QEasingCurve::OutCubic, [self](qreal v) {
            if (!self) return;
            self->m_offset = v;
            self->place();
        });
    } else {
        m_offset = target;
        place();
    }
    if (changed && m_onPageChanged) m_onPageChanged(page);
}

void MiniAppPagedView::resizeEvent(QResizeEvent*) {
    // Offsets are in pixels and depend on the width, so the old one would leave the pages between
    // two positions.
    m_offset = offsetOf(m_page);
    place();
}

void MiniAppPagedView::place() {
    const qreal pw = pageWidth();
    for (int i = 0; i < m_pages.size(); ++i) {
        const int x = int(std::round(i * pw - m_offset));
        m_pages[i]->setGeometry(x, 0, int(std::round(pw)), height());
        // Only pages in view are shown.
        m_pages[i]->setVisible(x < width() && x + pw > 0);
    }
}

// Ends a drag at the nearest page, or one further for a short but clear drag. With pages 320 wide,
// a 70 px drag is nearer to the old page but passes 320 / 5 = 64, so it moves on. At either end
// goToPage clamps the step.
void MiniAppPagedView::settle() {
    const qreal pw = pageWidth();
    if (pw <= 0) return;
    int nearest = m_page;
    qreal best = 1e9;
    for (int i = 0; i < m_pages.size(); ++i) {
        const qreal d = std::abs(offsetOf(i) - m_offset);
        if (d < best) best = d, nearest = i;
    }
    // A drag of a fifth of a page is enough to move on.
    const qreal moved = m_offset - offsetOf(m_page);
    if (nearest == m_page && std::abs(moved) > pw / 5) nearest = m_page + (moved > 0 ? 1 : -1);
    goToPage(nearest, true);
}

// Press and move are passed on, so the widgets beneath still work. An event that a child ignores
// goes to its parent and may come through here again: a repeated press stores the same values, and
// a release finds m_dragging already cleared, so settle runs once.
bool MiniAppPagedView::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                // Global coordinates, because the events come from different widgets and the pages
                // move under the pointer during the drag.
                m_dragStartX = me->globalPosition().x();
                m_dragStartOffset = m_offset;
            }
            break;
        }
        case QEvent::MouseMove: {
            if (!m_dragging) break;
            auto* me = static_cast<QMouseEvent*>(event);
            const qreal dx = me->globalPosition().x() - m_dragStartX;
            // Movements up to 8 px count as a shaky click and leave the pages in place.
            if (std::abs(dx) > 8) {
                // Moving the pointer left raises the offset. The pages can be pulled a third of a
                // page past either end; settle brings them back.
                m_offset = std::clamp(m_dragStartOffset - dx, offsetOf(0) - pageWidth() / 3,
                                      offsetOf(int(m_pages.size()) - 1) + pageWidth() / 3);
                place();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                if (std::abs(m_offset - m_dragStartOffset) > 8) {
                    settle();
                    return true;  // a drag is no click
                }
            }
            break;
        default: break;
    }
    return false;
}

void MiniAppPagedView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Only a mainly sideways turn changes the page, one page per event. Vertical turns go to the
    // base class and so on to the parent.
    if (std::abs(delta.x()) > std::abs(delta.y()) && delta.x() != 0) {
        goToPage(m_page + (delta.x() < 0 ? 1 : -1), true);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

// ---- MiniAppPagedScrollPage ----

MiniAppPagedScrollPage::MiniAppPagedScrollPage(MiniAppPagedScrollArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("miniAppPagedScrollPage"));
    QVBoxLayout* l = pagedColumn(this, m_args.header, m_args.gap, m_band);
    QList<QWidget*> pages;
    for (int i = 0; i < m_args.pageCount; ++i) {
        QList<QWidget*> sections = m_args.pageSections ? m_args.pageSections(this, i) : QList<QWidget*>{};
        QScrollArea* list =
            verticalList(paddedBody(sections, m_args.gap, mini_app::bodyPadding(false, m_args.gap), nullptr), nullptr);
        list->setObjectName(m_args.storageKey + u'_' + QString::number(i));
        m_lists << list;
        // wrapPage may put the list inside another widget, which then serves as the page. m_lists
        // keeps the list itself, so pageScrollView and showEvent reach it either way.
        pages << (m_args.wrapPage ? m_args.wrapPage(this, i, list) : list);
    }
    m_view = new MiniAppPagedView(m_args.controller, pages, false, m_args.onPageChanged, this);
    l->addWidget(m_view, 1);
}

// A page outside the range gives null.
QScrollArea* MiniAppPagedScrollPage::pageScrollView(int page) const { return m_lists.value(page); }

void MiniAppPagedScrollPage::showEvent(QShowEvent*) {
    if (m_adopted) return;
    m_adopted = true;
    if (!MiniAppTabHost::maybeOf(this)) return;
    m_band = adoptHeader(this, static_cast<QVBoxLayout*>(layout()), m_band, m_args.header, m_args.gap);
    for (QScrollArea* list : m_lists)
        list->widget()->layout()->setContentsMargins(mini_app::bodyPadding(true, m_args.gap));
}

// ---- MiniAppBoardPage ----

MiniAppBoardPage::MiniAppBoardPage(MiniAppBoardArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("miniAppBoardPage"));
    QVBoxLayout* l = pagedColumn(this, m_args.header, m_args.gap, m_band);
    const QMargins insets = mini_app::bodyPadding(false, m_args.gap);
    QList<QWidget*> columns;
    for (int i = 0; i < m_args.columnCount; ++i) {
        auto* column = new QWidget();
        column->setObjectName(QStringLiteral("boardColumn%1").arg(i));
        auto* cl = new QVBoxLayout(column);
        const QMarginsF pad = mini_app::boardColumnPadding(i, m_args.columnCount);
        // The bottom inset is not applied here but passed to columnBuilder, so the column's own
        // content decides where that space goes.
        cl->setContentsMargins(int(std::round(pad.left())), insets.top(), int(std::round(pad.right())), 0);
        if (m_args.columnBuilder) cl->addWidget(m_args.columnBuilder(this, i, insets.bottom()));
        columns << column;
    }
    m_view = new MiniAppPagedView(m_args.controller, columns, false, m_args.onPageChanged, this);
    l->addWidget(m_view, 1);
}

// Unlike the scrolling pages, this replaces only the band; the bottom inset went to the builders
// at construction.
void MiniAppBoardPage::showEvent(QShowEvent*) {
    if (m_adopted) return;
    m_adopted = true;
    if (!MiniAppTabHost::maybeOf(this)) return;
    m_band = adoptHeader(this, static_cast<QVBoxLayout*>(layout()), m_band, m_args.header, m_args.gap);
}

// ---- MiniAppBoardStrip ----

namespace {
// One bar of the strip. Its look is a height in unscaled units and a colour. The widget is 26
// units tall, far more than the bar of 4 or 6, which makes it easier to tap.
class Segment : public QWidget {
public:
    Segment(std::pair<qreal, QColor> look, QWidget* parent) : QWidget(parent), m_look(look) {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(int(std::round(units::h(20) + units::h(6))));
    }
    std::function<void()> onTap;

    // Moves to `look` over 220 ms.
    void animateTo(std::pair<qreal, QColor> look) {
        // Starts from the look shown now, so a change in the middle of an animation goes on from
        // there without a jump.
        const auto from = m_look;
        if (from == look) return;
        QPointer<Segment> self(this);
        widget_parts::animate(this, 0, 1, 220, QEasingCurve::Linear, [self, from, look](qreal t) {
            if (!self) return;
            // Height and the four colour channels move in a straight line: from 4 to 6, t = 0.5
            // gives 5.
            const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
            self->m_look = {mix(from.first, look.first),
                            QColor::fromRgbF(float(mix(from.second.redF(), look.second.redF())),
                                             float(mix(from.second.greenF(), look.second.greenF())),
                                             float(mix(from.second.blueF(), look.second.blueF())),
                                             float(mix(from.second.alphaF(), look.second.alphaF())))};
            // Sets the exact target, so that rounding in the mix leaves nothing behind and the
            // equality test above works next time.
            if (t >= 1) self->m_look = look;
            self->update();
        });
    }
    const std::pair<qreal, QColor>& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal h = units::h(m_look.first);
        // 1.5 units are left free on both sides, which puts 3 between neighbouring bars.
        const QRectF bar(units::h(1.5), (height() - h) / 2, width() - 2 * units::h(1.5), h);
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.second);
        p.drawRoundedRect(bar, units::r(3), units::r(3));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Releasing outside the segment cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) onTap();
    }

private:
    std::pair<qreal, QColor> m_look;
};
}  // namespace

MiniAppBoardStrip::MiniAppBoardStrip(MiniAppBoardStripArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("miniAppBoardStrip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* segs = new QHBoxLayout();
    segs->setSpacing(0);
    for (int i = 0; i < m_args.colors.size(); ++i) {
        auto* seg = new Segment(segmentLook(i), this);
        seg->setObjectName(QStringLiteral("segment%1").arg(i));
        seg->onTap = [this, i] {
            // A tap is only reported; the strip keeps its look until setCurrent is called.
            if (m_args.onSelect) m_args.onSelect(i);
        };
        segs->addWidget(seg, 1);
        m_segments << seg;
    }
    row->addLayout(segs, 1);
    row->addSpacing(int(units::w(12)));
    m_title = new QLabel(m_args.titles.value(m_args.current), this);
    m_title->setObjectName(QStringLiteral("stripTitle"));
    MiniAppText::small({.color = MiniAppColors::ink, .weight = 700}).applyTo(m_title);
    row->addWidget(m_title);
    row->addSpacing(int(units::w(6)));
    m_position = new QLabel(positionText(), this);
    m_position->setObjectName(QStringLiteral("stripPosition"));
    MiniAppText::tiny({.weight = 500}).applyTo(m_position);
    row->addWidget(m_position);
}

void MiniAppBoardStrip::setCurrent(int current) {
    if (current == m_args.current) return;
    m_args.current = current;
    // m_args.current must be set before this, since segmentLook reads it. Going from 1 to 3,
    // segment 1 shrinks to 4, segment 2 gains its colour and segment 3 grows and gains its own;
    // segment 0 already matches and starts no animation.
    for (int i = 0; i < m_segments.size(); ++i) static_cast<Segment*>(m_segments[i])->animateTo(segmentLook(i));
    m_title->setText(m_args.titles.value(current));
    m_position->setText(positionText());
}

// Gives the look on screen, which may be halfway through an animation. The index must belong to an
// existing segment.
std::pair<qreal, QColor> MiniAppBoardStrip::shownLook(int index) const {
    return static_cast<const Segment*>(m_segments.value(index))->look();
}

// Segments up to the current one have their own colour, later ones the inactive colour, and the
// current one is taller. With current 1 of three: 4 in colour, 6 in colour, 4 inactive.
std::pair<qreal, QColor> MiniAppBoardStrip::segmentLook(int i) const {
    const qreal height = i == m_args.current ? 6 : 4;
    const QColor fill = i <= m_args.current ? m_args.colors.value(i) : MiniAppColors::inactive;
    return {height, fill};
}

QString MiniAppBoardStrip::positionText() const {
    // Counts from one, so current 0 of four titles reads 1/4. The total comes from the titles,
    // while the number of bars comes from the colours.
    return QStringLiteral("%1/%2").arg(m_args.current + 1).arg(m_args.titles.size());
}

}  // namespace shared
