#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

#include "common/date_time.h"
#include "networking/util/enums.h"

namespace networking {

class MenuPillRow;

// The contacted-date choice: today, yesterday, a week and two weeks ago. A
// tap chooses an option and its moment; the sheet's save hands both on and
// closes the sheet, and does nothing while no option is chosen.
class SelectDatePopupWidget : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<common::DateTime()>;
    explicit SelectDatePopupWidget(std::function<void(ContactedDateType, const common::DateTime&)> onSave,
                                   Clock now = common::DateTime::now, QWidget* parent = nullptr);

    // The options offered, in order: the contacted-date kinds without custom and never.
    static QList<ContactedDateType> options();
    void onSave();

    const std::optional<ContactedDateType>& chosen() const { return m_chosen; }
    const std::optional<common::DateTime>& chosenDate() const { return m_date; }
    MenuPillRow* rowOf(ContactedDateType type) const;

private:
    void choose(ContactedDateType type);

    std::function<void(ContactedDateType, const common::DateTime&)> m_onSave;
    Clock m_now;
    std::optional<ContactedDateType> m_chosen;
    std::optional<common::DateTime> m_date;
    QList<MenuPillRow*> m_rows;
};

}  // namespace networking
