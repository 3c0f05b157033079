#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include "shared/theme/app_colors.h"
#include "shared/widgets/chat/chat_widget.h"

class QPainter;

// What the chat screen's painted cards share: their colours, fonts, wrapped
// text blocks and a card made of painting steps and named tap areas.
namespace conversation::cards {

constexpr QColor kAccent = shared::AppColors::secondary.s2;
constexpr QColor kDark = shared::AppColors::secondary.s7;
constexpr QColor kGrey = shared::AppColors::cards.grey;
constexpr QColor kLightGrey = shared::AppColors::cards.lightGrey;
constexpr QColor kBorder = shared::AppColors::cards.border;
constexpr QColor kPanel = shared::AppColors::cards.panel;
constexpr QColor kTrack = shared::AppColors::cards.track;

// The design system's typeface at a weight and a size in logical pixels.
QFont font(int weight, qreal pixels, bool italic = false);

// A text wrapped to a width, laid out once, with an ellipsis on its last
// line when `maxLines` cuts it.
class TextBlock {
public:
    struct Style {
        QFont font;
        QColor color;
        qreal lineHeight = 0;  // a factor of the font size; 0 keeps the font's own
        int maxLines = 0;      // 0: no limit
        Qt::Alignment align = Qt::AlignLeft;
    };

    TextBlock(const QString& text, Style style, qreal width);
    // The text followed by `tail` in its own font and colour, wrapping as one paragraph.
    TextBlock(const QString& text, Style style, const QString& tail, const QFont& tailFont, const QColor& tailColor,
              qreal width);

    QSizeF size() const { return m_size; }
    bool elided() const { return m_elided; }
    const QString& text() const { return m_text; }
    void paint(QPainter& painter, const QPointF& topLeft) const;

private:
    QString m_text;
    Style m_style;
    std::shared_ptr<QTextLayout> m_layout;
    qreal m_width = 0;
    QSizeF m_size;
    bool m_elided = false;
    int m_lines = 0;
    qreal m_step = 0;
};

// `a` moved towards `b` by `t` (0: a, 1: b), opaque.
QColor mix(const QColor& a, const QColor& b, qreal t);

void roundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                const std::optional<QColor>& border = std::nullopt, qreal borderWidth = 1);
// An icon of the assets ("icons/<file>") fitted into `box`, in `color`.
void paintIcon(QPainter& painter, const QString& file, const QRectF& box, const QColor& color);

// A card as painting steps in its own coordinates and the places that take
// taps, each with a name the tests and the pointing cursor use.
class PaintedCard {
public:
    struct Area {
        QString name;
        QRectF rect;
        std::function<void()> action;  // none: the place shows a tool tip only
        QString toolTip;
        std::function<void(const QPointF&)> pressedAt;  // told where a tap landed, before the action runs
    };

    void draw(std::function<void(QPainter&)> step) { m_steps.push_back(std::move(step)); }
    // Draws under everything drawn so far (a frame whose size is known last).
    void underlay(std::function<void(QPainter&)> step) { m_steps.insert(m_steps.begin(), std::move(step)); }
    // Draws a text block at a point.
    void text(std::shared_ptr<TextBlock> block, const QPointF& at);
    void area(QString name, const QRectF& rect, std::function<void()> action, QString toolTip = {});
    // Tells the named place where its taps land (an ink ripple's centre).
    void onPressedAt(const QString& name, std::function<void(const QPointF&)> pressedAt);

    QSizeF size;
    const std::vector<Area>& areas() const { return m_areas; }
    std::optional<QRectF> areaRect(const QString& name) const;
    void resizeArea(const QString& name, const QRectF& rect);
    // The texts painted, in order (what a person reads on the card).
    const QStringList& texts() const { return m_texts; }

    void paint(QPainter& painter, const QPointF& topLeft) const;
    // The chat list's element of the card: painting, taps and tool tips.
    shared::ChatElement element() const;

private:
    std::vector<std::function<void(QPainter&)>> m_steps;
    std::vector<Area> m_areas;
    QStringList m_texts;
};

}  // namespace conversation::cards
