/*
 * Edits one relationship through its page: notes typed, a tag and a group ticked in their sheets,
 * then the page closed and opened again to show what was kept. The caller supplies tapRow, which
 * opens the page, so this code does not need to know which list the row is in. Whether a change
 * was saved is read from the page's controller and not from the sheet that made it. A failed step
 * prints its line and gives back a null page; success gives back the reopened one.
 */
#include "relationship_page_scenario.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include "networking/pages/relationships/relationship_page.h"
#include "networking/view/groups/group_chip_widget.h"
#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/tags/tags_widgets.h"
#include "shared/widgets/bars/scroll_away_header_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

namespace runner_scenarios {

namespace {

// The notes are compared as a whole and the tag and group are looked up by exact title, so the
// sample data must offer both titles as spelled here.
const QString kNotes = QStringLiteral("Met at the harbour fair, wants the spring catalogue");
const QString kTag = QStringLiteral("Investor");
const QString kGroup = QStringLiteral("Family");

// The last shown widget of type T: the newest sheet when several are open.
template <class T>
T* newestShown() {
    // The search runs to the end, and each later match replaces the one before.
    T* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible() && w->height() > 0) found = w;
    return found;
}

// The button of the sheet that holds `content`, found by its name.
QWidget* sheetButton(QWidget* content, const char* name) {
    // Climbs from the content to the nearest bottom sheet and searches below that, so a button of
    // the same name in another open sheet is not taken. The result is null if there is no sheet or
    // no such button.
    for (QWidget* up = content; up; up = up->parentWidget())
        if (up->objectName() == QLatin1String("bottomSheet")) return up->findChild<QWidget*>(QString::fromLatin1(name));
    return nullptr;
}

// "-" keeps an empty list visible in the printed line. Family and Work become "Family+Work".
QString titlesOf(const QStringList& titles) { return titles.isEmpty() ? QStringLiteral("-") : titles.join(u'+'); }

QString shownTags(networking::RelationshipPage* page) {
    QStringList titles;
    const auto& contact = page->controller().contact.value();
    if (contact)
        for (const auto& tag : contact->tags) titles << tag.title;
    // Sorted so that the printed text does not depend on the order in which the tags are stored.
    titles.sort();
    return titlesOf(titles);
}

QString shownGroups(networking::RelationshipPage* page) {
    QStringList titles;
    // A title is listed once even if several chips bear it: Work, Family, Work gives
    // "Family+Work".
    for (const auto& chip : page->controller().getGroups())
        if (!titles.contains(chip.title)) titles << chip.title;
    titles.sort();
    return titlesOf(titles);
}

// A missing tab, field or editor gives an empty text, so it can be polled while the page is still
// being built.
QString shownNotes(networking::RelationshipPage* page) {
    auto* field = page->detailsTab() ? page->detailsTab()->notesField() : nullptr;
    return field && field->textEdit() ? field->textEdit()->toPlainText() : QString();
}

// Tells whether the card names a photo, not whether the picture has been loaded.
bool hasPhoto(networking::RelationshipPage* page) {
    const auto& card = page->controller().contactCard.value();
    return card && !card->photoUrl.isEmpty();
}

// The page is looked up at each poll and is null if none was shown by the last one. The tab bar is
// waited for too, because the caller reads it straight away.
QCoro::Task<QPointer<networking::RelationshipPage>> openedPage(ScenarioSteps& steps,
                                                               const std::function<void()>& tapRow) {
    tapRow();
    QPointer<networking::RelationshipPage> page;
    co_await steps.until(
        [&] {
            page = newestShown<networking::RelationshipPage>();
            return page && page->tabBar() && windowsAtRest();
        },
        15000);
    co_return page;
}

}  // namespace

// tapRow is taken by value because it is called again after many suspensions, when a temporary
// passed by the caller would be gone.
QCoro::Task<QPointer<networking::RelationshipPage>> changeARelationship(ScenarioSteps& steps,
                                                                        std::function<void()> tapRow) {
    QPointer<networking::RelationshipPage> page = co_await openedPage(steps, tapRow);
    if (!page) {
        steps.say(QStringLiteral("scenario: networking relationship did not open"));
        co_return QPointer<networking::RelationshipPage>();
    }
    steps.say(QStringLiteral("scenario: networking relationship %1, %2 tabs, photo %3")
                  .arg(page->nameLabel()->text())
                  .arg(page->tabBar()->count())
                  .arg(hasPhoto(page) ? QStringLiteral("yes") : QStringLiteral("no")));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("relationship"));

    // The notes: typed over, then left to settle.
    QPlainTextEdit* notes = page->detailsTab()->notesField()->textEdit();
    // The click gives the editor the focus, and Ctrl+A then selects the old notes so that the
    // first typed letter replaces them.
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(notes, kNotes);
    // A reference to the controller's own value, so each poll sees its latest state. It lives no
    // longer than the page, which is why the predicate tests page first.
    const auto& contact = page->controller().contact;
    if (!co_await steps.until(
            [&] {
                return page && contact.value() && contact.value()->relationship &&
                       contact.value()->relationship->generalNotes.value_or(QString()) == kNotes;
            },
            15000)) {
        steps.say(QStringLiteral("scenario: networking relationship notes not saved"));
        co_return QPointer<networking::RelationshipPage>();
    }

    // A tag: the tag row opens the picker; a tick and its save button.
    QWidget* tagButton = page->tagRow()->chipWidgets().value(0, page->tagRow()->addButton());
    clickMiddle(tagButton);
    QPointer<networking::TagsPopUpWidget> picker;
    if (!co_await steps.until(
            [&] {
                picker = newestShown<networking::TagsPopUpWidget>();
                return picker && picker->chipList() && !picker->chipList()->shownChips().isEmpty() && windowsAtRest();
            },
            10000)) {
        steps.say(QStringLiteral("scenario: networking relationship no tag picker"));
        co_return QPointer<networking::RelationshipPage>();
    }
    networking::SquareChipListWidget* chips = picker->chipList();
    // A tag that is already selected is not tapped. The list is asked anew in each round, as a tap
    // may change its chips.
    for (qsizetype i = 0; i < chips->shownChips().size(); ++i)
        if (chips->shownChips()[i].title == kTag && !chips->shownChips()[i].isSelected)
            QTest::mouseClick(chips->viewport(), Qt::LeftButton, {}, chips->chipRect(i).center().toPoint());
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("relationship_tags"));
    if (QWidget* save = sheetButton(picker, "rightButton")) clickMiddle(save);
    // The title is looked for in the joined text, so other tags may stand beside it:
    // "Investor+Partner" passes.
    if (!co_await steps.until([&] { return page && shownTags(page).contains(kTag) && windowsAtRest(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking relationship tag not saved"));
        co_return QPointer<networking::RelationshipPage>();
    }

    // Back to the top of the tab, as a person scrolls up, for the header to show again.
    for (int step = 0; step < 20 && page && !page->scrollAway()->isHeaderVisible(); ++step) {
        QWidget* body = page->detailsTab()->parentWidget();
        // One wheel notch upwards, 120 in Qt's units, sent to the middle of the tab's parent. With
        // the pause of 100 ms after each, 20 notches take at least two seconds.
        QWheelEvent wheel(QPointF(body->rect().center()), body->mapToGlobal(QPointF(body->rect().center())),
                          QPoint(0, 120), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(body, &wheel);
        co_await steps.until([] { return false; }, 100);
    }
    // The loop ends as soon as the header counts as visible; a factor of 1 means it is at full
    // height, so the group row is no longer moving when it is tapped.
    co_await steps.until([&] { return !page || (page->scrollAway()->heightFactor() == 1 && windowsAtRest()); }, 5000);
    if (!page) co_return QPointer<networking::RelationshipPage>();
    // A group: the group row opens the selection; a tick and its save button.
    if (!page->groupRow()->chipWidgets().isEmpty()) clickMiddle(page->groupRow()->chipWidgets().first());
    QPointer<networking::SelectGroupPopUpWidget> groups;
    if (!co_await steps.until(
            [&] {
                groups = newestShown<networking::SelectGroupPopUpWidget>();
                return groups && !groups->dropdowns().isEmpty() && windowsAtRest();
            },
            10000)) {
        // The chip count and header height show whether there was anything to tap; -1 stands for a
        // page that has gone.
        steps.say(QStringLiteral("scenario: networking relationship no group selection (%1 chips, header %2)")
                      .arg(page ? page->groupRow()->chipWidgets().size() : -1)
                      .arg(page ? page->scrollAway()->heightFactor() : -1));
        saveScenarioShot(QStringLiteral("networking"), QStringLiteral("relationship_no_groups"));
        co_return QPointer<networking::RelationshipPage>();
    }
    networking::GroupDropdownWidget* family = nullptr;
    for (auto* dropdown : groups->dropdowns())
        if (dropdown->title() == kGroup) family = dropdown;
    // Counted before the tap, so that the wait below can tell that a chip was added to the strip.
    // Its result is not used: the check after saving decides.
    const qsizetype chosen = groups->stripChips().size();
    if (family) clickMiddle(family->groupRow());
    co_await steps.until([&] { return groups && groups->stripChips().size() > chosen && windowsAtRest(); }, 5000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("relationship_groups"));
    if (QWidget* save = groups ? sheetButton(groups, "rightButton") : nullptr) clickMiddle(save);
    if (!co_await steps.until([&] { return page && shownGroups(page).contains(kGroup) && windowsAtRest(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking relationship group not saved"));
        co_return QPointer<networking::RelationshipPage>();
    }
    steps.say(QStringLiteral("scenario: networking relationship changed"));

    // Closed by its back button, then opened again from the row.
    if (QWidget* back = sheetButton(page, "toolbarBack")) clickMiddle(back);
    // The QPointer is null once the page is destroyed. Without this wait the next lookup could
    // find the old page and show nothing about what was stored.
    if (!co_await steps.until([&] { return !page && windowsAtRest(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking relationship stays open"));
        co_return QPointer<networking::RelationshipPage>();
    }
    page = co_await openedPage(steps, tapRow);
    if (!page) {
        steps.say(QStringLiteral("scenario: networking relationship did not open again"));
        co_return QPointer<networking::RelationshipPage>();
    }
    // The notes may be filled in after the page shows. If they differ, the line below still prints
    // what is there, so the difference can be read from the output.
    co_await steps.until([&] { return page && shownNotes(page) == kNotes; }, 5000);
    if (!page) co_return QPointer<networking::RelationshipPage>();
    steps.say(QStringLiteral("scenario: networking relationship reopened notes %1, tags %2, groups %3, photo %4")
                  .arg(shownNotes(page), shownTags(page), shownGroups(page),
                       hasPhoto(page) ? QStringLiteral("yes") : QStringLiteral("no")));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("relationship_reopened"));
    co_return page;
}

}  // namespace runner_scenarios
