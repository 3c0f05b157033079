#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QString>

#include "crm_domain/modules/conversations/entities/crm_message_entities.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/message_text_widget.h"

Q_DECLARE_METATYPE(crm_domain::CrmMessageEntity)

namespace crm {

// What a tap on a bubble does: a picture opens the conversation's gallery on
// it, a file row hands its address on (only addresses the desktop may open).
struct CrmBubbleActions {
    std::function<void(qint64 messageId)> openImage;
    std::function<void(const QString& address)> openFile;
};

// One message of a CRM conversation as the conversation's painted list draws
// it: the bubble on the sender's side (white with a grey line for the
// contact's messages, pale green for the organisation's) with its content by
// kind (text with bold runs, the deleted note, a picture, a file row, the
// note of a kind that cannot be shown) and, under it, the AI agent's tag,
// the details (author, time, edited, seen) and the failed mark.
class CrmMessageBubble {
public:
    enum class Content { deleted, text, image, file, unsupported };

    CrmMessageBubble(crm_domain::CrmMessageEntity message, qreal maxWidth);

    const crm_domain::CrmMessageEntity& message() const { return m_message; }
    Content content() const { return m_content; }
    // The whole element: bubble and detail row.
    QSizeF size() const { return m_size; }
    // Where the bubble, the picture, the file row and the detail row stand in the element.
    QRectF bubbleRect() const { return m_bubble; }
    QRectF imageRect() const { return m_image; }
    QRectF fileRect() const { return m_file; }
    QRectF detailRect() const { return m_detail; }
    // The texts shown: the body (trimmed), the note of a deleted or
    // unsupported message, the file row's title and details, the detail line.
    QString noteText() const { return m_note; }
    QString fileTitle() const { return m_fileTitle; }
    QString fileDetails() const { return m_fileDetails; }
    QString details() const { return m_details; }
    // The address a tap on the file row opens: the download address, else
    // the shown one, when the desktop may open it.
    std::optional<QString> fileAddress() const;

    shared::ChatElement element(CrmBubbleActions actions) const;
    // The conversation list's builder of the rows that carry a message
    // (CrmConversationController::rowOf): each a bubble at most `widest()`
    // wide, and never wider than the list gives.
    // The metadata key under which a row carries its message.
    static constexpr const char* kMessageKey = "crm_message";
    static shared::ChatWidget::RowBuilder rowBuilder(std::function<qreal()> widest, CrmBubbleActions actions);

    // The runs of a text split at each "**": odd parts bold, an unclosed
    // last one shown with its marker in normal weight.
    static QList<shared::TextRun> spans(const QString& text);
    // The tag of a message's picture: where the gallery opening on it zooms from.
    static QString heroTagOf(qint64 messageId);
    // A byte count as "crm_size_bytes", "crm_size_kb", "crm_size_mb" or "crm_size_gb".
    static QString bytes(qint64 n);
    // The note of a message kind that cannot be shown.
    static QString unsupported(const QString& kind);
    // A picture's width over its height, within 0.6 to 2.4; 4/3 without both sides.
    static qreal aspectOf(const crm_domain::CrmMessageAttachmentEntity& attachment);
    // The upper-cased text after the title's last ".", or empty.
    static QString extensionOf(const QString& title);
    // Whether an address is there and the desktop may open it.
    static bool openable(const std::optional<QString>& address);
    // Whether the message shows a picture: an image attachment with an address the desktop may open.
    static bool showsPicture(const crm_domain::CrmMessageEntity& message);
    // The colour of the text: dark green on the organisation's messages, near black on the contact's.
    QColor textColor() const;

private:
    struct Layout;
    crm_domain::CrmMessageEntity m_message;
    qreal m_maxWidth;
    Content m_content = Content::text;
    QSizeF m_size;
    QRectF m_bubble, m_image, m_file, m_detail;
    QString m_note, m_fileTitle, m_fileDetails, m_details;
    std::shared_ptr<const Layout> m_layout;
};

}  // namespace crm
