#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "shared/framework/rx.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace shared {

// Marks a section that spans the full width and takes a smaller gap above.
class MiniAppFullBleed : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppFullBleed(QWidget* child, QWidget* parent = nullptr);
};

// The holder through which a page inside a tab hands its header up.
using MiniAppHeaderHolder = Rx<QPointer<QWidget>>;

// Wraps the page of one tab of a tabbed mini-app: the page hands its header
// to `header` instead of showing it; the tabbed page shows the holder's value.
class MiniAppTabHost : public QWidget {
    Q_OBJECT
public:
    MiniAppTabHost(MiniAppHeaderHolder* header, QWidget* child, QWidget* parent = nullptr);
    MiniAppHeaderHolder* header() const { return m_header; }
    // The nearest host enclosing `widget`, or null.
    static MiniAppTabHost* maybeOf(const QWidget* widget);

private:
    MiniAppHeaderHolder* m_header;
};

namespace mini_app {
// Gaps before each section in logical pixels: none before the first, gap h
// before others, (gap - 4) h before a full-bleed section.
QList<qreal> sectionGaps(const QList<QWidget*>& sections, qreal gap);
// Body padding: top gap h / 2; bottom 24h (100h inside a tab host) plus the
// safe-area bottom.
QMargins bodyPadding(bool insideHost, qreal gap, qreal safeBottom = 0);
// Column padding of a board: 16h at the outer edges, 5h between columns.
QMarginsF boardColumnPadding(int index, int count);
}  // namespace mini_app

// The paged views' position: the current page and the share of the width one
// page takes. Owned by the caller.
class MiniAppPageController : public QObject {
    Q_OBJECT
public:
    explicit MiniAppPageController(qreal viewportFraction = 1.0, QObject* parent = nullptr)
        : QObject(parent), m_fraction(viewportFraction) {}
    int page() const { return m_page; }
    qreal viewportFraction() const { return m_fraction; }
    void animateToPage(int page);

signals:
    void pageRequested(int page);

private:
    friend class MiniAppPagedView;
    int m_page = 0;
    qreal m_fraction;
};

// One scrolling list of sections under a pinned header band.
class MiniAppScrollPage : public QWidget {
    Q_OBJECT
public:
    MiniAppScrollPage(QList<QWidget*> sections, qreal gap, int pinnedCount = 1, QWidget* parent = nullptr);
    QWidget* pinnedBand() const { return m_band; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* body() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QWidget*> m_header;
    qreal m_gap;
    QWidget* m_band = nullptr;
    QScrollArea* m_scroll = nullptr;
    bool m_adopted = false;
};

class MiniAppPagedView;

struct MiniAppPagedScrollArgs {
    QList<QWidget*> header;
    MiniAppPageController* controller = nullptr;
    int pageCount = 0;
    std::function<QList<QWidget*>(QWidget* context, int page)> pageSections;
    std::function<void(int page)> onPageChanged;
    // Wraps a page's scroll view (for instance in the pull-to-refresh control).
    std::function<QWidget*(QWidget* context, int page, QScrollArea* scrollView)> wrapPage;
    QString storageKey;
    qreal gap = 16;
};

// A row of scrolling lists paged sideways, each keeping its own offset.
class MiniAppPagedScrollPage : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppPagedScrollPage(MiniAppPagedScrollArgs args, QWidget* parent = nullptr);
    MiniAppPagedView* pagedView() const { return m_view; }
    QScrollArea* pageScrollView(int page) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    MiniAppPagedScrollArgs m_args;
    QWidget* m_band = nullptr;
    MiniAppPagedView* m_view = nullptr;
    QList<QScrollArea*> m_lists;
    bool m_adopted = false;
};

struct MiniAppBoardArgs {
    QList<QWidget*> header;
    MiniAppPageController* controller = nullptr;
    int columnCount = 0;
    std::function<QWidget*(QWidget* context, int column, qreal bottomInset)> columnBuilder;
    std::function<void(int column)> onPageChanged;
    qreal gap = 14;
};

// A board of columns paged sideways; first and last columns sit at the edges.
class MiniAppBoardPage : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppBoardPage(MiniAppBoardArgs args, QWidget* parent = nullptr);
    MiniAppPagedView* pagedView() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    MiniAppBoardArgs m_args;
    QWidget* m_band = nullptr;
    MiniAppPagedView* m_view = nullptr;
    bool m_adopted = false;
};

// The horizontally paged view of the scaffolds: drag or wheel sideways, it
// settles on the nearest page and reports it.
class MiniAppPagedView : public QWidget {
    Q_OBJECT
public:
    MiniAppPagedView(MiniAppPageController* controller, QList<QWidget*> pages, bool padEnds,
                     std::function<void(int)> onPageChanged, QWidget* parent = nullptr);
    int currentPage() const;
    QList<QWidget*> pages() const { return m_pages; }
    // Animated over `durationMs` (an ease-out cubic curve) or at once.
    void goToPage(int page, bool animated, int durationMs = 250);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    qreal pageWidth() const;
    qreal offsetOf(int page) const;
    void place();
    void settle();

    QPointer<MiniAppPageController> m_controller;
    QList<QWidget*> m_pages;
    bool m_padEnds;
    std::function<void(int)> m_onPageChanged;
    qreal m_offset = 0;
    int m_page = 0;
    bool m_dragging = false;
    qreal m_dragStartX = 0;
    qreal m_dragStartOffset = 0;
};

struct MiniAppBoardStripArgs {
    QStringList titles;
    QList<QColor> colors;
    int current = 0;
    std::function<void(int)> onSelect;
};

// The board's progress strip: one segment per column, coloured up to the
// shown one, then its title and the position text.
class MiniAppBoardStrip : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppBoardStrip(MiniAppBoardStripArgs args, QWidget* parent = nullptr);
    // Segment i's bar: its height in h units and its fill.
    std::pair<qreal, QColor> segmentLook(int index) const;
    QString positionText() const;
    QList<QWidget*> segments() const { return m_segments; }
    // Shows another column: heights and colours move over 220 ms.
    void setCurrent(int current);
    // Segment i's bar as painted now (mid-animation included).
    std::pair<qreal, QColor> shownLook(int index) const;

private:
    MiniAppBoardStripArgs m_args;
    QList<QWidget*> m_segments;
    QLabel* m_title = nullptr;
    QLabel* m_position = nullptr;
};

}  // namespace shared
