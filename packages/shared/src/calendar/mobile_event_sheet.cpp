/*
 * Builds the sheet for one calendar entry: a title with a colour square, icon rows for the
 * details, then answer buttons and a join button where the entry allows them. The constructor lays
 * everything out once; afterwards just the styles of the answer buttons change, through
 * showAnswer(). A tapped answer goes to rsvp(), which marks it at once, awaits the sender supplied
 * by the caller and returns to the former answer if sending fails. paintEvent() draws the white
 * panel and the drag handle beneath the child widgets.
 */
#include "shared/calendar/mobile_event_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "calendar/calendar_paint.h"
#include "common/guard.h"
#include "shared/calendar/calendar_dates.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace shared {

namespace {

// Word wrap lets a long title or location grow downwards instead of widening the sheet. The label
// belongs to the parent, so callers just place it in a layout.
QLabel* textLabel(const QString& text, const FontFamily& family, qreal size, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    family.style(color, size).applyTo(l);
    l->setWordWrap(true);
    return l;
}

// Names are matched exactly, and whatever is left over falls through to the thin cross. The
// "close" passed by the constructor relies on that fall-through.
VectorIcon iconNamed(const QString& name, qreal size, const QColor& color) {
    const IconArgs args{color, size};
    if (name == QLatin1String("busy")) return AppIcons::calendarBroken(args);
    if (name == QLatin1String("clock")) return AppIcons::clockIcon(args);
    if (name == QLatin1String("place")) return AppIcons::calendarPlace(args);
    if (name == QLatin1String("day")) return AppIcons::calendar(args);
    if (name == QLatin1String("people")) return AppIcons::people(args);
    if (name == QLatin1String("bell")) return AppIcons::bellRing(args);
    if (name == QLatin1String("video")) return AppIcons::calendarVideo(args);
    return AppIcons::closeThin(args);
}

// The square in the entry's colour beside the title.
class ColorSquare : public QWidget {
public:
    ColorSquare(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
        const int side = qRound(units::h(14));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()), units::r(4), units::r(4));
    }

private:
    QColor m_color;
};

// Up to four guest avatars, each in a white ring, overlapping by 6 units.
class GuestAvatars : public QWidget {
public:
    GuestAvatars(const QList<CalendarGuest>& guests, QWidget* parent) : QWidget(parent) {
        // mid() copes with shorter lists: two guests give two avatars, ten give four.
        const QList<CalendarGuest> shown = guests.mid(0, 4);
        const qreal ring = units::h(28);
        const qreal step = units::h(22);
        // Rings of 28 units set 22 apart span 28 + 22 * (n - 1), so one guest takes 28 units and
        // four take 94. The formula expects at least one guest, which the sheet checks before it
        // creates this widget.
        setFixedSize(qCeil(ring + step * (shown.size() - 1)), qCeil(ring));
        for (int i = 0; i < shown.size(); ++i) {
            auto* avatar =
                new UserAvatarWidget(shown[i].name, shown[i].photoUrl.value_or(QString()), units::h(24), 9, this);
            avatar->setObjectName(QStringLiteral("calendarGuestAvatar"));
            // Half the difference between ring and avatar, (28 - 24) / 2 = 2 units, centres the
            // avatar in its ring. The second avatar therefore starts at 22 + 2 = 24 units.
            const int inset = qRound((ring - units::h(24)) / 2);
            avatar->setGeometry(qRound(i * step) + inset, inset, qRound(units::h(24)), qRound(units::h(24)));
            // Just the names of the avatars shown are kept, so the row text built from them lists
            // at most four guests.
            m_names << shown[i].name;
        }
        m_count = int(shown.size());
    }
    const QStringList& names() const { return m_names; }

protected:
    // A parent paints before its children, so the rings lie under all the avatars. A later ring
    // can cover part of the ring before it but not the picture inside. Size and step must stay
    // equal to those in the constructor, or the avatars leave their rings.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const qreal ring = units::h(28);
        for (int i = 0; i < m_count; ++i) p.drawEllipse(QRectF(i * units::h(22), 0, ring, ring));
    }

private:
    QStringList m_names;
    int m_count = 0;
};

// The three colours go in with one arg() call, which leaves %4 for the radius. QColor::name()
// yields #rrggbb without alpha, so a translucent colour would come out opaque.
QString buttonStyle(const QColor& fill, const QColor& border, const QColor& text, qreal radius) {
    return QStringLiteral("QPushButton{background:%1;border:1px solid %2;color:%3;border-radius:%4px;}")
        .arg(fill.name(), border.name(), text.name())
        .arg(qRound(radius));
}

}  // namespace

// Members are initialised in the order the header declares them, so m_entry has to be declared
// before m_answer, which reads the stored entry and not the parameter already moved from. From
// then on m_answer is the answer on display, while m_entry.response keeps the one the sheet was
// opened with.
MobileEventSheet::MobileEventSheet(CalendarEntryViewItem entry, std::function<void()> onJoin, CalendarRsvpSender onRsvp,
                                   QWidget* parent)
    : QWidget(parent),
      m_entry(std::move(entry)),
      m_onJoin(std::move(onJoin)),
      m_onRsvp(std::move(onRsvp)),
      m_answer(m_entry.response) {
    setObjectName(QStringLiteral("mobileEventSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(qRound(units::w(20)), qRound(units::h(8)), qRound(units::w(20)), qRound(units::h(20)));
    column->setSpacing(0);

    // The drag handle, or 14 units of space inside the desktop dialog.
    m_handle = new QWidget(this);
    // An empty spacer. paintEvent() draws the handle at 8 to 12 units from the top, and the top
    // margin of 8 plus these 14 start the header at 22, clear of it.
    m_handle->setFixedHeight(qRound(units::h(14)));
    column->addWidget(m_handle);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    auto* squareBox = new QVBoxLayout;
    squareBox->setContentsMargins(0, qRound(units::h(6)), 0, 0);
    squareBox->addWidget(new ColorSquare(m_entry.color(), this));
    // The stretch keeps the square at the top when a long title wraps over several lines.
    squareBox->addStretch();
    header->addLayout(squareBox);
    header->addSpacing(qRound(units::w(12)));
    auto* title = textLabel(m_entry.title, TextStyles::bold, 21,
                            m_entry.isCanceled ? CalendarColors::mutedText : CalendarColors::primaryText, this);
    title->setObjectName(QStringLiteral("calendarSheetTitle"));
    // Letter spacing and strike-out are added to a copy of the font textLabel() has already
    // applied. Starting from a fresh QFont would lose its family and size.
    QFont titleFont = title->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    titleFont.setStrikeOut(m_entry.isCanceled);
    title->setFont(titleFont);
    header->addWidget(title, 1, Qt::AlignTop);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("calendarSheetClose"));
    const int closeSide = qRound(units::h(36));
    close->setFixedSize(closeSide, closeSide);
    close->setIcon(iconNamed(QStringLiteral("close"), units::h(20), CalendarColors::secondaryText).icon());
    close->setIconSize(QSize(qRound(units::h(20)), qRound(units::h(20))));
    close->setCursor(Qt::PointingHandCursor);
    // A radius of half the side turns the square button into a circle, for example 18 for a side
    // of 36.
    close->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:%2px;}")
                             .arg(CalendarColors::paleSurface.name())
                             .arg(closeSide / 2));
    connect(close, &QPushButton::clicked, this, [this] { AppRouter::pop(this); });
    m_close = close;
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(qRound(units::h(16)));

    // Detail rows.
    if (m_entry.isCanceled) {
        addRow(column, QStringLiteral("busy"), shared::tr(QStringLiteral("calendar_canceled")),
               m_entry.cancelComment.value_or(QString()));
    }
    addRow(column, QStringLiteral("clock"), QLocale().toString(m_entry.startsAt.date(), QStringLiteral("dddd, d MMMM")),
           timeText(m_entry));
    if (m_entry.location) addRow(column, QStringLiteral("place"), *m_entry.location, {});
    addRow(column, QStringLiteral("day"), shared::tr(calendarSourceLabelKey(m_entry.source)), {});
    // A positive count is not enough, because the avatars take their size and names from the guest
    // list itself. The names are passed as row text even though the avatars are displayed in their
    // place, so rowTexts() still reports them.
    if (m_entry.guestCount > 0 && !m_entry.guests.isEmpty()) {
        auto* avatars = new GuestAvatars(m_entry.guests, this);
        addRow(column, QStringLiteral("people"), avatars->names().join(QStringLiteral(", ")), {}, avatars);
    }
    // Zero or a negative value gets no reminder row.
    if (m_entry.reminderMinutes >= 1) {
        addRow(column, QStringLiteral("bell"),
               shared::trCount(QStringLiteral("calendar_remind_minutes_before"), m_entry.reminderMinutes), {});
    }

    // Answers.
    if (m_onRsvp && m_entry.canRespond && !m_entry.isCanceled) {
        column->addSpacing(qRound(units::h(6)));
        column->addWidget(textLabel(shared::tr(QStringLiteral("calendar_going")), TextStyles::bold, 13,
                                    CalendarColors::secondaryText, this));
        column->addSpacing(qRound(units::h(8)));
        auto* row = new QHBoxLayout;
        row->setSpacing(qRound(units::w(8)));
        for (CalendarRsvp answer : kCalendarRsvps) {
            auto* button = new QPushButton(shared::tr(calendarRsvpLabelKey(answer)), this);
            button->setObjectName(QStringLiteral("calendarRsvp_") + calendarRsvpValue(answer));
            button->setFixedHeight(qRound(units::h(44)));
            button->setFont(calendar_paint::fontOf(TextStyles::bold, 15));
            button->setCursor(Qt::PointingHandCursor);
            // The returned task is dropped on purpose of nothing more than starting it: a QCoro
            // task runs from the call onwards and does not need its handle. rsvp() itself handles
            // overlapping taps and a sheet that goes away.
            connect(button, &QPushButton::clicked, this, [this, answer] { rsvp(answer); });
            row->addWidget(button, 1);
            // Buttons are stored in the order of kCalendarRsvps, while rsvpButton() indexes by
            // enum value. That list must therefore follow the numbering of the enum from 0, or
            // taps and highlights end up on different buttons.
            m_rsvpButtons.append(button);
        }
        column->addLayout(row);
        // The buttons get their first style sheet here, once all of them are stored.
        showAnswer();
    }

    // Join.
    if (m_entry.canJoin && !m_entry.isCanceled) {
        column->addSpacing(qRound(units::h(18)));
        m_join = new QPushButton(
            shared::tr(m_entry.isOrganizer ? QStringLiteral("meeting_start") : QStringLiteral("calendar_join")), this);
        m_join->setObjectName(QStringLiteral("calendarJoin"));
        m_join->setFixedHeight(qRound(units::h(50)));
        m_join->setFont(calendar_paint::fontOf(TextStyles::bold, 16));
        m_join->setIcon(iconNamed(QStringLiteral("video"), units::h(20), Qt::white).icon());
        m_join->setIconSize(QSize(qRound(units::h(20)), qRound(units::h(20))));
        m_join->setCursor(Qt::PointingHandCursor);
        m_join->setStyleSheet(buttonStyle(CalendarColors::accent, CalendarColors::accent, Qt::white, units::r(14)) +
                              QStringLiteral("QPushButton{padding-left:8px;}"));
        connect(m_join, &QPushButton::clicked, this, [this] {
            // An empty callback makes the click do nothing. The sheet is not closed here.
            if (m_onJoin) m_onJoin();
        });
        column->addWidget(m_join);
    }
}

QCoro::Task<> MobileEventSheet::open(CalendarEntryViewItem entry, std::function<void()> onJoin,
                                     CalendarRsvpSender onRsvp) {
    // The sheet is created without a parent and handed to showSheetAny(); this task completes when
    // that call does.
    co_await AppRouter::showSheetAny(new MobileEventSheet(std::move(entry), std::move(onJoin), std::move(onRsvp)));
}

// An entry without an end is shown as all day. Otherwise the text holds start, end and length:
// from 09:00 to 10:30 is 5400 seconds, divided by 60 gives 90 minutes, so durationText(90) follows
// the two times. The integer division drops leftover seconds.
QString MobileEventSheet::timeText(const CalendarEntryViewItem& entry) {
    if (!entry.endsAt) return shared::tr(QStringLiteral("calendar_all_day"));
    const QString format = QStringLiteral("HH:mm");
    const int minutes = int(entry.startsAt.secsTo(*entry.endsAt) / 60);
    return entry.startsAt.toString(format) + QStringLiteral(" – ") + entry.endsAt->toString(format) +
           QStringLiteral(" · ") + calendar::durationText(minutes);
}

QStringList MobileEventSheet::rowTexts() const { return m_rowTexts; }

QPushButton* MobileEventSheet::rsvpButton(CalendarRsvp answer) const {
    const int i = static_cast<int>(answer);
    return i < m_rsvpButtons.size() ? m_rsvpButtons[i] : nullptr;
}

// A custom widget takes the place of both labels, yet the text is still recorded for rowTexts().
// Rows appear in call order, each followed by its own 12 units of space.
void MobileEventSheet::addRow(QVBoxLayout* column, const QString& icon, const QString& text, const QString& subtitle,
                              QWidget* custom) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    const qreal side = units::h(20);
    auto* iconLabel = new QLabel(this);
    // Rendering at the device pixel ratio keeps the icon sharp on high-density screens.
    iconLabel->setPixmap(iconNamed(icon, side, CalendarColors::secondaryText).pixmap(devicePixelRatioF()));
    iconLabel->setFixedSize(qCeil(side), qCeil(side));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addSpacing(qRound(units::w(12)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (custom) {
        texts->addWidget(custom, 0, Qt::AlignLeft);
    } else {
        auto* main = textLabel(text, TextStyles::regular, 15, CalendarColors::primaryText, this);
        main->setObjectName(QStringLiteral("calendarSheetRow"));
        texts->addWidget(main);
        if (!subtitle.isEmpty()) {
            texts->addWidget(textLabel(subtitle, TextStyles::regular, 13, CalendarColors::secondaryText, this));
        }
    }
    row->addLayout(texts, 1);
    column->addLayout(row);
    column->addSpacing(qRound(units::h(12)));
    // One string is stored per row, with a subtitle joined on by a line break, so entries in
    // m_rowTexts match the rows one to one.
    m_rowTexts << (subtitle.isEmpty() ? text : text + QLatin1Char('\n') + subtitle);
}

// Styles are derived from m_answer alone, so this must run after each change to it. With no answer
// set the comparison fails for all buttons and none is filled.
void MobileEventSheet::showAnswer() {
    for (CalendarRsvp answer : kCalendarRsvps) {
        QPushButton* button = rsvpButton(answer);
        if (!button) continue;
        const bool current = m_answer == answer;
        button->setStyleSheet(
            current ? buttonStyle(CalendarColors::accent, CalendarColors::accent, Qt::white, units::r(12))
                    : buttonStyle(Qt::white, CalendarColors::softBorder, CalendarColors::primaryText, units::r(12)));
    }
}

QCoro::Task<> MobileEventSheet::rsvp(CalendarRsvp answer) {
    // Taps are ignored while a request is running and when they repeat the current answer, so at
    // most one request is under way and previous is an answer that was not still waiting for its
    // result.
    if (!m_onRsvp || m_busy || m_answer == answer) co_return;
    auto alive = common::guard(this);
    const std::optional<CalendarRsvp> previous = m_answer;
    m_answer = answer;
    m_busy = true;
    // The new choice is shown before the request is sent, so the user need not wait for the result
    // to see it.
    showAnswer();
    bool ok = false;
    try {
        // An exception counts as a failure just like false. If it escaped, m_busy would stay set
        // and later taps would be ignored.
        ok = co_await m_onRsvp(answer);
    } catch (...) {
        ok = false;
    }
    // The sheet can be closed during the wait, so no member may be touched before this check.
    if (!alive) co_return;
    m_busy = false;
    // Rolling back may restore an empty optional, in which case showAnswer() leaves all the
    // buttons unfilled.
    if (!ok) m_answer = previous;
    showAnswer();
    if (!ok) AppRouter::showSnackBar(this, shared::tr(QStringLiteral("calendar_rsvp_failed")), true);
}

void MobileEventSheet::paintEvent(QPaintEvent*) {
    const bool inDialog = BaseViewBottomSheetWidget::isInDesktopSheetDialog(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::r(20);
    QPainterPath panel;
    // The rectangle reaches one radius below the widget, so its lower rounded corners are cut off.
    // With a height of 400 and a radius of 20 they begin at 400, leaving rounded corners at the
    // top and a straight bottom edge.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(panel, Qt::white);
    if (!inDialog) {
        // Starting 18 units left of the middle centres the 36 unit handle. It is left out inside
        // the desktop dialog.
        const QRectF handle(width() / 2.0 - units::w(18), units::h(8), units::w(36), units::h(4));
        p.setPen(Qt::NoPen);
        p.setBrush(CalendarColors::softBorder);
        p.drawRoundedRect(handle, 2, 2);
    }
}

}  // namespace shared
