#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "conversation_screens/pickers/colleague_picker_controller.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace shared {
class ChatPictures;
}

namespace conversation {

class PickerCard;

using ColleagueStatusLabel = std::function<std::optional<QString>(const ColleagueViewItem&)>;

// How one colleague row is drawn: 60 high, the avatar (40), the name over
// the subtitle, and at the end a selection mark, a status text or a chevron.
// A row with a status text is drawn at half opacity.
struct ColleagueRowDelegate {
    static constexpr int kRowHeight = 60;
    enum class Trailing { chevron, selected, unselected, status };
    struct Look {
        Trailing trailing = Trailing::chevron;
        QString status;
        bool divider = false;
        bool hovered = false;
        const QImage* photo = nullptr;  // the round photo, when decoded
    };
    static void paint(QPainter& painter, const QRect& rect, const ColleagueViewItem& item, const Look& look);
    // The avatar's box in a row of `rect`.
    static QRect avatarBox(const QRect& rect);
};

// The rows of a picker: one painted view over the controller's model. Only
// the rows in the exposed area are drawn; a tap on an enabled row calls
// `onTap`.
class ColleagueListView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        ColleaguePickerController* controller = nullptr;
        bool multiSelect = false;
        std::function<void(const ColleagueViewItem&)> onTap;
        ColleagueStatusLabel statusLabel;
    };
    explicit ColleagueListView(Args args, QWidget* parent = nullptr);

    // The row's look as it is drawn now.
    ColleagueRowDelegate::Look lookOf(int row) const;
    QRect rowRect(int row) const {
        return QRect(0, row * ColleagueRowDelegate::kRowHeight, width(), ColleagueRowDelegate::kRowHeight);
    }
    int rowAt(const QPoint& point) const;
    int rowOf(const QString& id) const;
    int rowCount() const { return int(m_model->size()); }
    const ColleagueViewItem& itemAt(int row) const { return m_model->at(row); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rowsChanged();

    Args m_args;
    ColleagueListModel* m_model;
    shared::ChatPictures* m_pictures;
    int m_pressed = -1;
    int m_hovered = -1;
};

// The chips of the selected colleagues, in pick order, wrapped onto lines;
// a tap on a chip removes it.
class SelectedChipsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChipHeight = 32;
    static constexpr int kGap = 8;

    SelectedChipsView(ColleaguePickerController* controller, QWidget* parent = nullptr);
    // Each chip's box and the colleague it shows, for the current width.
    QList<QPair<QRect, ColleagueViewItem>> chips() const { return layoutFor(width()); }
    // The text of a chip: the first word of the name.
    static QString chipText(const ColleagueViewItem& item) { return firstWord(item.name); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QPair<QRect, ColleagueViewItem>> layoutFor(int width) const;
    ColleaguePickerController* m_controller;
};

// A small turning circle, 22 x 22 with a stroke of 2, 24 above and below.
class PickerLoader : public QWidget {
public:
    explicit PickerLoader(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_turn;
    int m_angle = 0;
};

struct ColleaguePickerBodyArgs {
    ColleaguePickerController* controller = nullptr;
    bool multiSelect = false;
    std::function<void(const ColleagueViewItem&)> onTap;
    QList<QWidget*> leading;
    bool autofocus = false;
    ColleagueStatusLabel statusLabel;
};

// The scrolling body of every picker screen: the leading elements, the
// search field, the chips and the count of the selection, the section label
// and the rows, with loaders while pages arrive. Scrolling to within 300
// logical pixels of the end asks for the next page.
class ColleaguePickerBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreExtent = 300;

    explicit ColleaguePickerBody(ColleaguePickerBodyArgs args, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    SelectedChipsView* chips() const { return m_chips; }
    QLabel* sectionLabel() const { return m_section; }
    ColleagueListView* list() const { return m_list; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* loader() const { return m_loader; }
    QWidget* moreLoader() const { return m_moreLoader; }
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* rowsCard() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void nearEnd();

    ColleaguePickerBodyArgs m_args;
    QScrollArea* m_scroll = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_chipsBox = nullptr;
    SelectedChipsView* m_chips = nullptr;
    QLabel* m_section = nullptr;
    PickerCard* m_card = nullptr;
    ColleagueListView* m_list = nullptr;
    PickerLoader* m_loader = nullptr;
    PickerLoader* m_moreLoader = nullptr;
    QLabel* m_empty = nullptr;
    bool m_focused = false;
    int m_lastScroll = 0;
};

}  // namespace conversation
