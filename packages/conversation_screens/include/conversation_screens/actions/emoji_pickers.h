#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "conversation_screens/actions/popup_menu.h"

namespace conversation {

// The design system's typeface falling back to the system's colour emoji.
QFont emojiFont(qreal pixels);

// The first entry of the phone message menu: six quick reactions, the
// user's own drawn on a teal fill. A tap closes the menu with "react:" and
// the emoji.
class ReactionPickerMenuEntry {
public:
    static const QStringList& quickEmoji();
    static QString valueFor(const QString& emoji);
    // The emoji of a "react:" value; none for any other value and for none.
    static std::optional<QString> emojiOf(const std::optional<QString>& value);
    // The entry never marks itself as the menu's current value.
    static bool represents(const std::optional<QString>&) { return false; }

    static PopupMenuEntry entry(QSet<QString> reacted);
};

// The row of quick reactions itself.
class ReactionPickerRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCircle = 40;

    ReactionPickerRow(QSet<QString> reacted, std::function<void(QString)> close, QWidget* parent = nullptr);
    // The circle of the i-th quick emoji, and whether it is drawn on the fill.
    QRect circleRect(int index) const;
    bool highlighted(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSet<QString> m_reacted;
    std::function<void(QString)> m_close;
};

// The grid of 96 emoji, 8 to a row, in a box 328 x 248 that scrolls.
class EmojiGridWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 328;
    static constexpr int kHeight = 248;
    static constexpr int kColumns = 8;
    static constexpr int kInset = 8;

    static const QStringList& emoji();

    explicit EmojiGridWidget(std::function<void(QString)> close, QWidget* parent = nullptr);
    // The cell of the emoji at `index` in the widget's coordinates now (scrolled).
    QRectF cellRect(int index) const;
    int hoveredIndex() const { return m_hover; }
    qreal scrollOffset() const { return m_scroll; }
    qreal maxScroll() const;
    void scrollTo(qreal offset);
    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int indexAt(const QPointF& point) const;

    std::function<void(QString)> m_close;
    qreal m_scroll = 0;
    int m_hover = -1;
};

// Where the picker is asked to open for an anchor whose top-left corner is
// at (x, y) in its navigator: its top 248 + 8 above the anchor.
QRect emojiPickerPosition(const QPoint& anchorTopLeft);

// Opens the emoji grid above `anchor` and completes with the emoji picked,
// none when it is dismissed.
QCoro::Task<std::optional<QString>> showEmojiPicker(QWidget* anchor);

}  // namespace conversation
