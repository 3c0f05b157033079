/*
 * Lets someone choose a user, or nobody, from a searchable list and hands the choice back to the
 * awaiting caller. show() builds the widget, starts load() and awaits the router, and a click runs
 * pick(), which closes the sheet with the answer. load() moves the sheet between loading, failed
 * and loaded, calling fill() after each change. fill() rebuilds all rows from the flags, m_users
 * and the search text, so a list item must not be kept across calls.
 */
#include "crm/widgets/crm_responsible_sheet.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/service_locator.h"
#include "crm/theme/crm_theme.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

namespace {
constexpr int kUserRole = Qt::UserRole + 1;
// Row ids below zero share kUserRole with real user ids, so pick() can tell the special rows apart
// by number alone. This relies on no user having the id -1 or -2.
constexpr qint64 kUnassignedRow = -1;
constexpr qint64 kNoMatchRow = -2;

// The initials of `name` on the colour of `seed` (the user's id), or "?" on grey.
QIcon initialsIcon(const QString& name, const QString& seed, bool unassigned) {
    const int side = qRound(units::h(28));
    // The pixmap has twice the pixels but a device ratio of 2, so the painter still works in
    // logical units. A side of 28 gives 56 x 56 pixels, while the circle is drawn in a 28 x 28
    // rectangle and stays sharp on dense screens.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(unassigned ? argb(0xFF8A94A0) : crmAvatarColor(seed));
    p.drawEllipse(QRectF(0, 0, side, side));
    p.setPen(Qt::white);
    p.setFont(shared::TextStyles::black.builder(side * 0.38, Qt::white).font());
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, unassigned ? QStringLiteral("?") : crmInitials(name));
    return QIcon(pixmap);
}
}  // namespace

CrmResponsibleSheet::CrmResponsibleSheet(std::optional<QString> currentName, bool unassigned, QWidget* parent)
    : QWidget(parent), m_current(std::move(currentName)), m_unassigned(unassigned) {
    setObjectName(QStringLiteral("crmResponsibleSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#crmResponsibleSheet{background:white;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(qRound(units::w(16)), qRound(units::h(16)), qRound(units::w(16)), qRound(units::h(16)));
    column->setSpacing(qRound(units::h(12)));
    auto* title = new QLabel(QStringLiteral("Responsible"), this);
    shared::TextStyles::black.builder(units::h(18), argb(0xFF1F2328)).applyTo(title);
    column->addWidget(title);
    // The callback ignores the text it is given because fill() reads the field itself. The same
    // fill() can then serve typing, loading and retrying.
    m_search = new shared::MiniAppSearchField(shared::tr(QStringLiteral("search")), [this](const QString&) { fill(); });
    m_search->setParent(this);
    column->addWidget(m_search);
    m_spinner = new shared::LoadingIndicatorWidget(24, CrmColors::accent, this);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_failure = new QLabel(QStringLiteral("Couldn't load the users"), this);
    m_failure->setObjectName(QStringLiteral("crmResponsibleFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    shared::MiniAppText::body().applyTo(m_failure);
    column->addWidget(m_failure);
    m_retry = shared::makeMiniAppTextButton(
        shared::tr(QStringLiteral("try_again")),
        [this] { common::detach(load(), QStringLiteral("loading the users")); }, this);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("crmResponsibleList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(qRound(units::h(28)), qRound(units::h(28))));
    m_list->setUniformItemSizes(true);
    shared::TextStyles::medium.builder(units::h(15) * 0.8, argb(0xFF1F2328)).applyTo(m_list);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item{padding:%1px 4px;}").arg(qRound(units::h(6))));
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(m_list->row(item)); });
    m_list->setMinimumHeight(qRound(units::h(200)));
    column->addWidget(m_list, 1);
    // This must stay last: fill() dereferences the search field, spinner, failure label, retry
    // button and list.
    fill();
}

QCoro::Task<std::optional<CrmResponsiblePick>> CrmResponsibleSheet::show(std::optional<QString> currentName,
                                                                         bool unassigned) {
    auto* sheet = new CrmResponsibleSheet(std::move(currentName), unassigned);
    // The task runs at once up to its first suspension, so the loading state is normally set
    // before the sheet appears. It is detached because the sheet has to open without waiting for
    // the users.
    common::detach(sheet->load(), QStringLiteral("loading the users"));
    co_return co_await shared::AppRouter::showSheet<CrmResponsiblePick>(
        sheet, {.barrierColor = QColor(shared::MiniAppColors::sheetBarrier)});
}

// Fetches the users and publishes the result through m_loading, m_failed and m_users. The retry
// button runs it again, so the old failure is cleared first and the spinner replaces the message.
// Text typed during the wait is not lost, as the closing fill() reads the field afresh.
QCoro::Task<> CrmResponsibleSheet::load() {
    // The widget can be destroyed while the call is awaited. The guarded pointer turns null then,
    // and no member may be touched after the await until it has been checked.
    QPointer<CrmResponsibleSheet> self(this);
    m_loading = true;
    m_failed = false;
    fill();
    auto useCase = common::ServiceLocator::instance().get<crm_domain::GetCrmFilterOptionsUseCase>();
    auto answer = co_await useCase->call(crm_domain::CrmFilterOptionKind::users);
    // Closed meanwhile: the answer is dropped.
    if (!self) co_return;
    m_loading = false;
    if (answer.isRight()) {
        m_users = answer.right();
        // By label in plain code-unit order: capitals before small letters.
        std::stable_sort(m_users.begin(), m_users.end(),
                         [](const auto& a, const auto& b) { return a.label < b.label; });
    } else {
        m_failed = true;
    }
    fill();
}

// Shows one of three states: spinner, failure with retry, or list. Rows are cleared in every
// state, so marked() and rowOf() find nothing while loading or after a failure.
void CrmResponsibleSheet::fill() {
    m_spinner->setVisible(m_loading);
    m_failure->setVisible(!m_loading && m_failed);
    m_retry->setVisible(!m_loading && m_failed);
    m_list->setVisible(!m_loading && !m_failed);
    m_list->clear();
    if (m_loading || m_failed) return;
    const QString query = m_search->input()->text().trimmed().toLower();
    const auto add = [this](const QString& text, qint64 id, bool unassigned, bool current) {
        // Giving m_list to the constructor appends the item, so the order of add() calls is the
        // order of rows. For the unassigned row the id still becomes a seed, but initialsIcon()
        // ignores it.
        auto* item = new QListWidgetItem(initialsIcon(text, QString::number(id), unassigned), text, m_list);
        item->setData(kUserRole, id);
        if (current) {
            // Besides serving assistive tools, this text is the marker that marked() searches for,
            // so both places must use the same word.
            item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("current"));
            QFont bold = m_list->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setBackground(shared::MiniAppColors::selectedRow);
        }
    };
    // The current person is known here by name and not by id, so the comparison ignores case and
    // outer spaces: " Ann Lee" marks "ann lee". Users who share that label are all marked.
    const QString current = m_current ? m_current->trimmed().toLower() : QString();
    // The unassigned row is offered only while the search is empty; a query never matches against
    // it.
    if (query.isEmpty()) add(shared::tr(QStringLiteral("unassigned")), kUnassignedRow, true, m_unassigned);
    bool matched = false;
    for (const auto& user : m_users) {
        if (!query.isEmpty() && !user.label.toLower().contains(query)) continue;
        matched = true;
        add(user.label, user.id, false, !m_unassigned && m_current && user.label.trimmed().toLower() == current);
    }
    if (matched) return;
    auto* none = new QListWidgetItem(
        QStringLiteral("No one matches “") + m_search->input()->text().trimmed() + QStringLiteral("”"), m_list);
    // Without flags the row can be neither selected nor clicked. Its id makes pick() refuse it too
    // when the row number comes from elsewhere.
    none->setFlags(Qt::NoItemFlags);
    none->setTextAlignment(Qt::AlignCenter);
    none->setData(kUserRole, kNoMatchRow);
}

// Returns "loading", the failure text, or an empty string once the list is showing.
QString CrmResponsibleSheet::state() const {
    if (m_loading) return QStringLiteral("loading");
    if (m_failed) return m_failure->text();
    return {};
}

// Returns the text of the first marked row, or an empty string. It looks at the rows now in the
// list, so a current user hidden by the search is not found.
QString CrmResponsibleSheet::marked() const {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("current"))
            return m_list->item(i)->text();
    return {};
}

// Matches the whole label exactly, including case. The -1 for no match can go straight to pick(),
// where it finds no item and does nothing.
int CrmResponsibleSheet::rowOf(const QString& label) const {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == label) return i;
    return -1;
}

void CrmResponsibleSheet::pick(int row) {
    QListWidgetItem* item = m_list->item(row);
    if (!item) return;
    const qint64 id = item->data(kUserRole).toLongLong();
    if (id == kNoMatchRow) return;
    CrmResponsiblePick answer;
    // For the unassigned row the answer's user stays unset, which is how the caller learns that
    // nobody was chosen. Otherwise the full user is looked up by id, since the row stores only the
    // number.
    if (id != kUnassignedRow)
        for (const auto& user : m_users)
            if (user.id == id) answer.user = user;
    shared::AppRouter::pop(this, answer);
}

}  // namespace crm
