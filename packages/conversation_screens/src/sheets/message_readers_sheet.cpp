#include "conversation_screens/sheets/message_readers_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "sheets/sheet_frame.h"

namespace conversation {

using conversation_domain::ConversationMemberEntity;

namespace {
constexpr QColor kReadersBackground = shared::argb(0xFFF4F6F8);
constexpr QColor kReadersNobody = shared::argb(0xFF9CA3AF);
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
    auto* scroll = new QScrollArea(m_frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_body = new QWidget(scroll);
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 8);
    m_bodyColumn->setSpacing(0);
    scroll->setWidget(m_body);
    m_frame->column()->addWidget(scroll, 1);
    if (revision) m_revision = revision->listen([this](const int&) { rebuild(); }, this);
    rebuild();
}

QWidget* MessageReadersSheet::closeButton() const { return m_close; }
QWidget* MessageReadersSheet::handle() const { return m_frame->handle(); }

void MessageReadersSheet::rebuild() {
    // The rows take no input: they are made anew from a fresh call.
    while (QLayoutItem* item = m_bodyColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_lines.clear();
    const MessageReaders readers = m_readers ? m_readers() : MessageReaders{};
    addSection(QStringLiteral("read_by"), readers.read);
    if (!readers.notRead.isEmpty()) {
        m_bodyColumn->addSpacing(12);
        addSection(QStringLiteral("not_read"), readers.notRead);
    }
    m_bodyColumn->addStretch();
}

void MessageReadersSheet::addSection(const QString& titleKey, const QList<ConversationMemberEntity>& members) {
    const QString heading = shared::tr(titleKey) + QStringLiteral(" · ") + QString::number(members.size());
    m_lines << heading;
    m_bodyColumn->addWidget(sheets::label(heading, 500, 14, cards::kGrey, m_body));
    if (members.isEmpty()) {
        const QString nobody = shared::tr(QStringLiteral("read_by_nobody"));
        m_lines << nobody;
        m_bodyColumn->addWidget(sheets::label(nobody, 400, 14, kReadersNobody, m_body));
    }
    for (const ConversationMemberEntity& member : members) {
        const QString name = MessagesController::memberName(member).value_or(member.ssoId);
        m_lines << name;
        auto* row = new QWidget(m_body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(12);
        line->addWidget(new shared::UserAvatarWidget(name, member.photoUrl.value_or(QString()), 32, 12, row));
        QLabel* label = sheets::label(name, 400, 15, cards::kDark, row);
        label->setMinimumWidth(1);
        line->addWidget(label, 1);
        m_bodyColumn->addWidget(row);
    }
}

void MessageReadersSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* view = shared::Navigator::rootOf(this))
        setMaximumHeight(int(view->height() * (shared::DesktopSheetDialog::isShown(this) ? 0.7 : 0.75)));
}

}  // namespace conversation
