/*
 * Shows the conversation list as a titled column, with a text in place of the list while there are
 * no rows. The widget reads everything from a list model: a delegate paints each row from the item
 * stored there, and the model's signals switch between list and text. A click goes by row number
 * to `openRow`, which hands the conversation to the handler if one is set and otherwise opens a
 * chat window.
 */
#include "conversation/pages/messages/conversations_entry.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "conversation/display/message_display.h"
#include "conversation/list/conversation_list_model.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/pages/messages/messages_page.h"
#include "shared/framework/translations.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"

namespace conversation {

namespace {

// The offsets in `paint` are laid out for this height: the 40 pixel badge starts at 10 and leaves
// 10 below it.
constexpr int kEntryRowHeight = 60;

// One conversation: an initials badge, the title, the last message's line
// and the unread count.
class EntryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kEntryRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto item = index.data(ConversationListModel::RowRole).value<ConversationViewItem>();
        const QRect r = option.rect;
        // The painter is shared with the other rows, so the pen, brush, font and hints changed
        // below are put back by `restore`.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver) p->fillRect(r, QColor(0xF2F4F7));
        const QRectF badge(r.left() + 12, r.top() + 10, 40, 40);
        p->setPen(Qt::NoPen);
        p->setBrush(shared::ColorUtils::colorForString(item.title));
        p->drawRoundedRect(badge, 11, 11);
        p->setFont(shared::TextStyles::black.builder(13, Qt::white).font());
        p->setPen(Qt::white);
        p->drawText(badge, Qt::AlignCenter, MessagesPageTexts::desktopInitials(item.title));
        // 12 of margin, 40 of badge and 12 of gap.
        const int textLeft = r.left() + 64;
        const int right = r.right() - 12;
        // Moves left when an unread pill is drawn, which shortens both the title and the preview
        // so that neither runs under it.
        int textRight = right;
        if (item.unreadCount > 0) {
            const QString count = QString::number(item.unreadCount);
            const QFont font = shared::TextStyles::bold.builder(11, Qt::white).font();
            // The minimum equals the pill's height, so a narrow count gives a circle: text 7 wide
            // needs 17 and gets 20, while text 21 wide gets 31.
            const int w = qMax(20, QFontMetrics(font).horizontalAdvance(count) + 10);
            const QRectF pill(right - w, r.center().y() - 10, w, 20);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0x0F7B5F));
            p->drawRoundedRect(pill, 10, 10);
            p->setFont(font);
            p->setPen(Qt::white);
            p->drawText(pill, Qt::AlignCenter, count);
            textRight = int(pill.left()) - 8;
        }
        const QFont titleFont = shared::TextStyles::bold.builder(14, QColor(0x1F2328)).font();
        p->setFont(titleFont);
        p->setPen(QColor(0x1F2328));
        // The title takes the pixels 10 to 30 of the row and the preview 31 to 49, so the two
        // never overlap.
        const QRect titleBox(textLeft, r.top() + 10, textRight - textLeft, 20);
        p->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(titleFont).elidedText(item.title, Qt::ElideRight, titleBox.width()));
        const QFont lineFont = shared::TextStyles::regular.builder(12, QColor(0x5B6675)).font();
        p->setFont(lineFont);
        p->setPen(QColor(0x5B6675));
        // A conversation without a last message keeps an empty second line; the title does not
        // move.
        const QString preview = item.lastMessage ? previewText(*item.lastMessage) : QString();
        const QRect lineBox(textLeft, r.top() + 31, textRight - textLeft, 18);
        p->drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(lineFont).elidedText(preview, Qt::ElideRight, lineBox.width()));
        p->restore();
    }
};

}  // namespace

// Without a model the list kept by `ConversationsController` is used. The widget does not become
// the model's parent and does not delete it.
ConversationsEntry::ConversationsEntry(ConversationListModel* model, QWidget* parent)
    : QWidget(parent), m_model(model ? model : &ConversationsController::kept().conversations) {
    setObjectName(QStringLiteral("conversationsEntry"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("entryTitle"));
    title->setFont(shared::TextStyles::black.builder(18, QColor(0x1F2328)).font());
    title->setContentsMargins(16, 12, 16, 8);
    shared::onLanguage(title, [title] { title->setText(shared::tr("chats")); });
    column->addWidget(title);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("entryList"));
    m_list->setModel(m_model);
    // A view does not own its delegate, so the list is given as the parent to have it deleted
    // along with it.
    m_list->setItemDelegate(new EntryRowDelegate(m_list));
    // Lets the view measure one row for all of them. It holds because `sizeHint` gives every row
    // the same height; rows of differing heights would need this turned off.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_list, 1);
    m_empty = new QLabel(this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(shared::TextStyles::regular.builder(14, QColor(0x8A95A4)).font());
    shared::onLanguage(m_empty, [this] { m_empty->setText(shared::tr("no_conversations")); });
    column->addWidget(m_empty, 1);
    // The two conditions are opposites, so exactly one of the two widgets takes the stretching
    // space of the column.
    auto updateEmpty = [this] {
        m_empty->setVisible(m_model->rowCount() == 0);
        m_list->setVisible(m_model->rowCount() > 0);
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, updateEmpty);
    // A reset replaces the rows without the inserted and removed signals, so it needs its own
    // connection.
    connect(m_model, &QAbstractItemModel::modelReset, this, updateEmpty);
    // The model may already be filled, or stay empty without sending a signal, so the first state
    // is set by hand.
    updateEmpty();
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
}

// Ignores a row outside the model, including the -1 of an invalid index.
void ConversationsEntry::openRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    // A copy, so the id and title stay valid even if opening the chat changes the model.
    const ConversationViewItem item = m_model->at(row);
    if (m_onOpen) {
        m_onOpen(item.id);
        return;
    }
    MessagesPage::openChatWindow(item.id, item.title);
}

}  // namespace conversation
