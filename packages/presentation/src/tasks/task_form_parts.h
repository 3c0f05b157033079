#pragma once

#include <functional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "shared/widgets/tap_area.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace presentation::tasks_detail {

// The small parts the task forms share.
QLabel* fieldLabel(const QString& key, QWidget* parent);
QLineEdit* textField(const QString& hintKey, QWidget* parent);
QPlainTextEdit* textArea(const QString& hintKey, int minLines, int maxLines, QWidget* parent);
// The sheet's header: the title and, when `withClose`, a close button that pops the sheet.
QWidget* sheetHeader(const QString& titleKey, QWidget* sheet, QWidget** closeButton);
// "cancel" and the main button (`mainWeight` times as wide), side by side.
struct ButtonPair {
    QWidget* row = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* main = nullptr;
};
ButtonPair buttonPair(const QString& mainKey, int mainWeight, QWidget* parent);
// Styles the main button: filled, or pale while it cannot be pressed.
void styleMainButton(QPushButton* button, bool enabled);
// A rounded chip button with an icon and a text.
QPushButton* chipButton(QWidget* parent);
// A vertical scroll area whose content always takes the viewport's width.
QScrollArea* verticalScroll(QWidget* parent);
// A scrolling body on white: the scroll area, with `content` (named `name`) in it.
QWidget* scrollBody(QWidget* parent, const QString& name, QWidget** content);

// What a task screen shows where its tasks or lists failed to load:
// "tasks_load_error" and a "try_again" button that calls `onRetry`. Named
// "tasksLoadFailure", its button "tasksTryAgain".
QWidget* loadFailure(std::function<void()> onRetry, QWidget* parent, qreal textSize = 16);

// A painted control that runs its action on a click, Enter or Space, and
// follows the pointer for its hover look.
class Tappable : public shared::TapArea {
public:
    explicit Tappable(std::function<void()> onTap = {}, QWidget* parent = nullptr);
    bool tappable() const { return hasTap(); }
};

}  // namespace presentation::tasks_detail

#include <QLayout>

namespace presentation::tasks_detail {

// Lays its widgets out left to right, wrapping onto new lines.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent, int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> m_items;
    int m_spacing;
};

}  // namespace presentation::tasks_detail
