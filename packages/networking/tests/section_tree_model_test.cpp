#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "networking/pages/contacts/section_tree_model.h"

using namespace networking;

namespace {

ContactViewItem person(qint64 id) {
    ContactViewItem c;
    c.id = id;
    c.firstName = QStringLiteral("P%1").arg(id);
    return c;
}

QList<ContactViewItem> people(qint64 from, qint64 count) {
    QList<ContactViewItem> list;
    for (qint64 id = from; id < from + count; ++id) list << person(id);
    return list;
}

CTAPtr moreRow(qint64 groupId) {
    auto row = std::make_shared<CTAItem>();
    row->groupId = groupId;
    return row;
}

// A group of twelve with five shown, its load-more row and a sub-group of
// two, under a fixed section: the runs a page lands between.
struct Tree {
    Tree() {
        top->groupTitle = GroupParentViewItem::kMyNetworking;
        group->groupTitle = QStringLiteral("Friends");
        group->count = 12;
        group->appendContacts(people(1, 5));
        group->setLoadMore(moreRow(4));
        sub->groupTitle = QStringLiteral("School");
        sub->appendContacts(people(100, 2));
        group->appendSubsection(sub);
        top->appendSubsection(group);
        model.setSections({top});
    }
    QModelIndex groupIndex() const { return model.indexOf(group); }
    // The rows under the group as kinds and ids: "1 2 3 m s".
    QString rowsOfGroup() const {
        QStringList out;
        const QModelIndex parent = groupIndex();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const SectionNode& node = *SectionTreeModel::nodeOf(model.index(row, 0, parent));
            switch (node.kind) {
                case SectionNode::Kind::contact: out << QString::number(*node.contact().id); break;
                case SectionNode::Kind::loadMore: out << QStringLiteral("m"); break;
                case SectionNode::Kind::section: out << node.section->groupTitle; break;
            }
        }
        return out.join(u' ');
    }
    SectionPtr top = std::make_shared<GroupParentViewItem>();
    SectionPtr group = std::make_shared<GroupParentViewItem>();
    SectionPtr sub = std::make_shared<GroupParentViewItem>();
    SectionTreeModel model;
};

// Fails the test on every inconsistency the model tester finds (it reports
// them as warnings of its category).
struct ModelChecks {
    explicit ModelChecks(QAbstractItemModel* model)
        : tester(model, QAbstractItemModelTester::FailureReportingMode::Warning) {
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QByteArray(context.category ? context.category : "").contains("modeltest"))
                ADD_FAILURE() << text.toStdString();
        });
    }
    ~ModelChecks() { qInstallMessageHandler(previous); }
    QAbstractItemModelTester tester;
    QtMessageHandler previous = nullptr;
};

}  // namespace

// The group's entries keep their runs: contacts, the load-more row, the
// sub-sections; appending contacts and setting the row keep where each run
// starts, and the row is told its section.
TEST(SectionEntries, ContactsTheLoadMoreRowAndSubSectionsKeepTheirRuns) {
    Tree tree;
    EXPECT_EQ(tree.group->contactCount(), 5);
    EXPECT_EQ(tree.group->subsectionsFrom(), 6);
    EXPECT_EQ(tree.group->loadMore()->section.lock(), tree.group);
    tree.group->appendContacts(people(6, 3));
    EXPECT_EQ(tree.rowsOfGroup(), "1 2 3 4 5 m School");  // the model follows only what it is told
    EXPECT_EQ(tree.group->contactCount(), 8);
    EXPECT_TRUE(std::holds_alternative<ContactViewItem>(tree.group->children.at(7)));
    EXPECT_TRUE(std::holds_alternative<CTAPtr>(tree.group->children.at(8)));
    EXPECT_TRUE(std::holds_alternative<SectionPtr>(tree.group->children.at(9)));
    const CTAPtr replaced = moreRow(4);
    tree.group->setLoadMore(replaced);
    EXPECT_EQ(tree.group->children.size(), 10);
    EXPECT_EQ(std::get<CTAPtr>(tree.group->children.at(8)), replaced);
    tree.group->setLoadMore(nullptr);
    EXPECT_EQ(tree.group->subsectionsFrom(), 8);
    EXPECT_EQ(std::get<SectionPtr>(tree.group->children.at(8)), tree.sub);
    tree.group->setLoadMore(moreRow(4));
    EXPECT_TRUE(std::holds_alternative<CTAPtr>(tree.group->children.at(8)));
}

// Each change in place moves only the rows it names: rows come in at their
// place, the rows after them (the load-more row, the sub-group) move down
// with their children, persistent indexes follow, and no reset is told.
TEST(SectionEntries, TheModelTakesEachChangeInPlace) {
    struct Case {
        const char* name;
        std::function<SectionChange(Tree&)> change;
        const char* rows;
        int inserted;  // rows told inserted, removed and changed
        int removed;
        int changed;
    };
    const Case cases[] = {
        {"a page before the load-more row",
         [](Tree& t) {
             t.group->appendContacts(people(6, 5));
             return SectionChange{SectionChange::Kind::inserted, t.group, 5, 5};
         },
         "1 2 3 4 5 6 7 8 9 10 m School", 5, 0, 0},
        {"the last page and its row gone",
         [](Tree& t) {
             t.group->appendContacts(people(6, 2));
             t.model.take({SectionChange::Kind::inserted, t.group, 5, 2});
             t.group->setLoadMore(nullptr);
             return SectionChange{SectionChange::Kind::removed, t.group, 7, 1};
         },
         "1 2 3 4 5 6 7 School", 2, 1, 0},
        {"the load-more row's state",
         [](Tree& t) {
             t.group->loadMore()->isLoading = true;
             return SectionChange{SectionChange::Kind::changed, t.group, 5, 1};
         },
         "1 2 3 4 5 m School", 0, 0, 1},
        {"a section's own row",
         [](Tree& t) {
             t.group->count = 20;
             return SectionChange{SectionChange::Kind::header, t.group};
         },
         "1 2 3 4 5 m School", 0, 0, 1},
        {"a sub-section that comes",
         [](Tree& t) {
             auto late = std::make_shared<GroupParentViewItem>();
             late->groupTitle = QStringLiteral("Late");
             late->appendContacts(people(200, 1));
             t.group->appendSubsection(late);
             return SectionChange{SectionChange::Kind::inserted, t.group, 7, 1};
         },
         "1 2 3 4 5 m School Late", 1, 0, 0},
        {"a section not in the tree",
         [](Tree&) {
             return SectionChange{SectionChange::Kind::inserted, std::make_shared<GroupParentViewItem>(), 0, 1};
         },
         "1 2 3 4 5 m School", 0, 0, 0},
        {"rows past the end",
         [](Tree& t) {
             return SectionChange{SectionChange::Kind::removed, t.group, 6, 4};
         },
         "1 2 3 4 5 m School", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        const ModelChecks checks(&tree.model);
        const QPersistentModelIndex school(tree.model.indexOf(tree.sub));
        const QPersistentModelIndex schoolContact(tree.model.index(1, 0, school));
        const QPersistentModelIndex second(tree.model.index(1, 0, tree.groupIndex()));
        QSignalSpy resets(&tree.model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&tree.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&tree.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&tree.model, &QAbstractItemModel::dataChanged);
        int insertedRows = 0;
        QObject counting;
        QObject::connect(&tree.model, &QAbstractItemModel::rowsInserted, &counting,
                         [&](const QModelIndex&, int first, int last) { insertedRows += last - first + 1; });
        tree.model.take(c.change(tree));
        EXPECT_EQ(tree.rowsOfGroup(), c.rows);
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(insertedRows, c.inserted);
        EXPECT_EQ(removed.count(), c.removed);
        EXPECT_EQ(changed.count(), c.changed);
        for (const QList<QVariant>& signal : inserted) EXPECT_EQ(signal.at(0).toModelIndex(), tree.groupIndex());
        // The rows around the change are where they were, or moved with it.
        ASSERT_TRUE(school.isValid());
        EXPECT_EQ(SectionTreeModel::nodeOf(school)->section, tree.sub);
        EXPECT_EQ(tree.model.parent(school), tree.groupIndex());
        EXPECT_EQ(school.row(), int(tree.group->subsectionsFrom()));
        EXPECT_EQ(tree.model.parent(schoolContact), QModelIndex(school));
        EXPECT_EQ(*SectionTreeModel::nodeOf(schoolContact)->contact().id, 101);
        EXPECT_EQ(*SectionTreeModel::nodeOf(second)->contact().id, 2);
        EXPECT_EQ(tree.model.indexOf(tree.sub), QModelIndex(school));
        EXPECT_EQ(tree.model.sectionIndexes().size(), QString::fromLatin1(c.rows).contains(u'L') ? 4 : 3);
    }
}

// A new list of sections is a tree made anew, and the sections it no longer
// holds are not found again.
TEST(SectionEntries, NewSectionsResetTheTree) {
    Tree tree;
    QSignalSpy resets(&tree.model, &QAbstractItemModel::modelReset);
    auto other = std::make_shared<GroupParentViewItem>();
    tree.model.setSections({other});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_FALSE(tree.model.indexOf(tree.group).isValid());
    EXPECT_FALSE(tree.model.indexOf(tree.sub).isValid());
    EXPECT_EQ(tree.model.indexOf(other), tree.model.index(0, 0));
    tree.model.take({SectionChange::Kind::header, tree.group});  // no longer shown: nothing happens
    EXPECT_EQ(tree.model.rowCount(), 1);
}
