#include "conversation_screens/sheets/forward_message_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include "common/detach.h"
#include "common/guard.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace {

constexpr QColor kForwardBackground = shared::argb(0xFFF4F6F8);
constexpr QColor kForwardRing = shared::argb(0xFFE3E8EE);

// The selection mark at the right of a row: a teal check circle or an empty ring.
class SelectionMark : public QWidget {
public:
    explicit SelectionMark(QWidget* parent) : QWidget(parent) {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }
    bool chosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_chosen) {
            p.setPen(Qt::NoPen);
            p.setBrush(cards::kAccent);
            p.drawEllipse(QRectF(1, 1, 22, 22));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 9)}));
        } else {
            p.setPen(QPen(kForwardRing, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(2, 2, 20, 20));
        }
    }

private:
    bool m_chosen = false;
};

// The send button: teal, 40 % opaque with nothing chosen, a spinner while sending.
class ForwardSendButton : public sheets::TapArea {
public:
    ForwardSendButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent, 12, false) {
        setObjectName(QStringLiteral("forwardSend"));
        setFixedHeight(48);
        m_spin.setInterval(16);
        QObject::connect(&m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 8) % 360;
            update();
        });
    }
    void set(int count, bool sending) {
        m_count = count;
        m_sending = sending;
        if (sending && !m_spin.isActive()) m_spin.start();
        update();
    }
    QString label() const {
        const QString send = shared::tr(QStringLiteral("send"));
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

}  // namespace

ForwardMessageSheet::ForwardMessageSheet(QList<ConversationViewItem> conversations,
                                         std::function<QCoro::Task<bool>(QStringList)> onSend, QWidget* parent)
    : QWidget(parent), m_conversations(std::move(conversations)), m_onSend(std::move(onSend)) {
    setObjectName(QStringLiteral("forwardMessageSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kForwardBackground, QMargins(12, 8, 12, 12), this);
    outer->addWidget(m_frame);
    QVBoxLayout* column = m_frame->column();
    m_frame->addHandle(8);
    m_close = m_frame->addHeader(QStringLiteral("forward_to"), [this] {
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

    // The list, or the empty text.
    auto* scroll = new QScrollArea(m_frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const ConversationViewItem& item : m_conversations) {
        const QString id = item.id;
        auto* row = new sheets::TapArea([this, id] { toggle(id); }, m_list, 10);
        row->setObjectName(QStringLiteral("forward:") + id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(12);
        auto* avatar = new shared::UserAvatarWidget(item.title, item.photoUrl.value_or(QString()), 40, 15, row);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(avatar);
        QLabel* title = sheets::label(item.title, 500, 16, cards::kDark, row);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        title->setMinimumWidth(1);
        line->addWidget(title, 1);
        auto* mark = new SelectionMark(row);
        mark->setObjectName(QStringLiteral("mark"));
        line->addWidget(mark);
        rows->addWidget(row);
        m_rows << row;
    }
    m_empty = sheets::label(shared::tr(QStringLiteral("forward_no_conversations")), 400, 14.5, cards::kGrey, m_list);
    m_empty->setObjectName(QStringLiteral("forwardEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    rows->addWidget(m_empty, 1);
    rows->addStretch();
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    column->addSpacing(8);

    m_send = new ForwardSendButton([this] { common::detach(send(), QStringLiteral("forward")); }, m_frame);
    column->addWidget(m_send);
    refresh();
}

QWidget* ForwardMessageSheet::closeButton() const { return m_close; }
QWidget* ForwardMessageSheet::handle() const { return m_frame->handle(); }

QWidget* ForwardMessageSheet::row(const QString& id) const {
    for (QWidget* r : m_rows)
        if (r->objectName() == QStringLiteral("forward:") + id) return r;
    return nullptr;
}

QStringList ForwardMessageSheet::visibleIds() const {
    const QString needle = m_query.trimmed().toLower();
    QStringList ids;
    for (const ConversationViewItem& item : m_conversations)
        if (needle.isEmpty() || item.title.toLower().contains(needle)) ids << item.id;
    return ids;
}

void ForwardMessageSheet::toggle(const QString& id) {
    if (m_sending) return;
    if (!m_selected.removeOne(id)) m_selected << id;
    refresh();
}

QCoro::Task<> ForwardMessageSheet::send() {
    if (m_selected.isEmpty() || m_sending) co_return;
    m_sending = true;
    refresh();
    auto alive = common::guard(this);
    const bool result = co_await m_onSend(m_selected);
    if (!alive || !isVisible()) co_return;
    shared::AppRouter::pop(this, result);
}

void ForwardMessageSheet::refresh() {
    const QStringList visible = visibleIds();
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString id = m_conversations[i].id;
        m_rows[i]->setVisible(visible.contains(id));
        m_rows[i]->setEnabled(!m_sending);
        m_rows[i]->findChild<SelectionMark*>(QStringLiteral("mark"))->setChosen(m_selected.contains(id));
    }
    m_empty->setVisible(visible.isEmpty());
    m_close->setEnabled(!m_sending);
    static_cast<ForwardSendButton*>(m_send)->set(int(m_selected.size()), m_sending);
}

QSize ForwardMessageSheet::sizeHint() const {
    // 70 % of the window inside the desktop dialog, 80 % of the screen on a phone.
    QWidget* view = shared::Navigator::rootOf(this);
    if (!view) view = shared::AppRouter::navigator();
    if (!view) return QWidget::sizeHint();
    const bool dialog = parentWidget() ? shared::DesktopSheetDialog::isShown(this) : shared::isDesktopLayout(view);
    return {std::min(view->width(), 460), int(view->height() * (dialog ? 0.7 : 0.8))};
}

void ForwardMessageSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) m_search->setFocus();
    });
}

}  // namespace conversation
