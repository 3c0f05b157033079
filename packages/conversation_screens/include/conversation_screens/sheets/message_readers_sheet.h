#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

#include "common/stream.h"
#include "conversation/controllers/messages_controller.h"
#include "shared/framework/rx.h"

namespace conversation {

namespace sheets {
class SheetFrame;
class SheetList;
struct SheetListRow;
}  // namespace sheets

// Who has read a message ("read_by") and who has not yet ("not_read"). The
// lists are asked of `readers` again each time `revision` changes, so a
// member whose read marker moves changes section while the sheet is open.
class MessageReadersSheet : public QWidget {
    Q_OBJECT
public:
    MessageReadersSheet(std::function<MessageReaders()> readers, const shared::Rx<int>* revision,
                        QWidget* parent = nullptr);

    // The sections as shown: a heading line, then the names (or "read_by_nobody").
    QStringList shownLines() const;
    // The one painted list of both sections.
    sheets::SheetList* list() const { return m_list; }
    QWidget* closeButton() const;
    QWidget* handle() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    static void addSection(QList<sheets::SheetListRow>& rows, const QString& titleKey,
                           const QList<conversation_domain::ConversationMemberEntity>& members);

    std::function<MessageReaders()> m_readers;
    common::Subscription m_revision;
    sheets::SheetFrame* m_frame = nullptr;
    QWidget* m_close = nullptr;
    sheets::SheetList* m_list = nullptr;
};

}  // namespace conversation
