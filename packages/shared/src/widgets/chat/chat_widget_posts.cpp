// The thread post cards of the chat list: their own state, the replies they
// ask for, and the one inline composer, a real text field over the card
// whose composer is open.
#include <QKeyEvent>

#include "chat_row_layout.h"
#include "common/detach.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/composer_text_field.h"

namespace shared {

PostCardState ChatWidget::postState(const QString& rowId) const {
    // RowState is private to chat_widget.cpp; the card's state is read through the layout's context.
    chat_detail::RowContext context;
    context.options = &m_options;
    const qsizetype index = m_options.rowStore->indexOf(rowId);
    if (index < 0) return {};
    preparePostCard(m_options.rowStore->rows()[index], context);
    return context.post;
}

void ChatWidget::placePostField() {
    if (!m_postField) return;
    const qsizetype index = m_replyingRow.isEmpty() ? -1 : m_options.rowStore->indexOf(m_replyingRow);
    const auto rect = index >= 0 ? rowRect(m_replyingRow) : std::nullopt;
    const auto& editor = index >= 0 ? layoutAt(index).inlineEditor : std::nullopt;
    if (!rect || !editor) {
        m_postField->hide();
        return;
    }
    const QRect at = editor->translated(rect->topLeft()).toAlignedRect();
    if (m_postField->geometry() != at) m_postField->setGeometry(at);
    if (!m_postField->isVisible()) {
        m_postField->show();
        m_postField->setFocus(Qt::OtherFocusReason);
    }
}

void ChatWidget::sendInline(QString rowId) {
    const qsizetype index = m_options.rowStore->indexOf(rowId);
    if (index < 0 || !m_options.onReplyInline || !m_postText || rowId != m_replyingRow) return;
    const QString text = m_postText->text().trimmed();
    if (text.isEmpty() || postState(rowId).sending) return;
    changePost(rowId, [](PostCardState& s) { s.sending = true; });
    common::detach(runInlineReply(rowId, text), QStringLiteral("reply to a post"));
}

QCoro::Task<> ChatWidget::runInlineReply(QString rowId, QString text) {
    std::weak_ptr<bool> alive = m_alive;
    const ChatRow row = m_options.rowStore->rows()[m_options.rowStore->indexOf(rowId)];
    const bool sent = co_await m_options.onReplyInline(row, text);
    // The list or the card may be gone by now.
    if (alive.expired() || m_options.rowStore->indexOf(rowId) < 0) co_return;
    changePost(rowId, [sent](PostCardState& s) {
        s.sending = false;
        if (sent) s.replying = false;
    });
}

}  // namespace shared
