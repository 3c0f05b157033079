#pragma once

#include <any>
#include <functional>

#include <QStringList>
#include <QWidget>

#include "conversation_screens/pickers/colleague_picker_body.h"
#include "shared/framework/rx.h"

namespace conversation {

class PickerActionButton;

// A picker screen's frame on its page: inside the desktop picker dialog the
// dialog layout (title, body, footer with the action) on white, as a pushed
// page the header above the body on light grey; the busy overlay over both
// while one of `pendingIds` is pending.
struct PickerScreenArgs {
    QString title;
    QWidget* body = nullptr;
    QWidget* action = nullptr;
    bool inDialog = false;
    QStringList pendingIds;
};
void buildPickerScreen(QWidget* page, PickerScreenArgs args);

// Closes the route that shows `screen` with `result`, only while that route
// is its navigator's top one: a screen closed meanwhile closes nothing else.
bool closeScreen(QWidget* screen, std::any result = {});
// Whether the route showing `screen` is its navigator's top one.
bool isShownOnTop(const QWidget* screen);

// The body of a screen that picks several colleagues: marks, chips and the
// count, taps toggle, the search takes the focus; the rows for which
// `listedOnly` holds are dimmed with the translated `statusKey` and inert.
ColleaguePickerBodyArgs pickSeveralArgs(ColleaguePickerController* controller,
                                        std::function<bool(const ColleagueViewItem&)> listedOnly,
                                        const QString& statusKey);

// Keeps the button's enabling on `rule` after every change of `value`.
template <class T>
void followRule(const shared::Rx<T>& value, QWidget* button, std::function<bool()> rule) {
    auto* holder = new shared::BindingHolder(button);
    holder->keep(value.listen([button, rule](const T&) { button->setEnabled(rule()); }, button));
    button->setEnabled(rule());
}

}  // namespace conversation
