// The relationship manager's mappings: 10,000 contacts, each with 3
// reminders and 5 interactions, from entities to view models to view items
// with their relationship summaries (aim 40 ms for the whole list); and the
// first "openNetworking": the wiring with its store in a temporary folder,
// the global controllers and the main page up to its first frame (aim
// 300 ms), then a later main page up to its first frame. The contacts tab
// with 10,000 contacts in 200 groups: the sections built from a delivery
// (aim 30 ms), the tree's first screen (aim 50 ms), one scroll frame with
// every group open (aim 8 ms) with the memory its rows and tree take (aim
// 20 MiB), and the local part of a search (aim 5 ms). The connections map
// of 200 nodes and 400 edges: 500 layout iterations on a worker thread (aim
// 150 ms) and one frame of the laid-out map (aim 8 ms). The contact picker's
// A-Z list over 10,000 contacts: the first screen from the contacts (aim
// 50 ms), a scroll frame (aim 8 ms), a jump to a letter of the index bar in
// one frame, and the memory its entries and rows take (aim 20 MiB). The
// reminder categories: three of 1,000 reminders each matched to 10,000
// contacts (aim 20 ms), and a category's list of 10,000 contacts: its first
// screen (aim 50 ms), a scroll frame (aim 8 ms) and the memory its rows and
// list take (aim 20 MiB). The contact form pre-filled from a model to its
// first frame (aim 50 ms), a frame of the add-contact wizard's slide (aim
// 8 ms), and the form's longest frame while a 12-megapixel photo compresses
// on the workers (aim 16 ms). The home tab and the progress page: see their
// block.
//
// The contacts' mappings, medians of 3 (entities to items / entities to
// models / models to items), RelWithDebInfo: before reading each enum's wire
// values once, 51.8 / 16.2 / 44.1 ms at load 4.4 (70.6 / 18.1 / 81.0 ms at
// load 11); after, 50.7 / 17.0 / 42.8 ms at load 4.4 and 45.6 / 15.2 /
// 41.6 ms at load 0.7 (a cache of the frequency texts per language gained
// nothing measurable and went). The rest of the time goes to allocating and
// freeing the rows' lists and texts (malloc and the destructors of the view
// models and items lead the profile), which the 40 ms aim still needs cut.
// Profiled again (perf record -g over the models to items): the zone's rules
// read at each of the six dates a contact shows (localtime_r, 9 % of the
// time) and the date texts built digit by digit (8 %), the whole recurring
// reminder copied out of its list for its id and rule (6 %), a list sorted
// for the next reminder. Now each day's texts are made once per thread and
// zone, and the interaction's date is one allocation; the selectors give
// their reminder's place in the list, and the next reminder is one pass.
// Before, 43.8 / 14.6 / 40.9 ms at load 17; after, 31.9 / 15.3 / 29.6 ms at
// load 17. A model the mapping owns (the entity's fresh model here) gives
// its texts and lists to the item instead of sharing them: 30.5 / 15.3 /
// 27.7 ms at load 21. Later the machine grew busy (links and test suites
// beside it) and a run could take half as long again as the one before it, so
// the old and new programs ran in turn, three rounds of medians of 3 each:
// entities to items 57.0 / 78.0 / 78.4 ms before against 34.9 / 38.2 /
// 45.7 ms after at load 12 to 13, and 91.0 / 85.5 / 59.2 ms against 55.1 /
// 46.4 / 39.0 ms at load 15 to 16 (models to items 65.2 / 55.8 / 52.6 against
// 40.3 / 32.8 / 34.4 ms, then 64.5 / 55.4 / 58.6 against 49.1 / 39.6 /
// 38.0 ms). The frequency text (9 % now) is the translation table's lookups
// and the allocations of its plural form.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtConcurrent>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "networking/networking_module.h"
#include "networking/pages/main/main_page.h"
#include "super_data/data_module.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

#include "frame_checks.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/reminders_controller.h"
#include "networking/controllers/search_contacts_controller.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/contacts/add_contact/select_picture_widget.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/groups/group_page.h"
#include "networking/pages/home/home_page.h"
#include "networking/pages/home/home_sections.h"
#include "networking/pages/map/map_connections_page.h"
#include "networking/pages/notifications/notifications_page.h"
#include "networking/pages/progress/user_progress_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"
#include "networking/view/map/connection_map_view.h"
#include "networking/view/map/force_directed_layout.h"
#include "networking/view/tags/tags_widgets.h"
#include "shared/theme/motion.h"
#include "testing/benchmark_main.h"

namespace {

using common::DateTime;

QList<domain::ContactEntity> contacts(int count, const DateTime& now) {
    QList<domain::ContactEntity> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        domain::ContactEntity c;
        c.id = i + 1;
        c.userId = QStringLiteral("u-1");
        c.firstName = QStringLiteral("First %1").arg(i);
        c.lastName = QStringLiteral("Last");
        c.phone = QStringLiteral("+4072%1").arg(i, 7, 10, QChar(u'0'));
        c.fullName = c.firstName + u' ' + c.lastName;
        c.dateAdded = now.addSeconds(-86400 * (i % 300));
        QList<domain::ReminderEntity> reminders;
        for (int r = 0; r < 3; ++r) {
            domain::ReminderEntity reminder;
            reminder.id = i * 3 + r;
            reminder.dateStart = now.addSeconds(3600 * (r - 1) + i);
            reminder.repetitionFreq = r == 0 ? std::optional<QString>(QStringLiteral("WEEKLY")) : std::nullopt;
            reminder.specificDays = QList<QString>{QStringLiteral("MO"), QStringLiteral("TH")};
            reminder.contact = i + 1;
            reminder.statusType = QStringLiteral("active");
            reminders.append(reminder);
        }
        c.reminders = reminders;
        QList<domain::InteractionEntity> interactions;
        for (int k = 0; k < 5; ++k) {
            domain::InteractionEntity interaction;
            interaction.id = i * 5 + k;
            interaction.contactId = i + 1;
            interaction.interactionType = QStringLiteral("call");
            interaction.datetime = now.addSeconds(-86400 * k).toUtc();
            interaction.message = QStringLiteral("Talked about the project");
            interactions.append(interaction);
        }
        c.interactions = interactions;
        c.tags = QList<domain::TagEntity>{{1, QStringLiteral("friends")}};
        list.append(c);
    }
    return list;
}

void BM_TenThousandContactsToItems(benchmark::State& state) {
    const DateTime now = DateTime::now();
    const QList<domain::ContactEntity> entities = contacts(10000, now);
    for (auto _ : state) {
        QList<networking::ContactViewItem> items;
        items.reserve(entities.size());
        for (const auto& entity : entities)
            items.append(networking::ContactViewItemExtension::modelToViewItem(
                networking::ContactModelExtension::entityToModel(entity, now), now));
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_TenThousandContactsToItems)->Unit(benchmark::kMillisecond);

// The two halves of the road, for where the time goes.
void BM_TenThousandEntitiesToModels(benchmark::State& state) {
    const DateTime now = DateTime::now();
    const QList<domain::ContactEntity> entities = contacts(10000, now);
    for (auto _ : state) {
        QList<networking::ContactViewModel> models;
        models.reserve(entities.size());
        for (const auto& entity : entities)
            models.append(networking::ContactModelExtension::entityToModel(entity, now));
        benchmark::DoNotOptimize(models);
    }
}
BENCHMARK(BM_TenThousandEntitiesToModels)->Unit(benchmark::kMillisecond);

void BM_TenThousandModelsToItems(benchmark::State& state) {
    const DateTime now = DateTime::now();
    QList<networking::ContactViewModel> models;
    for (const auto& entity : contacts(10000, now))
        models.append(networking::ContactModelExtension::entityToModel(entity, now));
    for (auto _ : state) {
        QList<networking::ContactViewItem> items;
        items.reserve(models.size());
        for (const auto& model : models)
            items.append(networking::ContactViewItemExtension::modelToViewItem(model, now));
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_TenThousandModelsToItems)->Unit(benchmark::kMillisecond);

// A main page shown and painted once, as its first frame.
void firstFrame() {
    networking::MainPage page;
    page.resize(420, 820);
    page.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(page.grab());
}

// 200 groups of 50 contacts each, every contact sent with its group.
QList<domain::GroupEntity> groups(const DateTime& now) {
    const QList<domain::ContactEntity> all = contacts(10000, now);
    QList<domain::GroupEntity> list;
    for (int g = 0; g < 200; ++g) {
        domain::GroupEntity group;
        group.id = g + 1;
        group.title = QStringLiteral("Group %1").arg(g);
        group.isPublic = g % 3 != 0;
        group.contactsCount = 50;
        group.contacts = all.mid(g * 50, 50);
        list.append(group);
    }
    return list;
}

// The fixed sections with the groups' sections in "MY_NETWORKING ".
QList<networking::SectionPtr> sectionTree(const QList<domain::GroupEntity>& list, bool open) {
    QList<networking::SectionPtr> tree = networking::fixedSections();
    const networking::SectionPtr mine = tree.last();
    networking::GroupSections built = networking::ContactsController::buildGroupSections(list, std::nullopt, false);
    mine->children = std::move(built.sections);
    mine->count = built.total;
    if (open) networking::forEachSection(tree, [](const networking::SectionPtr& s) { s->setOpen(true); });
    return tree;
}

// The contacts tab, medians of 3, RelWithDebInfo, at load 13.8: a delivery's
// sections 9.9 ms (aim 30), the first screen 5.3 ms (aim 50), a scroll frame
// with every group open 1.6 ms (aim 8) with 12.9 MiB of section items and
// 4.1 MiB of tree rows (aim 20 for both), the local step of a search 1.9 ms
// (aim 5); at load 8.9 before the rows' animation keys: 7.8 / 4.4 / 1.0 ms (12.9 +
// 3.6 MiB) / 1.4 ms. A frame while a group opens, every other group open:
// 21.3 ms at load 8.9 when each frame laid out the whole tree and made every
// row's keys anew (the row sizes asked of all 10,000 rows, and the strings
// of their keys, led the profile); 11.7 ms with the keys kept on the rows;
// 4.1 ms at load 13.8 now that a frame asks only the moving rows' heights.
void BM_GroupSectionsFromADelivery(benchmark::State& state) {
    const DateTime now = DateTime::now();
    const QList<domain::GroupEntity> list = groups(now);
    for (auto _ : state) benchmark::DoNotOptimize(networking::ContactsController::buildGroupSections(list, {}, false));
}
BENCHMARK(BM_GroupSectionsFromADelivery)->Unit(benchmark::kMillisecond);

void BM_SectionTreeFirstScreen(benchmark::State& state) {
    const QList<networking::SectionPtr> tree = sectionTree(groups(DateTime::now()), false);
    for (auto _ : state) {
        networking::SectionTreeView view;
        view.resize(420, 820);
        view.setSections(tree);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}
BENCHMARK(BM_SectionTreeFirstScreen)->Unit(benchmark::kMillisecond);

// A connected graph of `nodes` nodes and `edges` edges: a chain through
// every node, then links between nodes a fixed stride apart.
networking::LayoutRequest mapGraph(int nodes, int edges) {
    networking::LayoutRequest request;
    for (qint64 key = 1; key <= nodes; ++key) {
        request.nodes << key;
        request.sizes.insert(key, QSizeF(60, 60));
    }
    for (qint64 key = 1; key < nodes; ++key) request.edges << networking::GraphEdge{key, key + 1};
    for (qint64 key = 1; request.edges.size() < edges; ++key)
        request.edges << networking::GraphEdge{(key - 1) % nodes + 1, (key * 7 + 13) % nodes + 1};
    return request;
}

void BM_MapLayoutOnAWorker(benchmark::State& state) {
    const networking::LayoutRequest request = mapGraph(200, 400);
    const networking::FruchtermanReingoldSettings settings = networking::MapConnectionsPage::layoutSettings();
    for (auto _ : state) {
        QFuture<QHash<qint64, QPointF>> done =
            QtConcurrent::run([&request, settings] { return networking::layOutGraph(request, settings); });
        // The bench's thread only waits, as the view would go on with its events.
        benchmark::DoNotOptimize(done.result());
    }
    state.counters["iterations_per_layout"] = settings.iterations;
}
BENCHMARK(BM_MapLayoutOnAWorker)->Unit(benchmark::kMillisecond);

void BM_MapFrame(benchmark::State& state) {
    const networking::LayoutRequest request = mapGraph(200, 400);
    networking::NodeViewItem item;
    item.name = QStringLiteral("Mara Ionescu");
    networking::ConnectionMapView view(
        [&item](qint64 key) {
            networking::PaintedNode node{item, int(key % 9)};
            node.item.isRoot = key == 1;
            return std::optional(node);
        },
        networking::MapConnectionsPage::layoutSettings());
    view.resize(460, 640);
    view.setInitialNode(1);
    view.addNodes(request.nodes);
    for (const networking::GraphEdge& edge : request.edges) view.addEdge(edge.source, edge.destination);
    view.show();
    testing_support::processEventsUntil([&] { return view.layoutsDone() > 0 && !view.isLayingOut(); },
                                        std::chrono::seconds(30));
    QImage frame = blankFrame(view.size());
    for (auto _ : state) {
        frame.fill(Qt::white);
        view.render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
    if (!showsRows(frame)) state.SkipWithError("the map painted nothing");
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);

// The heap in use, in MiB, as the C library counts it.
double heapInUseMiB() { return double(mallinfo2().uordblks) / (1024 * 1024); }

void BM_SectionTreeScrollFrameEveryGroupOpen(benchmark::State& state) {
    const QList<domain::GroupEntity> list = groups(DateTime::now());
    const double before = heapInUseMiB();
    const QList<networking::SectionPtr> tree = sectionTree(list, true);
    const double built = heapInUseMiB();
    networking::SectionTreeView view;
    view.resize(420, 820);
    view.setSections(tree);
    view.show();
    QApplication::processEvents();
    // The sections' view items, and the view's rows over them, with every group open (aim 20 MiB for both).
    state.counters["section_items_MiB"] = built - before;
    state.counters["tree_rows_MiB"] = heapInUseMiB() - built;
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}
BENCHMARK(BM_SectionTreeScrollFrameEveryGroupOpen)->Unit(benchmark::kMillisecond);

// One frame while the first group opens, every other group open: the rows
// laid out at that moment's heights and painted (aim 8 ms, as a scroll frame).
void BM_SectionTreeFrameWhileAGroupOpens(benchmark::State& state) {
    const QList<networking::SectionPtr> tree = sectionTree(groups(DateTime::now()), true);
    networking::SectionTreeView view;
    view.resize(420, 820);
    view.show();
    view.setSections(tree);
    QApplication::processEvents();
    const networking::SectionPtr first = std::get<networking::SectionPtr>(tree.last()->children.first());
    const double scale = shared::motion::durationScale();
    shared::motion::setAnimationsDisabled(true);
    first->setOpen(false);  // closed at once
    shared::motion::setAnimationsDisabled(false);
    shared::motion::setDurationScale(10000);  // the way outlasts the run
    first->setOpen(true);
    if (view.isResting()) state.SkipWithError("the group opened at once");
    for (auto _ : state) {
        view.layOutMovingRows();
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
    shared::motion::setDurationScale(scale);
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_SectionTreeFrameWhileAGroupOpens)->Unit(benchmark::kMillisecond);

void BM_SearchLocalPart(benchmark::State& state) {
    const DateTime now = DateTime::now();
    QList<networking::ContactViewItem> items;
    for (const auto& entity : contacts(10000, now))
        items.append(networking::ContactEntityExtension::entityToViewItem(entity, {}, now));
    for (auto _ : state)
        benchmark::DoNotOptimize(networking::SearchContactsController::localMatches(items, QStringLiteral("first 99")));
}
BENCHMARK(BM_SearchLocalPart)->Unit(benchmark::kMillisecond);

// 10,000 contacts as the picker gets them, their first names across the
// alphabet, a tenth under "#".
QList<networking::ContactViewItem> pickerContacts() {
    const DateTime now = DateTime::now();
    QList<networking::ContactViewItem> items;
    int i = 0;
    for (auto entity : contacts(10000, now)) {
        const QChar first = i % 10 == 9 ? QChar(u'4') : QChar(u'A' + (i * 7) % 26);
        entity.firstName = QString(first) + QStringLiteral("name %1").arg(i);
        items.append(networking::ContactEntityExtension::entityToViewItem(entity, {}, now));
        ++i;
    }
    return items;
}

// The picker's list as it shows: the view over the model beside the index bar.
struct PickerList {
    QWidget area;
    QListView* view = new QListView(&area);
    networking::AzListModel* model = new networking::AzListModel(view);
    networking::AzIndexBar* bar = new networking::AzIndexBar(
        view, [this](const QString& tag) { return model->rowOfTag(tag); }, &area);
    PickerList() {
        area.resize(420, 700);
        view->setGeometry(0, 0, 400, 700);
        bar->setGeometry(400, 0, 20, 700);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setModel(model);
        view->setItemDelegate(new networking::AzRowDelegate(view));
    }
    void fill(const QList<networking::ContactViewItem>& items) {
        model->setEntries(networking::azEntries(items), false);
        bar->setTags(model->tags());
    }
};

void BM_PickerFirstScreen(benchmark::State& state) {
    const QList<networking::ContactViewItem> items = pickerContacts();
    for (auto _ : state) {
        PickerList list;
        list.fill(items);
        list.area.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.area.grab());
    }
}
BENCHMARK(BM_PickerFirstScreen)->Unit(benchmark::kMillisecond);

void BM_PickerScrollFrame(benchmark::State& state) {
    const QList<networking::ContactViewItem> items = pickerContacts();
    const double before = heapInUseMiB();
    PickerList list;
    list.fill(items);
    list.area.show();
    QApplication::processEvents();
    // The entries, their painted rows and the view's layout (aim 20 MiB).
    state.counters["picker_MiB"] = heapInUseMiB() - before;
    QScrollBar* bar = list.view->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        benchmark::DoNotOptimize(list.view->viewport()->grab());
    }
}
BENCHMARK(BM_PickerScrollFrame)->Unit(benchmark::kMillisecond);

// A press on the index bar, letter after letter: the jump and the frame it shows.
void BM_PickerIndexJump(benchmark::State& state) {
    PickerList list;
    list.fill(pickerContacts());
    list.area.show();
    QApplication::processEvents();
    const QStringList tags = list.model->tags();
    int at = 0;
    for (auto _ : state) {
        const QString tag = tags.at(at++ % tags.size());
        list.view->scrollTo(list.model->index(list.model->rowOfTag(tag)), QAbstractItemView::PositionAtTop);
        benchmark::DoNotOptimize(list.view->viewport()->grab());
    }
}
BENCHMARK(BM_PickerIndexJump)->Unit(benchmark::kMillisecond);

// Three categories of 1,000 reminders, each for a contact among 10,000 and
// some for the same contact twice, matched to the contact list.
void BM_ThreeCategoriesMapped(benchmark::State& state) {
    const DateTime now = DateTime::now();
    QList<networking::ContactViewModel> models;
    for (const auto& c : contacts(10000, now)) models << networking::ContactModelExtension::entityToModel(c, now);
    QList<QList<networking::ReminderViewItem>> categories(3);
    const networking::ReminderStatusType statuses[] = {networking::ReminderStatusType::missed,
                                                       networking::ReminderStatusType::active,
                                                       networking::ReminderStatusType::active};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 1000; ++i) {
            networking::ReminderViewItem item;
            item.id = k * 1000 + i;
            item.contact = (i * 7 + k) % 9000 + 1;
            item.dateStart = now.addSeconds(3600 * i);
            item.statusType = statuses[k];
            categories[k] << item;
        }
    for (auto _ : state)
        for (int k = 0; k < 3; ++k)
            benchmark::DoNotOptimize(
                networking::RemindersController::mapContactsReminders(models, categories[k], statuses[k], now));
}
BENCHMARK(BM_ThreeCategoriesMapped)->Unit(benchmark::kMillisecond);

// A category's list as the reminders page shows it: one list view over the
// keyed model with the painted contact rows.
struct CategoryList {
    QListView view;
    networking::ContactRowsModel* model;
    CategoryList()
        : model(new networking::ContactRowsModel(
              [](const networking::ContactViewItem& c) { return c.id.value_or(0); },
              [](const networking::ContactViewItem&, const networking::ContactViewItem&) { return false; }, &view)) {
        view.resize(420, 700);
        view.setUniformItemSizes(true);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setModel(model);
        view.setItemDelegate(new networking::ReminderContactDelegate(&view));
    }
};

QList<networking::ContactViewItem> categoryContacts() {
    const DateTime now = DateTime::now();
    QList<networking::ContactViewItem> items;
    for (const auto& c : contacts(10000, now)) {
        networking::ContactViewItem item = networking::ContactEntityExtension::entityToViewItem(c, {}, now);
        item.reminderId = item.id;
        items << item;
    }
    return items;
}

void BM_ReminderCategoryFirstScreen(benchmark::State& state) {
    const QList<networking::ContactViewItem> items = categoryContacts();
    for (auto _ : state) {
        CategoryList list;
        list.model->setRecords(items);
        list.view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.view.viewport()->grab());
    }
}
BENCHMARK(BM_ReminderCategoryFirstScreen)->Unit(benchmark::kMillisecond);

void BM_ReminderCategoryScrollFrame(benchmark::State& state) {
    const QList<networking::ContactViewItem> items = categoryContacts();
    const double before = heapInUseMiB();
    CategoryList list;
    list.model->setRecords(items);
    list.view.show();
    QApplication::processEvents();
    // The rows, their kept layouts and the view (aim 20 MiB).
    state.counters["category_MiB"] = heapInUseMiB() - before;
    QScrollBar* bar = list.view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        benchmark::DoNotOptimize(list.view.viewport()->grab());
    }
}
BENCHMARK(BM_ReminderCategoryScrollFrame)->Unit(benchmark::kMillisecond);
// A contact with a long history: 10,000 interactions and 1,000 reminders,
// every tenth recurring.
networking::ContactViewItem longHistory(const DateTime& now) {
    networking::ContactViewItem contact;
    contact.firstName = QStringLiteral("Mara");
    contact.lastName = QStringLiteral("Ionescu");
    contact.phone = QStringLiteral("+40721555014");
    contact.email = QStringLiteral("mara@studionord.test");
    networking::RelationshipViewItem summary;
    summary.generalNotes = QStringLiteral("Prefers calls in the morning");
    summary.lastContact = now;
    for (int i = 0; i < 10000; ++i) {
        networking::InteractionViewItem interaction;
        interaction.id = i + 1;
        interaction.datetime = now.addSeconds(-3600 * i);
        interaction.dateText = QStringLiteral("Mar %1, 2026 - 14:07").arg(1 + i % 28);
        interaction.interactionType = networking::InteractionType(i % 5);
        if (i % 3 == 0)
            interaction.message = QStringLiteral("Talked about the launch and the spring catalogue, %1").arg(i);
        summary.interactions.append(interaction);
    }
    contact.relationship = summary;
    for (int i = 0; i < 1000; ++i) {
        networking::ReminderViewItem reminder;
        reminder.id = i + 1;
        reminder.dateStart = now.addSeconds(3600 * (i + 1));
        reminder.statusType = networking::ReminderStatusType::active;
        if (i % 10 == 0)
            reminder.repetitionFreq = networking::RecurrenceType::week;
        else
            reminder.parentReminder = 1;
        if (i % 2 == 0) reminder.message = QStringLiteral("Send the proposal");
        contact.reminders.append(reminder);
    }
    return contact;
}

// The time the calling thread ran on a core, in milliseconds.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A page at the width of a phone sheet, shown and waited for until `ready`.
void showUntil(QWidget& page, const std::function<bool()>& ready) {
    page.resize(460, 820);
    page.show();
    testing_support::processEventsUntil(ready);
}

// From the contact's answer to the page on screen: every tab built, the
// first one painted (aim 50 ms).
void BM_RelationshipPageBuiltAndPainted(benchmark::State& state) {
    const networking::ContactViewItem contact = longHistory(DateTime::now());
    for (auto _ : state) {
        networking::RelationshipPage page(std::nullopt, std::nullopt, contact);
        showUntil(page, [&] { return page.tabBar() != nullptr; });
        benchmark::DoNotOptimize(page.grab());
    }
}
BENCHMARK(BM_RelationshipPageBuiltAndPainted)->Unit(benchmark::kMillisecond);

// One scroll step of the interactions tab (aim 8 ms), and what its rows
// weigh once every row was shown (aim 20 MiB).
void BM_RelationshipTimelineScrollFrame(benchmark::State& state) {
    const networking::ContactViewItem contact = longHistory(DateTime::now());
    const double before = heapInUseMiB();
    networking::RelationshipPage page(std::nullopt, std::nullopt, contact);
    page.resize(460, 820);
    page.show();
    testing_support::processEventsUntil([&] { return page.tabBar() != nullptr; });
    page.tabBar()->setCurrentIndex(1);
    QApplication::processEvents();
    QListView* list = page.interactionsTab()->listView();
    QScrollBar* bar = list->verticalScrollBar();
    for (int at = 0; at <= bar->maximum(); at += list->viewport()->height()) {
        bar->setValue(at);
        QApplication::processEvents();
    }
    state.counters["timeline_rows_MiB"] = heapInUseMiB() - before;
    bar->setValue(0);
    for (auto _ : state) {
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        benchmark::DoNotOptimize(list->viewport()->grab());
    }
    if (page.interactionsTab()->model()->rowCount() != 10000) state.SkipWithError("the timeline lost rows");
}
BENCHMARK(BM_RelationshipTimelineScrollFrame)->Unit(benchmark::kMillisecond);

// A frame of the tag picker's chips with 300 tags (aim 8 ms): the list as a
// sheet shows it, 420 by 560, scrolled by a few rows each frame.
void BM_TagPickerFrame(benchmark::State& state) {
    networking::ChipListViewItem tags;
    for (int i = 0; i < 300; ++i) {
        networking::ChipViewItem chip;
        chip.id = i + 1;
        chip.title = QStringLiteral("Tag %1").arg(i) + QString(i % 7, u'x');
        chip.isSelected = i % 11 == 0;
        tags.chips.append(chip);
    }
    networking::SquareChipListWidget chips(&tags, {}, {});
    chips.resize(420, 560);
    chips.show();
    QApplication::processEvents();
    QScrollBar* bar = chips.verticalScrollBar();
    if (bar->maximum() <= 0) state.SkipWithError("300 tags fit in one frame");
    QImage frame = blankFrame(chips.size());
    qint64 painted = 0;
    for (auto _ : state) {
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        frame.fill(Qt::white);
        chips.render(&frame);
        painted += chips.paintedChips();
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["chips_a_frame"] = double(painted) / double(std::max<qint64>(1, state.iterations()));
}
BENCHMARK(BM_TagPickerFrame)->Unit(benchmark::kMillisecond);

// The settings' lists: 2,000 notifications grouped by day (aim 10 ms), a
// scroll frame of them (aim 8 ms), and a scroll frame of 300 open groups
// with five sub-groups each (aim 8 ms).
QList<networking::NotificationViewItem> manyNotifications() {
    QList<networking::NotificationViewItem> rows;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 2000; ++i) {
        networking::NotificationViewItem n;
        n.id = i + 1;
        n.title = QStringLiteral("Notification %1").arg(i);
        n.body = QStringLiteral("Someone in your relationships did something worth knowing about, number %1.").arg(i);
        n.type = networking::NotificationType(1 + i % 4);
        n.dateTime = common::DateTime::fromQDateTime(now.addSecs(-qint64(i) * 3917));
        rows.append(n);
    }
    return rows;
}

// One 120-pixel scroll step of `view` and its painted viewport, per iteration.
void scrollFrames(benchmark::State& state, QAbstractItemView& view) {
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}

void BM_TwoThousandNotificationsGrouped(benchmark::State& state) {
    const auto rows = manyNotifications();
    for (auto _ : state) benchmark::DoNotOptimize(networking::NotificationsController::assignNotifications(rows));
}
BENCHMARK(BM_TwoThousandNotificationsGrouped)->Unit(benchmark::kMillisecond);

void BM_NotificationListScrollFrame(benchmark::State& state) {
    QListView view;
    auto* model = new networking::NotificationRowsModel(&view);
    view.setModel(model);
    view.setItemDelegate(new networking::NotificationRowDelegate(&view));
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(420, 800);
    model->setGroups(networking::NotificationsController::assignNotifications(manyNotifications()));
    view.show();
    QApplication::processEvents();
    scrollFrames(state, view);
}
BENCHMARK(BM_NotificationListScrollFrame)->Unit(benchmark::kMillisecond);

// 300 groups of 5 sub-groups each, as the groups page shows them.
QList<networking::GroupViewItem> manyGroups() {
    QList<networking::GroupViewItem> groups;
    for (int g = 0; g < 300; ++g) {
        networking::GroupViewItem group;
        group.id = g + 1;
        group.title = QStringLiteral("Group %1").arg(g);
        group.countSubgroups = g;
        group.isPublic = g % 3 != 0;
        group.expandableController = std::make_shared<shared::Rx<bool>>(false);
        for (int s = 0; s < 5; ++s) {
            networking::GroupViewItem sub;
            sub.id = 100000 + g * 10 + s;
            sub.parent = group.id;
            sub.title = QStringLiteral("Sub-group %1.%2").arg(g).arg(s);
            group.subgroups.append(sub);
        }
        groups.append(group);
    }
    return groups;
}

void BM_GroupsPageScrollFrame(benchmark::State& state) {
    networking::GroupListView view;
    view.resize(420, 800);
    view.rows()->setGroups(manyGroups());
    for (int g = 0; g < 300; ++g) view.rows()->setExpanded(g, true);
    view.show();
    QApplication::processEvents();
    scrollFrames(state, view);
}
BENCHMARK(BM_GroupsPageScrollFrame)->Unit(benchmark::kMillisecond);

// Frames of the groups list about the card of `group` while its cards move:
// every row laid out again, then the shown ones painted.
void measureMotionFrames(benchmark::State& state, networking::GroupListView& view, int group) {
    view.show();
    view.scrollTo(view.rows()->index(view.rows()->headerRow(group)));
    QApplication::processEvents();
    for (auto _ : state) {
        emit view.rows()->motionChanged();
        view.viewport()->repaint();
    }
}

// One frame of the groups page while a card comes in among 300 open ones:
// every row laid out again for the card's new height, then the shown ones
// painted (aim 8 ms).
void BM_GroupsPageFrameWhileACardComes(benchmark::State& state) {
    QList<networking::GroupViewItem> groups = manyGroups();
    const networking::GroupViewItem coming = groups.takeAt(150);
    networking::GroupListView view;
    view.resize(420, 800);
    view.rows()->setGroups(groups);
    for (int g = 0; g < groups.size(); ++g) view.rows()->setExpanded(g, true);
    groups.insert(150, coming);
    view.rows()->setGroups(groups, 3600000);  // still coming while measured
    measureMotionFrames(state, view, 150);
}
BENCHMARK(BM_GroupsPageFrameWhileACardComes)->Unit(benchmark::kMillisecond);

// One frame of the groups page while its cards change: 300 open cards that a
// new list brings closed, one of them renamed, so that every card goes from
// its open height to a header's while its old rows fade (aim 8 ms).
void BM_GroupsPageFrameWhileTheCardsChange(benchmark::State& state) {
    QList<networking::GroupViewItem> groups = manyGroups();
    networking::GroupListView view;
    view.resize(420, 800);
    view.rows()->setGroups(groups);
    for (int g = 0; g < groups.size(); ++g) view.rows()->setExpanded(g, true);
    for (networking::GroupViewItem& g : groups) g.expandableController = std::make_shared<shared::Rx<bool>>(false);
    groups[150].title += QStringLiteral(" (renamed)");
    view.rows()->setGroups(groups, 3600000, 3600000);  // still changing while measured
    measureMotionFrames(state, view, 150);
}
BENCHMARK(BM_GroupsPageFrameWhileTheCardsChange)->Unit(benchmark::kMillisecond);

// Every service address on a local server that answers nothing it knows:
// no session, and the contacts tab's loads fail quietly.
void wireOnce() {
    static testing_support::FakeHttpServer server;
    common::ApiHosts hosts = common::ApiHosts::defaults();
    hosts.relationship = server.baseUrl() + QStringLiteral("relationship/");
    hosts.core = server.baseUrl() + QStringLiteral("core/");
    common::ApiUrl::setHosts(hosts);
    super_data::registerNetworkDependencies(common::ServiceLocator::instance(),
                                            std::make_shared<common::InMemorySecureStorage>());
}

void BM_FirstOpenToFirstFrame(benchmark::State& state) {
    wireOnce();
    static QTemporaryDir dir;
    for (auto _ : state) {
        testing_support::await(networking::initNetworking(common::ServiceLocator::instance(),
                                                          dir.filePath(QStringLiteral("obx-networking_app2"))));
        firstFrame();
    }
}
BENCHMARK(BM_FirstOpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LaterMainPageFirstFrame(benchmark::State& state) {
    for (auto _ : state) firstFrame();
}
BENCHMARK(BM_LaterMainPageFirstFrame)->Unit(benchmark::kMillisecond);

// The home tab. Its list's first frame once the summary answered (aim
// 50 ms), over reminder categories and suggestions of 1,000 contacts each,
// and a refresh that makes no section again (counted); the progress page's
// frame (aim 8 ms); the add card's glow, which repaints only its own
// rectangle (the share of the card it repaints, counted). The mini-app's
// controllers once, for these and the contact form's benchmarks.
void homeWired() {
    if (shared::Controllers::isRegistered<networking::ContactsController>()) return;
    wireOnce();
    static QTemporaryDir dir;
    testing_support::await(networking::initNetworking(common::ServiceLocator::instance(),
                                                      dir.filePath(QStringLiteral("obx-networking_app2"))));
}

QList<networking::ContactViewItem> homeRows(int count, const QString& name) {
    QList<networking::ContactViewItem> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        networking::ContactViewItem c;
        c.id = i + 1;
        c.firstName = name;
        c.lastName = QString::number(i);
        c.phone = QStringLiteral("+4073%1").arg(i, 7, 10, QChar(u'0'));
        c.actionType = networking::ContactActionType::crm;
        rows << c;
    }
    return rows;
}

void fillHomeLists() {
    networking::RemindersController& r = networking::remindersController();
    r.missedReminders.assignAll(homeRows(1000, QStringLiteral("Missed")));
    r.thisWeekReminders.assignAll(homeRows(1000, QStringLiteral("Week")));
    r.upcomingReminders.assignAll(homeRows(1000, QStringLiteral("Upcoming")));
    r.recentReminders.assignAll(homeRows(1000, QStringLiteral("Recent")));
    networking::contactsController().crmContactsList.assignAll(homeRows(1000, QStringLiteral("Suggested")));
}

void BM_HomeListFirstFrameAfterSummary(benchmark::State& state) {
    homeWired();
    fillHomeLists();
    int sections = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* page = new networking::HomePage;
        page->resize(420, 820);
        page->show();
        QApplication::processEvents();
        state.ResumeTiming();
        testing_support::await(page->controller()->initItems());
        QApplication::processEvents();
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();
        sections = page->sectionBuilds();
        delete page;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["sections"] = sections;
}
BENCHMARK(BM_HomeListFirstFrameAfterSummary)->Unit(benchmark::kMillisecond);

void BM_HomeRefresh(benchmark::State& state) {
    homeWired();
    fillHomeLists();
    networking::HomePage page;
    page.resize(420, 820);
    page.show();
    testing_support::await(page.controller()->initItems());
    QApplication::processEvents();
    const int built = page.sectionBuilds();
    for (auto _ : state) {
        page.controller()->changeTabIndex(1);
        page.controller()->items.refresh();
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.grab());
    }
    state.counters["sections_made_again"] = page.sectionBuilds() - built;
}
BENCHMARK(BM_HomeRefresh)->Unit(benchmark::kMillisecond);

void BM_ProgressPageFrame(benchmark::State& state) {
    homeWired();
    networking::SummaryActivityViewItem activity;
    networking::RelationshipsSummaryViewItem relationships;
    relationships.allRelationships = 120;
    relationships.remindersEveryYear = 20;
    relationships.remindersEveryMonth = 40;
    relationships.remindersEveryWeek = 30;
    relationships.remindersEveryDay = 10;
    activity.relationships = relationships;
    activity.completedRemindersWeek = 12;
    activity.losingTouchRelationships = 5;
    for (auto* week : {&activity.reminders, &activity.interactions}) {
        week->titleKey = week == &activity.reminders ? QStringLiteral("reminders") : QStringLiteral("interactions");
        week->maxValue = 9;
        for (const char* code : {"MO", "TU", "TH", "FR", "SU"}) {
            networking::OptionProgressViewItem day;
            day.labelKey = QString::fromLatin1(code);
            day.value = 3 + (week->options.size() * 2) % 6;
            week->options << day;
        }
    }
    networking::nomenclatureController().summaryActivity.set(activity);
    networking::UserProgressPage page;
    page.resize(420, 820);
    page.show();
    QApplication::processEvents();
    QImage frame = blankFrame(page.size());
    for (auto _ : state) {
        frame.fill(Qt::black);
        page.render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_ProgressPageFrame)->Unit(benchmark::kMillisecond);

void BM_AddCardGlowFrame(benchmark::State& state) {
    networking::ScanAddCardWidget card(
        true, [] {}, [] {});
    card.resize(210, 160);
    card.show();
    QApplication::processEvents();
    const int before = card.paints();
    for (auto _ : state) {
        card.update(card.glowRect());
        card.repaint(card.glowRect());
    }
    const QRect painted = card.lastPaintRect();
    state.counters["repainted_share"] =
        double(painted.width() * painted.height()) / double(card.width() * card.height());
    state.counters["paints"] = card.paints() - before;
}
BENCHMARK(BM_AddCardGlowFrame)->Unit(benchmark::kMicrosecond);

// The contact form pre-filled from a model, from its construction to its
// first painted frame (aim 50 ms).
void BM_PrefilledContactFormFirstFrame(benchmark::State& state) {
    homeWired();
    networking::ContactViewItem model;
    model.firstName = QStringLiteral("Mara");
    model.lastName = QStringLiteral("Ionescu");
    model.phone = QStringLiteral("+40721555014");
    model.email = QStringLiteral("mara@studionord.test");
    model.companyName = QStringLiteral("Studio Nord");
    model.jobTitle = QStringLiteral("Art director");
    model.website = QStringLiteral("https://studionord.test");
    model.birthday = QStringLiteral("1988-04-12");
    networking::AddressViewItem address;
    address.street = QStringLiteral("Strada Lipscani 12");
    address.city = QStringLiteral("Bucharest");
    address.country = QStringLiteral("Romania");
    model.address = address;
    for (auto _ : state) {
        networking::AddEditContactPage page(model, std::nullopt, false, false);
        showUntil(page, [&] { return page.mainSection() != nullptr; });
        benchmark::DoNotOptimize(page.grab());
    }
}
BENCHMARK(BM_PrefilledContactFormFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of the wizard's slide between its pages: both pages moved and
// painted (aim 8 ms).
void BM_AddContactWizardSlideFrame(benchmark::State& state) {
    homeWired();
    networking::AddContactPage wizard;
    showUntil(wizard, [&] { return wizard.contactForm()->mainSection() != nullptr; });
    int step = 0;
    for (auto _ : state) {
        // Across the middle of the slide, where both pages show.
        wizard.setSlideOffset(40 + (step++ % 38) * 10);
        benchmark::DoNotOptimize(wizard.grab());
    }
}
BENCHMARK(BM_AddContactWizardSlideFrame)->Unit(benchmark::kMillisecond);

// The form's frames while a 12-megapixel photo is compressed on the
// workers, the form open and at rest before the photo comes: the longest
// frame (aim 16 ms) as "worst_frame_ms", and the UI thread's own time in it
// as "worst_frame_cpu_ms" (on a busy machine the first also counts the
// time the thread waited for a core).
void BM_FormFramesWhileAPhotoCompresses(benchmark::State& state) {
    homeWired();
    static QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("camera.jpg"));
    if (!QFileInfo::exists(photo)) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256);
        }
        image.save(photo, "JPG", 95);
    }
    networking::AddEditContactPage page(std::nullopt, std::nullopt, false, false);
    showUntil(page, [&] { return page.mainSection() != nullptr; });
    testing_support::settleAnimations();
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        bool done = false;
        auto task = [](QString file, bool* finished) -> QCoro::Task<> {
            co_await networking::SelectPictureWidget::compressFile(file);
            *finished = true;
        }(photo, &done);
        while (!done) {
            QElapsedTimer frame;
            frame.start();
            const double cpuStart = threadCpuMs();
            page.update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
            benchmark::DoNotOptimize(page.grab());
            worst = std::max(worst, frame.nsecsElapsed() / 1e6);
            worstCpu = std::max(worstCpu, threadCpuMs() - cpuStart);
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
}
BENCHMARK(BM_FormFramesWhileAPhotoCompresses)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
