#pragma once

#include <functional>

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "widgets/painted_card.h"

namespace conversation::sheets {

QLabel* label(const QString& text, int weight, qreal size, const QColor& color, QWidget* parent);

// A round-cornered press area that calls `onTap` on a left click inside it,
// highlighting while pressed or under the pointer when `highlight` is set.
class TapArea : public QWidget {
public:
    TapArea(std::function<void()> onTap, QWidget* parent, qreal radius = 10, bool highlight = true);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    qreal m_radius;
    bool m_highlight;
    bool m_pressed = false;
};

// An icon button of a fixed size with the icon centred.
class IconButton : public TapArea {
public:
    IconButton(QString icon, QSize size, qreal iconSize, QColor color, std::function<void()> onTap, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    qreal m_iconSize;
    QColor m_color;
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

}  // namespace conversation::sheets
