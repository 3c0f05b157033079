/*
 * Paints tags as chips that wrap over rows, followed by an add chip or, while busy, a spinner.
 * boxesAt() is the single source of geometry for painting, hit testing, height and spinner
 * placement, so these agree. A click or key starts pick(), which loads the options, opens the
 * selection sheet and passes the merged list to the change callback. The editor does not store
 * that list itself; new tags arrive through setTags().
 */
#include "crm/widgets/crm_tags_editor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmOpportunityTagRef;
using shared::TextStyles;

namespace {

constexpr QRgb kDefaultFill = 0xFFF4EFFE;
constexpr QRgb kDefaultText = 0xFF5B21B6;
constexpr QRgb kAddOutline = 0xFFB5BCC5;
const QString kAddLabel = QStringLiteral("+ Tag");

qreal chipHeight() { return units::h(24); }
qreal gap() { return 6; }
qreal padding() { return units::w(8); }
// Made once per screen scale.
const QFont& chipFont() {
    // The impossible size -1 forces the font to be built on the first call.
    static qreal madeFor = -1;
    static QFont font;
    if (madeFor != units::sp(12)) {
        madeFor = units::sp(12);
        font = TextStyles::medium.builder(madeFor, Qt::black).font();
    }
    return font;
}

}  // namespace

CrmTagsEditor::CrmTagsEditor(QList<CrmOpportunityTagRef> tags, bool busy, Load loadOptions, Change onChanged,
                             QWidget* parent)
    : QWidget(parent),
      m_tags(std::move(tags)),
      m_busy(busy),
      m_load(std::move(loadOptions)),
      m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("crmTagsEditor"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height depends on how many rows the chips wrap into, so layouts have to ask heightForWidth()
    // with the real width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_spinner = new shared::LoadingIndicatorWidget(chipHeight(), std::nullopt, this);
    m_spinner->setObjectName(QStringLiteral("crmTagsSpinner"));
    m_spinner->setVisible(m_busy);
    placeSpinner();
}

void CrmTagsEditor::setTags(QList<CrmOpportunityTagRef> tags) {
    // The same tags again (a record that kept them) change nothing.
    if (tags == m_tags) return;
    m_tags = std::move(tags);
    // The cached widths are read by tag index, so they must be dropped before anything below
    // measures again. A list left over from fewer tags would be read past its end.
    m_textWidths.clear();
    updateGeometry();
    placeSpinner();
    update();
}

// Busy changes the size of the last box, hence the new geometry and spinner position. The cached
// text widths stay valid because the tags have not changed.
void CrmTagsEditor::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    m_spinner->setVisible(m_busy);
    setCursor(m_busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    updateGeometry();
    placeSpinner();
    update();
}

// Returns the fill first and the text colour second. A usable hex colour serves for both, with the
// fill at 14% opacity so that the text stands out; otherwise the default pair is used.
std::pair<QColor, QColor> CrmTagsEditor::chipColors(const std::optional<QString>& color) {
    if (const std::optional<QColor> c = crmHexColor(color)) {
        QColor fill = *c;
        fill.setAlphaF(0.14f);
        return {fill, *c};
    }
    return {QColor::fromRgba(kDefaultFill), QColor::fromRgba(kDefaultText)};
}

// Merges the choice into the present tags. Kept tags come first, unchanged and in their old order,
// then new ones in option order. With tags 3, 1, options 1, 2, 3 and chosen 1, 2, the first loop
// drops 3 and keeps 1, and the second adds 2, giving 1, 2.
QList<CrmOpportunityTagRef> CrmTagsEditor::picked(const QList<CrmOpportunityTagRef>& present,
                                                  const QList<CrmFilterOptionEntity>& options,
                                                  const QList<QString>& chosen) {
    const QSet<QString> wanted(chosen.begin(), chosen.end());
    QSet<QString> had;
    QList<CrmOpportunityTagRef> tags;
    for (const CrmOpportunityTagRef& tag : present) {
        const QString id = QString::number(tag.id);
        had.insert(id);
        if (wanted.contains(id)) tags << tag;
    }
    for (const CrmFilterOptionEntity& option : options) {
        const QString id = QString::number(option.id);
        // The check against present ids avoids a second copy of a kept tag. A new tag carries no
        // colour and is painted with the defaults.
        if (wanted.contains(id) && !had.contains(id))
            tags << CrmOpportunityTagRef{option.id, option.label, std::nullopt};
    }
    return tags;
}

// Returns one box per tag in order, plus a last one for the add chip or spinner. The result is
// therefore never empty, and callers may use last() without checking.
QList<QRectF> CrmTagsEditor::boxesAt(int width) const {
    const qreal height = chipHeight();
    // The texts are measured once per tags and font, in whole pixels, so
    // that the painted label is never cut; the last is the add chip's.
    if (m_textWidths.isEmpty() || m_widthsFont != chipFont()) {
        const QFontMetricsF metrics(chipFont(), this);
        m_widthsFont = chipFont();
        m_textWidths.clear();
        for (const CrmOpportunityTagRef& tag : m_tags) m_textWidths << qCeil(metrics.horizontalAdvance(tag.name));
        m_textWidths << qCeil(metrics.horizontalAdvance(kAddLabel));
    }
    // One extra pixel is left beside the text and its padding. A chip is capped at the full width,
    // and paintEvent() shortens a name that no longer fits.
    const auto chipWidth = [&](qreal text) { return qMin<qreal>(width, text + 1 + 2 * padding()); };
    QList<qreal> widths;
    for (int i = 0; i < m_tags.size(); ++i) widths << chipWidth(m_textWidths[i]);
    widths << (m_busy ? height : chipWidth(m_textWidths.last()));
    QList<QRectF> boxes;
    qreal x = 0;
    qreal y = 0;
    for (const qreal w : widths) {
        // With a width of 100, a height of 24 and chips of 60 and 50, the second would start at 66
        // and end at 116, so it moves to x 0, y 30. Requiring x above 0 prevents an empty first
        // row when the spinner box is wider than the widget.
        if (x > 0 && x + w > width) {
            x = 0;
            y += height + gap();
        }
        boxes << QRectF(x, y, w, height);
        x += w + gap();
    }
    return boxes;
}

QList<QRectF> CrmTagsEditor::boxes() const { return boxesAt(width()); }

int CrmTagsEditor::heightForWidth(int width) const {
    const QList<QRectF> all = boxesAt(width);
    return qCeil(all.last().bottom());
}

QSize CrmTagsEditor::sizeHint() const {
    // Before layout the widget may be very narrow, which would wrap into many rows and give a far
    // too tall hint. The lower bound avoids that.
    const int w = qMax(width(), qRound(units::w(200)));
    return QSize(w, heightForWidth(w));
}

QSize CrmTagsEditor::minimumSizeHint() const { return QSize(qRound(units::w(60)), qRound(chipHeight())); }

void CrmTagsEditor::placeSpinner() {
    if (!m_busy) return;
    // Rounds outward to whole pixels, as a child widget needs an integer rectangle. It has to run
    // again whenever the tags, the busy state or the width change.
    m_spinner->setGeometry(boxes().last().toAlignedRect());
}

void CrmTagsEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSpinner();
}

void CrmTagsEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chipFont());
    const QList<QRectF> all = boxes();
    const qreal radius = 6;
    for (int i = 0; i < m_tags.size(); ++i) {
        const auto [fill, text] = chipColors(m_tags[i].color);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(all[i], radius, radius);
        painter.setPen(text);
        // For an uncapped chip this leaves the text width plus one, so nothing is cut: a 40 wide
        // name with padding 8 has a box of 57 and 41 inside.
        const QRectF inner = all[i].adjusted(padding(), 0, -padding(), 0);
        painter.drawText(inner, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(m_tags[i].name, Qt::ElideRight, qCeil(inner.width())));
    }
    if (m_busy) return;
    // Half the 1.5 pen width is taken off each side, so the stroke stays inside the box.
    const QRectF button = all.last().adjusted(0.75, 0.75, -0.75, -0.75);
    QPen pen(QColor::fromRgba(kAddOutline), 1.5);
    // Qt counts dash lengths in pen widths, so dividing by 1.5 gives dashes of 5 and gaps of 4
    // units.
    pen.setDashPattern({5 / 1.5, 4 / 1.5});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(button, radius, radius);
    painter.setPen(shared::MiniAppColors::ink);
    painter.drawText(all.last(), Qt::AlignCenter, kAddLabel);
    if (hasFocus()) {
        painter.setPen(QPen(shared::MiniAppColors::accent, 1.5));
        painter.drawRoundedRect(all.last().adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1, radius + 1);
    }
}

void CrmTagsEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_busy) return;
    // Tag chips and the add chip open the same picker; a click in a gap between them does nothing.
    for (const QRectF& box : boxes()) {
        if (box.contains(event->position())) {
            common::detach(pick(QPointer<CrmTagsEditor>(this)), QStringLiteral("the tag picker"));
            return;
        }
    }
}

void CrmTagsEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!m_busy && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        common::detach(pick(QPointer<CrmTagsEditor>(this)), QStringLiteral("the tag picker"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// Works through the guarded pointer because the editor may be destroyed during an await, so it is
// checked again after the load and after the sheet. Both callers pass a live widget, which is why
// the first line needs no check.
QCoro::Task<> CrmTagsEditor::pick(QPointer<CrmTagsEditor> self) {
    if (!self->m_load) co_return;
    const QList<CrmFilterOptionEntity> options = co_await self->m_load();
    if (!self) co_return;
    // An empty list is treated as a failed load, so the sheet never opens without options.
    if (options.isEmpty()) {
        shared::AppRouter::showSnackBar(self, QStringLiteral("Couldn't load the tags"), true);
        co_return;
    }
    QList<QString> selection;
    for (const CrmOpportunityTagRef& tag : self->m_tags) selection << QString::number(tag.id);
    QList<CrmPickOption> offered;
    for (const CrmFilterOptionEntity& option : options)
        offered << CrmPickOption{std::nullopt, QString::number(option.id), option.label};
    const auto chosen = co_await CrmMultiSelectSheet::show(offered, selection, QStringLiteral("Tags"));
    if (!self || !chosen) co_return;
    // Compared as sets, so a different order alone does not count as a change and the callback is
    // not run.
    if (QSet<QString>(chosen->begin(), chosen->end()) == QSet<QString>(selection.begin(), selection.end())) co_return;
    // Merges into the tags held now, which setTags() may have replaced while the sheet was open,
    // not into the earlier selection.
    const QList<CrmOpportunityTagRef> tags = picked(self->m_tags, options, *chosen);
    if (self->m_onChanged) co_await self->m_onChanged(tags);
}

}  // namespace crm
