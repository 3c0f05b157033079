#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

namespace conversation {

namespace sheets {
class SheetFrame;
}

// How long a conversation is muted.
enum class MuteOption { oneHour, eightHours, oneDay, untilTurnedOn };

inline const QList<MuteOption> kMuteOptions = {MuteOption::oneHour, MuteOption::eightHours, MuteOption::oneDay,
                                               MuteOption::untilTurnedOn};
QString muteOptionLabelKey(MuteOption option);
// None for untilTurnedOn.
std::optional<std::chrono::hours> muteOptionDuration(MuteOption option);

// The choice of how long to mute: a tap on an option closes the sheet and
// then hands the option to `onPick`; closing it otherwise picks nothing.
class MuteOptionsSheet : public QWidget {
    Q_OBJECT
public:
    explicit MuteOptionsSheet(std::function<void(MuteOption)> onPick, QWidget* parent = nullptr);

    QWidget* option(MuteOption option) const { return m_options.value(int(option)); }
    QWidget* closeButton() const { return m_close; }
    QWidget* handle() const;

private:
    std::function<void(MuteOption)> m_onPick;
    sheets::SheetFrame* m_frame;
    QWidget* m_close;
    QList<QWidget*> m_options;
};

}  // namespace conversation
