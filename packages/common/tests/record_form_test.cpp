/*
 * Checks that one fieldsOf function per record is enough to derive its text form, its hash and its
 * JSON. Each fieldsOf passes the fields in order to an Out object, with the name for the text
 * form, the JSON key and the value. The records defined here cover plain, optional, list, nested
 * and self-containing fields. JSON is produced in two ways, as a tree by recordJson and directly
 * as text by recordJsonText, and the last test holds the second to the dump of the first.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "common/record_form.h"
#include "common/record_json.h"

namespace {

using common::DateTime;
using common::Json;

enum class Shade { light, dark };

QString toString(Shade shade) {
    // The names stand in the order of the enumerators, so a new shade needs its name at the same
    // position.
    static constexpr std::array names{"light", "dark"};
    return common::record_form::enumText("Shade", names, shade);
}

// The small record nested in Sample. Unlike Node it has no writeJson, so the text writer has to
// manage with records of both sorts.
struct Tag {
    QString label;
    std::optional<qint64> weight;

    bool operator==(const Tag&) const = default;
    QString toString() const;
    Json toJson() const;
};

template <class Out>
void fieldsOf(const Tag& r, Out& out) {
    out.field("label", "label", r.label);
    out.field("weight", "weight", r.weight);
}

// Qt finds this by argument-dependent lookup, so it has to stay in the namespace of Tag.
size_t qHash(const Tag& tag, size_t seed) { return common::record_form::recordHash(tag, seed); }
QString Tag::toString() const { return common::record_form::recordText("Tag", *this); }
Json Tag::toJson() const { return common::recordJson(*this); }

// A record with a field of every kind the text form, the hash and the writer know.
struct Sample {
    QString name;
    bool active = false;
    qint64 count = 0;
    double share = 0;
    std::optional<QString> note;
    QList<qint64> samples;
    QList<Tag> tags;
    std::optional<Tag> main;

    bool operator==(const Sample&) const = default;
};

// The order here is the order of the output. A member left out would still count in the defaulted
// ==, but be missing from the text, the hash and the JSON. Only "active" has a JSON key that
// differs from its name, which shows which of the two each form uses.
template <class Out>
void fieldsOf(const Sample& r, Out& out) {
    out.field("name", "name", r.name);
    out.field("active", "is_active", r.active);
    out.field("count", "count", r.count);
    out.field("share", "share", r.share);
    out.field("note", "note", r.note);
    out.field("samples", "samples", r.samples);
    out.field("tags", "tags", r.tags);
    out.field("main", "main", r.main);
}

// The values are matched to the members by position, so reordering Sample changes what this
// builds. Absent values occur both in the record itself and in its second tag.
Sample sample() {
    return {"Ana", true, -3, 33.5, std::nullopt, {3, 9}, {{"red", 2}, {"blue", std::nullopt}}, std::nullopt};
}

TEST(RecordForm, TextListsEveryFieldByNameInOrder) {
    EXPECT_EQ(common::record_form::recordText("Sample", sample()).toStdString(),
              "Sample(name: Ana, active: true, count: -3, share: 33.5, note: null, "
              "samples: [3, 9], tags: [Tag(label: red, weight: 2), Tag(label: blue, weight: null)], main: null)");

    using common::record_form::valueText;
    // Kinds that Sample does not hold. A list of pairs is written like a map but in list order, so
    // "ro" stays before "en", and a Json value keeps its own key order, "b" before "a".
    const std::pair<QString, const char*> values[] = {
        {valueText(Shade::dark), "Shade.dark"},
        {valueText(QMap<Shade, Tag>{{Shade::light, {"l", 1}}}), "{Shade.light: Tag(label: l, weight: 1)}"},
        {valueText(std::optional(DateTime::utc(2025, 3, 1, 16))), "2025-03-01T16:00:00.000Z"},
        {valueText(std::chrono::milliseconds(1500)), "1500ms"},
        {valueText(QList<std::optional<bool>>{false, std::nullopt}), "[false, null]"},
        {valueText(0.1), "0.1"},
        {valueText(QList<std::pair<QString, QString>>{{"ro", "Notă"}, {"en", "Note"}}), "{ro: Notă, en: Note}"},
        {valueText(Json::parse(R"({"b":[1,"x"],"a":null})")), "{b: [1, x], a: null}"},
    };
    for (const auto& [text, expected] : values) EXPECT_EQ(text.toStdString(), expected);
}

TEST(RecordForm, HashFollowsEqualityFieldByField) {
    const Sample a = sample();
    // Each row changes one thing in a fresh sample. Several only tell an absent value from an
    // empty one: a missing note against "", a missing weight against 0, a missing tag against a
    // default one. A hash that skipped absent values or ignored list order could miss these.
    const struct {
        const char* change;
        std::function<void(Sample&)> apply;
    } changes[] = {
        {"a text", [](Sample& s) { s.name = "Bo"; }},
        {"an absent value given", [](Sample& s) { s.note = ""; }},
        {"a list element", [](Sample& s) { s.samples[1] = 8; }},
        {"list order", [](Sample& s) { std::swap(s.samples[0], s.samples[1]); }},
        {"a nested record's field", [](Sample& s) { s.tags[1].weight = 0; }},
        {"a nested record given", [](Sample& s) { s.main = Tag{}; }},
    };
    // The seed is fixed because hashes can only be compared under the same seed.
    const auto hash = [](const Sample& s) { return common::record_form::recordHash(s, 7); };
    EXPECT_EQ(hash(a), hash(sample()));
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        Sample b = sample();
        c.apply(b);
        // Makes sure the row really changed the record; otherwise the comparison of hashes would
        // say nothing.
        ASSERT_NE(a, b);
        EXPECT_NE(hash(a), hash(b));
    }
}

// An absent value keeps its key and is written as null, so every record of a type has the same
// keys.
TEST(RecordForm, WriterPutsEveryKeyInOrderAndAbsentValuesAsNull) {
    EXPECT_EQ(common::recordJson(sample()).dump(),
              R"({"name":"Ana","is_active":true,"count":-3,"share":33.5,"note":null,"samples":[3,9],)"
              R"("tags":[{"label":"red","weight":2},{"label":"blue","weight":null}],"main":null})");
}

// A record that holds records of its own kind.
struct Node {
    QString name;
    // Node is still incomplete at this point, so the list type must accept an element whose size
    // is not yet known.
    common::SharedList<Node> children;
    std::optional<DateTime> at;

    bool operator==(const Node&) const = default;
    QString toString() const;
    Json toJson() const;
    void writeJson(std::string& out) const;
};

template <class Out>
void fieldsOf(const Node& r, Out& out) {
    out.field("name", "name", r.name);
    out.field("children", "children", r.children);
    out.field("at", "at", r.at);
}

size_t qHash(const Node& node, size_t seed) { return common::record_form::recordHash(node, seed); }
QString Node::toString() const { return common::record_form::recordText("Node", *this); }
Json Node::toJson() const { return common::recordJson(*this); }
void Node::writeJson(std::string& out) const { common::writeRecordJson(*this, out); }

TEST(RecordForm, ARecordHoldsListsOfItsOwnKindByValue) {
    const Node leaf{"leaf", {}, DateTime::utc(2024, 3, 5, 10)};
    const Node tree{"root", {leaf, Node{"other", {}, std::nullopt}}, std::nullopt};
    Node copy = tree;
    EXPECT_EQ(copy, tree);
    // Only the copy gets the shorter list; if the two shared changeable storage, the tree would
    // lose its second child as well.
    copy.children = QList<Node>{leaf};
    EXPECT_NE(copy, tree);
    EXPECT_EQ(tree.children.size(), 2);  // a copy's change leaves the original
    EXPECT_EQ((Node{"root", {leaf}, std::nullopt}), copy);
    EXPECT_EQ(common::record_form::recordText("Node", tree).toStdString(),
              "Node(name: root, children: [Node(name: leaf, children: [], at: 2024-03-05T10:00:00.000Z), "
              "Node(name: other, children: [], at: null)], at: null)");
    // An empty list is written as [] and an absent time as null, so the two stay distinct.
    EXPECT_EQ(common::recordJson(Node{"root", {leaf}, std::nullopt}).dump(),
              R"({"name":"root","children":[{"name":"leaf","children":[],"at":"2024-03-05T10:00:00.000Z"}],)"
              R"("at":null})");
    const auto hash = [](const Node& n) { return common::record_form::recordHash(n, 3); };
    // The equal tree is built anew, so the hash has to come from the contents and not from shared
    // storage.
    EXPECT_EQ(hash(tree), hash(Node{"root", {leaf, Node{"other", {}, std::nullopt}}, std::nullopt}));
    EXPECT_NE(hash(tree), hash(copy));
}

// A record with the values that only wire records hold.
struct Wire {
    std::optional<bool> flag;
    quint32 small = 0;
    Json raw;
    std::optional<Node> node;
    QList<std::optional<QString>> notes;
};

template <class Out>
void fieldsOf(const Wire& r, Out& out) {
    out.field("flag", "flag", r.flag);
    out.field("small", "small", r.small);
    out.field("raw", "raw", r.raw);
    out.field("node", "node", r.node);
    out.field("notes", "notes", r.notes);
}

// A record without fields still needs a fieldsOf, and must come out as {} in both ways of writing.
struct Empty {};
template <class Out>
void fieldsOf(const Empty&, Out&) {}

// Texts the dump escapes or leaves alone: quotes, backslashes, every kind of
// control character, DEL, letters beyond ASCII, a pair and a lone surrogate.
const QString kOddTexts[] = {
    QString(),
    QStringLiteral("plain"),
    QStringLiteral("say \"hi\" \\ back\\slash /"),
    QStringLiteral("\b\f\n\r\t\x01\x1f end"),
    QString(QChar(0)) + QStringLiteral("after a nul"),
    QString(QChar(0x7F)),
    QStringLiteral("Câmp € ă ș ț"),
    QString::fromUtf8("\xF0\x9F\x98\x80 smile"),
    QString(QChar(0xD800)) + QStringLiteral(" lone"),
    QStringLiteral("tail\\"),
};

// The expected text is always the dump of the tree, so no escapes or digits are spelled out here;
// a difference means that the two ways have drifted apart.
TEST(RecordForm, TextWriterWritesTheTreesDumpByteForByte) {
    // Negative zero, the extremes and the values JSON cannot express are included; the dump writes
    // NaN and infinity as null.
    const double numbers[] = {0,
                              -0.0,
                              0.1,
                              33.5,
                              1500.0,
                              1e21,
                              1e-7,
                              -2.5e-300,
                              std::numeric_limits<double>::max(),
                              std::nan(""),
                              std::numeric_limits<double>::infinity()};
    const qint64 integers[] = {0, -1, 42, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    // Chooses a different mix for each text. Row 7, for example, takes -2.5e-300 and 42, sets the
    // main tag and keeps the samples.
    int rows = 0;
    for (const QString& text : kOddTexts) {
        Sample s = sample();
        s.name = text;
        s.note = text;
        s.share = numbers[rows % std::size(numbers)];
        s.count = integers[rows % std::size(integers)];
        s.tags = {{text, s.count}, {QString(), std::nullopt}};
        if (rows % 2) s.main = Tag{text, 1};
        if (rows % 3 == 0) s.samples.clear();
        const std::string expected = common::recordJson(s).dump();
        EXPECT_EQ(common::recordJsonText(s), expected) << expected;

        const Node leaf{text, {}, DateTime::utc(2024, 3, 5, 10, 20, 30)};
        // The flag takes all three states: absent in row 0, false in row 1, true in row 2. The
        // number below it stays close to the top of quint32, where a signed 32-bit writer would
        // print a negative value.
        const Wire w{rows % 3 ? std::optional(rows % 2 == 0) : std::nullopt,
                     std::numeric_limits<quint32>::max() - quint32(rows),
                     Json{{"text", text.toStdString()}, {"list", Json::array({1, 2.5, nullptr, "x"})}},
                     rows % 2 ? std::optional(Node{text, {leaf, Node{}}, std::nullopt}) : std::nullopt,
                     {text, std::nullopt}};
        const std::string wire = common::recordJson(w).dump();
        EXPECT_EQ(common::recordJsonText(w), wire) << wire;
        ++rows;
    }
    // There are ten texts but eleven numbers, so the loop above never reaches infinity; this one
    // tries each number in turn.
    for (const double number : numbers) {
        Sample s = sample();
        s.share = number;
        EXPECT_EQ(common::recordJsonText(s), common::recordJson(s).dump()) << number;
    }
    EXPECT_EQ(common::recordJsonText(Empty{}), "{}");
    EXPECT_EQ(common::recordJson(Empty{}).dump(), "{}");
}

}  // namespace
