/*
 * Shows who has read a message and who has not, as two headed sections of a single list. The sheet
 * keeps no copy of the people: rebuild() asks the readers callback for both groups and replaces
 * all rows. That happens once in the constructor and again whenever the revision counter, if there
 * is one, reports a change.
 */
#include "conversation_screens/sheets/message_readers_sheet.h"

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "sheets/sheet_frame.h"

namespace conversation {

using conversation_domain::ConversationMemberEntity;

namespace {
constexpr QColor kReadersBackground = shared::argb(0xFFF4F6F8);
}  // namespace

MessageReadersSheet::MessageReadersSheet(std::function<MessageReaders()> readers, const shared::Rx<int>* revision,
                                         QWidget* parent)
    : QWidget(parent), m_readers(std::move(readers)) {
    setObjectName(QStringLiteral("messageReadersSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kReadersBackground, QMargins(12, 8, 12, 12), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(8);
    m_close = m_frame->addHeader(QStringLiteral("message_info"), [this] { shared::AppRouter::pop(this); });
    // One painted list for both sections, however many members the chat has.
    m_list = new sheets::SheetList({.rowHeight = 44,
                                    .picture = 32,
                                    .initialsSize = 12,
                                    .textWeight = 400,
                                    .textSize = 15,
                                    .left = 8,
                                    .right = 8,
                                    .pressable = false},
                                   {}, m_frame);
    m_list->setObjectName(QStringLiteral("readersList"));
    m_frame->column()->addWidget(m_list, 1);
    // Without a counter the sheet keeps showing what was true when it opened. The list has to
    // exist before this line, because the listener writes to it through rebuild().
    if (revision) m_revision = revision->listen([this](const int&) { rebuild(); }, this);
    rebuild();
}

QWidget* MessageReadersSheet::closeButton() const { return m_close; }
QWidget* MessageReadersSheet::handle() const { return m_frame->handle(); }

void MessageReadersSheet::rebuild() {
    // The lines are asked anew; the list keeps its scroll position.
    const MessageReaders readers = m_readers ? m_readers() : MessageReaders{};
    QList<sheets::SheetListRow> rows;
    // This section is added even with nobody in it, so the sheet is never blank; the second one is
    // left out when empty. An empty callback counts as two empty groups.
    addSection(rows, QStringLiteral("read_by"), readers.read);
    if (!readers.notRead.isEmpty()) addSection(rows, QStringLiteral("not_read"), readers.notRead);
    m_list->setRows(std::move(rows));
}

void MessageReadersSheet::addSection(QList<sheets::SheetListRow>& rows, const QString& titleKey,
                                     const QList<ConversationMemberEntity>& members) {
    using Kind = sheets::SheetListRow::Kind;
    // The heading carries the number of members after a dot, as in "Read by · 3".
    rows.append({.kind = Kind::Heading,
                 .text = shared::tr(titleKey) + QStringLiteral(" · ") + QString::number(members.size())});
    // Within this sheet the note can only appear under the first heading, since rebuild() skips an
    // empty second group.
    if (members.isEmpty()) rows.append({.kind = Kind::Note, .text = shared::tr(QStringLiteral("read_by_nobody"))});
    // A member without a name is listed by ssoId, so that the number of rows matches the count in
    // the heading.
    for (const ConversationMemberEntity& member : members)
        rows.append({.kind = Kind::Person,
                     .text = MessagesController::memberName(member).value_or(member.ssoId),
                     .photoUrl = member.photoUrl.value_or(QString())});
}

// Returns the text of each row from top to bottom, headings and the note included.
QStringList MessageReadersSheet::shownLines() const {
    QStringList lines;
    for (const sheets::SheetListRow& row : m_list->rows()) lines << row.text;
    return lines;
}

void MessageReadersSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The limit is worked out at each show, from the view the sheet is in by then: 800 high gives
    // 560 in the desktop dialog and 600 elsewhere. With no root view the maximum height is left as
    // it was.
    if (QWidget* view = shared::Navigator::rootOf(this))
        setMaximumHeight(int(view->height() * (shared::DesktopSheetDialog::isShown(this) ? 0.7 : 0.75)));
}

}  // namespace conversation
