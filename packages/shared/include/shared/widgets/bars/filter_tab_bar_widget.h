#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QWidget>

class QScrollArea;

namespace shared {

// The selected tab of a tab strip; owned by the screen, which listens to it.
class FilterTabController : public QObject {
    Q_OBJECT
public:
    explicit FilterTabController(int length, int initialIndex = 0, QObject* parent = nullptr);

    int index() const { return m_index; }
    int length() const { return m_length; }
    // Moves to `index` (clamped); tells indexChanged when it changed.
    void animateTo(int index);

signals:
    void indexChanged(int index);

private:
    int m_length;
    int m_index;
};

// One filter tab: the label and, when given, a count chip.
class FilterTabWidget : public QWidget {
    Q_OBJECT
public:
    FilterTabWidget(QString label, bool selected, std::optional<int> count = std::nullopt, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Scales the count chip (the caller's bounce); 1 when none is given.
    void setCount(std::optional<int> count);
    void setCountScale(qreal scale);
    std::optional<int> count() const { return m_count; }
    QString chipText() const { return m_count ? QString::number(*m_count) : QString(); }
    qreal labelWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_selected;
    std::optional<int> m_count;
    qreal m_countScale = 1;
};

// The filter tab strip: a scrollable row of tabs over a hairline, the
// selected one underlined, fading out at an edge that more tabs lie beyond.
// Tab reaches it with the focus ring on the selected tab. A click or the Left and Right keys move the
// controller; a FilterTabWidget's selected look follows the controller.
class FilterTabBarWidget : public QWidget {
    Q_OBJECT
public:
    FilterTabBarWidget(FilterTabController* controller, QList<QWidget*> tabs, QWidget* parent = nullptr);

    QList<QWidget*> tabs() const { return m_tabs; }
    // The underline's box in this widget's coordinates.
    QRectF indicatorRect() const;
    // The background the row fades into at an edge with more tabs beyond
    // it (white unless given).
    void setEdgeColor(const QColor& color);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();

    FilterTabController* m_controller;
    QList<QWidget*> m_tabs;
    QList<QWidget*> m_slots;
    QScrollArea* m_scroll;
    QWidget* m_indicator;
    QWidget* m_fade = nullptr;
};

}  // namespace shared
