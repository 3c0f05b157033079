#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

namespace conversation {

namespace sheets {
class SheetFrame;
}

// One folder of the conversation list (a tab after "all"): its tab-order key
// and the translation keys of its name and description.
struct ConversationFolder {
    QString descriptionKey;
    QString id;
    QString labelKey;

    bool operator==(const ConversationFolder&) const = default;
};

// The folder cards, dragged by their grips into a new order.
class FolderCardList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 72;
    static constexpr int kGap = 10;

    FolderCardList(QList<ConversationFolder> order, std::function<void(int from, int to)> onReorder,
                   QWidget* parent = nullptr);

    void setOrder(QList<ConversationFolder> order);
    // The card's place in the list's own coordinates, and its grip's.
    QRect cardRect(int index) const;
    QRect gripRect(int index) const;
    int draggedIndex() const { return m_dragged; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintCard(QPainter& p, const ConversationFolder& folder, const QRectF& rect, bool lifted) const;
    int dropIndex() const;

    QList<ConversationFolder> m_order;
    std::function<void(int, int)> m_onReorder;
    int m_dragged = -1;
    qreal m_dragOffset = 0;  // the pointer's height inside the lifted card
    qreal m_dragTop = 0;     // where the lifted card is drawn
};

// Reorders the conversation list's folders: cards with a grip, name and
// description, dragged into a new order; Save (on only while the order
// differs from the opening one) closes the sheet and hands over the ids.
class ConversationFoldersSheet : public QWidget {
    Q_OBJECT
public:
    ConversationFoldersSheet(QList<ConversationFolder> folders, std::function<void(QStringList)> onSave,
                             QWidget* parent = nullptr);

    const QList<ConversationFolder>& order() const { return m_order; }
    bool dirty() const { return m_order != m_folders; }
    FolderCardList* list() const { return m_list; }
    QWidget* saveButton() const { return m_save; }
    QWidget* backButton() const { return m_back; }
    QWidget* handle() const;

    void _onReorder(int from, int to);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshSave();

    QList<ConversationFolder> m_folders;
    QList<ConversationFolder> m_order;
    std::function<void(QStringList)> m_onSave;
    sheets::SheetFrame* m_frame = nullptr;
    FolderCardList* m_list = nullptr;
    QWidget* m_save = nullptr;
    QWidget* m_back = nullptr;
    QVariantAnimation m_saveColour;
};

}  // namespace conversation
