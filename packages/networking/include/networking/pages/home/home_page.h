#pragma once

#include <array>
#include <functional>

#include <QPointer>
#include <QWidget>

#include "common/stream.h"
#include "networking/pages/home/home_controller.h"
#include "networking/view_items/view_items.h"
#include "shared/screens/base_state.h"
#include "shared/widgets/tour/coach_mark_overlay.h"

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace shared {
class SmartRefresher;
class SupportRowWidget;
}  // namespace shared

namespace networking {

class HomeBoxWidget;
class HomePlaceholderWidget;
class ProgressHorizontalWidget;
class RecentSectionWidget;
class RelationshipsSectionWidget;
class SectionHeaderWidget;
class YourRemindersSectionWidget;

// The relationship manager's home tab: the progress strip above a list of
// sections that the wheel or a drag pulls down to refresh. The list shows a
// shimmering placeholder until the summary has answered; then its sections
// are built once, in the controller's order, and follow their lists in
// place. The how-it-works row starts the guided tour over the strip, the
// reminders, the relationships and the recent section; a section with
// nothing to show is explained by an example pop-up.
class HomePage : public QWidget, public shared::BaseState<HomeController> {
    Q_OBJECT
public:
    static constexpr int kScrollMs = 300;
    static constexpr int kFinishScrollMs = 800;

    explicit HomePage(QWidget* parent = nullptr);
    ~HomePage() override;

    // Reloads the tour state and, unless `onlyReload`, starts the tour.
    void initOnboarding(bool onlyReload);
    void createTutorial();
    void showTutorial();
    void dismissOnboarding();
    // Whether the missed, this week's and upcoming lists are empty, in tab order.
    std::array<bool, 3> _yourRemindersList() const;

    ProgressHorizontalWidget* progressStrip() const { return m_strip; }
    QScrollArea* homeList() const { return m_list; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    HomePlaceholderWidget* placeholder() const { return m_placeholder; }
    bool showsPlaceholder() const;
    shared::SupportRowWidget* supportRow() const { return m_support; }
    SectionHeaderWidget* remindersHeader() const { return m_remindersHeader; }
    YourRemindersSectionWidget* remindersSection() const { return m_reminders; }
    HomeBoxWidget* remindersBox() const { return m_remindersBox; }
    SectionHeaderWidget* relationshipsHeader() const { return m_relationshipsHeader; }
    RelationshipsSectionWidget* relationships() const { return m_relationships; }
    SectionHeaderWidget* recentHeader() const { return m_recentHeader; }
    RecentSectionWidget* recent() const { return m_recent; }
    // How many section widgets were made so far: once per section.
    int sectionBuilds() const { return m_sectionBuilds; }

    shared::CoachMarkOverlay* tour() const { return m_tour; }
    const shared::CoachMarkOverlay::Targets& targets() const { return m_targets; }
    // The example pop-ups of the tour while they are open.
    QWidget* remindersPopUp() const { return m_remindersPopUp; }
    QWidget* interactionsPopUp() const { return m_interactionsPopUp; }
    // Scrolls the list to its start or end over kScrollMs (at once without animations).
    void scrollList(bool toEnd);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showItems(const QList<HomeItemPtr>& items);
    void buildSections(const QList<HomeItemPtr>& items);
    void markOnboardingPassed();
    void onRefresh();
    void openRelationship(const ContactViewItem& contact);

    // The tour's steps.
    shared::CoachTarget progressStep();
    void moveOnFromProgress(shared::CoachMarkOverlay& tour);
    void appendContactsStep();
    void moveOnFromContacts(shared::CoachMarkOverlay& tour);
    void openRemindersPopUp();
    void openInteractionsPopUp();
    void raiseTourOverPopUp();
    void closePopUp(QPointer<QWidget>& popUp);
    QRect areaOf(const QWidget* widget, const QWidget* overlay) const;

    ProgressHorizontalWidget* m_strip = nullptr;
    QStackedLayout* m_stack = nullptr;
    HomePlaceholderWidget* m_placeholder = nullptr;
    QScrollArea* m_list = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    shared::SupportRowWidget* m_support = nullptr;
    SectionHeaderWidget* m_remindersHeader = nullptr;
    YourRemindersSectionWidget* m_reminders = nullptr;
    HomeBoxWidget* m_remindersBox = nullptr;
    SectionHeaderWidget* m_relationshipsHeader = nullptr;
    RelationshipsSectionWidget* m_relationships = nullptr;
    SectionHeaderWidget* m_recentHeader = nullptr;
    RecentSectionWidget* m_recent = nullptr;
    int m_sectionBuilds = 0;
    bool m_built = false;

    shared::CoachMarkOverlay::Targets m_targets;
    QPointer<shared::CoachMarkOverlay> m_tour;
    QPointer<QWidget> m_remindersPopUp;
    QPointer<QWidget> m_interactionsPopUp;

    common::Subscription m_cards;
    common::Subscription m_items;
    common::Subscription m_onboarding;
};

}  // namespace networking
