/*
 * Shows a searchable list of conversations, lets the user mark several and hands the marked ids to
 * a send callback. Typing, tapping a row and starting a send each change one piece of state (the
 * query, the selection, the sending flag) and then call refresh(), which derives the rows and the
 * buttons from all three. The send runs as a coroutine; until it ends, taps on rows, the close
 * button and a second send are refused. The callback's result goes to the router when the sheet is
 * popped.
 */
#include "conversation_screens/sheets/forward_message_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "common/detach.h"
#include "common/guard.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace forward_message_sheet_parts {

constexpr QColor kBackground = shared::argb(0xFFF4F6F8);

// The send button: teal, 40 % opaque with nothing chosen, a spinner while sending.
class SendButton : public sheets::TapArea {
public:
    SendButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent, 12, false) {
        setObjectName(QStringLiteral("forwardSend"));
        setFixedHeight(48);
        // A tick each 16 ms turns the arc by 8 degrees, so a full turn takes 45 ticks, about 720
        // ms.
        m_spin.setInterval(16);
        QObject::connect(&m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 8) % 360;
            update();
        });
    }
    void set(int count, bool sending) {
        m_count = count;
        m_sending = sending;
        // refresh() may call this again during a send; a running timer is left alone, since
        // start() would begin its interval afresh.
        if (sending && !m_spin.isActive()) m_spin.start();
        update();
    }
    QString label() const {
        const QString send = shared::tr(QStringLiteral("send"));
        // With three chosen the count follows the word in brackets, as in "Send (3)"; with none
        // the word stands alone.
        return m_count == 0 ? send : QStringLiteral("%1 (%2)").arg(send).arg(m_count);
    }
    qreal opacity() const { return m_count == 0 ? 0.4 : 1.0; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity());
        cards::roundedBox(p, QRectF(rect()), 12, cards::kAccent);
        if (m_sending) {
            p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
            // drawArc counts in sixteenths of a degree and goes counter-clockwise for positive
            // values. The negative start angle therefore makes the three-quarter arc turn
            // clockwise.
            p.drawArc(QRectF(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20), -m_angle * 16, 270 * 16);
            return;
        }
        p.setPen(Qt::white);
        p.setFont(cards::font(700, 16));
        p.drawText(rect(), Qt::AlignCenter, label());
    }

private:
    int m_count = 0;
    bool m_sending = false;
    int m_angle = 0;
    QTimer m_spin;
};

}  // namespace forward_message_sheet_parts

ForwardMessageSheet::ForwardMessageSheet(QList<ConversationViewItem> conversations,
                                         std::function<QCoro::Task<bool>(QStringList)> onSend, QWidget* parent)
    : QWidget(parent), m_conversations(std::move(conversations)), m_onSend(std::move(onSend)) {
    using namespace forward_message_sheet_parts;
    setObjectName(QStringLiteral("forwardMessageSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kBackground, QMargins(12, 8, 12, 12), this);
    outer->addWidget(m_frame);
    QVBoxLayout* column = m_frame->column();
    m_frame->addHandle(8);
    m_close = m_frame->addHeader(QStringLiteral("forward_to"), [this] {
        // Ignored during a send, so that the sheet stays until send() pops it with the result.
        if (!m_sending) shared::AppRouter::pop(this);
    });
    column->addSpacing(8);

    // The search pill.
    auto* pill = new QWidget(m_frame);
    pill->setObjectName(QStringLiteral("forwardSearch"));
    pill->setFixedHeight(44);
    pill->setStyleSheet(
        QStringLiteral("#forwardSearch { background: white; border: 1px solid #E3E8EE;"
                       " border-radius: 22px; }"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(14, 0, 14, 0);
    pillRow->setSpacing(10);
    auto* magnifier =
        new sheets::IconButton(QStringLiteral("search_icon.svg"), QSize(18, 18), 18, cards::kGrey, {}, pill);
    // The icon is only decoration here: mouse events pass through it to the pill.
    magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
    pillRow->addWidget(magnifier);
    m_search = new QLineEdit(pill);
    m_search->setObjectName(QStringLiteral("forwardSearchField"));
    m_search->setPlaceholderText(shared::tr(QStringLiteral("search")));
    m_search->setFrame(false);
    m_search->setFont(cards::font(400, 15));
    m_search->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    pillRow->addWidget(m_search, 1);
    column->addWidget(pill);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        refresh();
    });
    column->addSpacing(8);

    // The list, or the empty text: one painted list, however many conversations.
    m_list = new sheets::SheetList(
        {.rowHeight = 56, .picture = 40, .initialsSize = 15, .textWeight = 500, .textSize = 16, .left = 8, .right = 8},
        [this](const QString& id) { toggle(id); }, m_frame);
    m_list->setObjectName(QStringLiteral("forwardList"));
    column->addWidget(m_list, 1);
    m_empty = sheets::label(shared::tr(QStringLiteral("forward_no_conversations")), 400, 14.5, cards::kGrey, m_frame);
    m_empty->setObjectName(QStringLiteral("forwardEmpty"));
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setContentsMargins(0, 16, 0, 0);
    // The empty text has the same stretch as the list and takes its place, as refresh() shows
    // exactly one of the two.
    column->addWidget(m_empty, 1);
    column->addSpacing(8);

    // A tap callback cannot await the task that send() returns, so the task is detached.
    m_send = new SendButton([this] { common::detach(send(), QStringLiteral("forward")); }, m_frame);
    column->addWidget(m_send);
    // Must stay last: refresh() uses the list, the empty text, the close button and the send
    // button made above.
    refresh();
}

QWidget* ForwardMessageSheet::closeButton() const { return m_close; }
QWidget* ForwardMessageSheet::handle() const { return m_frame->handle(); }

std::optional<QRect> ForwardMessageSheet::rowRect(const QString& id) const { return m_list->rowRect(id); }

// Gives the ids left by the current search, in the order shown.
QStringList ForwardMessageSheet::visibleIds() const {
    QStringList ids;
    for (const sheets::SheetListRow& row : m_list->rows()) ids << row.id;
    return ids;
}

void ForwardMessageSheet::toggle(const QString& id) {
    if (m_sending) return;
    // removeOne() is false when the id was not there, and only then is it added. So each id is
    // held at most once, in tap order: A, B, A leaves just B. A chosen row that the search hides
    // stays chosen and is still counted and sent.
    if (!m_selected.removeOne(id)) m_selected << id;
    refresh();
}

QCoro::Task<> ForwardMessageSheet::send() {
    if (m_selected.isEmpty() || m_sending) co_return;
    m_sending = true;
    refresh();
    // Taken before the wait, because the sheet can be destroyed while the callback runs; no member
    // may be touched afterwards until the guard has been checked.
    auto alive = common::guard(this);
    const bool result = co_await m_onSend(m_selected);
    if (!alive || !isVisible()) co_return;
    // Both outcomes close the sheet; whoever opened it learns from the result whether the send
    // worked.
    shared::AppRouter::pop(this, result);
}

void ForwardMessageSheet::refresh() {
    using namespace forward_message_sheet_parts;
    // Spaces around the query do not count: " ann " finds "Joanna", and a query of spaces alone
    // shows everything.
    const QString needle = m_query.trimmed();
    QList<sheets::SheetListRow> rows;
    rows.reserve(m_conversations.size());
    for (const ConversationViewItem& item : m_conversations) {
        if (!needle.isEmpty() && !item.title.contains(needle, Qt::CaseInsensitive)) continue;
        rows.append({.id = item.id,
                     .text = item.title,
                     .photoUrl = item.photoUrl.value_or(QString()),
                     .chosen = m_selected.contains(item.id)});
    }
    // Read before the rows are moved into the list below, after which the local list can no longer
    // be relied on.
    const bool none = rows.isEmpty();
    // Equal rows are not set again, for instance when only the sending flag has changed.
    if (rows != m_list->rows()) m_list->setRows(std::move(rows));
    m_list->setEnabled(!m_sending);
    m_list->setVisible(!none);
    m_empty->setVisible(none);
    m_close->setEnabled(!m_sending);
    // The cast holds because the constructor puts a SendButton into m_send.
    static_cast<SendButton*>(m_send)->set(int(m_selected.size()), m_sending);
}

QSize ForwardMessageSheet::sizeHint() const {
    // 70 % of the window inside the desktop dialog, 80 % of the screen on a phone.
    QWidget* view = shared::Navigator::rootOf(this);
    if (!view) view = shared::AppRouter::navigator();
    if (!view) return QWidget::sizeHint();
    // Without a parent the sheet is not in a dialog yet, so the layout of the window decides. A
    // view of 1000 by 800 gives 460 by 560 in the dialog; a phone of 400 by 800 gives 400 by 640.
    const bool dialog = parentWidget() ? shared::DesktopSheetDialog::isShown(this) : shared::isDesktopLayout(view);
    return {std::min(view->width(), 460), int(view->height() * (dialog ? 0.7 : 0.8))};
}

void ForwardMessageSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus waits for the next turn of the event loop, and the sheet may be hidden again by then.
    // With the sheet as context, the call is dropped if it is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) m_search->setFocus();
    });
}

}  // namespace conversation
