/*
 * Lets the user pick one or several options in a sheet and answers with the picked ids as strings.
 * The rows are drawn from m_options, m_query and m_picked: search, Clear and a tap each change one
 * of these and then have fill() rebuild the list. fill() stores the id, colour and picked flag on
 * the items as data roles, and the delegate paints from those roles. In single mode a tap closes
 * the sheet with that one id, otherwise Done closes it with m_picked. show() builds the sheet and
 * awaits whichever answer is popped.
 */
#include "crm/widgets/crm_multi_select_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

namespace {

// These roles are the contract between fill(), which writes them, and the readers: the delegate
// for colour and picked, the click handler for the id.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kColorRole = Qt::UserRole + 2;
constexpr int kPickedRole = Qt::UserRole + 3;

// An option row: its colour square, the label and the check box.
class OptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // fill() uses the same rounded height for the list's minimum height, so the two have to change
    // together.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, qRound(units::h(48))}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool picked = index.data(kPickedRole).toBool();
        const QRectF r = option.rect;
        // The view hands the same painter to other rows too, so pen, brush, font and hint are put
        // back at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (picked) p->fillRect(r, shared::MiniAppColors::selectedRow);
        qreal left = r.left() + units::w(8);
        const QVariant color = index.data(kColorRole);
        // fill() sets the colour role just for options that have a colour. Without one the label
        // starts at the left inset, with no gap kept for the square.
        if (color.isValid()) {
            p->setPen(Qt::NoPen);
            p->setBrush(color.value<QColor>());
            p->drawRoundedRect(QRectF(left, r.center().y() - units::h(5), units::h(10), units::h(10)), 3, 3);
            // The square is units::h(10) wide as well as high, so the step past it mixes an h()
            // width with a w() gap.
            left += units::h(10) + units::w(10);
        }
        const qreal box = units::h(22);
        const QRectF check(r.right() - units::w(8) - box, r.center().y() - box / 2, box, box);
        const QFont font = shared::TextStyles::medium.builder(units::h(15) * 0.9, {}).font();
        p->setFont(font);
        p->setPen(picked ? argb(0xFF0B6E54) : shared::MiniAppColors::ink);
        // The label ends one gap before the check box. In a very narrow row the difference would
        // be negative, so it stops at zero.
        const qreal room = std::max<qreal>(0, check.left() - units::w(10) - left);
        p->drawText(QRectF(left, r.top(), room, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, room));
        if (picked) {
            p->setPen(Qt::NoPen);
            p->setBrush(shared::MiniAppColors::accent);
            p->drawRoundedRect(check, 6, 6);
            QPen tick(Qt::white, units::h(2.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p->setPen(tick);
            // The tick's points are fractions of the box. With a box of 22 they are about (5.9,
            // 11.4), (9.7, 15.2) and (16.3, 7.5): down to the low corner, then up to the right.
            p->drawPolyline(QPolygonF({check.topLeft() + QPointF(box * 0.27, box * 0.52),
                                       check.topLeft() + QPointF(box * 0.44, box * 0.69),
                                       check.topLeft() + QPointF(box * 0.74, box * 0.34)}));
        } else {
            p->setPen(QPen(shared::MiniAppColors::faint, 1.5));
            p->setBrush(Qt::NoBrush);
            // The inset is half the 1.5 pen, so the outline's outer edge falls on the same square
            // that the filled box covers.
            p->drawRoundedRect(check.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        }
        p->restore();
    }
};

}  // namespace

// Keeps the order and drops texts that are not whole numbers: "12", "x", "7" gives 12 and 7.
QList<qint64> CrmMultiSelectSheet::idsOf(const QList<QString>& picked) {
    QList<qint64> ids;
    for (const QString& text : picked) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        if (ok) ids << id;
    }
    return ids;
}

CrmMultiSelectSheet::CrmMultiSelectSheet(QString title, QList<CrmPickOption> options, QList<QString> picked,
                                         bool single, QWidget* parent)
    : CrmSheetFrame(title, parent), m_options(std::move(options)), m_single(single) {
    setObjectName(QStringLiteral("crmMultiSelectSheet"));
    // Ids must be unique in m_picked, because toggle() removes a single occurrence: an id held
    // twice would stay picked after a tap.
    for (const QString& id : picked)
        if (!m_picked.contains(id)) m_picked << id;
    const bool searchable = m_options.size() >= kSearchFrom;
    setHeightShare(searchable ? 0.85 : 0.75);
    // "Clear" sits at the end of the title's row.
    auto* header = new QHBoxLayout;
    // The title moves from the column into the header row. removeWidget() takes it out of the
    // layout without deleting it.
    column()->removeWidget(this->title());
    header->addWidget(this->title(), 1);
    m_clear = shared::makeMiniAppTextButton(QStringLiteral("Clear"), [this] {
        m_picked.clear();
        fill();
    });
    m_clear->setObjectName(QStringLiteral("crmMultiSelectClear"));
    header->addWidget(m_clear);
    column()->addLayout(header);
    if (searchable) {
        m_search = new shared::MiniAppSearchField(shared::tr(QStringLiteral("search")), [this](const QString& text) {
            // Trimmed and lowered here once, so fill() can compare it with lowered labels: " Foo "
            // finds "Seafood".
            m_query = text.trimmed().toLower();
            fill();
        });
        m_search->setParent(this);
        column()->addWidget(m_search);
    }
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("crmMultiSelectList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Holds because the delegate gives each row the same size.
    m_list->setUniformItemSizes(true);
    // The view does not take ownership of a delegate, so the list is made its parent.
    m_list->setItemDelegate(new OptionDelegate(m_list));
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The id is copied out of the item first, since toggle() may lead to fill(), which deletes
    // that item.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { toggle(item->data(kIdRole).toString()); });
    column()->addWidget(m_list, 1);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("crmMultiSelectEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    shared::MiniAppText::body().applyTo(m_empty);
    m_empty->setMinimumHeight(qRound(units::h(80)));
    column()->addWidget(m_empty);
    if (!m_single) {
        m_done = new QPushButton(QStringLiteral("Done"), this);
        m_done->setObjectName(QStringLiteral("crmMultiSelectDone"));
        m_done->setCursor(Qt::PointingHandCursor);
        m_done->setMinimumHeight(qRound(units::h(46)));
        m_done->setStyleSheet(
            QStringLiteral("QPushButton{background:#0F7B5F;color:white;border:none;border-radius:%1px;"
                           "font-weight:700;font-size:%2px;}")
                .arg(qRound(units::h(12)))
                .arg(qRound(units::h(15))));
        m_done->setDefault(true);
        // Answers with the ids in the order they were picked, or with an empty list when none is
        // left.
        connect(m_done, &QPushButton::clicked, this, [this] { shared::AppRouter::pop(this, m_picked); });
        column()->addWidget(m_done);
    }
    fill();
}

// An empty optional means no answer was given, which callers must tell apart from an empty list of
// picks.
QCoro::Task<std::optional<QList<QString>>> CrmMultiSelectSheet::show(QList<CrmPickOption> options,
                                                                     QList<QString> picked, QString title,
                                                                     bool single) {
    auto* sheet = new CrmMultiSelectSheet(std::move(title), std::move(options), std::move(picked), single);
    co_return co_await shared::AppRouter::showSheet<QList<QString>>(
        sheet, {.barrierColor = QColor(shared::MiniAppColors::sheetBarrier)});
}

void CrmMultiSelectSheet::fill() {
    m_clear->setVisible(!m_picked.isEmpty());
    // Deletes the items, so no item pointer may be kept across a call to fill().
    m_list->clear();
    for (const CrmPickOption& option : m_options) {
        // The search hides rows but leaves m_picked alone, so picks that are filtered out still
        // count when Done is pressed.
        if (!m_query.isEmpty() && !option.label.toLower().contains(m_query)) continue;
        auto* item = new QListWidgetItem(option.label, m_list);
        item->setData(kIdRole, option.id);
        if (option.color) item->setData(kColorRole, *option.color);
        item->setData(kPickedRole, m_picked.contains(option.id));
    }
    const bool none = m_list->count() == 0;
    m_list->setVisible(!none);
    m_empty->setVisible(none);
    // Tested first because the list is empty in this case too, and there is no search text to
    // blame for it.
    if (m_options.isEmpty())
        m_empty->setText(QStringLiteral("Nothing to pick yet"));
    else if (none)
        m_empty->setText(QStringLiteral("Nothing matches \u201C") +
                         (m_search ? m_search->input()->text().trimmed() : QString()) + QStringLiteral("\u201D"));
    // The list is as tall as its rows, up to what the panel leaves it.
    const int rows = std::min<int>(m_list->count(), 9);
    // Three matches ask for three row heights, twenty ask for nine, and the rest is reached by
    // scrolling.
    m_list->setMinimumHeight(rows * qRound(units::h(48)));
}

void CrmMultiSelectSheet::toggle(const QString& id) {
    if (m_single) {
        shared::AppRouter::pop(this, QList<QString>{id});
        return;
    }
    // removeOne() returns false when the id was not picked, and then it is added at the end. From
    // 1, 2 a tap on 1 leaves 2, and another tap gives 2, 1.
    if (!m_picked.removeOne(id)) m_picked << id;
    fill();
}

QStringList CrmMultiSelectSheet::shownLabels() const {
    QStringList labels;
    // isHidden() tells whether fill() hid the list itself, so the result does not depend on the
    // sheet being on screen.
    if (m_list->isHidden()) return labels;
    for (int i = 0; i < m_list->count(); ++i) labels << m_list->item(i)->text();
    return labels;
}

QString CrmMultiSelectSheet::emptyText() const { return m_empty->isHidden() ? QString() : m_empty->text(); }

// Gives the row in the list as filtered now, not an index into m_options. The first of several
// equal labels wins, and -1 means it is not listed.
int CrmMultiSelectSheet::rowOf(const QString& label) const {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == label) return i;
    return -1;
}

}  // namespace crm
