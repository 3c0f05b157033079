/*
 * Builds the task, meeting and product lists of the CRM pages, with the cards, buttons and
 * placeholder states around them. An entity is first turned into a plain CrmListRowPaint value;
 * CrmListRowsModel holds these values, CrmListRowDelegate measures and paints them, and
 * CrmListRows reports their summed height, so that the page around it does the scrolling.
 * Measuring and painting both go through partsOf, so a change there moves both together. The
 * section builders choose between rows, spinner, empty card and failure card, and reload the
 * section after an opened route has finished.
 */
#include "crm/widgets/crm_record_lists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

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

// Held items win over the other flags, so a reload, even one that failed, leaves the rows on show.
// Without items, loading also stands for a section that was not asked for yet: isLoading false
// with loaded false gives loading, and an error shows once loaded is true and no read is running.
CrmSectionShows crmSectionShows(bool hasItems, bool isLoading, bool loaded, bool hasError) {
    if (hasItems) return CrmSectionShows::items;
    if (!isLoading && loaded) return hasError ? CrmSectionShows::failed : CrmSectionShows::empty;
    return CrmSectionShows::loading;
}

// Returns null for the items case, which tells the caller to build the list itself. emptyCard is
// called before this function returns, and just in the empty case; retry is handed to the button
// and may run much later, so it must not refer to the caller's locals.
QWidget* crmSectionState(CrmSectionShows shows, const std::function<QWidget*()>& emptyCard,
                         const std::function<void()>& retry, QWidget* parent) {
    switch (shows) {
        case CrmSectionShows::items: return nullptr;
        case CrmSectionShows::empty: {
            QWidget* card = emptyCard();
            // The factory gets no parent argument, so the card receives its owner here.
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
        // Leaves the switch for the spinner built below it.
        case CrmSectionShows::loading: break;
    }
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("crmSectionLoading"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, qRound(units::h(24)), 0, qRound(units::h(24)));
    column->addWidget(new shared::LoadingIndicatorWidget(24, CrmColors::accent, box), 0, Qt::AlignHCenter);
    return box;
}

// The caller passes now in, so rows built together are judged against one moment. A task due on 5
// March at 14:30 and owned by Ann reads "5 Mar, 14:30 · Ann"; without a deadline the line starts
// with "No due date" instead.
CrmTaskRowLook crmTaskRowLook(const crm_domain::TaskEntity& task, const common::DateTime& now) {
    CrmTaskRowLook look;
    look.done = task.completedAt.has_value();
    // A finished task does not count as overdue, however long ago its deadline was.
    look.overdue = !look.done && task.deadline && task.deadline->isBefore(now);
    // The fixed English locale keeps month names in line with the English wording, whatever
    // language the system runs in. The time is converted to the local zone first.
    look.meta =
        task.deadline
            ? QLocale(QLocale::English).toString(task.deadline->toLocal().toQDateTime(), QStringLiteral("d MMM, HH:mm"))
            : QStringLiteral("No due date");
    if (task.owner) look.meta += QStringLiteral(" · ") + task.owner->name;
    return look;
}

// Joins the time, the location and the state into one line. A canceled meeting on 5 March from
// 10:00 to 10:45 in Room 2 reads "5 Mar, 10:00 – 10:45 · Room 2 · Canceled".
CrmMeetingRowLook crmMeetingRowLook(const crm_domain::CrmMeetingEntity& meeting, const common::DateTime& now) {
    CrmMeetingRowLook look;
    look.canceled = meeting.isCanceled();
    // A canceled meeting counts as past even when it lies ahead. For the others the end time
    // decides, so a meeting that is running now is not past yet.
    look.past = look.canceled || meeting.endsAt.isBefore(now);
    const QLocale english(QLocale::English);
    const QDateTime start = meeting.startsAt.toLocal().toQDateTime();
    QStringList parts;
    if (meeting.isAllDay)
        parts << english.toString(start, QStringLiteral("d MMM y"));
    else
        parts << english.toString(start, QStringLiteral("d MMM, HH:mm")) + QStringLiteral(" – ") +
                     english.toString(meeting.endsAt.toLocal().toQDateTime(), QStringLiteral("HH:mm"));
    // A part is added when it has something to say, so the join below leaves no stray separator
    // for a missing location.
    if (!meeting.location.isEmpty()) parts << meeting.location;
    if (look.canceled) parts << QStringLiteral("Canceled");
    look.meta = parts.join(QStringLiteral(" · "));
    return look;
}

// Builds a row out of real widgets, unlike the painted rows further down. args.leading is used
// unchecked and must not be null; it and the trailing widgets move into the row's content.
// args.name is the stem of the object names: "task" gives taskTitle, taskMeta and taskRow.
QWidget* crmListRow(CrmListRowArgs args, QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(12)));
    args.leading->setParent(content);
    // With a meta line the leading view lines up with the top of the texts; beside a lone title it
    // is centered.
    row->addWidget(args.leading, 0, args.meta ? Qt::AlignTop : Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* titleLabel = new CrmClampedLabel(args.title, 2, content);
    titleLabel->setObjectName(args.name + QStringLiteral("Title"));
    args.titleStyle.applyTo(titleLabel);
    // Works on the font the label has after applyTo, so the strike is added to the style; done
    // earlier, the style could overwrite it.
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
    // The texts took the stretch factor, so the trailing widgets keep their own width at the right
    // edge.
    for (QWidget* part : args.trailing) {
        part->setParent(content);
        row->addWidget(part, 0, Qt::AlignVCenter);
    }
    auto* r = new shared::MiniAppRow({.child = content, .onTap = std::move(args.onTap), .isLast = args.isLast}, parent);
    r->setObjectName(args.name + QStringLiteral("Row"));
    return r;
}

// The ring takes the color of the task's status and falls back to faint when there is no status or
// crmHexColor yields no value. An overdue deadline is set in the alert color at weight 600, others
// muted at 400.
CrmListRowPaint crmTaskRowPaint(const crm_domain::TaskEntity& task, const common::DateTime& now) {
    const CrmTaskRowLook look = crmTaskRowLook(task, now);
    return {.leading = CrmListRowPaint::Leading::ring,
            .leadingColor = task.status ? crmHexColor(task.status->color).value_or(CrmColors::faint) : CrmColors::faint,
            .title = task.title,
            .titleColor = look.done ? argb(0xFF5B6470) : argb(0xFF1F2328),
            .struck = look.done,
            .meta = look.meta,
            .metaColor = look.overdue ? CrmColors::alert : shared::MiniAppColors::muted,
            .metaWeight = look.overdue ? 600 : 400,
            .tappable = true};
}

// Past and canceled meetings both turn grey, because the look counts a canceled one as past; the
// strike through the title is what tells them apart.
CrmListRowPaint crmMeetingRowPaint(const crm_domain::CrmMeetingEntity& meeting, const common::DateTime& now) {
    const CrmMeetingRowLook look = crmMeetingRowLook(meeting, now);
    const shared::MiniAppTint tint = look.past ? CrmColors::grey : CrmColors::blue;
    return {.leading = CrmListRowPaint::Leading::icon,
            .leadingColor = tint.foreground,
            .leadingFill = tint.background,
            .icon = shared::AppIcons::calendar,
            .title = meeting.title,
            .titleColor = look.past ? argb(0xFF5B6470) : argb(0xFF1F2328),
            .struck = look.canceled,
            .meta = look.meta,
            .tappable = true};
}

// ---- the painted rows ----

QVariant CrmListRowsModel::data(const QModelIndex& index, int role) const {
    // The delegate reads whole rows through at(), so this serves just the text roles: the title
    // for display and as accessible text, and the meta line as the accessible description, which
    // is an empty string for a row without one.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_rows[index.row()].title;
    if (role == Qt::AccessibleDescriptionRole) return m_rows[index.row()].meta.value_or(QString());
    return {};
}

namespace {

// The paddings are cut to whole pixels while the gaps below are rounded: 12.6 gives 12 as padding
// but 13 as a gap. The layout and the row height both take their values from these functions, so
// use them rather than repeating a number.
int padSide() { return int(units::h(14)); }
int padTop() { return int(units::h(12)); }
int padBottom() { return int(units::h(12)); }
int gapAcross() { return qRound(units::w(12)); }
int gapDown() { return qRound(units::h(2)); }
// One unit taller than wide, because paintRow lowers the circle by that unit inside this box.
QSize ringSize() { return QSizeF(units::h(20), units::h(21)).toSize(); }
int iconSide() { return QSizeF(units::h(36), units::h(36)).toSize().width(); }

// Shared by measuring and painting. With a different font in one of them the title could wrap into
// more lines than its height was computed for.
QFont titleFont(const CrmListRowPaint& row) {
    QFont font = MiniAppText::rowTitle({.weight = row.titleWeight}).font();
    font.setStrikeOut(row.struck);
    return font;
}
QFont metaFont(const CrmListRowPaint& row) { return MiniAppText::small({.weight = row.metaWeight}).font(); }
QFont trailingFont(const CrmListRowPaint& row) { return MiniAppText::rowTitle({.weight = row.trailingWeight}).font(); }

// The default QSizeF returned for none is -1 by -1: isEmpty() is true for it, so partsOf reserves
// no room, and its height loses against the text height in the std::max there.
QSizeF leadingSize(const CrmListRowPaint& row) {
    switch (row.leading) {
        case CrmListRowPaint::Leading::none: return {};
        case CrmListRowPaint::Leading::ring: return ringSize();
        case CrmListRowPaint::Leading::icon: return QSizeF(iconSide(), iconSide());
    }
    return {};
}

}  // namespace

// Places the parts of one row inside rect. The left, right and top edges of rect are used but not
// its height, which is why rowHeight can call this with a rectangle of height 0 to find out how
// tall the row has to be.
CrmListRowDelegate::Parts CrmListRowDelegate::partsOf(const CrmListRowPaint& row, const QRect& rect) const {
    Parts parts;
    const qreal left = rect.left() + padSide();
    // QRect::right() is the last pixel inside, hence the 1: a row at 0 that is 300 wide with a
    // side padding of 14 ends its content at 286.
    qreal right = rect.right() + 1 - padSide();
    const qreal top = rect.top() + padTop();
    if (row.trailing) {
        // The trailing text gets its full width and the title takes what remains. Its height stays
        // 0 until the height of the content is known, further down.
        const qreal w = QFontMetricsF(trailingFont(row)).horizontalAdvance(*row.trailing);
        parts.trailing = QRectF(right - w, top, w, 0);
        right -= w + gapAcross();
    }
    const QSizeF leading = leadingSize(row);
    qreal textLeft = left;
    if (!leading.isEmpty()) {
        parts.leading = QRectF(QPointF(left, top), leading);
        textLeft += leading.width() + gapAcross();
    }
    // In a very narrow row the difference can turn negative; the text layout still gets a width of
    // at least 1.
    const qreal width = std::max<qreal>(1, right - textLeft);
    const QFont title = titleFont(row);
    // The title takes as many lines as it wraps into, as counted for row.titleLines: two lines
    // with a spacing of 20 make 40.
    const qreal titleHeight =
        QFontMetricsF(title).lineSpacing() * m_text.lineCount(title, row.title, width, row.titleLines);
    parts.title = QRectF(textLeft, top, width, titleHeight);
    qreal textHeight = titleHeight;
    if (row.meta) {
        const qreal metaHeight = QFontMetricsF(metaFont(row)).lineSpacing();
        parts.meta = QRectF(textLeft, parts.title.bottom() + gapDown(), width, metaHeight);
        textHeight = parts.meta.bottom() - top;
    }
    // The taller of texts and leading view sets the height to center in. With a 36 high icon and a
    // lone title of 20, the title moves down by (36 - 20) / 2 = 8.
    const qreal content = std::max(textHeight, leading.height());
    // The texts stand at the top; a lone title, the leading view without a
    // meta line and the trailing text stand in the middle.
    if (!row.meta) parts.title.moveTop(top + (content - titleHeight) / 2);
    if (!leading.isEmpty() && !row.meta) parts.leading.moveTop(top + (content - leading.height()) / 2);
    if (row.trailing) {
        const qreal h = QFontMetricsF(trailingFont(row)).lineSpacing();
        parts.trailing = QRectF(parts.trailing.left(), top + (content - h) / 2, parts.trailing.width(), h);
    }
    return parts;
}

// Adds the bottom padding and, except on the last row, one pixel for the divider. With a top
// padding of 12, a title of 20, a gap of 2 and a meta line of 16 the content ends at 50, so with
// 12 below the row is 63 high, or 62 as the last one.
int CrmListRowDelegate::rowHeight(const CrmListRowPaint& row, int width, bool isLast) const {
    const Parts parts = partsOf(row, QRect(0, 0, width, 0));
    // Without a leading view parts.leading is a null rectangle whose bottom is 0, so it has no say
    // here.
    qreal content = std::max(parts.title.bottom(), parts.leading.bottom());
    if (row.meta) content = std::max(content, parts.meta.bottom());
    return qCeil(content) + padBottom() + (isLast ? 0 : 1);
}

QSize CrmListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmListRowsModel*>(index.model());
    if (!model) return {};
    // Before the view has a width, a scaled 300 stands in; CrmListRows falls back to the same
    // value in its own size hints.
    const int width = option.rect.width() > 0 ? option.rect.width() : qRound(units::w(300));
    return {width, rowHeight(model->at(index.row()), width, index.row() + 1 == model->rowCount())};
}

void CrmListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmListRowsModel*>(index.model());
    if (!model) return;
    const bool pressed = (option.state & QStyle::State_Sunken) != 0;
    paintRow(*painter, option.rect, model->at(index.row()), index.row() + 1 == model->rowCount(), pressed);
}

// Paints back to front: fill, press shade, divider, then leading view and texts. The shade would
// vanish if the fill came after it. save and restore keep the pen, brush and font of one row from
// reaching the next.
void CrmListRowDelegate::paintRow(QPainter& p, const QRect& rect, const CrmListRowPaint& row, bool isLast,
                                  bool pressed) const {
    p.save();
    p.fillRect(rect, row.fill);
    if (pressed && row.tappable) p.fillRect(rect, QColor(0, 0, 0, 14));  // the ripple
    // QRect::bottom() is the last pixel row inside, so the divider lies in the extra pixel that
    // rowHeight added: in a row of 63 starting at 0 it is drawn at 62.
    if (!isLast) p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), shared::MiniAppColors::rowDivider);
    p.setRenderHint(QPainter::Antialiasing);
    const Parts parts = partsOf(row, rect);
    switch (row.leading) {
        case CrmListRowPaint::Leading::none: break;
        case CrmListRowPaint::Leading::ring: {
            const qreal d = units::h(20);
            p.setPen(QPen(row.leadingColor, 2));
            p.setBrush(Qt::NoBrush);
            // A pen of width 2 reaches 1 pixel to both sides of the outline, so the ellipse is
            // drawn 1 in from the edges: for a diameter of 20 it is 18 wide, and the stroke fills
            // the 20.
            p.drawEllipse(QRectF(parts.leading.left() + 1, parts.leading.top() + units::h(1) + 1, d - 2, d - 2));
            break;
        }
        case CrmListRowPaint::Leading::icon: {
            p.setPen(Qt::NoPen);
            p.setBrush(row.leadingFill);
            p.drawRoundedRect(parts.leading, units::r(10), units::r(10));
            // A row may ask for the icon shape without supplying an icon; then the colored tile
            // stands alone.
            if (row.icon) {
                const shared::VectorIcon glyph = row.icon({.color = row.leadingColor, .width = units::h(18)});
                QRectF box(QPointF(), glyph.size());
                box.moveCenter(parts.leading.center());
                glyph.paint(p, box);
            }
            break;
        }
    }
    const QFont title = titleFont(row);
    p.setFont(title);
    p.setPen(row.titleColor);
    // Font, width and line limit must be the same as in partsOf, where the height of this text was
    // computed.
    p.drawStaticText(parts.title.topLeft(), m_text.block(title, row.title, parts.title.width(), row.titleLines));
    if (row.meta) {
        const QFont meta = metaFont(row);
        p.setFont(meta);
        p.setPen(row.metaColor);
        p.drawStaticText(parts.meta.topLeft(), m_text.line(meta, *row.meta, parts.meta.width()));
    }
    if (row.trailing) {
        const QFont trailing = trailingFont(row);
        p.setFont(trailing);
        p.setPen(row.trailingColor);
        // The huge width keeps the text from being cut; partsOf has already reserved its full
        // length.
        p.drawStaticText(parts.trailing.topLeft(), m_text.line(trailing, *row.trailing, 1e5));
    }
    p.restore();
}

// Sets up a list that stands still at its full height: no scroll bars, focus, selection or
// editing. The model and delegate are children of the list and are deleted with it. onOpen
// receives the row number and may be empty, in which case taps do nothing.
CrmListRows::CrmListRows(std::function<void(int)> onOpen, QWidget* parent)
    : QListView(parent),
      m_model(new CrmListRowsModel(this)),
      m_delegate(new CrmListRowDelegate(this)),
      m_onOpen(std::move(onOpen)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The fixed vertical policy makes a layout give the list exactly the height from sizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_onOpen) viewport()->setCursor(Qt::PointingHandCursor);
    // New rows make the remembered height stale. -1 matches no real width, so the next
    // heightForWidth adds the rows up again, and updateGeometry makes the parent layout ask for
    // it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_heightWidth = -1;
        updateGeometry();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        m_heightWidth = -1;
        updateGeometry();
    });
}

void CrmListRows::setRows(QList<CrmListRowPaint> rows) { m_model->setRows(std::move(rows)); }

QRect CrmListRows::rowRect(int row) const { return visualRect(m_model->index(row)); }

// Sums the row heights and remembers the result for one width, since layouts ask repeatedly. It
// must pass the same last-row flag as the delegate's sizeHint: two rows of 63 and a last one of 62
// make 188.
int CrmListRows::heightForWidth(int width) const {
    if (width == m_heightWidth) return m_height;
    int total = 0;
    const QList<CrmListRowPaint>& rows = m_model->rows();
    for (qsizetype i = 0; i < rows.size(); ++i) total += m_delegate->rowHeight(rows[i], width, i + 1 == rows.size());
    m_heightWidth = width;
    m_height = total;
    return total;
}

QSize CrmListRows::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : qRound(units::w(300));
    return {width, heightForWidth(width)};
}

// The width may shrink to 0, but the height stays the full one, so a crowded layout cannot squash
// the rows.
QSize CrmListRows::minimumSizeHint() const {
    return {0, heightForWidth(width() > 0 ? width() : qRound(units::w(300)))};
}

void CrmListRows::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The rows stand still: the page around the list scrolls.
    verticalScrollBar()->setValue(0);
    // A narrower list may wrap titles into more lines and need another height. Asking again only
    // on a difference lets the exchange with the layout end once the height fits.
    if (heightForWidth(width()) != height()) updateGeometry();
}

void CrmListRows::paintEvent(QPaintEvent* event) {
    // The offset is put back before the base class paints, so the rows are not drawn shifted.
    if (verticalScrollBar()->value() != 0) verticalScrollBar()->setValue(0);
    QListView::paintEvent(event);
}

void CrmListRows::mousePressEvent(QMouseEvent* event) {
    // indexAt gives row -1 where there is no row, so such a press and one with another button both
    // leave no pressed row.
    m_pressedRow = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
    if (m_pressedRow >= 0 && m_model->at(m_pressedRow).tappable) {
        // The row is drawn pressed while the button is down.
        QListView::mousePressEvent(event);
        return;
    }
    // The press ends here, without the base class and without passing on to the widget behind.
    event->accept();
}

// The base class sees no moves, so dragging across the list starts none of its drag handling.
void CrmListRows::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

// A tap counts when press and release hit the same row: pressing row 2 and letting go over row 3
// opens nothing. The pressed row is cleared first, so no later release can reuse it.
void CrmListRows::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = std::exchange(m_pressedRow, -1);
    QListView::mouseReleaseEvent(event);
    if (pressed < 0 || event->button() != Qt::LeftButton) return;
    if (indexAt(event->position().toPoint()).row() != pressed) return;
    // The row count is checked again because setRows may have replaced the rows since the press.
    // The callback comes last, as it may change the page that holds this list.
    if (pressed < m_model->rowCount() && m_model->at(pressed).tappable && m_onOpen) m_onOpen(pressed);
}

// An ignored wheel event goes on to the parent, which lets the surrounding page scroll while the
// pointer is over the list.
void CrmListRows::wheelEvent(QWheelEvent* event) { event->ignore(); }

QWidget* crmTaskCard(const QList<crm_domain::TaskEntity>& tasks, const common::DateTime& now,
                     std::function<void(const crm_domain::TaskEntity&)> onOpen, QWidget* parent) {
    // The closure keeps its own copy of the tasks. The painted rows are made from the same list in
    // the same order, so the row number finds the right task even after the section's items have
    // changed.
    auto* list = new CrmListRows([tasks, onOpen = std::move(onOpen)](int row) {
        if (onOpen && row < tasks.size()) onOpen(tasks[row]);
    });
    list->setObjectName(QStringLiteral("crmTasksList"));
    QList<CrmListRowPaint> rows;
    rows.reserve(tasks.size());
    for (const auto& task : tasks) rows << crmTaskRowPaint(task, now);
    list->setRows(std::move(rows));
    auto* card = new shared::MiniAppCard({list}, parent);
    card->setObjectName(QStringLiteral("crmTasksCard"));
    return card;
}

// Hiding takes effect at once, whereas deleteLater waits for the event loop; without hide the old
// widgets would stay visible beside the new ones. The delayed deletion also lets a button inside
// the layout trigger this from its own click. takeAt hands over the item, so it is deleted here.
void crmClearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// action may be null; the stretch before it pushes it to the right edge. The count follows the
// default locale, so 1234 reads 1,234 in US English.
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
    // Created without a parent because it is handed to the row below as its child. A count of 25
    // reads "Show all 25".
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
    // Replaces whatever style sheet the button had. The first arg fills %1, the corner radius, and
    // the second fills %2, the side padding, so their order matters.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:#0F7B5F;color:white;border-radius:%1px;font-weight:700;"
                       "padding:0 %2px;}")
            .arg(qRound(units::h(10)))
            .arg(qRound(units::w(16))));
    return button;
}

// Waits for the opened route to finish and then reloads, provided the page still exists. The
// parameters are taken by value because the coroutine outlives the call that started it; the
// QPointer turns null if the page is deleted while the route is open.
QCoro::Task<> crmThenReload(QPointer<QObject> page, QCoro::Task<> opened, std::function<QCoro::Task<>()> reload) {
    co_await std::move(opened);
    if (page) co_await reload();
}

// Adds the section's current state, or its task card, and then the "+ Add task" button, which
// stands below in the loading, empty and failed states too. args.section must not be null.
void crmAddTaskList(QVBoxLayout* column, const CrmTaskListArgs& args, QWidget* page) {
    const auto& section = *args.section;
    // Copied, as the closures below stay in the widgets after args is gone.
    const auto reload = args.reload;
    const auto shows =
        crmSectionShows(!section.items().isEmpty(), section.isLoading(), section.loaded, section.hasError());
    if (QWidget* state = crmSectionState(
            shows, [empty = args.empty] { return shared::makeMiniAppEmptyCard(empty, std::nullopt, {}); },
            [reload] { common::detach(reload(), QStringLiteral("loading the tasks")); }, page)) {
        column->addWidget(state);
    } else {
        QPointer<QObject> guard(page);
        column->addWidget(crmTaskCard(
            section.items(), args.now,
            [guard, reload](const crm_domain::TaskEntity& task) {
                common::detach(crmThenReload(guard, CrmAppRouter::openTask(task), reload), QStringLiteral("a task"));
            },
            page));
    }
    auto* add = new CrmDashedButton(QStringLiteral("+ Add task"), nullptr, args.add, 44, page);
    add->setObjectName(QStringLiteral("crmAddTask"));
    column->addWidget(add);
}

// Unlike the task list, this returns early when there are no rows: the empty card brings its own
// "Schedule meeting" button, and the dashed one is added below a filled list.
void crmAddMeetingList(QVBoxLayout* column, const CrmMeetingListArgs& args, QWidget* page) {
    const auto& section = *args.section;
    const auto reload = args.reload;
    QPointer<QObject> guard(page);
    // One closure serves both schedule buttons, so either way the meetings are read again once the
    // new meeting page is done.
    const auto schedule = [guard, reload] {
        common::detach(crmThenReload(guard, CrmAppRouter::openNewMeetingPage(), reload), QStringLiteral("a meeting"));
    };
    const auto shows =
        crmSectionShows(!section.items().isEmpty(), section.isLoading(), section.loaded, section.hasError());
    // The empty card's closure may hold args by reference because crmSectionState runs it before
    // returning. The retry closure is kept by a button, so it copies reload instead.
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
    // The row number is ignored: a tap on a meeting opens the meetings page, whichever row was
    // hit.
    auto* list = new CrmListRows([guard, reload](int) {
        common::detach(crmThenReload(guard, CrmAppRouter::openMeetingsPage(), reload), QStringLiteral("meetings"));
    });
    list->setObjectName(QStringLiteral("crmMeetingsList"));
    QList<CrmListRowPaint> rows;
    rows.reserve(section.items().size());
    for (const auto& meeting : section.items()) rows << crmMeetingRowPaint(meeting, args.now);
    list->setRows(std::move(rows));
    auto* card = new shared::MiniAppCard({list}, page);
    card->setObjectName(QStringLiteral("crmMeetingsCard"));
    column->addWidget(card);
    auto* add = new CrmDashedButton(QStringLiteral("+ Schedule meeting"), nullptr, schedule, 44, page);
    add->setObjectName(QStringLiteral("crmAddMeeting"));
    column->addWidget(add);
}

namespace {

// A missing and an empty currency both give the bare number, without a trailing space.
QString withCurrency(double amount, const std::optional<QString>& currency) {
    QString text = CrmCardTexts::decimal(amount);
    if (currency && !currency->isEmpty()) text += u' ' + *currency;
    return text;
}

}  // namespace

// The detail shows quantity and unit price, the total their product: 3 pieces at 20 EUR give a
// total of 60 EUR.
CrmProductLine crmProductLine(const crm_domain::CrmOpportunityProductEntity& product) {
    return {.detail = CrmCardTexts::decimal(product.quantity) + QStringLiteral(" × ") +
                      withCurrency(product.price, product.currency),
            .total = withCurrency(product.quantity * product.price, product.currency)};
}

CrmListRowPaint crmProductRowPaint(const crm_domain::CrmOpportunityProductEntity& product) {
    const CrmProductLine line = crmProductLine(product);
    return {
        .title = product.productName, .titleWeight = 700, .titleLines = 1, .meta = line.detail, .trailing = line.total};
}

// Amounts in different currencies stand side by side, separated by dots, since they cannot be
// added up.
CrmListRowPaint crmProductsTotalPaint(const QList<crm_domain::CrmOpportunityProductEntity>& products) {
    return {.title = QStringLiteral("Total"),
            .titleWeight = 700,
            .titleLines = 1,
            .trailing = crmProductTotals(products).join(QStringLiteral(" · ")),
            .trailingColor = argb(0xFF0B5E48),
            .trailingWeight = 700,
            .fill = argb(0xFFF8F9FA)};
}

// Adds up per currency, in order of first appearance, without converting. 2 × 10 USD, 1 × 5 EUR
// and 1 × 30 USD give 50 USD and 5 EUR. The two lists run in parallel: sums[i] belongs to
// currencies[i].
QStringList crmProductTotals(const QList<crm_domain::CrmOpportunityProductEntity>& products) {
    QList<std::optional<QString>> currencies;
    QList<double> sums;
    for (const auto& product : products) {
        // An empty currency is turned into a missing one, so both kinds of product land in the
        // same sum.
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
    // Without products the total still shows a zero, so the list returned is not empty.
    if (totals.isEmpty()) totals << CrmCardTexts::decimal(0.0);
    return totals;
}

}  // namespace crm
