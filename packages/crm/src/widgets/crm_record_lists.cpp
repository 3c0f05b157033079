#include "crm/widgets/crm_record_lists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "crm/pages/pipeline/crm_pipeline_cards.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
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

namespace {

// A row of the lists: the leading view, then the title over the meta line.
QWidget* listRow(QWidget* leading, const QString& title, const shared::MiniAppTextStyle& titleStyle, bool struck,
                 const QString& meta, const shared::MiniAppTextStyle& metaStyle, const QString& name, bool isLast,
                 std::function<void()> onTap, QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(12)));
    leading->setParent(content);
    row->addWidget(leading, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* titleLabel = new CrmClampedLabel(title, 2, content);
    titleLabel->setObjectName(name + QStringLiteral("Title"));
    titleStyle.applyTo(titleLabel);
    if (struck) {
        QFont font = titleLabel->font();
        font.setStrikeOut(true);
        titleLabel->setFont(font);
    }
    texts->addWidget(titleLabel);
    auto* metaLabel = new CrmClampedLabel(meta, 1, content);
    metaLabel->setObjectName(name + QStringLiteral("Meta"));
    metaStyle.applyTo(metaLabel);
    texts->addWidget(metaLabel);
    row->addLayout(texts, 1);
    auto* r = new shared::MiniAppRow({.child = content, .onTap = std::move(onTap), .isLast = isLast}, parent);
    r->setObjectName(name + QStringLiteral("Row"));
    return r;
}

}  // namespace

QWidget* crmTaskRow(const crm_domain::TaskEntity& task, bool isLast, const common::DateTime& now,
                    std::function<void()> onTap, QWidget* parent) {
    const CrmTaskRowLook look = crmTaskRowLook(task, now);
    const QColor ring = task.status ? crmHexColor(task.status->color).value_or(CrmColors::faint) : CrmColors::faint;
    const auto metaStyle =
        look.overdue ? MiniAppText::small({.color = CrmColors::alert, .weight = 600}) : MiniAppText::small();
    return listRow(shared::makeMiniAppTaskRing(ring), task.title,
                   MiniAppText::rowTitle({.color = look.done ? argb(0xFF5B6470) : argb(0xFF1F2328)}), look.done,
                   look.meta, metaStyle, QStringLiteral("crmTask"), isLast, std::move(onTap), parent);
}

QWidget* crmMeetingRow(const crm_domain::CrmMeetingEntity& meeting, bool isLast, const common::DateTime& now,
                       std::function<void()> onTap, QWidget* parent) {
    const CrmMeetingRowLook look = crmMeetingRowLook(meeting, now);
    auto* icon = shared::makeMiniAppTintedIcon(
        {.tint = look.past ? CrmColors::grey : CrmColors::blue, .icon = shared::AppIcons::calendar, .size = 36});
    return listRow(icon, meeting.title,
                   MiniAppText::rowTitle({.color = look.past ? argb(0xFF5B6470) : argb(0xFF1F2328)}), look.canceled,
                   look.meta, MiniAppText::small(), QStringLiteral("crmMeeting"), isLast, std::move(onTap), parent);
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
