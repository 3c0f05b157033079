#include "hrm/widgets/hrm_document_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "hrm/pages/hrm_candidate_look.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace hrm {

using hrm_domain::HrmDocumentEntity;
using shared::MiniAppColors;
using shared::MiniAppText;
namespace units = shared::units;

void HrmDocumentListModel::setDocuments(QList<HrmDocumentEntity> documents) {
    if (documents == m_documents) return;
    beginResetModel();
    m_documents = std::move(documents);
    endResetModel();
}

const HrmDocumentEntity* HrmDocumentListModel::documentAt(int row) const {
    if (row < 0 || row >= m_documents.size()) return nullptr;
    return &m_documents[row];
}

int HrmDocumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_documents.size());
}

QVariant HrmDocumentListModel::data(const QModelIndex& index, int role) const {
    const HrmDocumentEntity* document = documentAt(index.row());
    if (!document) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return document->name;
    return {};
}

HrmDocumentRowDelegate::HrmDocumentRowDelegate(HrmDocumentListModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

int HrmDocumentRowDelegate::rowHeight() { return qRound(units::h(64)); }

QSize HrmDocumentRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight()};
}

void HrmDocumentRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const HrmDocumentEntity* document = m_model->documentAt(index.row());
    if (!document) return;
    const QRectF row(option.rect);
    const bool first = index.row() == 0;
    const bool last = index.row() == m_model->rowCount() - 1;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The rows make one card: the first and the last round its corners.
    const qreal radius = units::r(16);
    QRectF shape = row;
    if (!first) shape.adjust(0, -radius, 0, 0);
    if (!last) shape.adjust(0, 0, 0, radius);
    QPainterPath card;
    card.addRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p->setClipRect(row);
    const bool pressed =
        document->url && (option.state & QStyle::State_Sunken) && (option.state & QStyle::State_MouseOver);
    p->setPen(QPen(MiniAppColors::border, 1));
    p->setBrush(pressed ? MiniAppColors::neutralSoft : QColor(Qt::white));
    p->drawPath(card);
    const qreal side = units::w(14);
    if (!last) {
        p->setPen(QPen(MiniAppColors::rowDivider, 1));
        p->drawLine(QPointF(row.left() + side, row.bottom() - 0.5), QPointF(row.right() - side, row.bottom() - 0.5));
    }

    const qreal icon = units::h(36);
    const QRectF iconBox(row.left() + side, row.center().y() - icon / 2, icon, icon);
    p->setPen(Qt::NoPen);
    p->setBrush(MiniAppColors::linkSoft);
    p->drawRoundedRect(iconBox, units::r(10), units::r(10));
    const qreal glyph = icon / 2;
    shared::AppIcons::documentText({.color = MiniAppColors::link, .width = glyph})
        .paint(*p, QRectF(iconBox.center().x() - glyph / 2, iconBox.center().y() - glyph / 2, glyph, glyph));

    qreal right = row.right() - side;
    if (document->url) {
        const qreal open = units::h(18);
        shared::AppIcons::taskOpenInNew({.color = MiniAppColors::muted, .width = open})
            .paint(*p, QRectF(right - open, row.center().y() - open / 2, open, open));
        right -= open + units::w(10);
    }
    const qreal textLeft = iconBox.right() + units::w(12);
    const qreal textWidth = std::max<qreal>(0, right - textLeft);
    const QFont nameFont = MiniAppText::rowTitle().font();
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(document->name, Qt::ElideRight, textWidth);
    if (document->createdAt) {
        const QFont dayFont = MiniAppText::small().font();
        const qreal nameLine = nameMetrics.lineSpacing();
        const qreal dayLine = QFontMetricsF(dayFont).lineSpacing();
        const qreal top = row.center().y() - (nameLine + dayLine) / 2;
        p->setFont(nameFont);
        p->setPen(MiniAppColors::ink);
        p->drawText(QRectF(textLeft, top, textWidth + 1, nameLine), Qt::AlignLeft | Qt::AlignVCenter, name);
        p->setFont(dayFont);
        p->setPen(MiniAppColors::muted);
        p->drawText(QRectF(textLeft, top + nameLine, textWidth + 1, dayLine), Qt::AlignLeft | Qt::AlignVCenter,
                    candidate_look::day(*document->createdAt));
    } else {
        p->setFont(nameFont);
        p->setPen(MiniAppColors::ink);
        p->drawText(QRectF(textLeft, row.top(), textWidth + 1, row.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    p->restore();
}

HrmDocumentListView::HrmDocumentListView(QWidget* parent) : QListView(parent), m_model(new HrmDocumentListModel(this)) {
    setObjectName(QStringLiteral("hrmDocumentList"));
    setModel(m_model);
    setItemDelegate(new HrmDocumentRowDelegate(m_model, this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitHeight(); });
    fitHeight();
}

void HrmDocumentListView::fitHeight() {
    setFixedHeight(int(m_model->rowCount()) * HrmDocumentRowDelegate::rowHeight());
}

void HrmDocumentListView::open(const QModelIndex& index) {
    const HrmDocumentEntity* document = m_model->documentAt(index.row());
    if (document && document->url && m_onOpen) m_onOpen(*document->url);
}

void HrmDocumentListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid()) open(index);
}

void HrmDocumentListView::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const HrmDocumentEntity* document = m_model->documentAt(indexAt(event->position().toPoint()).row());
    viewport()->setCursor(document && document->url ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void HrmDocumentListView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        open(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace hrm
