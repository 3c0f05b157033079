/*
 * Builds the parts the chat sheets are made of: tap areas, icon buttons, a frame with an optional
 * handle and header, and a list painted in one viewport. The list turns its rows into running tops
 * once, in setRows, and scrolling, hit testing and painting read those tops instead of measuring
 * lines again. Mouse handlers store a hovered and a pressed index and ask for a repaint;
 * paintEvent then draws the lines that cross the exposed area. The frame learns its form at show
 * time, so its corners and handle are settled there and not in the constructor.
 */
#include "sheets/sheet_frame.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace conversation::sheets {

namespace {
constexpr QColor kPressed = shared::argb(0xFFE9EDF1);
}  // namespace

// The colour goes through the palette's WindowText role, which QLabel uses for its text. The
// parent owns the label.
QLabel* label(const QString& text, int weight, qreal size, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(cards::font(weight, size));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

TapArea::TapArea(std::function<void()> onTap, QWidget* parent, qreal radius, bool highlight)
    : shared::TapArea(std::move(onTap), parent, {.focus = Qt::NoFocus, .keys = false, .pressInside = true}),
      m_radius(radius),
      m_highlight(highlight) {
    // Hover makes Qt repaint the widget as the pointer enters and leaves. paintEvent reads
    // underMouse(), so without it the highlight would not follow the pointer.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void TapArea::paintEvent(QPaintEvent*) {
    if (!m_highlight || !isEnabled() || !(isDown() || underMouse())) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cards::roundedBox(p, QRectF(rect()), m_radius, kPressed);
}

void TapArea::mousePressEvent(QMouseEvent* event) {
    shared::TapArea::mousePressEvent(event);
    // After the base class, which handles the press that isDown() reports; the repaint then shows
    // the highlight.
    update();
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
    // Before the action, which may delete the area.
    update();
    shared::TapArea::mouseReleaseEvent(event);
}

// A radius of half the height makes a square button a full circle: 44 x 44 gets 22.
IconButton::IconButton(const QString& icon, QSize size, qreal iconSize, QColor color, std::function<void()> onTap,
                       QWidget* parent)
    : shared::IconButton(shared::VectorIcon(QStringLiteral("icons/") + icon, color, iconSize),
                         {.size = size, .iconBox = iconSize, .ground = kPressed, .radius = size.height() / 2.0},
                         std::move(onTap), parent, {.focus = Qt::NoFocus, .keys = false, .pressInside = true}) {}

SheetFrame::SheetFrame(QColor background, QMargins insets, QWidget* parent)
    : QWidget(parent), m_background(background) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(insets);
    // With no spacing of its own, the column has just the gaps added to it, which showEvent counts
    // on when it closes the one under the handle.
    m_column->setSpacing(0);
}

// Call this before adding other content: showEvent removes the gap just when the handle is item 0
// of the column, with its spacer as item 1.
void SheetFrame::addHandle(int below) {
    m_handle = new QWidget(this);
    m_handle->setObjectName(QStringLiteral("dragHandle"));
    m_handle->setFixedSize(36, 5);
    m_handle->setStyleSheet(QStringLiteral("background: #D1D5DB; border-radius: 2px;"));
    m_column->addWidget(m_handle, 0, Qt::AlignHCenter);
    m_column->addSpacing(below);
}

IconButton* SheetFrame::addHeader(const QString& titleKey, std::function<void()> onClose) {
    auto* header = new QWidget(this);
    header->setFixedHeight(48);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* title = label(shared::tr(titleKey), 700, 18, cards::kDark, header);
    title->setObjectName(QStringLiteral("sheetTitle"));
    // The stretch gives the title the spare width and so pushes the close button to the right
    // edge.
    row->addWidget(title, 1);
    auto* close =
        new IconButton(QStringLiteral("close_thin.svg"), QSize(44, 44), 20, cards::kDark, std::move(onClose), header);
    close->setObjectName(QStringLiteral("sheetClose"));
    row->addWidget(close);
    m_column->addWidget(header);
    return close;
}

void SheetFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Looked up at each show, so inDialog() answers false until the first one.
    m_dialog = shared::DesktopSheetDialog::isShown(this);
    if (m_handle) {
        m_handle->setVisible(!m_dialog);
        // The space under a hidden handle goes with it.
        if (m_dialog && m_column->indexOf(m_handle) == 0)
            if (QLayoutItem* gap = m_column->itemAt(1); gap && gap->spacerItem()) gap->spacerItem()->changeSize(0, 0);
    }
    update();
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    const qreal radius = shared::DesktopSheetDialog::kRadius;
    if (m_dialog) {
        path.addRoundedRect(r, radius, radius);
    } else {
        // On a phone the lower corners are square: a rectangle from `radius` down to the bottom
        // covers the rounded ones. At a radius of 16 and a height of 100 it spans 16 to 100. The
        // two shapes overlap, and the default odd-even rule would leave the overlap empty, so the
        // winding rule is set before simplified() merges them.
        path.addRoundedRect(r, radius, radius);
        path.addRect(r.adjusted(0, radius, 0, 0));
        path.setFillRule(Qt::WindingFill);
    }
    p.fillPath(path.simplified(), m_background);
}

// ---- the painted list ----

namespace {

constexpr QColor kRing = shared::argb(0xFFE3E8EE);

// The selection mark at the right of a line: a teal check circle or an empty ring.
void paintMark(QPainter& p, const QRectF& box, bool chosen) {
    if (chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(cards::kAccent);
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tick's points are offsets in a box of 24 x 24, the size paintRow passes; another
        // size needs other points.
        const QPointF o = box.topLeft();
        p.drawPolyline(QPolygonF({o + QPointF(7, 12.5), o + QPointF(10.5, 16), o + QPointF(17, 9)}));
    } else {
        p.setPen(QPen(kRing, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(2, 2, -2, -2));
    }
}

}  // namespace

SheetList::SheetList(SheetListStyle style, std::function<void(const QString& id)> onTap, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_style(style),
      m_onTap(std::move(onTap)),
      m_pictures(new shared::ChatPictures(this)) {
    setObjectName(QStringLiteral("sheetList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Without tracking, move events come just while a button is held, and hovering would not show.
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    verticalScrollBar()->setSingleStep(m_style.rowHeight / 2);
    // A line whose photo was not there yet shows initials; this repaint replaces them once the
    // picture arrives.
    connect(m_pictures, &shared::ChatPictures::pictureReady, viewport(), [this] { viewport()->update(); });
    // m_tops holds one entry more than there are rows, also while the list is empty, so
    // contentHeight() is 0 and indexAt() gives -1 before the first setRows.
    m_tops = {0};
}

int SheetList::heightOf(const SheetListRow& row) const {
    switch (row.kind) {
        case SheetListRow::Kind::Heading: return kHeadingHeight;
        case SheetListRow::Kind::Note: return kNoteHeight;
        case SheetListRow::Kind::Person: break;
    }
    return m_style.rowHeight;
}

// Heights add up to tops: a heading of 30 and two people of 56 give 0, 30, 86, 142. The hovered
// and pressed indices belong to the old rows, so they are cleared, and a press under way reports
// no tap on release.
void SheetList::setRows(QList<SheetListRow> rows) {
    m_rows = std::move(rows);
    m_tops.resize(m_rows.size() + 1);
    m_tops[0] = 0;
    for (qsizetype i = 0; i < m_rows.size(); ++i) m_tops[i + 1] = m_tops[i] + heightOf(m_rows[i]);
    m_hovered = m_pressed = -1;
    updateScrollBar();
    viewport()->update();
}

// Runs after a change of rows or of size. Content of 142 in a viewport of 100 scrolls from 0 to
// 42; content that fits gives an empty range. QScrollBar pulls its value into the new range.
void SheetList::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

// The index must be that of an existing row, as the tops are read unchecked. The result may lie
// outside the viewport.
QRect SheetList::rowRect(int index) const {
    const int y = m_tops[index] - verticalScrollBar()->value();
    return {0, y, viewport()->width(), m_tops[index + 1] - m_tops[index]};
}

// A linear search; with duplicate ids the first line wins.
std::optional<QRect> SheetList::rowRect(const QString& id) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id) return rowRect(int(i));
    return std::nullopt;
}

// Moves as little as needed: a line cut at the top is aligned to the top, one cut at the bottom to
// the bottom, and one in view stays put.
void SheetList::ensureVisible(int index) {
    if (index < 0 || index >= m_rows.size()) return;
    QScrollBar* bar = verticalScrollBar();
    if (m_tops[index] < bar->value())
        bar->setValue(m_tops[index]);
    else if (m_tops[index + 1] > bar->value() + viewport()->height())
        bar->setValue(m_tops[index + 1] - viewport()->height());
}

int SheetList::indexAt(int y) const {
    if (y < 0 || y >= contentHeight()) return -1;
    // The last top at or above y.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    // With tops 0, 30, 86, 142 and y = 30, the first top above y is 86 at position 2, so the line
    // is 1; y = 29 gives 0. The range check above keeps the end entry from being taken for a line.
    return int(it - m_tops.begin()) - 1;
}

void SheetList::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    m_lastPainted = 0;
    const int scroll = verticalScrollBar()->value();
    const QRect area = event->rect();
    // The exposed area is in viewport coordinates and the tops in content ones, hence the scroll.
    // An area that starts below the last line gives -1 and paints no line.
    const int first = indexAt(area.top() + scroll);
    if (first >= 0) {
        for (int i = first; i < m_rows.size() && m_tops[i] - scroll <= area.bottom(); ++i) {
            const bool highlighted = isEnabled() && (i == m_hovered || i == m_pressed);
            paintRow(p, m_rows[i], rowRect(i), highlighted);
            ++m_lastPainted;
        }
    }
    // Comes after the loop, when the painted lines have asked for their pictures, and also runs
    // when no line was painted.
    m_pictures->endFrame();
}

void SheetList::paintRow(QPainter& p, const SheetListRow& row, const QRect& box, bool highlighted) {
    switch (row.kind) {
        case SheetListRow::Kind::Heading:
            p.setFont(cards::font(500, 14));
            p.setPen(cards::kGrey);
            p.drawText(QRectF(box).adjusted(0, 0, 0, -6), Qt::AlignLeft | Qt::AlignBottom,
                       QFontMetricsF(p.font()).elidedText(row.text, Qt::ElideRight, box.width()));
            return;
        case SheetListRow::Kind::Note:
            p.setFont(cards::font(400, 14));
            p.setPen(cards::kLightGrey);
            p.drawText(QRectF(box), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(row.text, Qt::ElideRight, box.width()));
            return;
        case SheetListRow::Kind::Person: break;
    }
    if (highlighted && m_style.pressable && !row.id.isEmpty()) cards::roundedBox(p, QRectF(box), 10, kPressed);
    const qreal side = m_style.picture;
    const QRectF picture(box.left() + m_style.left, box.top() + (box.height() - side) / 2, side, side);
    const QString badge = row.badgeName.isEmpty() ? row.text : row.badgeName;
    // The photo is requested in device pixels and drawn into the logical square: a side of 40 at a
    // pixel ratio of 2 asks for 80 x 80 with a radius of 40. A null result falls back to the
    // initials.
    const QImage* photo = row.photoUrl.isEmpty()
                              ? nullptr
                              : m_pictures->coverPicture(row.photoUrl, (picture.size() * devicePixelRatioF()).toSize(),
                                                         side / 2 * devicePixelRatioF());
    if (photo)
        p.drawImage(picture, *photo);
    else
        shared::InitialsBadgeWidget::paint(p, picture, badge, m_style.initialsSize);
    qreal right = box.right() - m_style.right;
    // An unset `chosen` leaves the whole width to the name, while false still draws the empty
    // ring. A mark takes 24 plus a gap of 12 from the name, which is elided to what remains.
    if (row.chosen) {
        const QRectF mark(right - 24, box.top() + (box.height() - 24) / 2.0, 24, 24);
        paintMark(p, mark, *row.chosen);
        right = mark.left() - 12;
    }
    const qreal textLeft = picture.right() + 12;
    p.setFont(cards::font(m_style.textWeight, m_style.textSize));
    p.setPen(cards::kDark);
    p.drawText(QRectF(textLeft, box.top(), right - textLeft, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(row.text, Qt::ElideRight, right - textLeft));
}

void SheetList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void SheetList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    const int index = indexAt(event->position().toPoint().y() + verticalScrollBar()->value());
    // Lines without an id, such as a plain heading, cannot be pressed, so a release on them
    // reports nothing.
    m_pressed = index >= 0 && !m_rows[index].id.isEmpty() ? index : -1;
    viewport()->update();
}

void SheetList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Cleared before the checks below, so the pressed look ends even if the list was disabled or
    // the pointer left the line in between.
    const int pressed = std::exchange(m_pressed, -1);
    viewport()->update();
    if (!isEnabled() || pressed < 0) return;
    const int index = indexAt(event->position().toPoint().y() + verticalScrollBar()->value());
    // A tap counts when press and release fall on the same line; dragging to another one cancels
    // it.
    if (index == pressed && m_onTap) m_onTap(m_rows[index].id);
}

void SheetList::mouseMoveEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint().y() + verticalScrollBar()->value());
    const int hovered = index >= 0 && !m_rows[index].id.isEmpty() ? index : -1;
    // Set before the early return, because the enabled state may have changed while the hovered
    // line has not.
    viewport()->setCursor(hovered >= 0 && isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    viewport()->update();
}

void SheetList::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    // No move event follows once the pointer is outside, so the last line would stay highlighted.
    m_hovered = -1;
    viewport()->update();
}

void SheetList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // The highlight depends on isEnabled(), so the lines must be painted again when it changes.
    if (event->type() == QEvent::EnabledChange) viewport()->update();
}

}  // namespace conversation::sheets
