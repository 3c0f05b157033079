#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "crm/pages/records/crm_option_rows.h"
#include "crm/pages/records/crm_record_controller.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"
#include "shared/framework/controller.h"
#include "shared/framework/rx.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace shared {
class SmartRefresher;
}

namespace crm {

class CrmPhonesCard;
class CrmPhotoAvatar;
class CrmTagsEditor;

// The tabs of a contact's or company's page, in tab order.
enum class CrmRecordTab { details, activity, contacts, opportunities, leads, meetings, tasks, documents };
QString crmRecordTabLabel(CrmRecordTab tab);

// A row's grey chevron: a mark, no button (the row takes the tap).
QLabel* crmChevronMark(QWidget* parent = nullptr);

// The header of a record page: the avatar, the title, a line under it, the
// chips and the owner line, with the record's tags below.
struct CrmRecordHeader {
    QString title;
    std::optional<QString> line;
    QString avatarName;
    QString avatarSeed;
    std::optional<QString> photoUrl;
    bool squareAvatar = false;
    QList<shared::MiniAppChipArgs> chips;
    std::optional<QString> owner;
    QList<crm_domain::CrmOpportunityTagRef> tags;
    bool tagsBusy = false;
};

// The texts that tell a contact's page from a company's.
struct CrmRecordPageTexts {
    QString title;         // "Contact"
    QString failed;        // "Couldn't load the contact"
    QString activityHint;  // "The contact's calls, messages, ..."
    QString noTasks;       // "No tasks linked to this contact"
    QString noMeetings;    // "No meetings yet"
    std::optional<QString> noMeetingsHint;
    bool squareAvatar = false;
};

// One record linked to the page's record (an opportunity, a lead, a
// contact), as a row of the page's lists.
struct CrmLinkedRecord {
    qint64 id = 0;
    QString name;
};

// The frame of the contact and company pages: the top bar, the loading and
// failed states, then the header, the tab bar (pinned to the top once it
// scrolls past) and the selected tab's content, under pull-to-refresh. The
// details tab is built once and follows its record in place; the list tabs
// are built from the controller's sections. The page owns its controller.
class CrmRecordPage : public QWidget {
    Q_OBJECT
public:
    ~CrmRecordPage() override;

    CrmRecordController* recordController() const { return m_controller; }
    CrmRecordTab tab() const { return m_tab; }
    void select(CrmRecordTab tab);

    // "loading", "failed" or "" once the record shows.
    QString state() const;
    QWidget* retryButton() const { return m_retry; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* lineLabel() const { return m_line; }
    QLabel* ownerLabel() const { return m_owner; }
    QWidget* chipRow() const { return m_chips; }
    CrmTagsEditor* tagsEditor() const { return m_tags; }
    shared::MiniAppTabBar* tabBar() const { return m_tabBar; }
    shared::MiniAppTabBar* pinnedTabBar() const { return m_pinnedTabBar; }
    QScrollArea* scrollArea() const { return m_scroll; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    // The content of a tab (shown only while it is selected).
    QWidget* tabPage(CrmRecordTab tab) const;
    // The tab's count text, none when it shows none.
    std::optional<QString> countOf(CrmRecordTab tab) const;

    CrmPhonesCard* phonesCard() const { return m_phones; }
    CrmRecordFields* fields() const { return m_fields; }

    // Loads again for pull-to-refresh; tells the refresher how it went.
    QCoro::Task<> refresh();
    // How often the page refreshed what it shows (for the benchmarks and tests).
    int refreshes() const { return m_refreshes; }

protected:
    CrmRecordPage(CrmRecordPageTexts texts, QList<CrmRecordTab> tabs, std::function<void()> onBack, QWidget* parent);
    // Registers `controller` under `prefix` and the page's identity, keeps
    // it in `slot`, builds and follows it; the page removes it when it goes.
    template <class Controller>
    void own(Controller*& slot, std::unique_ptr<Controller> controller, const QString& prefix) {
        const QString tag = prefix + QString::number(quintptr(this));
        slot = shared::Controllers::put(std::move(controller), tag);
        m_removeController = [tag] { shared::Controllers::remove<Controller>(tag); };
        start(slot, tag);
        follow(slot->record.listen([this](const auto&) { recordChanged(); }, this));
        refreshAll();
    }
    // Lets the controller go (the subclass's destructor calls it first).
    void removeController();
    // Subscriptions the subclass adds (its record).
    void follow(common::Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
    // The record changed: refreshed now, or once the open change set closes.
    void recordChanged() { changed(kRecordPart); }
    // Everything the page shows, now.
    void refreshAll();
    void showComingSoon();

    virtual CrmRecordHeader header() const = 0;
    virtual QCoro::Task<> saveTags(QList<crm_domain::CrmOpportunityTagRef> tags) = 0;
    // The details tab, made once the first record came.
    virtual QWidget* buildDetails(QWidget* parent) = 0;
    // The details in place: the record's values when `recordChanged`, else
    // only what shows the saves under way (marks and values being saved).
    virtual void refreshDetails(bool recordChanged) = 0;
    // The records of a list tab (opportunities, leads) with its empty text.
    virtual QList<CrmLinkedRecord> linked(CrmRecordTab tab) const = 0;
    // What a linked list tab shows: it is made again only when this changes.
    virtual QString listShape(CrmRecordTab tab) const;
    virtual std::optional<int> linkedCount(CrmRecordTab tab) const;
    // A tab the subclass fills itself (the company's contacts); false when not.
    virtual bool fillTab(CrmRecordTab tab, QVBoxLayout* column, QWidget* page);
    virtual crm_domain::CrmNewTask newTask() const = 0;

    // The field sections of the record `c` holds: its custom values, its
    // creation and last change, with the page's own standard rows.
    template <class Controller>
    CrmRecordFields* makeFields(Controller* c, std::function<QList<QWidget*>(CrmFieldEditor&)> rows,
                                std::function<QString()> shape, std::function<void(CrmFieldEditor&)> refresh,
                                QWidget* parent) {
        CrmRecordFieldsArgs args = crmRecordFieldsArgs(c, &m_openSections, &m_fullSections);
        args.standardRows = std::move(rows);
        args.standardShape = std::move(shape);
        args.refreshStandard = std::move(refresh);
        return new CrmRecordFields(std::move(args), parent);
    }

    // The phones card: a new list goes to `save`, its failure to a snack bar.
    using SavePhones = std::function<QCoro::Task<std::optional<QString>>(QList<crm_domain::CrmContactPhoneEntity>)>;
    CrmPhonesCard* makePhonesCard(const QString& mainLabel, SavePhones save, QWidget* parent);
    // Shows the phones being saved under `key`, else `stored`.
    void refreshPhones(CrmPhonesCard* card, const CrmFieldKey& key, QList<crm_domain::CrmContactPhoneEntity> stored);
    // The tags being saved under `key`, else `stored`.
    QList<crm_domain::CrmOpportunityTagRef> shownTags(const CrmFieldKey& key,
                                                      const QList<crm_domain::CrmOpportunityTagRef>& stored) const;
    static QList<qint64> idsOf(const QList<crm_domain::CrmOpportunityTagRef>& tags);

    // The "Client" row of the field sections, and its line for the record's values.
    QWidget* clientRow(CrmFieldEditor& editor);
    void refreshClient(bool isClient, qint64 wonCount);

    // The "Responsible" row of the field sections: the person being saved,
    // else the record's; a tap picks another of the users.
    using PickPerson = CrmOptionRows::Save;
    QWidget* responsibleRow(CrmFieldEditor& editor, const CrmFieldKey& key, PickPerson save);
    void refreshResponsible(CrmFieldEditor& editor, const CrmFieldKey& key,
                            const std::optional<crm_domain::CrmOpportunityPersonRef>& person);
    // The option rows of the field sections: the name being saved, else the
    // record's; a tap picks another of `kind`.
    using PickOption = CrmOptionRows::Save;
    QWidget* optionRow(CrmFieldEditor& editor, shared::IconBuilder icon, const QString& label, const CrmFieldKey& key,
                       crm_domain::CrmFilterOptionKind kind, std::function<std::optional<qint64>()> currentId,
                       PickOption save);
    void refreshOption(CrmFieldEditor& editor, const CrmFieldKey& key, const std::optional<QString>& name);

    // The next-meeting card of the details tab, in place.
    QWidget* nextMeetingCard(QWidget* parent);
    void refreshNextMeeting();

    CrmRecordPageTexts m_texts;
    CrmFieldEditor* m_editor = nullptr;
    CrmPhonesCard* m_phones = nullptr;
    CrmRecordFields* m_fields = nullptr;
    shared::Rx<QSet<QString>> m_openSections{QSet<QString>{QStringLiteral("general")}};
    shared::Rx<QSet<QString>> m_fullSections;

private:
    // What changed since the last refresh.
    static constexpr int kRecordPart = 1;
    static constexpr int kMarksPart = 2;
    void changed(int parts);
    void flush();
    void start(CrmRecordController* controller, QString tag);
    void refreshMarks();
    void build();
    void refreshHeader();
    void refreshTabBar();
    void refreshList(CrmRecordTab tab);
    void placePinnedTabBar();
    bool eventFilter(QObject* watched, QEvent* event) override;
    static QCoro::Task<> addTask(QPointer<CrmRecordPage> self);

    QList<CrmRecordTab> m_tabList;
    std::function<void()> m_onBack;
    CrmRecordController* m_controller = nullptr;
    QString m_tag;
    CrmRecordTab m_tab = CrmRecordTab::details;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_retry = nullptr;
    QScrollArea* m_scroll = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    CrmPhotoAvatar* m_avatar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_line = nullptr;
    QWidget* m_chips = nullptr;
    QLabel* m_owner = nullptr;
    QString m_chipsShape;
    QString m_tabsShape;
    QMap<CrmRecordTab, QString> m_listShapes;
    int m_dirty = 0;
    int m_refreshes = 0;
    CrmTagsEditor* m_tags = nullptr;
    shared::MiniAppTabBar* m_tabBar = nullptr;
    shared::MiniAppTabBar* m_pinnedTabBar = nullptr;
    QList<QWidget*> m_pages;
    QWidget* m_details = nullptr;
    QWidget* m_nextMeeting = nullptr;
    QVBoxLayout* m_nextMeetingBox = nullptr;
    std::vector<common::Subscription> m_subscriptions;
    CrmOptionRows m_picked;
    QPointer<QLabel> m_clientLine;
    std::function<void()> m_removeController;
};

}  // namespace crm
