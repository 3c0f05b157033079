#pragma once

// What a person does with the relationship sheets in tests: find the sheet
// on show, click what is drawn, close everything.
#include <QTest>
#include <QWidget>

#include "frame_fixture.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/screens/base_view.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "testing/await.h"

namespace networking_tests {

inline shared::Navigator* nav() { return Frame::get().nav; }

inline void popAll() {
    while (nav()->pop()) {
    }
    testing_support::processEventsUntil([] { return nav()->depth() == 0; });
}

inline void dropSnackBar() {
    if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
}

// The last one on show and laid out: a person taps what they see.
template <class T>
T* shown() {
    T* found = nullptr;
    testing_support::processEventsUntil([&] {
        for (T* candidate : nav()->findChildren<T*>())
            if (candidate->isVisible() && candidate->height() > 0) found = candidate;
        return found != nullptr;
    });
    return found;
}

inline bool closed() {
    return testing_support::processEventsUntil([] { return nav()->depth() == 0; });
}

// The header's right button of the sheet that shows `content` (not of one under it).
inline QWidget* sheetButtonOf(QWidget* content) {
    QWidget* sheet = content;
    while (sheet && !qobject_cast<shared::BaseViewBottomSheetWidget*>(sheet)) sheet = sheet->parentWidget();
    return sheet ? sheet->findChild<QWidget*>(QStringLiteral("rightButton")) : nullptr;
}

// The frame of the sheet that shows `content`, with its busy overlay.
inline shared::BaseView* frameOf(QWidget* content) {
    for (QWidget* w = content; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<shared::BaseView*>(w)) return frame;
    return nullptr;
}

// A person's click at the middle of `widget`: on whatever is drawn there.
inline void click(QWidget* widget) {
    const QPoint middle = widget->rect().center();
    QWidget* target = widget->childAt(middle);
    if (!target) target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

}  // namespace networking_tests
