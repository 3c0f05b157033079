#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "shared/framework/rx.h"
#include "shared/theme/app_colors.h"

class QLabel;
class QVBoxLayout;

namespace shared {
class ChoiceKeys;
}

namespace presentation {

namespace tasks_detail {
class TaskSheetSurface;
}

// One option of a TaskOptionSheet: what choosing it yields, its name and its
// icon ("circle", "check_circle", "flag", ...) in its colour.
template <class T>
struct TaskOption {
    T value;
    QString label;
    QColor color;
    QString icon;
};

// What the sheet draws of one option.
struct TaskOptionLook {
    QString label;
    QColor color;
    QString icon;
    bool selected = false;
};

// A single-choice sheet: a title, the options with their coloured icons, the
// current one marked. A choice closes the sheet first and is then reported;
// the close button and every other dismissal report nothing. An empty list
// shows a progress indicator until the options arrive. The keys start on the
// current option; Up and Down move, Enter or Space chooses.
class TaskOptionSheetWidget : public QWidget {
    Q_OBJECT
public:
    static inline const QRgb kAccent = shared::AppColors::secondary.s2.rgba();

    TaskOptionSheetWidget(QString title, std::function<QList<TaskOptionLook>()> looks,
                          std::function<void(int index)> onChosen, QWidget* parent = nullptr);

    // Draws the options again whenever `value` changes.
    template <class V>
    void redrawOn(const shared::Rx<V>& value) {
        shared::bind<V>(value, this, [this](const V&) { rebuild(); });
    }
    void rebuild();

    QList<QWidget*> optionRows() const { return m_rows; }
    QWidget* progress() const { return m_progress; }
    QWidget* closeButton() const { return m_close; }
    QWidget* dragHandle() const;
    // The index of the marked row, or -1.
    int selectedRow() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(int index);

    std::function<QList<TaskOptionLook>()> m_looks;
    std::function<void(int)> m_onChosen;
    tasks_detail::TaskSheetSurface* m_surface = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_close = nullptr;
    QList<QWidget*> m_rows;
    int m_selected = -1;
    shared::ChoiceKeys* m_keys = nullptr;
};

// The sheet over values of T.
template <class T>
QWidget* makeTaskOptionSheet(QString title, std::function<QList<TaskOption<T>>()> options,
                             std::function<std::optional<T>()> selected, std::function<void(T)> onSelected) {
    auto shown = std::make_shared<QList<TaskOption<T>>>();
    auto looks = [options, selected, shown] {
        *shown = options();
        const std::optional<T> current = selected();
        QList<TaskOptionLook> result;
        for (const auto& o : *shown) result << TaskOptionLook{o.label, o.color, o.icon, current && *current == o.value};
        return result;
    };
    auto chosen = [shown, onSelected](int index) {
        if (index >= 0 && index < shown->size() && onSelected) onSelected((*shown)[index].value);
    };
    return new TaskOptionSheetWidget(std::move(title), looks, chosen);
}

}  // namespace presentation
