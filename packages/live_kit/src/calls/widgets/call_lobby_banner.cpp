/*
 * Shows the guests waiting to enter a call, with a button to decline and one to admit each of
 * them. setGuests stores the list and rebuildRows brings the header and the rows in line with it,
 * reusing rows by guest id; a language change runs the same rebuild. A click starts answer, which
 * marks the guest in m_busy, awaits the m_answer callback and then clears the mark. An answer does
 * not remove a row: that happens when a later list lacks the guest.
 */
#include "live_kit/calls/widgets/call_lobby_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace live_kit {

namespace {

// The colour is pasted into a style sheet, so it must be valid there, such as "white" or
// "rgba(255,255,255,178)".
QLabel* lobbyText(const QString& text, int pixels, bool bold, const char* color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color)));
    return label;
}

}  // namespace

CallLobbyBanner::CallLobbyBanner(Answer answer, QWidget* parent) : QWidget(parent), m_answer(std::move(answer)) {
    setObjectName(QStringLiteral("callLobbyBanner"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#callLobbyBanner { background: rgba(17, 24, 39, 235); border-radius: 14px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    auto* headerRow = new QHBoxLayout;
    auto* door = lobbyText(QStringLiteral("🚪"), 14, false, "rgba(255,255,255,178)", this);
    headerRow->addWidget(door);
    m_header = lobbyText({}, 13, false, "rgba(255,255,255,178)", this);
    m_header->setObjectName(QStringLiteral("lobbyHeader"));
    headerRow->addWidget(m_header, 1);
    layout->addLayout(headerRow);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("lobbyList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    m_scroll->setWidget(m_rows);
    layout->addWidget(m_scroll);
    setMaximumHeight(kMaxHeight);
    // Registered once the widgets exist, since rebuildRows uses the header and the rows layout.
    shared::onLanguage(this, [this] { rebuildRows(); });
    hide();
}

QString CallLobbyBanner::headerText() const {
    return m_guests.size() == 1 ? shared::tr(QStringLiteral("call_lobby_title"))
                                : shared::trCount(QStringLiteral("call_lobby_waiting"), m_guests.size());
}

void CallLobbyBanner::setGuests(const QList<call_domain::LobbyGuestEntity>& guests) {
    // An unchanged list costs nothing once rows exist. While there are none, the rebuild runs
    // anyway, which also keeps the banner hidden for an empty list.
    if (guests == m_guests && !m_rowOf.isEmpty()) return;
    m_guests = guests;
    rebuildRows();
}

void CallLobbyBanner::rebuildRows() {
    setVisible(!m_guests.isEmpty());
    m_header->setText(headerText());
    // Rows are kept per guest; only new guests get a row.
    QSet<QString> present;
    for (int i = 0; i < m_guests.size(); ++i) {
        const auto& guest = m_guests[i];
        present.insert(guest.id);
        QWidget* row = m_rowOf.value(guest.id);
        // Widgets and click handlers are made once per guest. Texts are set further down, outside
        // this branch, so that kept rows also follow a new name or language.
        if (!row) {
            row = new QWidget(m_rows);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* name = lobbyText({}, 14, true, "white", row);
            name->setObjectName(QStringLiteral("lobbyName"));
            name->setMinimumWidth(40);
            line->addWidget(name, 1);
            auto* decline = new QPushButton(row);
            decline->setObjectName(QStringLiteral("decline_") + guest.id);
            decline->setCursor(Qt::PointingHandCursor);
            decline->setStyleSheet(
                QStringLiteral("QPushButton { color: white; background: transparent; border: none; padding: 6px 10px; }"
                               "QPushButton:disabled { color: rgba(255,255,255,90); }"));
            auto* admit = new QPushButton(row);
            admit->setObjectName(QStringLiteral("admit_") + guest.id);
            admit->setCursor(Qt::PointingHandCursor);
            admit->setStyleSheet(
                QStringLiteral(
                    "QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 6px 12px; "
                    "font-weight: 600; } QPushButton:disabled { background: %2; }")
                    .arg(shared::cssColor(shared::AppColors::secondary.s2),
                         shared::cssColor(shared::translucent(shared::AppColors::secondary.s2, 110))));
            line->addWidget(decline);
            line->addWidget(admit);
            // The handlers keep the id and not the guest, because a row can outlive the list it
            // was made from. The guest is looked up at the click, so the current entry is passed
            // on, and nothing happens if it has left the list.
            const QString id = guest.id;
            connect(decline, &QPushButton::clicked, this, [this, id] {
                for (const auto& g : m_guests)
                    if (g.id == id) common::detach(answer(g, false), QStringLiteral("Call: lobby answer"));
            });
            connect(admit, &QPushButton::clicked, this, [this, id] {
                for (const auto& g : m_guests)
                    if (g.id == id) common::detach(answer(g, true), QStringLiteral("Call: lobby answer"));
            });
            m_rowOf.insert(guest.id, row);
        }
        // Moves the row to the guest's place. Positions before i are already right, so going from
        // A, B to B, A takes B out and puts it in at 0, which pushes A to 1.
        m_rowsLayout->removeWidget(row);
        m_rowsLayout->insertWidget(i, row);
        auto* name = row->findChild<QLabel*>(QStringLiteral("lobbyName"));
        const QString shown =
            guest.name.trimmed().isEmpty() ? shared::tr(QStringLiteral("call_lobby_guest")) : guest.name;
        // The 200 pixels are kept back for the rest of the row: a banner 420 wide leaves 220 for
        // the name, and one 150 wide falls back to the floor of 40.
        name->setText(name->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(40, width() - 200)));
        row->findChild<QPushButton*>(QStringLiteral("decline_") + guest.id)
            ->setText(shared::tr(QStringLiteral("call_decline")));
        row->findChild<QPushButton*>(QStringLiteral("admit_") + guest.id)
            ->setText(shared::tr(QStringLiteral("call_lobby_admit")));
    }
    // Drops the rows of guests no longer in the list. Deletion is deferred, so a row whose button
    // is still handling a click is not destroyed under it, and erase returns the next iterator to
    // go on with.
    for (auto it = m_rowOf.begin(); it != m_rowOf.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        (*it)->deleteLater();
        it = m_rowOf.erase(it);
    }
    // New rows start enabled, so the state is applied again here; a guest who left and came back
    // during a pending answer gets disabled buttons.
    applyBusy();
    updateGeometry();
}

void CallLobbyBanner::applyBusy() {
    for (auto it = m_rowOf.constBegin(); it != m_rowOf.constEnd(); ++it) {
        const bool busy = m_busy.contains(it.key());
        for (auto* button : (*it)->findChildren<QPushButton*>()) button->setEnabled(!busy);
    }
}

// The guest is taken by value because the coroutine may be suspended while m_guests is replaced.
// One busy mark covers both buttons, so a second click on either one ends at the first check.
QCoro::Task<> CallLobbyBanner::answer(call_domain::LobbyGuestEntity guest, bool admit) {
    if (m_busy.contains(guest.id)) co_return;
    auto alive = common::guard(this);
    m_busy.insert(guest.id);
    applyBusy();
    co_await m_answer(guest, admit);
    // The banner may be destroyed during the wait, so no member may be touched before this check.
    if (!alive) co_return;
    m_busy.remove(guest.id);
    applyBusy();
}

QPushButton* CallLobbyBanner::admitButton(const QString& guestId) const {
    return findChild<QPushButton*>(QStringLiteral("admit_") + guestId);
}

QPushButton* CallLobbyBanner::declineButton(const QString& guestId) const {
    return findChild<QPushButton*>(QStringLiteral("decline_") + guestId);
}

// Three guests ask for 44 + 3 * 38 = 158 pixels. Beyond kMaxHeight the hint stops growing and the
// list scrolls.
QSize CallLobbyBanner::sizeHint() const {
    const int rows = int(m_guests.size());
    return {420, std::min(kMaxHeight, 44 + rows * 38)};
}

}  // namespace live_kit
