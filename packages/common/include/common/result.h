#pragma once

#include <type_traits>
#include <utility>
#include <variant>

#include "common/failure.h"

namespace common {

// The value of an operation that has none.
struct Unit {
    bool operator==(const Unit&) const = default;
};
inline constexpr Unit unit{};

template <class L>
struct Left {
    L value;
};
template <class R>
struct Right {
    R value;
};
template <class L>
Left(L) -> Left<L>;
template <class R>
Right(R) -> Right<R>;

// A value of one of two sides: the left side holds what went wrong, the right
// side the operation's value. `Result<T>` is the form every repository returns.
template <class L, class R>
class Either {
public:
    Either(Left<L> left) : m_value(std::in_place_index<0>, std::move(left.value)) {}
    Either(Right<R> right) : m_value(std::in_place_index<1>, std::move(right.value)) {}

    // Plain values convert to their side when the two sides differ in type.
    template <class U>
    requires(!std::is_same_v<L, R> && std::is_convertible_v<U&&, R> && !std::is_convertible_v<U&&, L>) Either(U&& value)
        : m_value(std::in_place_index<1>, std::forward<U>(value)) {}
    template <class U>
    requires(!std::is_same_v<L, R> && std::is_convertible_v<U&&, L> && !std::is_convertible_v<U&&, R>) Either(U&& value)
        : m_value(std::in_place_index<0>, std::forward<U>(value)) {}

    bool isLeft() const { return m_value.index() == 0; }
    bool isRight() const { return m_value.index() == 1; }

    const L& left() const& { return std::get<0>(m_value); }
    const R& right() const& { return std::get<1>(m_value); }
    // Takes the value out of a result that is no longer needed.
    R right() && { return std::get<1>(std::move(m_value)); }

    // Calls exactly the handler of the side held and returns what it returns.
    template <class OnLeft, class OnRight>
    auto fold(OnLeft&& onLeft, OnRight&& onRight) const {
        if (isLeft()) return onLeft(left());
        return onRight(right());
    }

    R getOrElse(R fallback) const { return isRight() ? right() : std::move(fallback); }

    // Maps the right side; a left side passes untouched.
    template <class F>
    auto map(F&& f) const -> Either<L, std::invoke_result_t<F, const R&>> {
        using U = std::invoke_result_t<F, const R&>;
        if (isLeft()) return Either<L, U>(Left<L>{left()});
        return Either<L, U>(Right<U>{f(right())});
    }

    Either<R, L> swap() const {
        if (isLeft()) return Either<R, L>(Right<L>{left()});
        return Either<R, L>(Left<R>{right()});
    }

    // Runs `f` with the right side's value when there is one.
    template <class F>
    void forEach(F&& f) const {
        if (isRight()) f(right());
    }

    bool operator==(const Either& other) const {
        if (m_value.index() != other.m_value.index()) return false;
        if (isLeft()) return sideEquals(left(), other.left());
        return sideEquals(right(), other.right());
    }

private:
    template <class T>
    static bool sideEquals(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, FailurePtr>) {
            if (a == b) return true;
            return a && b && a->equals(*b);
        } else {
            return a == b;
        }
    }

    std::variant<L, R> m_value;
};

template <class T>
using Result = Either<FailurePtr, T>;

}  // namespace common
