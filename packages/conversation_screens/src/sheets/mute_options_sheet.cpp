/*
 * Offers the mute choices as a column of tappable rows, closes itself on a tap and then reports
 * the choice through a callback. Two functions translate a choice into its label key and into a
 * duration; the sheet uses only the key and passes on the choice itself, not a length of time.
 */
#include "conversation_screens/sheets/mute_options_sheet.h"

#include <QHBoxLayout>
#include <QLabel>

#include "pickers/picker_screen.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace {
constexpr QColor kMuteSheetGrey = shared::argb(0xFFF4F6F8);
}  // namespace

QString muteOptionLabelKey(MuteOption option) {
    switch (option) {
        case MuteOption::oneHour: return QStringLiteral("mute_for_one_hour");
        case MuteOption::eightHours: return QStringLiteral("mute_for_eight_hours");
        case MuteOption::oneDay: return QStringLiteral("mute_for_one_day");
        case MuteOption::untilTurnedOn: return QStringLiteral("mute_until_turned_on");
    }
    return {};
}

// An empty result means that the mute has no end. One day is a plain 24 hours, not the end of the
// calendar day.
std::optional<std::chrono::hours> muteOptionDuration(MuteOption option) {
    switch (option) {
        case MuteOption::oneHour: return std::chrono::hours(1);
        case MuteOption::eightHours: return std::chrono::hours(8);
        case MuteOption::oneDay: return std::chrono::hours(24);
        case MuteOption::untilTurnedOn: return std::nullopt;
    }
    return std::nullopt;
}

MuteOptionsSheet::MuteOptionsSheet(std::function<void(MuteOption)> onPick, QWidget* parent)
    : QWidget(parent), m_onPick(std::move(onPick)) {
    setObjectName(QStringLiteral("muteOptionsSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kMuteSheetGrey, QMargins(16, 8, 16, 16), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(4);
    m_close = m_frame->addHeader(QStringLiteral("mute_notifications"), [this] { closeScreen(this); });
    m_frame->column()->addSpacing(4);
    for (const MuteOption option : kMuteOptions) {
        auto* row = new sheets::TapArea(
            [this, option] {
                // The sheet goes first, then the choice is told.
                const auto pick = m_onPick;
                // The sheet may be gone after this call, so the callback was copied out of the
                // member first; m_onPick must not be read from here on. With no callback set, a
                // tap just closes the sheet.
                closeScreen(this);
                if (pick) pick(option);
            },
            m_frame, 10);
        // The label key is part of the object name, so renaming a key also changes the name by
        // which the row is found.
        row->setObjectName(QStringLiteral("mute:") + muteOptionLabelKey(option));
        row->setFixedHeight(48);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 12, 0);
        QLabel* text = sheets::label(shared::tr(muteOptionLabelKey(option)), 700, 16, cards::kDark, row);
        // The label fills the row, so it has to let mouse events through for the tap area to get
        // them.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(text, 1);
        m_frame->column()->addWidget(row);
        m_frame->column()->addSpacing(2);
        m_options << row;
    }
}

QWidget* MuteOptionsSheet::handle() const { return m_frame->handle(); }

}  // namespace conversation
