/*
 * Describes a selection from a box as plain data, without touching the database. The factories of
 * Condition build single tests, Query collects them with sort keys and bounds, and the store's
 * transaction reads them back through the const accessors when it runs the query.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "store/value.h"

namespace store {

// One condition on a property (or on the box's id property).
struct Condition {
    // The operator decides which operand counts: In uses `values`, IsNull and NotNull use neither,
    // and the others use `value`.
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, IsNull, NotNull, Contains, In };
    QString property;
    Op op = Op::Equal;
    Value value;
    QList<Value> values;  // for In

    static Condition equal(QString property, Value value) {
        // The braces fill the fields by position, so the order of the members of Condition must
        // match all these factories.
        return {std::move(property), Op::Equal, std::move(value), {}};
    }
    static Condition notEqual(QString property, Value value) {
        return {std::move(property), Op::NotEqual, std::move(value), {}};
    }
    static Condition less(QString property, Value value) {
        return {std::move(property), Op::Less, std::move(value), {}};
    }
    static Condition lessOrEqual(QString property, Value value) {
        return {std::move(property), Op::LessOrEqual, std::move(value), {}};
    }
    static Condition greater(QString property, Value value) {
        return {std::move(property), Op::Greater, std::move(value), {}};
    }
    static Condition greaterOrEqual(QString property, Value value) {
        return {std::move(property), Op::GreaterOrEqual, std::move(value), {}};
    }
    static Condition isNull(QString property) { return {std::move(property), Op::IsNull, {}, {}}; }
    static Condition notNull(QString property) { return {std::move(property), Op::NotNull, {}, {}}; }
    // A text property that holds `part` (letter case counts).
    static Condition contains(QString property, QString part) {
        return {std::move(property), Op::Contains, std::move(part), {}};
    }
    static Condition in(QString property, QList<Value> values) {
        // The single value stays unset; an empty list is accepted here as it is.
        return {std::move(property), Op::In, {}, std::move(values)};
    }
};

// What to select from a box: every condition must hold; results come in the
// given order, then by ascending id.
class Query {
public:
    Query() = default;

    // Each call adds a condition and returns this same object for chaining, so where(a).where(b)
    // keeps both.
    Query& where(Condition condition) {
        m_conditions << std::move(condition);
        return *this;
    }
    Query& orderBy(QString property, bool descending = false) {
        // Sort keys accumulate in call order: orderBy("a").orderBy("b", true) holds a ascending,
        // then b descending.
        m_order << Order{std::move(property), descending};
        return *this;
    }
    Query& limit(qint64 count) {
        // A later call replaces the earlier bound, so limit(10).limit(5) leaves 5; the number is
        // not range-checked here.
        m_limit = count;
        return *this;
    }
    Query& offset(qint64 count) {
        m_offset = count;
        return *this;
    }

    struct Order {
        QString property;
        bool descending = false;
    };
    const QList<Condition>& conditions() const { return m_conditions; }
    const QList<Order>& order() const { return m_order; }
    // An empty optional means limit() was never called, which stays distinct from limit(0).
    std::optional<qint64> limitCount() const { return m_limit; }
    std::optional<qint64> offsetCount() const { return m_offset; }

private:
    QList<Condition> m_conditions;
    QList<Order> m_order;
    std::optional<qint64> m_limit;
    std::optional<qint64> m_offset;
};

}  // namespace store
