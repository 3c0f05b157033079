#pragma once

#include <functional>
#include <optional>

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QListView;
class QVBoxLayout;
class QVariantAnimation;

namespace crm {

class CrmClampedLabel;

// A column of a CRM board: a rounded frame that turns green (its border
// `highlightWidth` wide) while a card it takes hovers over it (over 160 ms),
// headed by a small square in the column's colour, its name on one line and
// a count badge; the rest of `column()` is the subclass's.
class CrmBoardColumn : public QWidget {
    Q_OBJECT
public:
    explicit CrmBoardColumn(qreal highlightWidth, QWidget* parent = nullptr);
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlightOn; }
    void setHead(const QString& name, const QColor& color);
    void setCount(const QString& count);
    QLabel* countBadge() const;
    // A list of cards as the boards show them: no frame, no selection, per
    // pixel, laid out in batches.
    static QListView* newCardList(const QString& objectName, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
    QWidget* m_square;
    CrmClampedLabel* m_name;
    QLabel* m_count;
    qreal m_highlightWidth;
    bool m_highlightOn = false;
    qreal m_highlight = 0;
    QVariantAnimation* m_fade = nullptr;
};

// Draws the dragged card under the pointer, raised and tilted: the tilted
// card and its shadow are drawn once into a picture, which every move only
// places again, repainting where it was and where it goes.
class CrmDragOverlay : public QWidget {
public:
    static constexpr qreal kTilt = 0.03;
    CrmDragOverlay(const QPixmap& card, QWidget* parent);
    void moveCard(QPointF topLeft);
    QRectF cardRect() const { return {m_topLeft, m_cardSize}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF shownRect() const { return m_around.translated(m_topLeft); }
    QSizeF m_cardSize;
    QRectF m_around;  // the tilted card and its shadow, from the card's top left
    QPixmap m_raised;
    QPointF m_topLeft;
};

struct CrmBoardDragArgs {
    int longPressMs = 500;
    // Runs `then` after `ms` on `context`: the timer of the edge turns.
    std::function<void(int ms, QObject* context, std::function<void()> then)> schedule;
    // The board's columns, where a card may be dropped.
    std::function<QList<CrmBoardColumn*>()> columns;
    // A press on row `row` of a column's list: the card's size when it is a
    // card that may be dragged (the page remembers it), else none.
    std::function<std::optional<QSizeF>(CrmBoardColumn* column, int row)> press;
    // The long press held: the drag starts (the page marks the card faint).
    std::function<void()> start;
    // Paints the remembered card into `rect`.
    std::function<void(QPainter& p, const QRectF& rect)> paint;
    // Whether the card may be dropped on `column` (not its own).
    std::function<bool(CrmBoardColumn* column)> accepts;
    // The index of the shown column and the number of columns; `turn` shows
    // another one, animated over `ms`.
    std::function<int()> index;
    std::function<void(int index, int ms)> turn;
    // Let go: over an accepting column, or none; the drag is over.
    std::function<void(CrmBoardColumn* target)> drop;
};

// A long press on a card of a board's column lists lifts it; it follows the
// pointer over the columns (the one under it that takes it is framed), turns
// the board when it is moved within 40 of a window edge (one column per
// 320 + 450 ms), and is dropped where it is let go.
class CrmBoardDrag : public QObject {
    Q_OBJECT
public:
    static constexpr int kEdgeTurnMs = 320;
    static constexpr int kEdgePauseMs = 450;

    CrmBoardDrag(QWidget* page, CrmBoardDragArgs args);
    ~CrmBoardDrag() override;
    // Listens to the presses on the list of `column`.
    void watch(CrmBoardColumn* column, QListView* list);
    bool dragging() const { return m_dragging; }
    QWidget* overlay() const { return m_overlay; }
    QRectF draggedRect() const;
    CrmBoardColumn* source() const { return m_pressColumn; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin(CrmBoardColumn* column, QListView* list, const QModelIndex& index, QPoint globalPos);
    void startDrag();
    void move(QPoint globalPos);
    void end(QPoint globalPos);
    void cancel();
    void turnAtEdge(QPoint globalPos);
    CrmBoardColumn* columnAt(QPoint globalPos) const;

    QWidget* m_page;
    CrmBoardDragArgs m_args;
    QTimer m_pressTimer;
    QPointer<CrmBoardColumn> m_pressColumn;
    QPoint m_pressAt;
    QPointF m_grabOffset;
    QSizeF m_cardSize;
    bool m_watchingApp = false;
    bool m_dragging = false;
    bool m_turning = false;
    QPointer<CrmDragOverlay> m_overlay;
    QPointer<CrmBoardColumn> m_hovered;
};

}  // namespace crm
