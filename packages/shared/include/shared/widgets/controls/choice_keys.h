#pragma once

#include <functional>

#include <QList>
#include <QObject>

class QWidget;

namespace shared {

// The keys of a single-choice list: Up and Down move the keyboard's place
// among the choices, stopping at the ends; Enter, Return or Space choose the
// one it is on. Down from outside the choices (a search field above them)
// moves onto the first. The keys are read on every object given to `watch`.
//
//     auto* keys = ChoiceKeys::forRows(sheet, [sheet] { return sheet->rows(); },
//                                      [sheet](int i) { sheet->choose(i); });
//     keys->moveTo(marked);  // the sheet opens on the current choice
class ChoiceKeys : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<int()> count;
        // The place among the choices, -1 when it is on none of them.
        std::function<int()> current;
        std::function<void(int)> moveTo;
        std::function<void(int)> choose;
    };

    ChoiceKeys(Hooks hooks, QObject* parent);

    // Choices that are widgets taking the focus: the place is the row that
    // has the focus, and every row is watched, also the ones `rows` gives later.
    static ChoiceKeys* forRows(QObject* parent, std::function<QList<QWidget*>()> rows, std::function<void(int)> choose);

    void watch(QObject* target);
    // Moves the place to `index`, kept within the choices; nothing when there are none.
    void moveTo(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Hooks m_hooks;
    std::function<void()> m_watchRows;
};

}  // namespace shared
