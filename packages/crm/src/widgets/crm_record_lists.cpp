#include "crm/widgets/crm_record_lists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_pipeline_cards.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_labels.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using shared::argb;
using shared::MiniAppText;

CrmSectionShows crmSectionShows(bool hasItems, bool isLoading, bool loaded, bool hasError) {
    if (hasItems) return CrmSectionShows::items;
    if (!isLoading && loaded) return hasError ? CrmSectionShows::failed : CrmSectionShows::empty;
    return CrmSectionShows::loading;
}

QWidget* crmSectionState(CrmSectionShows shows, const std::function<QWidget*()>& emptyCard,
                         const std::function<void()>& retry, QWidget* parent) {
    switch (shows) {
        case CrmSectionShows::items: return nullptr;
        case CrmSectionShows::empty: {
            QWidget* card = emptyCard();
            card->setParent(parent);
            return card;
        }
        case CrmSectionShows::failed: {
            auto* button = shared::makeMiniAppTextButton(QStringLiteral("Try again"), retry);
            button->setObjectName(QStringLiteral("crmSectionRetry"));
            auto* card =
                shared::makeMiniAppEmptyCard(QStringLiteral("Couldn't load them"), std::nullopt, {button}, parent);
            card->setObjectName(QStringLiteral("crmSectionFailed"));
            return card;
        }
        case CrmSectionShows::loading: break;
    }
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("crmSectionLoading"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, qRound(units::h(24)), 0, qRound(units::h(24)));
    column->addWidget(new shared::LoadingIndicatorWidget(24, CrmColors::accent, box), 0, Qt::AlignHCenter);
    return box;
}

CrmTaskRowLook crmTaskRowLook(const crm_domain::TaskEntity& task, const common::DateTime& now) {
    CrmTaskRowLook look;
    look.done = task.completedAt.has_value();
    look.overdue = !look.done && task.deadline && task.deadline->isBefore(now);
    look.meta =
        task.deadline
            ? QLocale(QLocale::English).toString(task.deadline->toLocal().toQDateTime(), QStringLiteral("d MMM, HH:mm"))
            : QStringLiteral("No due date");
    if (task.owner) look.meta += QStringLiteral(" · ") + task.owner->name;
    return look;
}

CrmMeetingRowLook crmMeetingRowLook(const crm_domain::CrmMeetingEntity& meeting, const common::DateTime& now) {
    CrmMeetingRowLook look;
    look.canceled = meeting.isCanceled();
    look.past = look.canceled || meeting.endsAt.isBefore(now);
    const QLocale english(QLocale::English);
    const QDateTime start = meeting.startsAt.toLocal().toQDateTime();
    QStringList parts;
    if (meeting.isAllDay)
        parts << english.toString(start, QStringLiteral("d MMM y"));
    else
        parts << english.toString(start, QStringLiteral("d MMM, HH:mm")) + QStringLiteral(" – ") +
                     english.toString(meeting.endsAt.toLocal().toQDateTime(), QStringLiteral("HH:mm"));
    if (!meeting.location.isEmpty()) parts << meeting.location;
    if (look.canceled) parts << QStringLiteral("Canceled");
    look.meta = parts.join(QStringLiteral(" · "));
    return look;
}

QWidget* crmListRow(CrmListRowArgs args, QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(12)));
    args.leading->setParent(content);
    row->addWidget(args.leading, 0, args.meta ? Qt::AlignTop : Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* titleLabel = new CrmClampedLabel(args.title, 2, content);
    titleLabel->setObjectName(args.name + QStringLiteral("Title"));
    args.titleStyle.applyTo(titleLabel);
    if (args.struck) {
        QFont font = titleLabel->font();
        font.setStrikeOut(true);
        titleLabel->setFont(font);
    }
    texts->addWidget(titleLabel);
    if (args.meta) {
        auto* metaLabel = new CrmClampedLabel(*args.meta, 1, content);
        metaLabel->setObjectName(args.name + QStringLiteral("Meta"));
        args.metaStyle.applyTo(metaLabel);
        texts->addWidget(metaLabel);
    }
    row->addLayout(texts, 1);
    for (QWidget* part : args.trailing) {
        part->setParent(content);
        row->addWidget(part, 0, Qt::AlignVCenter);
    }
    auto* r = new shared::MiniAppRow({.child = content, .onTap = std::move(args.onTap), .isLast = args.isLast}, parent);
    r->setObjectName(args.name + QStringLiteral("Row"));
    return r;
}

QWidget* crmTaskRow(const crm_domain::TaskEntity& task, bool isLast, const common::DateTime& now,
                    std::function<void()> onTap, QWidget* parent) {
    const CrmTaskRowLook look = crmTaskRowLook(task, now);
    const QColor ring = task.status ? crmHexColor(task.status->color).value_or(CrmColors::faint) : CrmColors::faint;
    const auto metaStyle =
        look.overdue ? MiniAppText::small({.color = CrmColors::alert, .weight = 600}) : MiniAppText::small();
    return crmListRow({.leading = shared::makeMiniAppTaskRing(ring),
                       .title = task.title,
                       .titleStyle = MiniAppText::rowTitle({.color = look.done ? argb(0xFF5B6470) : argb(0xFF1F2328)}),
                       .struck = look.done,
                       .meta = look.meta,
                       .metaStyle = metaStyle,
                       .name = QStringLiteral("crmTask"),
                       .isLast = isLast,
                       .onTap = std::move(onTap)},
                      parent);
}

QWidget* crmMeetingRow(const crm_domain::CrmMeetingEntity& meeting, bool isLast, const common::DateTime& now,
                       std::function<void()> onTap, QWidget* parent) {
    const CrmMeetingRowLook look = crmMeetingRowLook(meeting, now);
    auto* icon = shared::makeMiniAppTintedIcon(
        {.tint = look.past ? CrmColors::grey : CrmColors::blue, .icon = shared::AppIcons::calendar, .size = 36});
    return crmListRow({.leading = icon,
                       .title = meeting.title,
                       .titleStyle = MiniAppText::rowTitle({.color = look.past ? argb(0xFF5B6470) : argb(0xFF1F2328)}),
                       .struck = look.canceled,
                       .meta = look.meta,
                       .metaStyle = MiniAppText::small(),
                       .name = QStringLiteral("crmMeeting"),
                       .isLast = isLast,
                       .onTap = std::move(onTap)},
                      parent);
}

void crmClearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QWidget* crmCardHead(const QString& title, qsizetype count, QWidget* action, QWidget* parent) {
    auto* head = new QWidget(parent);
    auto* line = new QHBoxLayout(head);
    line->setContentsMargins(qRound(units::w(14)), qRound(units::h(12)), qRound(units::w(8)), qRound(units::h(4)));
    line->setSpacing(qRound(units::w(6)));
    auto* titleLabel = new QLabel(title, head);
    MiniAppText::cardTitle().applyTo(titleLabel);
    line->addWidget(titleLabel);
    auto* countLabel = new QLabel(QLocale().toString(count), head);
    countLabel->setObjectName(QStringLiteral("crmCardCount"));
    MiniAppText::small().applyTo(countLabel);
    line->addWidget(countLabel);
    line->addStretch(1);
    if (action) {
        action->setParent(head);
        line->addWidget(action);
    }
    return head;
}

QWidget* crmShowAllRow(qsizetype count, std::function<void()> onTap, const QString& name, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("Show all ") + QLocale().toString(count));
    MiniAppText::rowTitle({.color = CrmColors::accent}).applyTo(label);
    auto* row = new shared::MiniAppRow({.child = label, .onTap = std::move(onTap), .isLast = true}, parent);
    row->setObjectName(name);
    return row;
}

QLabel* crmCardLine(const QString& text, const QString& name, QWidget* parent) {
    auto* line = new QLabel(text, parent);
    line->setObjectName(name);
    line->setContentsMargins(qRound(units::w(14)), qRound(units::h(6)), qRound(units::w(14)), qRound(units::h(14)));
    MiniAppText::small().applyTo(line);
    return line;
}

QPushButton* crmFilledButton(const QString& label, std::function<void()> onTap, QWidget* parent) {
    auto* button = shared::makeMiniAppTextButton(label, std::move(onTap), parent);
    button->setFixedHeight(qRound(units::h(40)));
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:#0F7B5F;color:white;border-radius:%1px;font-weight:700;"
                       "padding:0 %2px;}")
            .arg(qRound(units::h(10)))
            .arg(qRound(units::w(16))));
    return button;
}

QCoro::Task<> crmThenReload(QPointer<QObject> page, QCoro::Task<> opened, std::function<QCoro::Task<>()> reload) {
    co_await std::move(opened);
    if (page) co_await reload();
}

void crmAddTaskList(QVBoxLayout* column, const CrmTaskListArgs& args, QWidget* page) {
    const auto& section = *args.section;
    const auto reload = args.reload;
    const auto shows =
        crmSectionShows(!section.items().isEmpty(), section.isLoading(), section.loaded, section.hasError());
    if (QWidget* state = crmSectionState(
            shows, [empty = args.empty] { return shared::makeMiniAppEmptyCard(empty, std::nullopt, {}); },
            [reload] { common::detach(reload(), QStringLiteral("loading the tasks")); }, page)) {
        column->addWidget(state);
    } else {
        QList<QWidget*> rows;
        const auto& items = section.items();
        QPointer<QObject> guard(page);
        for (int i = 0; i < items.size(); ++i) {
            const crm_domain::TaskEntity task = items[i];
            rows << crmTaskRow(task, i == items.size() - 1, args.now, [guard, reload, task] {
                common::detach(crmThenReload(guard, CrmAppRouter::openTask(task), reload), QStringLiteral("a task"));
            });
        }
        auto* card = new shared::MiniAppCard(rows, page);
        card->setObjectName(QStringLiteral("crmTasksCard"));
        column->addWidget(card);
    }
    auto* add = new CrmDashedButton(QStringLiteral("+ Add task"), nullptr, args.add, 44, page);
    add->setObjectName(QStringLiteral("crmAddTask"));
    column->addWidget(add);
}

void crmAddMeetingList(QVBoxLayout* column, const CrmMeetingListArgs& args, QWidget* page) {
    const auto& section = *args.section;
    const auto reload = args.reload;
    QPointer<QObject> guard(page);
    const auto schedule = [guard, reload] {
        common::detach(crmThenReload(guard, CrmAppRouter::openNewMeetingPage(), reload), QStringLiteral("a meeting"));
    };
    const auto shows =
        crmSectionShows(!section.items().isEmpty(), section.isLoading(), section.loaded, section.hasError());
    if (QWidget* state = crmSectionState(
            shows,
            [&args, schedule] {
                auto* button = crmFilledButton(QStringLiteral("Schedule meeting"), schedule);
                button->setObjectName(QStringLiteral("crmScheduleMeeting"));
                return shared::makeMiniAppEmptyCard(args.empty, args.emptyHint, {button});
            },
            [reload] { common::detach(reload(), QStringLiteral("loading the meetings")); }, page)) {
        column->addWidget(state);
        return;
    }
    QList<QWidget*> rows;
    const auto& items = section.items();
    for (int i = 0; i < items.size(); ++i)
        rows << crmMeetingRow(items[i], i == items.size() - 1, args.now, [guard, reload] {
            common::detach(crmThenReload(guard, CrmAppRouter::openMeetingsPage(), reload), QStringLiteral("meetings"));
        });
    auto* card = new shared::MiniAppCard(rows, page);
    card->setObjectName(QStringLiteral("crmMeetingsCard"));
    column->addWidget(card);
    auto* add = new CrmDashedButton(QStringLiteral("+ Schedule meeting"), nullptr, schedule, 44, page);
    add->setObjectName(QStringLiteral("crmAddMeeting"));
    column->addWidget(add);
}

namespace {

QString withCurrency(double amount, const std::optional<QString>& currency) {
    QString text = CrmCardTexts::decimal(amount);
    if (currency && !currency->isEmpty()) text += u' ' + *currency;
    return text;
}

}  // namespace

CrmProductLine crmProductLine(const crm_domain::CrmOpportunityProductEntity& product) {
    return {.detail = CrmCardTexts::decimal(product.quantity) + QStringLiteral(" × ") +
                      withCurrency(product.price, product.currency),
            .total = withCurrency(product.quantity * product.price, product.currency)};
}

QStringList crmProductTotals(const QList<crm_domain::CrmOpportunityProductEntity>& products) {
    QList<std::optional<QString>> currencies;
    QList<double> sums;
    for (const auto& product : products) {
        const std::optional<QString> currency =
            product.currency && !product.currency->isEmpty() ? product.currency : std::nullopt;
        qsizetype at = currencies.indexOf(currency);
        if (at < 0) {
            currencies << currency;
            sums << 0.0;
            at = currencies.size() - 1;
        }
        sums[at] += product.quantity * product.price;
    }
    QStringList totals;
    for (qsizetype i = 0; i < currencies.size(); ++i) totals << withCurrency(sums[i], currencies[i]);
    if (totals.isEmpty()) totals << CrmCardTexts::decimal(0.0);
    return totals;
}

}  // namespace crm
