#pragma once

// A walk through a list by its keys: each key pressed on what has the focus,
// then where the list's place is checked; and a walk through a screen with
// Tab, each stop checked for its focus ring and its place in the drawn order.

#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QRect>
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

namespace testing_support {

// One stop of a walk with Tab: what had the focus, where the stop is drawn
// (in the walked widget's coordinates) and how many pixels of the focus
// ring's colour showed there only while it had the focus.
struct TabStop {
    QWidget* widget = nullptr;
    QRect rect;
    int ringPixels = 0;
    std::string name;
};

// Walks `root` with real Tab presses from its start until the focus leaves
// it, comes back to the first stop, or `most` stops were made. `where` tells
// where the focused widget draws its stop, in its own coordinates (its rect
// when empty): a painted list tells its focused row's part.
inline QList<TabStop> walkWithTab(QWidget* root, QColor ring, const std::function<QRect(QWidget* focused)>& where = {},
                                  int most = 80) {
    QList<TabStop> stops;
    root->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QImage focused;
    const auto ringShown = [&](const QImage& with, const QImage& without, const QRect& rect) {
        int count = 0;
        const QRect box = rect.adjusted(-3, -3, 3, 3).intersected(with.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (with.pixelColor(x, y).rgb() == ring.rgb() && without.pixelColor(x, y).rgb() != ring.rgb()) ++count;
        return count;
    };
    for (int step = 0; step < most; ++step) {
        QWidget* before = QApplication::focusWidget();
        if (!before) break;
        QTest::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        const QImage shot = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!stops.isEmpty()) stops.last().ringPixels = ringShown(focused, shot, stops.last().rect);
        if (!now || (now != root && !root->isAncestorOf(now))) break;
        const QRect local = where ? where(now) : QRect();
        const QRect rect(now->mapTo(root, (local.isEmpty() ? now->rect() : local).topLeft()),
                         (local.isEmpty() ? now->rect() : local).size());
        if (!stops.isEmpty() && stops.first().widget == now && stops.first().rect == rect) break;
        QString name = QString::fromLatin1(now->metaObject()->className());
        if (!now->objectName().isEmpty()) name += u'#' + now->objectName();
        stops.push_back({now, rect, 0, name.toStdString()});
        focused = shot;
    }
    return stops;
}

// Each stop draws the ring, and the stops follow the drawn order: each next
// stop lies below the middle of the one before, or on its line to its right.
inline void expectTabWalkInDrawnOrder(const QList<TabStop>& stops) {
    for (int i = 0; i < stops.size(); ++i) {
        const TabStop& stop = stops[i];
        EXPECT_GT(stop.ringPixels, 8) << "stop " << i << ' ' << stop.name << " at " << stop.rect.x() << ','
                                      << stop.rect.y() << " draws no focus ring";
        if (i == 0) continue;
        const QRect& a = stops[i - 1].rect;
        const QRect& b = stop.rect;
        const bool below = b.center().y() > a.center().y() && b.top() >= a.center().y();
        const bool sameLineRight = b.center().y() >= a.top() && b.center().y() <= a.bottom() && b.left() >= a.left();
        EXPECT_TRUE(below || sameLineRight)
            << "stop " << i << ' ' << stop.name << " at " << b.x() << ',' << b.y() << " comes after "
            << stops[i - 1].name << " at " << a.x() << ',' << a.y() << " out of the drawn order";
    }
}

}  // namespace testing_support
