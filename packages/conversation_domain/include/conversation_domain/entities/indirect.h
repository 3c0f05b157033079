#pragma once

#include <memory>
#include <optional>

namespace conversation_domain {

// An optional value held behind a shared, never-changed pointer, so that a
// record may contain records of its own kind (a message quotes a message)
// and a large part that is mostly absent costs one pointer. Compares by the
// held value, not by address.
template <class T>
class Indirect {
public:
    Indirect() = default;
    Indirect(T value) : m_value(std::make_shared<const T>(std::move(value))) {}  // NOLINT: implicit on purpose
    Indirect(std::optional<T> value)                                             // NOLINT: implicit on purpose
        : m_value(value ? std::make_shared<const T>(std::move(*value)) : nullptr) {}
    Indirect(std::nullopt_t) {}  // NOLINT: implicit on purpose

    bool has_value() const { return bool(m_value); }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }

    bool operator==(const Indirect& other) const {
        if (!m_value || !other.m_value) return !m_value && !other.m_value;
        return m_value == other.m_value || *m_value == *other.m_value;
    }

private:
    std::shared_ptr<const T> m_value;
};

}  // namespace conversation_domain
