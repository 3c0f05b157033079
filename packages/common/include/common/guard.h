#pragma once

#include <QPointer>

namespace common {

// Keeps track of a QObject across a co_await. A coroutine member takes a guard
// before its first co_await and returns when the object is gone afterwards:
//
//     QCoro::Task<> Controller::load() {
//         auto alive = common::guard(this);
//         auto result = co_await m_useCase->call();
//         if (!alive) co_return;
//         ...
//     }
template <class T>
QPointer<T> guard(T* object) {
    return QPointer<T>(object);
}

}  // namespace common
