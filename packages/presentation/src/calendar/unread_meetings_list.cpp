#include "presentation/calendar/unread_meetings_list.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "calendar_look.h"
#include "common/detach.h"
#include "common/guard.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/meetings/meeting_calendar_entries.h"
#include "presentation/calendar/calendar_controller.h"
#include "presentation/tasks/task_view_item.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"

namespace presentation {

using namespace calendar_look;
using conversation_domain::MeetingEntity;

namespace {

class UnreadRows : public QWidget {
public:
    explicit UnreadRows(UnreadMeetingsList* list) : QWidget(list), m_list(list) {
        setObjectName(QStringLiteral("unreadMeetingRows"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& meetings = m_list->meetings().value();
        const QFont title = lookFont(shared::TextStyles::bold, 13);
        const QFont line = lookFont(shared::TextStyles::regular, 12);
        const QFont pill = lookFont(shared::TextStyles::bold, 11);
        for (int i = 0; i < meetings.size(); ++i) {
            const QRectF r = m_list->rowRect(i);
            if (i > 0) painter.fillRect(QRectF(r.left() + 14, r.top(), r.width() - 14, 1), kLine);
            const MeetingEntity& m = meetings[i];
            const QRectF icon(r.left() + 14, r.center().y() - 18, 36, 36);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kWeekFill);
            painter.drawRoundedRect(icon, 10, 10);
            shared::AppIcons::calendarVideo({kGreen, 18}).paint(painter, icon.adjusted(9, 9, -9, -9));

            const QString count = UnreadMeetingsList::countText(m.unreadCount);
            const QFontMetricsF pm(pill);
            const qreal badgeWidth = count.isEmpty() ? 10 : std::max<qreal>(20, pm.horizontalAdvance(count) + 12);
            const QRectF badge = count.isEmpty()
                                     ? QRectF(r.right() - 14 - 10, r.center().y() - 5, 10, 10)
                                     : QRectF(r.right() - 14 - badgeWidth, r.center().y() - 10, badgeWidth, 20);
            painter.setBrush(kGreen);
            painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
            if (!count.isEmpty()) {
                painter.setFont(pill);
                painter.setPen(Qt::white);
                painter.drawText(badge, Qt::AlignCenter, count);
            }

            const qreal left = icon.right() + 12;
            const qreal width = badge.left() - 10 - left;
            painter.setFont(title);
            painter.setPen(kDark);
            painter.drawText(QRectF(left, r.top() + 11, width, 19), Qt::AlignLeft | Qt::AlignVCenter,
                             elided(title, m.title, width));
            const QDateTime start = UnreadMeetingsList::nextStart(m);
            const QString when = UnreadMeetingsList::dayWord(start) + QStringLiteral(" · ") + formatTime(start);
            painter.setFont(line);
            painter.setPen(kGrey);
            painter.drawText(QRectF(left, r.top() + 31, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                             elided(line, when, width));
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const auto meetings = m_list->meetings().value();
        for (int i = 0; i < meetings.size(); ++i)
            if (m_list->rowRect(i).contains(e->position())) {
                m_list->open(meetings[i]);
                return;
            }
    }

private:
    UnreadMeetingsList* m_list;
};

}  // namespace

UnreadMeetingsList::UnreadMeetingsList(UnreadMeetingsSource source, UnreadMeetingOpen onOpen, QMargins margin,
                                       QWidget* parent)
    : QWidget(parent), m_source(std::move(source)), m_onOpen(std::move(onOpen)), m_margin(margin) {
    setObjectName(QStringLiteral("unreadMeetings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin);
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("unreadMeetingsCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(
        QStringLiteral("#unreadMeetingsCard{background:white;border:1px solid %1;border-radius:12px;}")
            .arg(kLine.name()));
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(1, 10, 1, 1);
    column->setSpacing(4);
    auto* header = new QLabel(m_card);
    header->setContentsMargins(14, 0, 14, 0);
    shared::TextStyles::bold.style({.color = kGrey, .size = 12}).applyTo(header);
    shared::onLanguage(header, [header] { header->setText(shared::tr(QStringLiteral("unread_meetings"))); });
    column->addWidget(header);
    m_rows = new UnreadRows(this);
    m_scroll = new QScrollArea(m_card);
    m_scroll->setObjectName(QStringLiteral("unreadMeetingsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_rows);
    column->addWidget(m_scroll);
    outer->addWidget(m_card);
    m_scroll->setFixedHeight(0);
    m_resize = new QVariantAnimation(this);
    m_resize->setDuration(200);
    m_resize->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_scroll->setFixedHeight(value.toInt()); });
    // An emptied list gives its room back once it has shrunk.
    connect(m_resize, &QVariantAnimation::finished, this, [this] { setVisible(!m_meetings.isEmpty()); });

    m_reload = new QTimer(this);
    m_reload->setSingleShot(true);
    m_reload->setInterval(kReloadDelayMs);
    connect(m_reload, &QTimer::timeout, this, [this] { common::detach(load(), QStringLiteral("unread meetings")); });
    m_unreadWorker = shared::ever<std::optional<conversation_domain::UnreadSummaryEntity>>(
        conversation::ConversationsController::unreadSummary(), [this](const auto&) { m_reload->start(); }, this);
    auto* holder = new shared::BindingHolder(this);
    holder->keep(m_meetings.listen([this](const auto&) { showList(); }, this));
    showList();
    common::detach(load(), QStringLiteral("unread meetings"));
}

UnreadMeetingsList::~UnreadMeetingsList() {
    m_unreadWorker.dispose();
    m_reload->stop();
}

QRectF UnreadMeetingsList::rowRect(int i) const { return QRectF(0, i * kRowHeight, m_rows->width(), kRowHeight); }

void UnreadMeetingsList::showList() {
    const qsizetype n = m_meetings.size();
    m_rows->setFixedHeight(qCeil(n * kRowHeight));
    m_rows->update();
    const int target = qCeil(std::min<qsizetype>(n, kMostRowsShown) * kRowHeight);
    const int from = isHidden() ? 0 : m_scroll->minimumHeight();
    m_resize->stop();
    // The desktop's "animations off" setting asks for reduced motion.
    if (from == target || shared::motion::animationsDisabled() || (n == 0 && isHidden())) {
        m_scroll->setFixedHeight(target);
        setVisible(n > 0);
        return;
    }
    if (n > 0) setVisible(true);
    m_scroll->setFixedHeight(from);
    m_resize->setStartValue(from);
    m_resize->setEndValue(target);
    m_resize->start();
}

QCoro::Task<> UnreadMeetingsList::load() {
    const int seq = ++m_loadSeq;
    if (!m_source.load) co_return;
    auto alive = common::guard(this);
    const auto result = co_await m_source.load();
    // An answer of a load that a newer one overtook would bring back a meeting just read.
    if (!alive || seq != m_loadSeq || result.isLeft()) co_return;
    QList<MeetingEntity> shown;
    for (const MeetingEntity& m : result.right())
        if (m.conversationId && !m.conversationId->isEmpty()) shown << m;
    m_meetings.assignAll(shown);
}

void UnreadMeetingsList::open(const MeetingEntity& meeting) {
    const auto entry =
        conversation::MeetingCalendarEntries::nextCalendarEntry(meeting, CalendarController::currentSsoId());
    if (!entry || !m_onOpen) return;
    QPointer<UnreadMeetingsList> self(this);
    m_onOpen(*entry, [self, meeting] {
        if (self) common::detach(self->markRead(meeting), QStringLiteral("marking a meeting read"));
    });
}

QCoro::Task<> UnreadMeetingsList::markRead(MeetingEntity meeting) {
    if (!meeting.conversationId || meeting.conversationId->isEmpty()) co_return;
    auto alive = common::guard(this);
    m_meetings.removeWhere([&](const MeetingEntity& m) { return m.id == meeting.id; });
    // A load begun before the removal must not bring the meeting back.
    ++m_loadSeq;
    if (!m_source.markRead) co_return;
    const auto result = co_await m_source.markRead(*meeting.conversationId);
    if (alive && result.isLeft()) co_await load();
}

QString UnreadMeetingsList::dayWord(const QDateTime& start) {
    const qint64 days = TaskClock::daysFromToday(start.toLocalTime().date());
    if (days == 0) return shared::tr(QStringLiteral("today"));
    if (days == 1) return shared::tr(QStringLiteral("tomorrow"));
    if (days == -1) return shared::tr(QStringLiteral("yesterday"));
    return formatDate(start.toLocalTime().date(), QStringLiteral("ddd d MMM"));
}

QDateTime UnreadMeetingsList::nextStart(const MeetingEntity& meeting) {
    const common::DateTime now = common::DateTime::fromQDateTime(TaskClock::now());
    for (const auto& occurrence : meeting.times())
        if (occurrence.endsAt.isAfter(now)) return occurrence.startsAt.toQDateTime().toLocalTime();
    if (meeting.nextStartsAt) return meeting.nextStartsAt->toQDateTime().toLocalTime();
    return meeting.startsAt.toQDateTime().toLocalTime();
}

QString UnreadMeetingsList::countText(qint64 unread) {
    if (unread < 1) return {};
    return unread >= 100 ? QStringLiteral("99+") : QString::number(unread);
}

}  // namespace presentation
