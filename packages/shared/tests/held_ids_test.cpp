#include <gtest/gtest.h>

#include "shared/framework/held_ids.h"

using namespace shared;

namespace {

struct Row {
    int id = 0;
    QString text;
    bool operator==(const Row&) const = default;
};

QList<int> idsOf(const QList<Row>& rows) {
    QList<int> out;
    for (const Row& r : rows) out << r.id;
    return out;
}

struct Rows {
    RxList<Row> items;
    HeldIds<Row, int> held{items, [](const Row& r) { return r.id; }};
};

}  // namespace

TEST(HeldIds, APageAddsOnlyTheRowsNotHeldEachOnceAndTellsOnce) {
    Rows rows;
    int told = 0;
    auto sub = rows.items.listen([&](const QList<Row>&) { ++told; });
    rows.held.assign({{1, "a"}, {2, "b"}});
    const QList<Row> added = rows.held.addNew({{2, "again"}, {3, "c"}, {3, "twice"}, {4, "d"}});
    EXPECT_EQ(idsOf(added), (QList<int>{3, 4}));
    EXPECT_EQ(idsOf(rows.items.value()), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(rows.items.at(1).text, "b");  // the row held stays as it was
    EXPECT_EQ(told, 2);
    // A page of repeats only changes nothing and tells nobody.
    EXPECT_TRUE(rows.held.addNew({{1, "x"}, {4, "y"}}).isEmpty());
    EXPECT_EQ(told, 2);
}

TEST(HeldIds, RowsTakenOutOrChangedElsewhereAreFollowed) {
    Rows rows;
    // Rows there before the set: looked up too.
    rows.items.assignAll({{1, "a"}, {2, "b"}, {3, "c"}});
    EXPECT_TRUE(rows.held.contains(3));
    // Taken out through the set: they may come again.
    EXPECT_EQ(rows.held.removeWhere([](const Row& r) { return r.id == 2; }), 1);
    EXPECT_EQ(rows.held.removeWhere([](const Row& r) { return r.id == 9; }), 0);
    EXPECT_FALSE(rows.held.contains(2));
    // Changed in place through the set: the ids stay.
    rows.held.update([](QList<Row>& list) { list[0].text = "A"; });
    EXPECT_TRUE(rows.held.contains(1));
    EXPECT_EQ(idsOf(rows.held.addNew({{2, "b"}, {3, "c"}})), (QList<int>{2}));

    // The list replaced and changed without the set: the next page is looked up among what it holds now.
    rows.items.assignAll({{7, "g"}, {8, "h"}});
    EXPECT_EQ(idsOf(rows.held.addNew({{1, "a"}, {8, "h"}, {9, "i"}})), (QList<int>{1, 9}));
    rows.items.removeWhere([](const Row& r) { return r.id == 9; });
    rows.items.update([](QList<Row>& list) { list.prepend({5, "e"}); });
    EXPECT_EQ(idsOf(rows.held.addNew({{5, "e"}, {9, "i"}, {7, "g"}})), (QList<int>{9}));
    EXPECT_EQ(idsOf(rows.items.value()), (QList<int>{5, 7, 8, 1, 9}));
}

TEST(HeldIds, TheStampStaysWhileRowsComeAtTheEndAndChangesWithEveryOtherChange) {
    Rows other;
    const struct {
        const char* name;
        std::function<void(Rows&)> change;
        bool stays;
    } cases[] = {
        {"a page more",
         [](Rows& r) {
             r.held.addNew({{3, "c"}});
         },
         true},
        {"a page of repeats",
         [](Rows& r) {
             r.held.addNew({{1, "again"}});
         },
         true},
        {"nothing taken out", [](Rows& r) { r.held.removeWhere([](const Row& row) { return row.id == 9; }); }, true},
        {"the same first page again",
         [](Rows& r) {
             r.held.assign({{1, "a"}, {2, "b"}});
         },
         false},
        {"a row changed in place", [](Rows& r) { r.held.update([](QList<Row>& list) { list[0].text = "A"; }); }, false},
        {"a row taken out", [](Rows& r) { r.held.removeWhere([](const Row& row) { return row.id == 2; }); }, false},
        {"a row added elsewhere",
         [](Rows& r) {
             r.items.add({5, "e"});
         },
         false},
    };
    for (const auto& c : cases) {
        Rows rows;
        rows.held.assign({{1, "a"}, {2, "b"}});
        const quint64 before = rows.held.stamp();
        EXPECT_NE(before, other.held.stamp()) << c.name;  // no two lists share one
        c.change(rows);
        EXPECT_EQ(rows.held.stamp() == before, c.stays) << c.name;
    }
}
