#pragma once

// A walk through a list by its keys: each key pressed on what has the focus,
// then where the list's place is checked.

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testing_support {

struct KeyStep {
    Qt::Key key;
    int place;  // where the list's place is after the key
};

// Presses the keys in order; `place` reads the list's place (-1 for none).
//
//     expectKeyWalk({{Qt::Key_Down, 2}, {Qt::Key_Up, 1}}, [&] { return rows.indexOf(QApplication::focusWidget()); });
inline void expectKeyWalk(std::initializer_list<KeyStep> steps, const std::function<int()>& place) {
    int at = 0;
    for (const KeyStep& step : steps) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing has the focus before step " << at;
        QTest::keyClick(focused, step.key);
        EXPECT_EQ(place(), step.place) << "after step " << at;
        ++at;
    }
}

}  // namespace testing_support
