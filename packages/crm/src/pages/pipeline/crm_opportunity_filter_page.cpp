/*
 * Shows the opportunity filter as a page of fields, edits a draft and hands it back when Apply is
 * pressed. The draft is m_pipeline and m_filter; pickers, slider moves and saved views end in
 * setFilter(), which swaps the immutable filter and redraws through refresh(). Option lists come
 * from a controller registered under a tag of this page, whose observable values call the refresh
 * methods as answers arrive. Sheets are awaited in detached coroutines that hold the page by
 * QPointer, because it can close before they finish.
 */
#include "crm/pages/pipeline/crm_opportunity_filter_page.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmPipelineEntity;
using crm_domain::CrmSavedViewEntity;
using crm_domain::CrmSourceAssetEntity;
using crm_domain::CrmStageEntity;
using shared::AppColors;
using shared::MiniAppColors;

namespace {

// The green of a button that cannot be pressed: the accent, a little over
// half through, which on white reads as the pale green of the design.
constexpr QColor kAccentDimmed = shared::argb(0x8A0F7B5F);

}  // namespace

// Names two entries and counts the rest: A, B, C, D becomes "A, B +2". An empty list gives an
// empty text, so callers test for that first and pass nullopt to the field.
QString crmFilterSummary(const QStringList& names) {
    if (names.size() <= 2) return names.join(QStringLiteral(", "));
    return names.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +") + QString::number(names.size() - 2);
}

QPushButton* crmActionButton(const QString& text, bool primary, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(qRound(units::h(46)));
    // Qt layouts take an explicit minimum above 0 in place of the button's own minimum, which
    // would fit the whole text. With 1, two buttons can share a narrow bar; 0 would count as not
    // set.
    button->setMinimumWidth(1);
    button->setFont(shared::TextStyles::bold.builder(units::h(15), MiniAppColors::ink).font());
    button->setStyleSheet(
        primary ? QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:12px;"
                                 "padding:0 12px;}QPushButton:disabled{background:%3;}QPushButton:focus{"
                                 "border:2px solid %4;}")
                      .arg(shared::cssColor(MiniAppColors::accent), shared::cssColor(AppColors::white.s1),
                           shared::cssColor(kAccentDimmed), shared::cssColor(MiniAppColors::accentDeep))
                : QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                                 "border-radius:12px;padding:0 12px;}QPushButton:focus{border:2px solid %4;}")
                      .arg(shared::cssColor(AppColors::white.s1), shared::cssColor(MiniAppColors::ink),
                           shared::cssColor(MiniAppColors::border), shared::cssColor(MiniAppColors::accent)));
    return button;
}

QWidget* crmDivider(QColor color, QWidget* parent) {
    auto* divider = new QWidget(parent);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    // name() gives the colour as #RRGGBB, so any transparency in the colour is lost here.
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(color.name()));
    return divider;
}

// Romanian grouping puts points between thousands, so 1000000 becomes "1.000.000". Default number
// options keep those separators on, and the value is rounded to a whole number first.
QString crmSliderNumber(double value) {
    QLocale romanian(QLocale::Romanian, QLocale::Romania);
    romanian.setNumberOptions(QLocale::DefaultNumberOptions);
    return romanian.toString(qint64(std::llround(value)));
}

namespace {

const QString kLoading = QStringLiteral("Loading\u2026");
const QString kRetry = QStringLiteral("Couldn't load \u2014 tap to retry");

// A saved view's stored filters as the filter reads them.
QVariant variantOf(const common::Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // Integers are tested before numbers in general, because is_number() is true for them as well.
    // Ids thus stay exact as qint64 and turn into plain digits when the filter reads their text.
    if (value.is_number_integer()) return QVariant(qint64(value.get<qint64>()));
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_array()) {
        QVariantList list;
        for (const common::Json& item : value) list << variantOf(item);
        return list;
    }
    if (value.is_object()) {
        QVariantMap map;
        for (const auto& [key, item] : value.items()) map.insert(QString::fromStdString(key), variantOf(item));
        return map;
    }
    // A JSON null ends up here as an invalid QVariant, which the filter's reader skips.
    return {};
}

// The filter's view form as the view is stored: lists stay lists, texts stay texts.
common::Json jsonOf(const QList<std::pair<QString, QVariant>>& view) {
    common::Json out = common::Json::object();
    for (const auto& [key, value] : view) {
        common::Json item;
        // The check is for exactly QStringList; a QVariantList would take the text branch and lose
        // its members. toView() therefore has to hand over its lists as QStringList.
        if (value.metaType().id() == QMetaType::QStringList) {
            item = common::Json::array();
            for (const QString& text : value.toStringList()) item.push_back(text.toStdString());
        } else {
            item = value.toString().toStdString();
        }
        out[key.toStdString()] = std::move(item);
    }
    return out;
}

// The selection sheet works with text ids, so numeric ids are turned into text on the way in and
// back with CrmMultiSelectSheet::idsOf() on the way out.
QList<QString> textsOf(const QList<qint64>& ids) {
    QList<QString> texts;
    for (qint64 id : ids) texts << QString::number(id);
    return texts;
}

// The platform is matched exactly, and an unlisted one falls back to the bare name. This longer
// label is used in the selection sheet only; the field itself shows just the names.
QString platformLabel(const CrmSourceAssetEntity& asset) {
    if (asset.platform == QLatin1String("facebook")) return asset.name + QStringLiteral(" \u00B7 Facebook");
    if (asset.platform == QLatin1String("instagram")) return asset.name + QStringLiteral(" \u00B7 Instagram");
    if (asset.platform == QLatin1String("whatsapp")) return asset.name + QStringLiteral(" \u00B7 WhatsApp");
    return asset.name;
}

// No date gives an empty text, which RangeBox replaces with its "From" or "To" hint.
QString dayText(const std::optional<QDateTime>& time) {
    if (!time) return {};
    return QLocale().toString(time->date(), QStringLiteral("d MMM y"));
}

// The white box of the creation range: the start day, an arrow and the end day.
class RangeBox : public QAbstractButton {
public:
    explicit RangeBox(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(qRound(units::h(44)));
    }
    void setDays(QString from, QString to) {
        m_from = std::move(from);
        m_to = std::move(to);
        update();
    }
    // Gives the same words that paintEvent() draws, hints included but never shortened, so
    // createdText() can report them without reading pixels.
    QString shownText() const {
        return (m_from.isEmpty() ? QStringLiteral("From") : m_from) + QStringLiteral(" \u2192 ") +
               (m_to.isEmpty() ? QStringLiteral("To") : m_to);
    }
    QSize sizeHint() const override { return {qRound(units::w(200)), qRound(units::h(44))}; }
    QSize minimumSizeHint() const override { return {qRound(units::w(120)), qRound(units::h(44))}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side so that the outline, which is centred on the path,
        // is not cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(hasFocus() ? MiniAppColors::accent : MiniAppColors::border, hasFocus() ? 1.5 : 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 12, 12);
        const QFont font = shared::TextStyles::medium.builder(units::h(14), MiniAppColors::ink).font();
        p.setFont(font);
        const qreal pad = units::w(14);
        // The right side gives up the padding and a further w(34). What is left is split into two
        // equal halves around an arrow of w(24): an inner width of 224 at a scale of one leaves
        // 100 for each day.
        const QRectF inner = box.adjusted(pad, 0, -pad - units::w(34), 0);
        const qreal half = (inner.width() - units::w(24)) / 2;
        const auto side = [&](const QString& text, const QString& hint, QRectF at) {
            p.setPen(text.isEmpty() ? MiniAppColors::faint : MiniAppColors::ink);
            // Each day is shortened to its own half, so a long start day cannot run into the
            // arrow.
            p.drawText(at, Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(text.isEmpty() ? hint : text, Qt::ElideRight, int(at.width())));
        };
        side(m_from, QStringLiteral("From"), QRectF(inner.left(), inner.top(), half, inner.height()));
        p.setPen(MiniAppColors::muted);
        p.drawText(QRectF(inner.left() + half, inner.top(), units::w(24), inner.height()), Qt::AlignCenter,
                   QStringLiteral("\u2192"));
        side(m_to, QStringLiteral("To"), QRectF(inner.left() + half + units::w(24), inner.top(), half, inner.height()));
    }
    void keyPressEvent(QKeyEvent* event) override {
        // QAbstractButton clicks on Space by itself but passes Return and Enter on, so these two
        // are handled here.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QString m_from;
    QString m_to;
};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    shared::MiniAppText::tiny({.color = MiniAppColors::groupLabel}).applyTo(label);
    return label;
}

}  // namespace

// ---- the field box ----

CrmFilterField::CrmFilterField(QString caption, QWidget* parent) : QAbstractButton(parent), m_caption(caption) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_caption);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(qRound(units::w(120)));
}

// refresh() hands values to the fields after each edit, so the comparison limits repainting to the
// fields that really changed.
void CrmFilterField::setValue(const std::optional<QString>& value, const QString& placeholder) {
    if (m_value == value && m_placeholder == placeholder) return;
    m_value = value;
    m_placeholder = placeholder;
    update();
}

// The chosen value comes first, then the placeholder such as the loading or retry text, and last
// the caption. Only a real value is drawn in the dark colour.
QString CrmFilterField::shownText() const {
    if (m_value) return *m_value;
    return m_placeholder.isEmpty() ? m_caption : m_placeholder;
}

// The height is a caption strip of h(22) above a box of h(44). boxRect() starts at the same h(22),
// so both have to change together.
QSize CrmFilterField::sizeHint() const { return {qRound(units::w(240)), qRound(units::h(22) + units::h(44))}; }

// Set in by half a pixel on each side, so that the outline stays inside the widget.
QRectF CrmFilterField::boxRect() const {
    return QRectF(0.5, units::h(22) + 0.5, width() - 1.0, height() - units::h(22) - 1.0);
}

void CrmFilterField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(shared::MiniAppText::tiny().font());
    p.setPen(MiniAppColors::groupLabel);
    p.drawText(QRectF(0, 0, width(), units::h(18)), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    const QRectF box = boxRect();
    p.setPen(QPen(hasFocus() ? MiniAppColors::accent : MiniAppColors::border, hasFocus() ? 1.5 : 1));
    p.setBrush(isDown() ? MiniAppColors::selectedRow : QColor(Qt::white));
    p.drawRoundedRect(box, 12, 12);
    const qreal pad = units::w(14);
    const qreal chevron = units::w(16);
    p.setFont(shared::TextStyles::medium.builder(units::h(14), MiniAppColors::ink).font());
    p.setPen(m_value ? MiniAppColors::ink : MiniAppColors::faint);
    // The text stops before the chevron: the padding, the chevron's width and a gap of w(6) are
    // all taken off the right side, and longer text is elided to that width.
    const QRectF text = box.adjusted(pad, 0, -pad - chevron - units::w(6), 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(shownText(), Qt::ElideRight, int(text.width())));
    shared::AppIcons::chevronRightThin({.color = MiniAppColors::muted, .width = chevron})
        .paint(p, QRectF(box.right() - pad - chevron, box.center().y() - chevron / 2, chevron, chevron));
}

void CrmFilterField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// ---- the value slider ----

CrmValueSlider::CrmValueSlider(std::function<void(double, double)> onChange, QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qRound(units::h(32)));
    setMinimumWidth(qRound(units::w(120)));
    setAccessibleName(QStringLiteral("Value"));
}

// Takes the values as they are, even beyond kMax when a saved view holds such a limit, and leaves
// the clamping to the other methods. It does not call m_onChange, because refresh() calls it and a
// report from here would set the filter again.
void CrmValueSlider::setRange(double start, double end) {
    if (m_start == start && m_end == end) return;
    m_start = start;
    m_end = end;
    update();
}

// The track is kept h(12) away from the edges to make room for the handles: at a scale of one, a
// radius of 10 plus half of a 3 pixel outline needs 11.5.
qreal CrmValueSlider::inset() const { return units::h(12); }

// Clamps for drawing only, so a limit above kMax puts the handle at the right end while m_end
// keeps its real value.
QPointF CrmValueSlider::pointOf(double value) const {
    const double clamped = std::clamp(value, 0.0, kMax);
    return {inset() + (width() - 2 * inset()) * clamped / kMax, height() / 2.0};
}

// The reverse of pointOf(), snapped to the nearest of kSteps equal steps. Positions left of the
// track give 0 and those right of it give kMax.
double CrmValueSlider::valueAt(qreal x) const {
    // At least 1, so that a widget narrower than its two insets does not lead to a division by
    // zero.
    const qreal track = std::max<qreal>(1, width() - 2 * inset());
    const double share = std::clamp((x - inset()) / track, 0.0, 1.0);
    return std::round(share * kSteps) * (kMax / kSteps);
}

QSize CrmValueSlider::sizeHint() const { return {qRound(units::w(240)), qRound(units::h(32))}; }

// Moves one handle and stops it at the other: with the start at 200, dragging the end to 150
// leaves it at 200. The callback runs only if a value has really changed.
void CrmValueSlider::moveHandle(bool upper, double value) {
    double start = m_start;
    double end = m_end;
    // The bound taken from the other handle is clamped as well, because setRange() may have stored
    // it outside the track and std::clamp needs its lower bound to be no higher than its upper
    // one.
    if (upper)
        end = std::clamp(value, std::clamp(start, 0.0, kMax), kMax);
    else
        start = std::clamp(value, 0.0, std::clamp(end, 0.0, kMax));
    if (start == m_start && end == m_end) return;
    m_start = start;
    m_end = end;
    update();
    // The new values are stored before the callback, which leads through setFilter() and refresh()
    // back into setRange(), where they are compared with the filter's limits.
    if (m_onChange) m_onChange(m_start, m_end);
}

void CrmValueSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal y = height() / 2.0;
    const qreal bar = units::h(4);
    p.setPen(Qt::NoPen);
    p.setBrush(MiniAppColors::inactive);
    p.drawRoundedRect(QRectF(inset(), y - bar / 2, width() - 2 * inset(), bar), bar / 2, bar / 2);
    const QPointF a = pointOf(m_start);
    const QPointF b = pointOf(m_end);
    p.setBrush(MiniAppColors::accent);
    p.drawRect(QRectF(a.x(), y - bar / 2, b.x() - a.x(), bar));
    const qreal r = units::h(10);
    // The upper handle is drawn second and so lies on top when both share a spot. The focused one
    // gets the thicker outline.
    for (const auto& [at, upper] : {std::pair{a, false}, std::pair{b, true}}) {
        const bool focused = hasFocus() && upper == m_upperFocused;
        p.setPen(QPen(MiniAppColors::accent, focused ? 3 : 2));
        p.setBrush(Qt::white);
        p.drawEllipse(at, r, r);
    }
}

void CrmValueSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const qreal x = event->position().x();
    const qreal toStart = std::abs(x - pointOf(m_start).x());
    const qreal toEnd = std::abs(x - pointOf(m_end).x());
    // Handles on one spot: the one that can move that way.
    const bool upper = toEnd < toStart || (toEnd == toStart && x > pointOf(m_end).x());
    m_dragging = upper;
    m_upperFocused = upper;
    // A press moves the handle at once to the pressed spot, without waiting for a drag.
    moveHandle(upper, valueAt(x));
}

void CrmValueSlider::mouseMoveEvent(QMouseEvent* event) {
    // m_dragging is empty between a release and the next left press, so other mouse moves change
    // nothing; when set, it tells which handle follows the mouse.
    if (m_dragging) moveHandle(*m_dragging, valueAt(event->position().x()));
}

void CrmValueSlider::mouseReleaseEvent(QMouseEvent*) { m_dragging.reset(); }

void CrmValueSlider::keyPressEvent(QKeyEvent* event) {
    const double step = kMax / kSteps;
    switch (event->key()) {
        case Qt::Key_Left:
        // Arrow keys step from the handle's present value and do not snap, so a value from a saved
        // view that lies between two steps keeps its offset. moveHandle() stops it at the ends and
        // at the other handle.
        case Qt::Key_Down: moveHandle(m_upperFocused, (m_upperFocused ? m_end : m_start) - step); return;
        case Qt::Key_Right:
        case Qt::Key_Up: moveHandle(m_upperFocused, (m_upperFocused ? m_end : m_start) + step); return;
        case Qt::Key_Tab:
            if (!m_upperFocused) {
                m_upperFocused = true;
                update();
                return;
            }
            break;
        case Qt::Key_Backtab:
            if (m_upperFocused) {
                m_upperFocused = false;
                update();
                return;
            }
            break;
        default: break;
    }
    QWidget::keyPressEvent(event);
}

// ---- the views' chips ----

CrmViewChips::CrmViewChips(std::function<void(int)> onTap, QWidget* parent)
    : MiniAppChipFlow(parent), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

// The new list may be shorter, so m_focused is brought back into range: with the fifth chip
// focused and two left, it becomes 1.
void CrmViewChips::setChips(QList<shared::MiniAppChipPaint> chips) {
    MiniAppChipFlow::setChips(std::move(chips));
    const int count = int(this->chips().size());
    m_focused = std::clamp(m_focused, 0, std::max(0, count - 1));
    // Taking away the focus policy does not take away the focus, so it is passed on first. With no
    // chips left, focusNextPrevChild() finds no neighbour in the row and goes to the base class.
    if (count == 0 && hasFocus()) focusNextPrevChild(true);
    setFocusPolicy(count > 0 ? Qt::StrongFocus : Qt::NoFocus);
}

void CrmViewChips::tap(int index) {
    if (index < 0 || index >= chips().size() || !m_onTap) return;
    auto call = m_onTap;  // a tap may replace the chips, and this row with them
    call(index);
}

void CrmViewChips::mouseReleaseEvent(QMouseEvent* event) {
    const QList<QRectF> boxes = chipBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i].contains(event->position())) {
            m_focused = i;
            // Returns straight after the tap and touches no member again, because the callback may
            // have replaced this row.
            return tap(i);
        }
}

void CrmViewChips::keyPressEvent(QKeyEvent* event) {
    // Repeats of a held key are left out, so holding it down applies the view once.
    if (shared::isActivationKey(event) && !event->isAutoRepeat()) return tap(m_focused);
    MiniAppChipFlow::keyPressEvent(event);
}

void CrmViewChips::focusInEvent(QFocusEvent* event) {
    // Coming back with Shift+Tab lands on the last chip, with Tab on the first.
    if (event->reason() == Qt::BacktabFocusReason) m_focused = int(chips().size()) - 1;
    if (event->reason() == Qt::TabFocusReason) m_focused = 0;
    // With no chips the last index comes out as -1 and is raised to 0. Other focus reasons, such
    // as a mouse press, keep the earlier chip.
    m_focused = std::max(0, m_focused);
    MiniAppChipFlow::focusInEvent(event);
    update();
}

void CrmViewChips::focusOutEvent(QFocusEvent* event) {
    MiniAppChipFlow::focusOutEvent(event);
    update();
}

// Makes Tab and Shift+Tab walk the chips before they leave the row. With three chips, Tab goes
// from 0 to 1 to 2, and the next one is out of range, so the base class moves the focus to another
// widget.
bool CrmViewChips::focusNextPrevChild(bool next) {
    const int to = m_focused + (next ? 1 : -1);
    if (hasFocus() && to >= 0 && to < chips().size()) {
        m_focused = to;
        update();
        return true;
    }
    return MiniAppChipFlow::focusNextPrevChild(next);
}

void CrmViewChips::paintEvent(QPaintEvent* event) {
    MiniAppChipFlow::paintEvent(event);
    // The ring is painted after the chips so that it lies on top of them. The empty box check
    // covers a row without chips.
    const QRectF box = boxOf(m_focused);
    if (!hasFocus() || box.isEmpty()) return;
    QPainter p(this);
    shared::paintFocusRing(p, box, units::r(6));
}

// ---- the naming sheet ----

CrmViewNameSheet::CrmViewNameSheet(QWidget* parent) : CrmSheetFrame(QStringLiteral("Save as view"), parent) {
    setObjectName(QStringLiteral("crmViewNameSheet"));
    setHeightShare(0.9);
    auto* text =
        new QLabel(QStringLiteral("These filters, under a name, for you to pick again here and on the web."), this);
    text->setWordWrap(true);
    shared::MiniAppText::body().applyTo(text);
    column()->addWidget(text);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("crmViewNameInput"));
    m_input->setPlaceholderText(QStringLiteral("View name"));
    m_input->setMinimumHeight(qRound(units::h(44)));
    m_input->setFont(shared::TextStyles::medium.builder(units::h(15), MiniAppColors::ink).font());
    m_input->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:12px;"
                                          "padding:0 12px;color:%3;}QLineEdit:focus{border:1.5px solid %4;}")
                               .arg(shared::cssColor(AppColors::white.s1), shared::cssColor(MiniAppColors::border),
                                    shared::cssColor(MiniAppColors::ink), shared::cssColor(MiniAppColors::accent)));
    column()->addWidget(m_input);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("crmViewNameSave"));
    m_save->setMinimumHeight(qRound(units::h(46)));
    m_save->setFont(shared::TextStyles::bold.builder(units::h(15), MiniAppColors::ink).font());
    column()->addWidget(m_save);
    // The button follows the text as it is typed, and the call at the end of the constructor sets
    // its state for the still empty input.
    connect(m_input, &QLineEdit::textChanged, this, [this] { refreshSave(); });
    connect(m_input, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    refreshSave();
}

// Gives the trimmed name that submit() passes to pop(), so the type given to showSheet has to
// match that argument. Without a name the result is nullopt.
QCoro::Task<std::optional<QString>> CrmViewNameSheet::show() {
    co_return co_await shared::AppRouter::showSheet<QString>(new CrmViewNameSheet,
                                                             {.barrierColor = QColor(MiniAppColors::sheetBarrier)});
}

void CrmViewNameSheet::submit() {
    const QString name = m_input->text().trimmed();
    // The Return key reaches this method even while the Save button is disabled, so the empty name
    // has to be refused here as well.
    if (name.isEmpty()) return;
    shared::AppRouter::pop(this, name);
}

void CrmViewNameSheet::refreshSave() {
    const bool active = !m_input->text().trimmed().isEmpty();
    m_save->setEnabled(active);
    m_save->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The colours are written into the style sheet for the present state, so it is built again
    // whenever the text changes.
    m_save->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:12px;}"
                                         "QPushButton:focus{border:2px solid %3;}")
                              .arg(shared::cssColor(active ? MiniAppColors::accent : MiniAppColors::inactive),
                                   shared::cssColor(active ? AppColors::white.s1 : MiniAppColors::muted),
                                   shared::cssColor(MiniAppColors::accentDeep)));
}

// Puts the cursor into the input each time the sheet is shown, after the base class has done its
// own work.
void CrmViewNameSheet::showEvent(QShowEvent* event) {
    CrmSheetFrame::showEvent(event);
    m_input->setFocus(Qt::OtherFocusReason);
}

// ---- the page ----

CrmOpportunityFilterPage::CrmOpportunityFilterPage(const shared::RxList<CrmLifecycleDomainEntity>& domains,
                                                   CrmOpportunityFilterPtr filter, CrmPipelineEntity pipeline,
                                                   QWidget* parent)
    : QWidget(parent),
      m_domains(domains.value()),
      m_opening(filter ? filter : CrmOpportunityFilter::empty()),
      m_openingPipelineId(pipeline.id),
      m_tag(QStringLiteral("crm_opportunity_filter_") + QString::number(quintptr(this))),
      m_pipeline(std::move(pipeline)),
      m_filter(m_opening) {
    setObjectName(QStringLiteral("crmFilterPage"));
    // A subclass of QWidget does not paint a style sheet background on its own; this attribute
    // turns that on.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#crmFilterPage{background:%1;}").arg(shared::cssColor(MiniAppColors::page)));
    m_options = shared::Controllers::put(std::make_unique<CrmOpportunityFilterController>(), m_tag);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildTopBar());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("crmFilterScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("crmFilterContent"));
    holder->setStyleSheet(
        QStringLiteral("#crmFilterContent{background:%1;}").arg(shared::cssColor(MiniAppColors::page)));
    // On wide windows the fields keep a readable width, centred.
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(holder);
    content->setMaximumWidth(640);
    centred->addWidget(content, 1, Qt::AlignHCenter);
    auto* rows = new QVBoxLayout(content);
    const int side = qRound(units::w(16));
    rows->setContentsMargins(side, qRound(units::h(12)), side, qRound(units::h(20)));
    rows->setSpacing(qRound(units::h(16)));

    m_viewsRow = new QWidget(content);
    m_viewsRow->setObjectName(QStringLiteral("crmFilterViews"));
    auto* views = new QVBoxLayout(m_viewsRow);
    views->setContentsMargins(0, 0, 0, 0);
    views->setSpacing(qRound(units::h(8)));
    views->addWidget(caption(QStringLiteral("Views"), m_viewsRow));
    m_viewChips = new CrmViewChips(
        [this](int index) {
            // refreshViews() makes one chip per view in the same order, so a chip's index is also
            // the view's index. The range check covers a list that has changed in the meantime.
            if (index >= 0 && index < m_options->views.size()) applyView(m_options->views.at(index));
        },
        m_viewsRow);
    m_viewChips->setObjectName(QStringLiteral("crmFilterViewChips"));
    views->addWidget(m_viewChips);
    rows->addWidget(m_viewsRow);

    // The text is both the caption and the key in m_fields. The connections below, refresh() and
    // refreshOptions() look fields up by the same words, so a renamed caption has to change there
    // too.
    for (const QString& name :
         {QStringLiteral("Pipeline"), QStringLiteral("Stage"), QStringLiteral("Source"),
          QStringLiteral("Acquisition page"), QStringLiteral("Responsible"), QStringLiteral("Lost reason")})
        rows->addWidget(addField(name, content));
    rows->addWidget(buildCreated());
    rows->addWidget(buildValue());
    for (const QString& name : {QStringLiteral("Tags"), QStringLiteral("Products")})
        rows->addWidget(addField(name, content));
    rows->addWidget(buildCustomFields());
    rows->addStretch();
    // The content goes in with its layout already set, and the scroll area then takes ownership of
    // the holder, which was created without a parent.
    m_scroll->setWidget(holder);
    page->addWidget(m_scroll, 1);
    page->addWidget(buildBottomBar());

    connect(field(QStringLiteral("Pipeline")), &QAbstractButton::clicked, this, [this] { pickPipeline(); });
    connect(field(QStringLiteral("Stage")), &QAbstractButton::clicked, this, [this] { pickStages(); });
    const std::pair<const char*, CrmFilterOptionKind> kinds[] = {{"Source", CrmFilterOptionKind::sources},
                                                                 {"Responsible", CrmFilterOptionKind::users},
                                                                 {"Lost reason", CrmFilterOptionKind::lostReasons},
                                                                 {"Tags", CrmFilterOptionKind::tags},
                                                                 {"Products", CrmFilterOptionKind::products}};
    for (const auto& [name, kind] : kinds) {
        // The handler runs long after the local array is gone, so it captures its own copies of
        // the name and the kind.
        const QString captionText = QString::fromLatin1(name);
        const CrmFilterOptionKind k = kind;
        connect(field(captionText), &QAbstractButton::clicked, this,
                [this, k, captionText] { tapOptionField(k, captionText); });
    }
    connect(field(QStringLiteral("Acquisition page")), &QAbstractButton::clicked, this, [this] { tapSourceAssets(); });

    const auto options = [this](const auto&) { refreshOptions(); };
    m_watching.push_back(m_options->options.listen(options, this));
    // load() clears and sets failedKinds, so this listener switches a field between the loading
    // and the retry text although loadingKinds is not watched.
    m_watching.push_back(m_options->failedKinds.listen(options, this));
    m_watching.push_back(m_options->sourceAssets.listen(options, this));
    m_watching.push_back(m_options->sourceAssetsFailed.listen(options, this));
    m_watching.push_back(m_options->views.listen([this](const auto&) { refreshViews(); }, this));
    m_watching.push_back(m_options->saving.listen([this](const auto&) { refresh(); }, this));
    // Later changes of the pipelines replace the list for the picker and for domainOf(). The
    // chosen m_pipeline is a copy of its own and stays as it was.
    m_watching.push_back(domains.listen([this](const QList<CrmLifecycleDomainEntity>& now) { m_domains = now; }, this));
    refreshViews();
    // Comes last because it writes into the bars, the fields, the slider and the date box, which
    // all have to exist by then.
    refresh();
}

CrmOpportunityFilterPage::~CrmOpportunityFilterPage() {
    // The listeners go before the controller that holds the watched values, so no callback reaches
    // a half destroyed page.
    m_watching.clear();
    shared::Controllers::remove<CrmOpportunityFilterController>(m_tag);
}

// Waits until the page is closed. The result is a choice only if something changed, so nullopt
// tells the caller to keep its present filter.
QCoro::Task<std::optional<CrmFilterChoice>> CrmOpportunityFilterPage::show(
    const shared::RxList<CrmLifecycleDomainEntity>& domains, CrmOpportunityFilterPtr filter,
    CrmPipelineEntity pipeline) {
    auto* page = new CrmOpportunityFilterPage(domains, std::move(filter), std::move(pipeline));
    co_return co_await shared::AppRouter::pushSlideRight<CrmFilterChoice>(
        page, {.pageName = QStringLiteral("CrmOpportunityFilterPage")});
}

CrmIconButton* CrmOpportunityFilterPage::createdIcon() const {
    // isVisibleTo() tells which icon is switched on even while the page itself is not on screen,
    // when isVisible() would be false for both.
    return m_createdClear->isVisibleTo(this) ? m_createdClear : m_createdPick;
}

QWidget* CrmOpportunityFilterPage::buildTopBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("crmFilterTopBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#crmFilterTopBar{background:%1;border-bottom:1px solid %2;}")
                           .arg(shared::cssColor(AppColors::white.s1), shared::cssColor(MiniAppColors::rowDivider)));
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(qRound(units::w(10)), qRound(units::h(8)), qRound(units::w(10)), qRound(units::h(8)));
    line->setSpacing(qRound(units::w(8)));
    m_close = new CrmIconButton(
        shared::AppIcons::closeThin, [this] { shared::AppRouter::pop(this); }, 20, MiniAppColors::ink, bar);
    m_close->setObjectName(QStringLiteral("crmFilterClose"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    line->addWidget(m_close);
    auto* title = new QLabel(QStringLiteral("Filters"), bar);
    title->setObjectName(QStringLiteral("crmFilterTitle"));
    shared::MiniAppText::title().applyTo(title);
    line->addWidget(title, 1);
    m_clearAll = new QPushButton(QStringLiteral("Clear all"), bar);
    m_clearAll->setObjectName(QStringLiteral("crmFilterClearAll"));
    m_clearAll->setFont(shared::TextStyles::bold.builder(units::h(14), MiniAppColors::ink).font());
    m_clearAll->setCursor(Qt::PointingHandCursor);
    // Clears the criteria only; the chosen pipeline stays.
    connect(m_clearAll, &QPushButton::clicked, this, [this] { setFilter(CrmOpportunityFilter::empty()); });
    line->addWidget(m_clearAll);
    return bar;
}

CrmFilterField* CrmOpportunityFilterPage::addField(const QString& name, QWidget* parent) {
    auto* box = new CrmFilterField(name, parent);
    box->setObjectName(QStringLiteral("crmFilterField"));
    m_fields.insert(name, box);
    return box;
}

QWidget* CrmOpportunityFilterPage::buildCreated() {
    auto* group = new QWidget(this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(4)));
    column->addWidget(caption(QStringLiteral("Created At"), group));
    auto* line = new QHBoxLayout;
    line->setSpacing(qRound(units::w(6)));
    m_created = new RangeBox(group);
    m_created->setObjectName(QStringLiteral("crmFilterCreated"));
    m_created->setAccessibleName(QStringLiteral("Created At"));
    connect(m_created, &QAbstractButton::clicked, this, [this] { pickCreated(); });
    line->addWidget(m_created, 1);
    m_createdPick = new CrmIconButton(
        shared::AppIcons::calendar, [this] { pickCreated(); }, 18, MiniAppColors::muted, group);
    m_createdPick->setObjectName(QStringLiteral("crmFilterCreatedPick"));
    m_createdPick->setAccessibleName(QStringLiteral("Pick dates"));
    m_createdClear = new CrmIconButton(
        shared::AppIcons::closeCircleFilled,
        [this] {
            // The functions return nullopt, which copyWith() stores as no date. Leaving them out
            // would keep the old dates instead.
            setFilter(m_filter->copyWith({.createdFrom = [] { return std::optional<QDateTime>(); },
                                          .createdTo = [] { return std::optional<QDateTime>(); }}));
        },
        18, MiniAppColors::muted, group);
    m_createdClear->setObjectName(QStringLiteral("crmFilterCreatedClear"));
    m_createdClear->setAccessibleName(QStringLiteral("Clear dates"));
    line->addWidget(m_createdPick);
    line->addWidget(m_createdClear);
    column->addLayout(line);
    return group;
}

QWidget* CrmOpportunityFilterPage::buildValue() {
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("crmFilterValue"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(4)));
    column->addWidget(caption(QStringLiteral("Value"), group));
    auto* line = new QHBoxLayout;
    line->setSpacing(qRound(units::w(8)));
    m_sliderFrom = new QLabel(group);
    m_sliderFrom->setObjectName(QStringLiteral("crmFilterValueFrom"));
    m_sliderTo = new QLabel(group);
    m_sliderTo->setObjectName(QStringLiteral("crmFilterValueTo"));
    for (QLabel* number : {m_sliderFrom, m_sliderTo}) {
        shared::MiniAppText::small({.color = MiniAppColors::ink, .weight = 600}).applyTo(number);
        // Room for the longest number is reserved from the start, so the track keeps its length
        // while the labels change from "0" to "1.000.000". The font has to be applied before it is
        // measured.
        number->setMinimumWidth(QFontMetrics(number->font()).horizontalAdvance(QStringLiteral("1.000.000")) + 2);
    }
    m_sliderTo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slider = new CrmValueSlider(
        [this](double start, double end) {
            setFilter(m_filter->copyWith(
                {.valueMin = [start] { return start > 0 ? std::optional(start) : std::nullopt; },
                 .valueMax = [end] { return end < CrmValueSlider::kMax ? std::optional(end) : std::nullopt; }}));
        },
        group);
    m_slider->setObjectName(QStringLiteral("crmFilterSlider"));
    line->addWidget(m_sliderFrom);
    line->addWidget(m_slider, 1);
    line->addWidget(m_sliderTo);
    column->addLayout(line);
    return group;
}

QWidget* CrmOpportunityFilterPage::buildCustomFields() {
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("crmFilterCustom"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(10)));
    column->addWidget(crmDivider(MiniAppColors::border, group));
    auto* head = new QHBoxLayout;
    head->addWidget(caption(QStringLiteral("Custom fields"), group), 1);
    auto* count = new QLabel(QStringLiteral("0 fields"), group);
    shared::MiniAppText::small().applyTo(count);
    head->addWidget(count);
    column->addLayout(head);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(qRound(units::w(14)), qRound(units::h(14)), qRound(units::w(14)),
                                    qRound(units::h(14)));
    innerColumn->setSpacing(qRound(units::h(10)));
    auto* empty = new QLabel(QStringLiteral("No custom field filters yet"), inner);
    empty->setAlignment(Qt::AlignCenter);
    shared::MiniAppText::body().applyTo(empty);
    innerColumn->addWidget(empty);
    m_addCustom = new CrmSmallButton(
        QStringLiteral("+ Add custom field"),
        [this] { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }, inner);
    m_addCustom->setObjectName(QStringLiteral("crmFilterAddCustom"));
    innerColumn->addWidget(m_addCustom, 0, Qt::AlignHCenter);
    column->addWidget(new shared::MiniAppDashedBox(inner, 12, MiniAppColors::border, QColor(Qt::white), group));
    return group;
}

QWidget* CrmOpportunityFilterPage::buildBottomBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("crmFilterBottomBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#crmFilterBottomBar{background:%1;border-top:1px solid %2;}")
                           .arg(shared::cssColor(AppColors::white.s1), shared::cssColor(MiniAppColors::rowDivider)));
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(qRound(units::w(16)), qRound(units::h(10)), qRound(units::w(16)), qRound(units::h(12)));
    line->setSpacing(qRound(units::w(10)));
    // Both buttons start without a text; refresh() writes it, because it depends on the running
    // save and on the number of criteria.
    m_saveView = crmActionButton(QString(), false, bar);
    m_saveView->setObjectName(QStringLiteral("crmFilterSaveView"));
    m_saveView->setIcon(shared::AppIcons::bookMarkIcon({.color = MiniAppColors::ink}).icon());
    connect(m_saveView, &QPushButton::clicked, this, [this] { saveView(); });
    m_apply = crmActionButton(QString(), true, bar);
    m_apply->setObjectName(QStringLiteral("crmFilterApply"));
    m_apply->setIcon(shared::AppIcons::simpleCheckMark({.color = Qt::white}).icon());
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    line->addWidget(m_saveView, 1);
    line->addWidget(m_apply, 1);
    return bar;
}

// ---- state ----

bool CrmOpportunityFilterPage::changed() const {
    return m_pipeline.id != m_openingPipelineId || m_filter.get() != m_opening.get();
}

// Without a change the page closes without a value, exactly as the close button does, and the
// caller has nothing to load again.
void CrmOpportunityFilterPage::apply() {
    if (changed())
        shared::AppRouter::pop(this, CrmFilterChoice{m_filter, m_pipeline});
    else
        shared::AppRouter::pop(this);
}

// The one place that replaces m_filter after construction. Callers that also change the pipeline
// set m_pipeline first, so that a single refresh() shows both.
void CrmOpportunityFilterPage::setFilter(CrmOpportunityFilterPtr filter) {
    m_filter = std::move(filter);
    refresh();
}

void CrmOpportunityFilterPage::refresh() {
    const auto& f = m_filter->fields();
    const int count = m_filter->count();
    m_clearAll->setEnabled(count > 0);
    m_clearAll->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;"
                                             "padding:6px 8px;}QPushButton:focus{border:2px solid %2;"
                                             "border-radius:8px;}")
                                  .arg(shared::cssColor(count > 0 ? MiniAppColors::accent : MiniAppColors::faint),
                                       shared::cssColor(MiniAppColors::accent)));
    m_apply->setText(count == 0 ? QStringLiteral("Apply") : QStringLiteral("Apply (%1)").arg(count));
    m_saveView->setText(m_options->saving.value() ? QStringLiteral("Saving\u2026") : QStringLiteral("Save as view"));

    field(QStringLiteral("Pipeline"))->setValue(m_pipeline.name);
    // Names follow the pipeline's own order of stages, not the order of picking. An id that this
    // pipeline does not have adds no name, though it still counts in the filter.
    QStringList stages;
    for (const CrmStageEntity& stage : m_pipeline.stages)
        if (f.stageIds.contains(stage.id)) stages << stage.name;
    field(QStringLiteral("Stage"))->setValue(stages.isEmpty() ? std::nullopt : std::optional(crmFilterSummary(stages)));
    refreshOptions();
    refreshCreated();
    // The range has to be set before the labels, which read it back from the slider. They are
    // clamped in the same way as the handles, so a stored limit above kMax shows as kMax.
    m_slider->setRange(f.valueMin.value_or(0), f.valueMax.value_or(CrmValueSlider::kMax));
    m_sliderFrom->setText(crmSliderNumber(std::clamp(m_slider->start(), 0.0, CrmValueSlider::kMax)));
    m_sliderTo->setText(crmSliderNumber(std::clamp(m_slider->end(), 0.0, CrmValueSlider::kMax)));
}

void CrmOpportunityFilterPage::refreshOptions() {
    const auto& f = m_filter->fields();
    // A list that has arrived wins over any failure mark. Without one, the field says whether it
    // is loading or can be tapped to retry, and ids already picked stay in the filter unseen until
    // their labels arrive.
    const auto show = [this](CrmFilterOptionKind kind, const QString& name, const QList<qint64>& picked) {
        CrmFilterField* box = field(name);
        const auto lists = m_options->options.value();
        const auto it = lists.find(kind);
        if (it == lists.end()) {
            box->setValue(std::nullopt, m_options->failedKinds.value().contains(kind) ? kRetry : kLoading);
            return;
        }
        QStringList labels;
        // Labels come in the order of the option list, and an id that the list does not hold is
        // left out of the summary.
        for (const CrmFilterOptionEntity& option : it->second)
            if (picked.contains(option.id)) labels << option.label;
        box->setValue(labels.isEmpty() ? std::nullopt : std::optional(crmFilterSummary(labels)));
    };
    show(CrmFilterOptionKind::sources, QStringLiteral("Source"), f.sourceIds);
    show(CrmFilterOptionKind::users, QStringLiteral("Responsible"), f.responsibleIds);
    show(CrmFilterOptionKind::lostReasons, QStringLiteral("Lost reason"), f.lostReasonIds);
    show(CrmFilterOptionKind::tags, QStringLiteral("Tags"), f.tagIds);
    show(CrmFilterOptionKind::products, QStringLiteral("Products"), f.productIds);
    CrmFilterField* assets = field(QStringLiteral("Acquisition page"));
    const auto& pages = m_options->sourceAssets.value();
    // Source assets are one optional list of their own: nullopt means not loaded, while a loaded
    // empty list just gives a field without a value.
    if (!pages) {
        assets->setValue(std::nullopt, m_options->sourceAssetsFailed.value() ? kRetry : kLoading);
        return;
    }
    QStringList names;
    for (const CrmSourceAssetEntity& asset : *pages)
        if (f.sourceAssetIds.contains(asset.id)) names << asset.name;
    assets->setValue(names.isEmpty() ? std::nullopt : std::optional(crmFilterSummary(names)));
}

// Keeps one chip per view in the order of the list, since the tap handler uses the chip's index to
// find the view. The whole row, caption included, is hidden while there are no views.
void CrmOpportunityFilterPage::refreshViews() {
    QList<shared::MiniAppChipPaint> chips;
    for (const CrmSavedViewEntity& view : m_options->views.value())
        chips << shared::MiniAppChipPaint{view.name, CrmColors::grey, shared::AppIcons::taskCategory};
    m_viewChips->setChips(chips);
    m_viewsRow->setVisible(!chips.isEmpty());
}

void CrmOpportunityFilterPage::refreshCreated() {
    const auto& f = m_filter->fields();
    // The cast relies on buildCreated() having made this widget as a RangeBox.
    static_cast<RangeBox*>(m_created)->setDays(dayText(f.createdFrom), dayText(f.createdTo));
    // One date is enough to offer clearing. The two icons are never switched on together, so they
    // appear to share one spot.
    const bool any = f.createdFrom || f.createdTo;
    m_createdClear->setVisible(any);
    m_createdPick->setVisible(!any);
}

QString CrmOpportunityFilterPage::createdText() const { return static_cast<RangeBox*>(m_created)->shownText(); }

QStringList CrmOpportunityFilterPage::sliderNumbers() const { return {m_sliderFrom->text(), m_sliderTo->text()}; }

// ---- pickers ----

void CrmOpportunityFilterPage::pickMany(const QString& title, QList<CrmPickOption> options, QList<QString> picked,
                                        std::function<CrmOpportunityFilterChange(const QList<QString>&)> change) {
    common::detach(
        [](QPointer<CrmOpportunityFilterPage> self, QString title, QList<CrmPickOption> options, QList<QString> picked,
           std::function<CrmOpportunityFilterChange(const QList<QString>&)> change) -> QCoro::Task<> {
            const auto answer = co_await CrmMultiSelectSheet::show(std::move(options), std::move(picked), title);
            if (!self || !answer) co_return;
            // The change is applied to the filter as it is now, not as it was when the sheet
            // opened.
            self->setFilter(self->m_filter->copyWith(change(*answer)));
        }(this, title, std::move(options), std::move(picked), std::move(change)),
        QStringLiteral("picking filter options"));
}

void CrmOpportunityFilterPage::tapOptionField(CrmFilterOptionKind kind, const QString& name) {
    const auto lists = m_options->options.value();
    const auto it = lists.find(kind);
    // Without a list there is nothing to pick from. A tap then starts a new request if the last
    // one failed and does nothing while one is still running.
    if (it == lists.end()) {
        if (m_options->failedKinds.value().contains(kind))
            common::detach(m_options->load(kind), QStringLiteral("loading filter options"));
        return;
    }
    QList<CrmPickOption> options;
    for (const CrmFilterOptionEntity& option : it->second)
        options << CrmPickOption{std::nullopt, QString::number(option.id), option.label};
    const auto& f = m_filter->fields();
    // Each case differs only in the ids it reads and the field it changes. Reading and writing
    // must name the same field, or one choice would overwrite another.
    switch (kind) {
        case CrmFilterOptionKind::sources:
            pickMany(name, options, textsOf(f.sourceIds), [](const auto& ids) {
                return CrmOpportunityFilterChange{.sourceIds = CrmMultiSelectSheet::idsOf(ids)};
            });
            break;
        case CrmFilterOptionKind::users:
            pickMany(name, options, textsOf(f.responsibleIds), [](const auto& ids) {
                return CrmOpportunityFilterChange{.responsibleIds = CrmMultiSelectSheet::idsOf(ids)};
            });
            break;
        case CrmFilterOptionKind::lostReasons:
            pickMany(name, options, textsOf(f.lostReasonIds), [](const auto& ids) {
                return CrmOpportunityFilterChange{.lostReasonIds = CrmMultiSelectSheet::idsOf(ids)};
            });
            break;
        case CrmFilterOptionKind::tags:
            pickMany(name, options, textsOf(f.tagIds), [](const auto& ids) {
                return CrmOpportunityFilterChange{.tagIds = CrmMultiSelectSheet::idsOf(ids)};
            });
            break;
        case CrmFilterOptionKind::products:
            pickMany(name, options, textsOf(f.productIds), [](const auto& ids) {
                return CrmOpportunityFilterChange{.productIds = CrmMultiSelectSheet::idsOf(ids)};
            });
            break;
        default: break;
    }
}

void CrmOpportunityFilterPage::tapSourceAssets() {
    const auto& pages = m_options->sourceAssets.value();
    if (!pages) {
        if (m_options->sourceAssetsFailed.value())
            common::detach(m_options->loadSourceAssets(), QStringLiteral("loading acquisition pages"));
        return;
    }
    QList<CrmPickOption> options;
    for (const CrmSourceAssetEntity& asset : *pages)
        options << CrmPickOption{std::nullopt, asset.id, platformLabel(asset)};
    // These ids are texts already, so unlike in the other fields they pass through without
    // conversion.
    pickMany(QStringLiteral("Acquisition page"), options, m_filter->fields().sourceAssetIds,
             [](const QList<QString>& ids) { return CrmOpportunityFilterChange{.sourceAssetIds = ids}; });
}

// The stages come with the pipeline, so this sheet needs no loading state. A stage whose colour
// cannot be read gets the faint one.
void CrmOpportunityFilterPage::pickStages() {
    QList<CrmPickOption> options;
    for (const CrmStageEntity& stage : m_pipeline.stages)
        options << CrmPickOption{crmHexColor(stage.color).value_or(CrmColors::faint), QString::number(stage.id),
                                 stage.name};
    pickMany(QStringLiteral("Stage"), options, textsOf(m_filter->stageIds()), [](const QList<QString>& ids) {
        return CrmOpportunityFilterChange{.stageIds = CrmMultiSelectSheet::idsOf(ids)};
    });
}

void CrmOpportunityFilterPage::pickPipeline() {
    common::detach(
        [](QPointer<CrmOpportunityFilterPage> self) -> QCoro::Task<> {
            // The first use of self needs no check: a QCoro task runs at once up to its first
            // suspension, while the page that started it still exists. After the await the check
            // is needed.
            const auto picked = co_await CrmPipelinePickerSheet::show(self->m_domains, self->m_pipeline.id);
            // Picking the present pipeline again stops here, which keeps the chosen stages.
            if (!self || !picked || picked->id == self->m_pipeline.id) co_return;
            self->m_pipeline = *picked;
            // Stage ids belong to one pipeline, so they are dropped with the change. The empty
            // list is present in the change and therefore clears the field; the other criteria
            // stay.
            self->setFilter(self->m_filter->copyWith({.stageIds = QList<qint64>()}));
        }(this),
        QStringLiteral("picking the filter's pipeline"));
}

void CrmOpportunityFilterPage::pickCreated() {
    common::detach(
        [](QPointer<CrmOpportunityFilterPage> self) -> QCoro::Task<> {
            const auto& f = self->m_filter->fields();
            const auto dayOf = [](const std::optional<QDateTime>& t) {
                return t ? std::optional(t->date()) : std::nullopt;
            };
            // The old dates are read before the await. Once it is over the code goes through
            // self->m_filter again, since the filter behind f may have been replaced and destroyed
            // by then.
            const auto range = co_await shared::DateSheet::pickRange(dayOf(f.createdFrom), dayOf(f.createdTo));
            if (!self || !range) co_return;
            const auto timeOf = [](const std::optional<QDate>& day) {
                // Both days are stored as local midnight, the end day too. matches() widens the
                // end to the whole day, so adding time here is not needed.
                return day ? std::optional(QDateTime(*day, QTime(0, 0))) : std::nullopt;
            };
            const std::optional<QDateTime> from = timeOf(range->from);
            const std::optional<QDateTime> to = timeOf(range->to);
            self->setFilter(
                self->m_filter->copyWith({.createdFrom = [from] { return from; }, .createdTo = [to] { return to; }}));
        }(this),
        QStringLiteral("picking the creation range"));
}

// ---- views ----

std::optional<CrmLifecycleDomainEntity> CrmOpportunityFilterPage::domainOf(qint64 pipelineId) const {
    for (const CrmLifecycleDomainEntity& domain : m_domains)
        for (const CrmPipelineEntity& pipeline : domain.pipelines)
            if (pipeline.id == pipelineId) return domain;
    return std::nullopt;
}

// The view replaces the whole filter and is not merged with the present one, so criteria it does
// not name are cleared.
void CrmOpportunityFilterPage::applyView(const CrmSavedViewEntity& view) {
    const QVariantMap filters = variantOf(view.filters).toMap();
    auto [filter, pipelineId] = CrmOpportunityFilter::fromView(filters);
    // The pipeline changes only if the view names exactly one and it is among the known domains.
    // Otherwise the present pipeline stays and the rest of the view still applies.
    if (pipelineId)
        if (const auto domain = domainOf(*pipelineId))
            for (const CrmPipelineEntity& pipeline : domain->pipelines)
                if (pipeline.id == *pipelineId) {
                    m_pipeline = pipeline;
                    break;
                }
    setFilter(std::move(filter));
}

void CrmOpportunityFilterPage::saveView() {
    // Stops before the naming sheet opens, so nobody types a name for a save that the controller
    // would turn down.
    if (m_options->saving.value()) return;
    common::detach(
        [](QPointer<CrmOpportunityFilterPage> self) -> QCoro::Task<> {
            const auto name = co_await CrmViewNameSheet::show();
            if (!self || !name) co_return;
            const auto domain = self->domainOf(self->m_pipeline.id);
            // The scope names the domain that holds the pipeline, such as "domain:12" for a domain
            // with id 12. If no domain holds it, the view is saved without a scope.
            const std::optional<QString> scope =
                domain ? std::optional(QStringLiteral("domain:") + QString::number(domain->id)) : std::nullopt;
            const auto saved =
                co_await self->m_options->saveView(jsonOf(self->m_filter->toView(self->m_pipeline.id)), *name, scope);
            // If the page closed during the request, neither message is shown. On success the new
            // chip needs no work here, since the controller adds the view to the list that the
            // page listens to.
            if (!self) co_return;
            if (!saved)
                shared::AppRouter::showSnackBar(self, QStringLiteral("Couldn't save the view"), true);
            else
                shared::AppRouter::showSnackBar(
                    self, QStringLiteral("Saved \u201C") + saved->name + QStringLiteral("\u201D"));
        }(this),
        QStringLiteral("saving a view"));
}

}  // namespace crm
