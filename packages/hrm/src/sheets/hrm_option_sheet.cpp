#include "hrm/sheets/hrm_option_sheet.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/choice_keys.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace hrm {

using hrm_domain::HrmOptionEntity;
using shared::MiniAppColors;
using shared::MiniAppText;
namespace units = shared::units;

namespace {

qreal optionRowHeight() { return units::h(48); }

// The rows of the picker, as plain values.
}  // namespace

class OptionRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    const QList<HrmOptionSheet::Row>* rows = nullptr;
    void reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !rows ? 0 : int(rows->size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!rows || index.row() < 0 || index.row() >= rows->size()) return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return rows->at(index.row()).label;
        return {};
    }
};

namespace {

class OptionRowDelegate : public QStyledItemDelegate {
public:
    OptionRowDelegate(const QList<HrmOptionSheet::Row>* rows, QObject* parent)
        : QStyledItemDelegate(parent), m_rows(rows) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), qRound(optionRowHeight())};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.row() >= m_rows->size()) return;
        const HrmOptionSheet::Row& row = m_rows->at(index.row());
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option.rect).adjusted(0, units::h(2), 0, -units::h(2));
        const qreal radius = units::r(12);
        if (row.selected) {
            p->setPen(Qt::NoPen);
            p->setBrush(MiniAppColors::selectedRow);
            p->drawRoundedRect(box, radius, radius);
        } else if (option.state & QStyle::State_MouseOver) {
            p->setPen(Qt::NoPen);
            p->setBrush(MiniAppColors::neutralSoft);
            p->drawRoundedRect(box, radius, radius);
        }
        const qreal side = units::w(12);
        const qreal icon = units::h(18);
        const QRectF iconBox(box.right() - side - icon, box.center().y() - icon / 2, icon, icon);
        if (row.selected)
            shared::AppIcons::taskCheck({.color = MiniAppColors::accent, .width = icon}).paint(*p, iconBox);
        const auto style = MiniAppText::body({.color = MiniAppColors::ink, .weight = row.selected ? 700 : 500});
        p->setFont(style.font());
        p->setPen(style.style.color);
        const QRectF text(box.left() + side, box.top(), iconBox.left() - box.left() - 2 * side, box.height());
        p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                    p->fontMetrics().elidedText(row.label, Qt::ElideRight, int(text.width())));
        // The keys' place: the current row while the list has the focus (a click picks and closes).
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (view && view->hasFocus() && view->currentIndex() == index) shared::paintFocusRing(*p, box, radius);
        p->restore();
    }

private:
    const QList<HrmOptionSheet::Row>* m_rows;
};

// A list as tall as its rows, which the sheet's height limit may shrink.
class FitListView : public QListView {
public:
    using QListView::QListView;
    QSize sizeHint() const override {
        const int rows = model() ? model()->rowCount() : 0;
        return {QListView::sizeHint().width(), int(std::ceil(rows * optionRowHeight())) + 2 * frameWidth()};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace

HrmOptionSheet::HrmOptionSheet(const QString& title, HrmOptionLoader loader, std::optional<QString> selectedKey,
                               bool searchable, QWidget* parent)
    : HrmSheetFrame(title, {}, parent), m_loader(std::move(loader)), m_selectedKey(std::move(selectedKey)) {
    setObjectName(QStringLiteral("hrmOptionSheet"));
    QList<QWidget*> children;
    if (searchable) {
        m_search = new shared::MiniAppSearchField(shared::tr(QStringLiteral("search")),
                                                  [this](const QString& text) { setQuery(text); });
        m_search->setObjectName(QStringLiteral("optionSearch"));
        children << m_search;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_progress = new shared::LoadingIndicatorWidget(units::h(28), MiniAppColors::accent, body);
    m_progress->setObjectName(QStringLiteral("optionProgress"));
    column->addWidget(m_progress, 0, Qt::AlignCenter);

    m_error = new QWidget(body);
    auto* errorColumn = new QVBoxLayout(m_error);
    errorColumn->setContentsMargins(0, qRound(units::h(16)), 0, qRound(units::h(16)));
    errorColumn->setSpacing(qRound(units::h(8)));
    m_errorText = new QLabel(QStringLiteral("Couldn't load the list"), m_error);
    m_errorText->setObjectName(QStringLiteral("optionError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    MiniAppText::body().applyTo(m_errorText);
    errorColumn->addWidget(m_errorText, 0, Qt::AlignCenter);
    m_retry = shared::makeMiniAppTextButton(
        shared::tr(QStringLiteral("try_again")),
        [this] { common::detach(load(), QStringLiteral("loading HR options")); }, m_error);
    m_retry->setObjectName(QStringLiteral("optionRetry"));
    errorColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    column->addWidget(m_error);

    m_model = new OptionRowsModel(this);
    m_model->rows = &m_rows;
    m_list = new FitListView(body);
    m_list->setObjectName(QStringLiteral("optionList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new OptionRowDelegate(&m_rows, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { pick(index.row()); });
    column->addWidget(m_list, 1);
    m_nothing = new QLabel(body);
    m_nothing->setObjectName(QStringLiteral("optionNothing"));
    m_nothing->setAlignment(Qt::AlignCenter);
    m_nothing->setWordWrap(true);
    m_nothing->setContentsMargins(0, qRound(units::h(12)), 0, qRound(units::h(12)));
    MiniAppText::body().applyTo(m_nothing);
    column->addWidget(m_nothing);

    children << HrmSheetFrame::flexible(body);
    addChildren(children);
    // Up and Down move among the rows, from the search field too; Enter or Space picks.
    m_keys =
        new shared::ChoiceKeys({.count = [this] { return int(m_rows.size()); },
                                .current = [this] { return m_list->hasFocus() ? m_list->currentIndex().row() : -1; },
                                .moveTo =
                                    [this](int row) {
                                        m_list->setFocus(Qt::TabFocusReason);
                                        m_list->setCurrentIndex(m_model->index(row));
                                    },
                                .choose = [this](int row) { pick(row); }},
                               this);
    m_keys->watch(m_list);
    if (m_search) m_keys->watch(m_search->input());
    refresh();
    common::detach(load(), QStringLiteral("loading HR options"));
}

QCoro::Task<std::optional<HrmOptionPick>> HrmOptionSheet::show(HrmOptionLoader loader,
                                                               std::optional<QString> selectedKey, QString title,
                                                               bool searchable) {
    auto* sheet = new HrmOptionSheet(title, std::move(loader), std::move(selectedKey), searchable);
    co_return co_await shared::AppRouter::showSheet<HrmOptionPick>(
        sheet, {.barrierColor = QColor(MiniAppColors::sheetBarrier)});
}

QCoro::Task<> HrmOptionSheet::load() {
    auto alive = common::guard(this);
    m_failed = false;
    refresh();
    auto answer = co_await m_loader();
    // Closed meanwhile: the answer is dropped.
    if (!alive) co_return;
    m_options = std::move(answer);
    m_failed = !m_options.has_value();
    refresh();
    if (isVisible()) placeKeys();
}

void HrmOptionSheet::showEvent(QShowEvent* event) {
    HrmSheetFrame::showEvent(event);
    placeKeys();
}

void HrmOptionSheet::placeKeys() {
    // Without a search field the keys start on the current option; with one, typing comes first.
    if (m_search || !isLoaded()) return;
    const auto marked = std::find_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.selected; });
    m_keys->moveTo(marked == m_rows.end() ? 0 : int(marked - m_rows.begin()));
}

void HrmOptionSheet::setQuery(const QString& text) {
    m_typed = text.trimmed();
    m_query = m_typed.toLower();
    refresh();
}

void HrmOptionSheet::refresh() {
    m_rows.clear();
    if (m_options) {
        if (m_query.isEmpty()) m_rows.append({std::nullopt, QStringLiteral("Any"), !m_selectedKey.has_value()});
        for (const HrmOptionEntity& option : *m_options) {
            if (!option.label.toLower().contains(m_query)) continue;
            m_rows.append({option, option.label, m_selectedKey && option.key == *m_selectedKey});
        }
    }
    m_model->reset();
    const bool loaded = m_options.has_value();
    m_progress->setVisible(!loaded && !m_failed);
    m_error->setVisible(!loaded && m_failed);
    m_list->setVisible(loaded);
    const bool noOption = loaded && std::none_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.option; });
    m_nothing->setVisible(noOption);
    m_nothing->setText(QStringLiteral("Nothing matches “%1”").arg(m_typed));
    m_list->updateGeometry();
    updateGeometry();
}

void HrmOptionSheet::pick(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    shared::AppRouter::pop(this, HrmOptionPick{m_rows[row].option});
}

QRect HrmOptionSheet::rowRect(int row) const { return m_list->visualRect(m_model->index(row)); }

}  // namespace hrm
