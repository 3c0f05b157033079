#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "shared/icons/vector_icon.h"

namespace shared {

// The text card of one step of a guided tour: a white title and description
// over the tour's backdrop, an optional illustration, an optional hint on how
// to restart the tour, and round previous and next-or-done buttons that only
// call what the step passed. With both next and done the arrow shows and a
// tap calls both, next first.
struct TargetContentArgs {
    std::optional<QString> title;        // a translation key, or a finished text
    std::optional<QString> description;  // the same
    std::optional<VectorIcon> illustration;
    std::optional<VectorIcon> hintIcon;  // none: the grey question mark
    std::function<void()> onNext;
    std::function<void()> onDone;
    std::function<void()> onPrevious;
    bool showRestartHint = false;  // the callers set it on a tour's last step
};

class TargetContentWidget : public QWidget {
    Q_OBJECT
public:
    explicit TargetContentWidget(TargetContentArgs args, QWidget* parent = nullptr);

    const TargetContentArgs& args() const { return m_args; }
    QWidget* previousButton() const { return m_previous; }
    // The next arrow, or the done mark; none when the step has neither.
    QWidget* nextButton() const { return m_next; }

private:
    TargetContentArgs m_args;
    QWidget* m_previous = nullptr;
    QWidget* m_next = nullptr;
};

}  // namespace shared
