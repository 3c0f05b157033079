#pragma once

#include <functional>
#include <optional>

#include <QAbstractScrollArea>
#include <QColor>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/controls/buttons/icon_button.h"
#include "shared/widgets/tap_area.h"
#include "widgets/painted_card.h"

namespace conversation::sheets {

QLabel* label(const QString& text, int weight, qreal size, const QColor& color, QWidget* parent);

// A round-cornered press area that calls `onTap` on a left click inside it,
// highlighting while pressed or under the pointer when `highlight` is set.
class TapArea : public shared::TapArea {
public:
    TapArea(std::function<void()> onTap, QWidget* parent, qreal radius = 10, bool highlight = true);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal m_radius;
    bool m_highlight;
};

// An icon of the assets ("icons/<icon>") in `color`, `iconSize` across and
// centred in a round-cornered button of a fixed size that highlights as a
// `TapArea` does; the mouse only.
class IconButton : public shared::IconButton {
public:
    IconButton(const QString& icon, QSize size, qreal iconSize, QColor color, std::function<void()> onTap,
               QWidget* parent);
};

// The frame of the chat screen's sheets: a background with the corners of its
// form (all four rounded by 16 inside the desktop dialog, the top two on a
// phone), the drag handle on phones only, an optional header (a bold title
// and a close button) and a column for the content.
class SheetFrame : public QWidget {
public:
    SheetFrame(QColor background, QMargins insets, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    // The 36 x 5 handle with `above` of space over what follows it.
    void addHandle(int below);
    // A header 48 high: the translated title and a 44 x 44 close button.
    IconButton* addHeader(const QString& titleKey, std::function<void()> onClose);
    bool inDialog() const { return m_dialog; }
    QWidget* handle() const { return m_handle; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_background;
    QVBoxLayout* m_column;
    QWidget* m_handle = nullptr;
    bool m_dialog = false;
};

// One line of a sheet's list: a person (a round photo or the initials of
// their name, then the name, and a selection mark when `chosen` is set), a
// section heading or a note under one.
struct SheetListRow {
    enum class Kind { Person, Heading, Note };
    Kind kind = Kind::Person;
    QString id;         // what a tap on the line reports; empty: it takes none
    QString text;       // the name, the heading or the note
    QString badgeName;  // whose initials; empty: the text's
    QString photoUrl;   // empty: the initials
    std::optional<bool> chosen;

    bool operator==(const SheetListRow&) const = default;
};

// How a sheet's list draws its people: the line's height, the picture's side
// and the initials' size, the name's weight and size, and the insets.
struct SheetListStyle {
    int rowHeight = 56;
    int picture = 40;
    qreal initialsSize = 15;
    int textWeight = 500;
    qreal textSize = 16;
    int left = 8;
    int right = 8;
    bool pressable = true;  // lines with an id highlight under the pointer
};

// The list of a sheet, painted in one viewport: only the lines in view are
// laid out and painted, and the pictures of lines far from view are not
// held, so a list of thousands opens and scrolls as one of ten.
class SheetList : public QAbstractScrollArea {
public:
    static constexpr int kHeadingHeight = 30;
    static constexpr int kNoteHeight = 26;

    SheetList(SheetListStyle style, std::function<void(const QString& id)> onTap, QWidget* parent = nullptr);

    // Keeps the scroll position where it can.
    void setRows(QList<SheetListRow> rows);
    const QList<SheetListRow>& rows() const { return m_rows; }
    // The line of `id` in the viewport's coordinates at the present scroll.
    std::optional<QRect> rowRect(const QString& id) const;
    QRect rowRect(int index) const;
    // Scrolls until the line is in view.
    void ensureVisible(int index);
    // The lines the last frame painted.
    int lastPaintedRows() const { return m_lastPainted; }
    int contentHeight() const { return m_tops.isEmpty() ? 0 : m_tops.last(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int heightOf(const SheetListRow& row) const;
    int indexAt(int y) const;  // in the content's coordinates; -1 past the end
    void updateScrollBar();
    void paintRow(QPainter& p, const SheetListRow& row, const QRect& box, bool highlighted);

    SheetListStyle m_style;
    std::function<void(const QString&)> m_onTap;
    QList<SheetListRow> m_rows;
    QList<int> m_tops;  // the top of each line, then the end
    shared::ChatPictures* m_pictures;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_lastPainted = 0;
};

}  // namespace conversation::sheets
