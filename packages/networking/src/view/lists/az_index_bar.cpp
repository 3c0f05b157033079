/*
 * Draws a strip of group tags beside a list and turns a press or drag on it into a scroll to that
 * group. The owner supplies the tags and a function from tag to row, so the strip knows nothing of
 * the list's items. While the button is down a large hint shows the current tag, and the release
 * hides it. The tag order and the painted group header are free functions that lists can share.
 */
#include "networking/view/lists/az_index_bar.h"

#include <algorithm>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "networking/util/enums_icons.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace colors = relationship_colors;

// A strict order that puts "#" behind every other tag: ("A", "#") gives true, ("#", "A") false,
// and ("#", "#") false as a sort requires.
bool azTagBefore(const QString& a, const QString& b) {
    static const QString other = QStringLiteral("#");
    const bool otherA = a == other;
    const bool otherB = b == other;
    if (otherA != otherB) return otherB;
    return a < b;
}

void paintAzHeader(QPainter& p, const QRect& row, const QString& tag, bool withDivider) {
    p.save();
    const QRect band(row.left() + 12, row.top(), row.width() - 24, kAzHeaderHeight);
    if (withDivider) p.fillRect(QRect(band.left(), band.top() + 2, band.width(), 1), colors::divider);
    const shared::TextStyle letter = shared::TextStyles::bold.style(colors::grey, 14);
    p.setFont(letter.font());
    p.setPen(letter.color);
    p.drawText(band.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tag);
    p.restore();
}

AzIndexBar::AzIndexBar(QListView* list, std::function<int(const QString&)> rowOfTag, QWidget* parent)
    : QWidget(parent), m_list(list), m_rowOfTag(std::move(rowOfTag)) {
    setObjectName(QStringLiteral("azIndexBar"));
    setCursor(Qt::PointingHandCursor);
    // The hint is a child of the parent, not of this narrow bar, so that it can lie over the
    // middle of the list; jumpTo reads the parent's size, so a parent is required.
    m_hint = new QLabel(parent);
    m_hint->setObjectName(QStringLiteral("azIndexHint"));
    m_hint->setFixedSize(kHintSide, kHintSide);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setStyleSheet(
        QStringLiteral("#azIndexHint { background: rgba(11, 20, 32, 200); color: white; border-radius: 12px; }"));
    m_hint->setFont(shared::TextStyles::bold.style(Qt::white, 32).font());
    m_hint->hide();
}

void AzIndexBar::setTags(const QStringList& tags) {
    m_tags = tags;
    updateGeometry();
    update();
}

// Asks for 14 pixels a tag, 364 for 26 tags; an empty bar still counts as one tag.
QSize AzIndexBar::sizeHint() const { return {20, 14 * int(std::max<qsizetype>(1, m_tags.size()))}; }

void AzIndexBar::paintEvent(QPaintEvent*) {
    if (m_tags.isEmpty()) return;
    QPainter p(this);
    const shared::TextStyle style = shared::TextStyles::medium.style(colors::secondary, 11);
    p.setFont(style.font());
    p.setPen(style.color);
    const qreal step = qreal(height()) / m_tags.size();
    for (qsizetype i = 0; i < m_tags.size(); ++i)
        p.drawText(QRectF(0, i * step, width(), step), Qt::AlignCenter, m_tags.at(i));
}

void AzIndexBar::jumpTo(int y) {
    if (m_tags.isEmpty()) return;
    // Inverse of the even spacing in paintEvent: with 26 tags on 260 pixels, y = 35 gives 3. A
    // drag can leave the bar, so y = 300 gives 30 and is clamped to 25.
    const int at = std::clamp(int(y * m_tags.size() / std::max(1, height())), 0, int(m_tags.size()) - 1);
    const QString tag = m_tags.at(at);
    m_hint->setText(tag);
    QWidget* area = m_hint->parentWidget();
    m_hint->move((area->width() - kHintSide) / 2, (area->height() - kHintSide) / 2);
    m_hint->show();
    m_hint->raise();
    // A missing function or an unknown tag gives -1: the hint still shows, but the list stays
    // where it is.
    if (const int row = m_rowOfTag ? m_rowOfTag(tag) : -1; row >= 0)
        m_list->scrollTo(m_list->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void AzIndexBar::mousePressEvent(QMouseEvent* event) { jumpTo(int(event->position().y())); }
void AzIndexBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) jumpTo(int(event->position().y()));
}
void AzIndexBar::mouseReleaseEvent(QMouseEvent*) { m_hint->hide(); }

}  // namespace networking
