#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

#include "common/stream.h"
#include "conversation/controllers/messages_controller.h"
#include "shared/framework/rx.h"

class QVBoxLayout;

namespace conversation {

namespace sheets {
class SheetFrame;
}

// Who has read a message ("read_by") and who has not yet ("not_read"). The
// lists are asked of `readers` again each time `revision` changes, so a
// member whose read marker moves changes section while the sheet is open.
class MessageReadersSheet : public QWidget {
    Q_OBJECT
public:
    MessageReadersSheet(std::function<MessageReaders()> readers, const shared::Rx<int>* revision,
                        QWidget* parent = nullptr);

    // The sections as shown: a heading line, then the names (or "read_by_nobody").
    QStringList shownLines() const { return m_lines; }
    QWidget* closeButton() const;
    QWidget* handle() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void addSection(const QString& titleKey, const QList<conversation_domain::ConversationMemberEntity>& members);

    std::function<MessageReaders()> m_readers;
    common::Subscription m_revision;
    sheets::SheetFrame* m_frame = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;
    QStringList m_lines;
};

}  // namespace conversation
