#pragma once

#include <optional>

#include <QTest>
#include <QWidget>

#include "framework_fixture.h"
#include "screenshot.h"

namespace overlay_test {

template <class T>
struct Pending {
    bool done = false;
    std::optional<T> value;
};

template <class T>
QCoro::Task<> collect(QCoro::Task<std::optional<T>> task, Pending<T>& into) {
    into.value = co_await std::move(task);
    into.done = true;
}

template <class T>
T* findShown(QWidget* root, const QString& name = {}) {
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

// Runs the event loop until the route, menu and widget animations are over.
using framework_test::settle;

// Both layouts every overlay is checked in.
struct Layout {
    const char* name;
    int width;
    int height;
};
inline constexpr Layout kNarrow{"narrow", 420, 820};
inline constexpr Layout kWide{"wide", 1200, 800};

}  // namespace overlay_test
