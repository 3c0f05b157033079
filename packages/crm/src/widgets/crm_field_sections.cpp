/*
 * Draws and lays out the rows of a record's fields and the cards that fold them. A row paints its
 * icon and label itself and lays out the value widget with a spinner or chevron beside it. A
 * section stacks a header, the rows and a footer, and one refresh decides what shows from the
 * expanded flag, the show-all flag and the row limit. Work is put off until needed: rows can be
 * made at first opening, end marks at first use, and value text is measured only once its label is
 * visible and sized.
 */
#include "crm/widgets/crm_field_sections.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "crm/widgets/crm_turning_chevron.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using shared::AppIcons;
using shared::MiniAppColors;
using shared::TextStyles;

namespace {

constexpr QRgb kHeaderFill = 0xFFF8F9FA;
constexpr QRgb kIconGrey = 0xFF8A94A0;

// The card's border, drawn over the rows.
class CardBorder : public QWidget {
public:
    // The border lies over the rows, so it lets mouse events through to them.
    explicit CardBorder(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(MiniAppColors::border, 1));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = units::r(14);
        // The half-pixel inset puts the one-wide pen wholly inside the widget; on the edge itself
        // half of the line would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

// A one-pixel line between rows.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), MiniAppColors::rowDivider); }
};

QWidget* divider(QWidget* parent) { return new Divider(parent); }

}  // namespace

// A row without a value widget gets an empty one to fill the space. The tap handler is set last
// because that refreshes the end marks, which needs the layout and the saving flag in place.
CrmFieldRow::CrmFieldRow(Args args, QWidget* parent)
    : shared::TapArea({}, parent),
      m_icon(args.icon ? args.icon : AppIcons::postBold),
      m_labelText(std::move(args.label)),
      m_value(args.value),
      m_chevronWanted(args.chevron) {
    setObjectName(QStringLiteral("crmFieldRow"));
    setMinimumHeight(qRound(units::h(44)));
    setToolTip(m_labelText);
    // The icon and the label are painted in the row's left part; the value
    // and the end marks are laid out beside them.
    auto* row = new QHBoxLayout(this);
    // Room for what paintEvent draws: 14 of margin, an 18 wide icon, a gap of 10, a 120 wide label
    // and another gap of 10. The two must change together, or the value would run into the label.
    const int left = qRound(units::w(14) + units::w(18) + units::w(10) + units::w(120) + units::w(10));
    // The extra pixel on top is kept for the divider line.
    row->setContentsMargins(left, qRound(units::h(6)) + 1, qRound(units::w(14)), qRound(units::h(6)));
    row->setSpacing(qRound(units::w(10)));
    if (!m_value) m_value = new QWidget(this);
    m_value->setParent(this);
    row->addWidget(m_value, 1);
    m_end = row;
    m_saving = args.saving;
    setOnTap(std::move(args.onTap));
}

void CrmFieldRow::setDividerAbove(bool divider) {
    if (divider == m_dividerAbove) return;
    m_dividerAbove = divider;
    update();
}

void CrmFieldRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_dividerAbove) painter.fillRect(QRect(0, 0, width(), 1), MiniAppColors::rowDivider);
    const qreal side = units::w(18);
    // Centred in the height below the divider's pixel: for a 45 high row and an 18 high icon the
    // top is 1 + (45 - 1 - 18) / 2 = 14.
    const QRectF iconBox(units::w(14), 1 + (height() - 1 - side) / 2, side, side);
    // The icon is rendered once and again only when the device pixel ratio changes, for example
    // when the window moves to another screen.
    if (m_iconPixmap.isNull() || !qFuzzyCompare(m_iconPixmap.devicePixelRatio(), devicePixelRatioF()))
        m_iconPixmap = m_icon({.color = QColor::fromRgba(kIconGrey), .width = side}).pixmap(devicePixelRatioF());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(iconBox, m_iconPixmap, QRectF(QPointF(0, 0), QSizeF(m_iconPixmap.size())));
    static const shared::TextStyle labelStyle = TextStyles::regular.builder(units::sp(13), MiniAppColors::muted);
    painter.setFont(labelStyle.font());
    painter.setPen(labelStyle.color);
    const QRectF labelBox(iconBox.right() + units::w(10), 1, units::w(120), height() - 1);
    painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_labelText, Qt::ElideRight, qFloor(labelBox.width())));
}

void CrmFieldRow::setSaving(bool saving) {
    if (saving == m_saving) return;
    m_saving = saving;
    refreshEnd();
}

// Keeps the handler in the row and leaves it to refreshEnd whether the tap area gets one. A
// handler set while saving therefore takes effect when the saving ends.
void CrmFieldRow::setOnTap(std::function<void()> onTap) {
    m_onTap = std::move(onTap);
    refreshEnd();
}

// Brings the spinner, the chevron and the tap handler in line with the current state. Once made,
// the marks stay in the layout and are only shown or hidden.
void CrmFieldRow::refreshEnd() {
    // The spinner and the chevron are made when first needed: most rows never show them.
    if (m_saving && !m_spinner) {
        m_spinner = new shared::LoadingIndicatorWidget(16, std::nullopt, this);
        m_spinner->setObjectName(QStringLiteral("crmFieldRowSpinner"));
        m_end->addWidget(m_spinner, 0, Qt::AlignVCenter);
    }
    if (showsChevron() && !m_chevron) {
        m_chevron = new shared::VectorIconWidget(
            AppIcons::chevronDown({.color = QColor::fromRgba(kIconGrey), .width = units::w(16)}), this);
        m_chevron->setObjectName(QStringLiteral("crmFieldRowChevron"));
        m_end->addWidget(m_chevron, 0, Qt::AlignVCenter);
    }
    if (m_spinner) m_spinner->setVisible(m_saving);
    if (m_chevron) m_chevron->setVisible(showsChevron());
    // A saving row takes no taps; the value view's own input stays live.
    if (m_onTap && !m_saving)
        shared::TapArea::setOnTap([this] {
            // Checked again at the time of the tap, since the state may have moved on since this
            // handler was installed.
            if (!m_saving && m_onTap) m_onTap();
        });
    else
        shared::TapArea::setOnTap({});
}

// The spinner takes the chevron's place while saving, and a row without a handler shows none even
// if one was asked for.
bool CrmFieldRow::showsChevron() const { return !m_saving && m_onTap && m_chevronWanted; }

shared::IconBuilder CrmFieldRow::iconOf(const QString& type) {
    static const QHash<QString, shared::IconBuilder> icons{
        {QStringLiteral("long_text"), AppIcons::documentText}, {QStringLiteral("number"), AppIcons::taskHash},
        {QStringLiteral("money"), AppIcons::taskWallet},       {QStringLiteral("boolean"), AppIcons::squareCheckedIcon},
        {QStringLiteral("date"), AppIcons::calendar},          {QStringLiteral("datetime"), AppIcons::calendarOption},
        {QStringLiteral("select"), AppIcons::taskRadio},       {QStringLiteral("multiselect"), AppIcons::cardChecklist},
        {QStringLiteral("formula"), AppIcons::taskCode},       {QStringLiteral("user"), AppIcons::person},
        {QStringLiteral("relation"), AppIcons::link},          {QStringLiteral("file"), AppIcons::attachDocument},
        {QStringLiteral("email"), AppIcons::mailIcon},         {QStringLiteral("phone"), AppIcons::phoneIcon},
        {QStringLiteral("url"), AppIcons::globeIcon},
    };
    // An unknown type gets the same icon as a row made without one.
    return icons.value(type, AppIcons::postBold);
}

CrmValueLabel::CrmValueLabel(QWidget* parent) : QLabel(parent) {
    // One line cut at the row's end: a wrapping label costs a text layout per
    // width asked, and a page holds hundreds of them.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Values are shown literally, so one that looks like markup is not rendered as rich text.
    setTextFormat(Qt::PlainText);
}

// The colour goes to the three text roles that labels, inputs and buttons draw with, so one look
// fits each of them. The background is changed only when a base colour is given.
CrmTextLook CrmTextLook::of(const shared::TextStyle& style, QPalette palette, std::optional<QColor> base) {
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, style.color);
    if (base) palette.setColor(QPalette::Base, *base);
    return {style.font(), palette};
}

void CrmTextLook::applyTo(QWidget* widget) const {
    widget->setFont(font);
    widget->setPalette(palette);
}

// Asks for one line of height and no width for the text. The layout alone decides the width, so a
// long value can't widen the row and a new text does not change the hint.
QSize CrmValueLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize CrmValueLabel::minimumSizeHint() const { return sizeHint(); }

// Forgets the measured width, which belonged to the old text. The same text is skipped unless the
// label is still empty.
void CrmValueLabel::setFullText(const QString& text) {
    if (text == m_full && !QLabel::text().isEmpty()) return;
    m_full = text;
    m_fullWidth = -1;
    elide();
}

// Shows the whole text or a cut one, depending on the width. It runs again on each event that can
// change the answer: a new text, a resize, a show or a font change.
void CrmValueLabel::elide() {
    // A label not on screen, or not given a width by its layout yet (a child
    // starts 100 wide), holds the whole text and is cut once it shows: the
    // rows of a closed section or past its limit measure nothing.
    if (!isVisible() || !testAttribute(Qt::WA_Resized)) {
        if (QLabel::text() != m_full) QLabel::setText(m_full);
        return;
    }
    // The whole text's width is measured once per text and font; only a
    // narrower label cuts it.
    // A Latin text that would fit even in the font's widest letter is not
    // measured at all (other scripts may come from a wider fallback font).
    const bool surelyFits = m_full.size() * fontMetrics().maxWidth() <= width() &&
                            std::all_of(m_full.cbegin(), m_full.cend(), [](QChar c) { return c.unicode() < 0x0370; });
    // A negative width means not measured yet. For a text 140 wide, a label of 100 cuts it and a
    // later resize to 160 shows it whole, both from the one measurement.
    if (width() > 0 && !surelyFits && m_fullWidth < 0) m_fullWidth = fontMetrics().horizontalAdvance(m_full);
    const bool cut = width() > 0 && !surelyFits && m_fullWidth > width();
    const QString shown = cut ? fontMetrics().elidedText(m_full, Qt::ElideRight, width()) : m_full;
    if (shown != QLabel::text()) QLabel::setText(shown);
    // The tooltip carries the full text only while the label is cut.
    setToolTip(shown == m_full ? QString() : m_full);
}

void CrmValueLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

// Makes up for the cutting that was skipped while the label was hidden.
void CrmValueLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    elide();
}

void CrmValueLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cached width was measured in the old font.
        m_fullWidth = -1;
        elide();
    }
}

QLabel* CrmFieldRow::text(const std::optional<QString>& text, const QString& empty, QWidget* parent) {
    auto* label = new CrmValueLabel(parent);
    label->setObjectName(QStringLiteral("crmFieldValue"));
    setText(label, text, empty);
    return label;
}

// Shows the placeholder for a missing or blank text. The "blank" property remembers the style last
// applied; on a new label it is unset, so the first call always styles it. It takes any QLabel,
// but only a CrmValueLabel gets cut to its width.
void CrmFieldRow::setText(QLabel* label, const std::optional<QString>& text, const QString& empty) {
    const bool blank = !text || text->trimmed().isEmpty();
    // Restyled only when it turns from a value to the placeholder or back.
    const QVariant was = label->property("blank");
    if (!was.isValid() || was.toBool() != blank) {
        // The two looks, made once per screen scale.
        static qreal madeFor = -1;
        static CrmTextLook muted;
        static CrmTextLook shown;
        // The looks are shared by all labels and rebuilt when the scaled size of 14 differs from
        // the one they were made for; the initial -1 forces the first build.
        if (madeFor != units::sp(14)) {
            madeFor = units::sp(14);
            const QPalette labels = QApplication::palette(label);
            muted = CrmTextLook::of(TextStyles::regular.builder(madeFor, MiniAppColors::muted), labels);
            shown = CrmTextLook::of(TextStyles::medium.builder(madeFor, MiniAppColors::ink), labels);
        }
        (blank ? muted : shown).applyTo(label);
        label->setProperty("blank", blank);
    }
    const QString& shown = blank ? empty : *text;
    if (auto* value = qobject_cast<CrmValueLabel*>(label))
        value->setFullText(shown);
    else if (label->text() != shown)
        label->setText(shown);
}

// Builds the card from top to bottom, and the order matters: rows go in before the footer exists,
// the border is raised over everything, and the closing refresh sets what is visible. With a row
// maker the count comes from the caller, since there are no rows to count yet.
CrmFieldSection::CrmFieldSection(Args args, QWidget* parent)
    : QWidget(parent),
      m_rows(std::move(args.rows)),
      m_makeRows(std::move(args.makeRows)),
      m_count(m_makeRows ? args.count : int(m_rows.size())),
      m_expanded(args.expanded),
      m_showAll(args.showAll),
      m_limit(args.limit) {
    setObjectName(QStringLiteral("crmFieldSection"));
    auto* column = new QVBoxLayout(this);
    // The one-pixel margin leaves room for the border around the rows.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_column = column;

    m_header = new shared::TapArea(std::move(args.onToggle), this);
    m_header->setObjectName(QStringLiteral("crmFieldSectionHeader"));
    m_header->setFixedHeight(qRound(units::h(46)));
    m_header->setAutoFillBackground(true);
    QPalette headerPalette = m_header->palette();
    headerPalette.setColor(QPalette::Window, QColor::fromRgba(kHeaderFill));
    m_header->setPalette(headerPalette);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(qRound(units::w(14)), 0, qRound(units::w(14)), 0);
    head->setSpacing(qRound(units::w(8)));
    const QString title = args.title.trimmed().isEmpty() ? QStringLiteral("Other") : args.title;
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("crmFieldSectionTitle"));
    // title() reads the text back from this property, not from what the label displays.
    m_title->setProperty("fullText", title);
    m_title->setToolTip(title);
    m_title->setMinimumWidth(qRound(units::w(40)));
    // The title's own width is ignored, so a long title doesn't widen the card.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    TextStyles::bold.builder(units::sp(14), MiniAppColors::ink).applyTo(m_title);
    m_title->setText(title);
    head->addWidget(m_title, 1);
    m_countText = new QLabel(QString::number(m_count), m_header);
    m_countText->setObjectName(QStringLiteral("crmFieldSectionCount"));
    TextStyles::regular.builder(units::sp(12), MiniAppColors::muted).applyTo(m_countText);
    head->addWidget(m_countText);
    m_chevron = new CrmTurningChevron(MiniAppColors::muted, units::w(16), 200, m_header);
    head->addWidget(m_chevron);
    column->addWidget(m_header);

    // The footer is still null here, so place appends the rows right after the header.
    place(m_rows);

    m_footer = new shared::TapArea(std::move(args.onShowMore), this);
    m_footer->setObjectName(QStringLiteral("crmFieldSectionFooter"));
    // The extra pixel is the divider at the top of the footer.
    m_footer->setFixedHeight(qRound(units::h(44)) + 1);
    auto* foot = new QVBoxLayout(m_footer);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(0);
    foot->addWidget(divider(m_footer));
    auto* footRow = new QHBoxLayout;
    footRow->setSpacing(qRound(units::w(6)));
    footRow->addStretch();
    m_footerText = new QLabel(m_footer);
    m_footerText->setObjectName(QStringLiteral("crmFieldSectionFooterText"));
    TextStyles::bold.builder(units::sp(13), MiniAppColors::accent).applyTo(m_footerText);
    footRow->addWidget(m_footerText);
    m_footerArrow = new CrmTurningChevron(MiniAppColors::accent, units::w(14), 200, m_footer);
    footRow->addWidget(m_footerArrow);
    footRow->addStretch();
    foot->addLayout(footRow, 1);
    column->addWidget(m_footer);

    m_chevron->setTurn(m_expanded ? 0.5 : 0);
    // The border is in no layout; resizeEvent gives it the card's size.
    m_border = new CardBorder(this);
    m_border->raise();
    refresh();
}

// Adds exactly one entry to m_dividers per row, null for a row that draws its own line, so that
// refresh can walk rows and dividers by the same index. Rows placed later go before the footer:
// with the header at 0 and the footer at 1, a plain widget's line lands at 1, the widget at 2, and
// the footer moves to 3.
void CrmFieldSection::place(const QList<QWidget*>& rows) {
    // Above the footer, once there is one.
    int at = m_footer ? m_column->indexOf(m_footer) : m_column->count();
    for (QWidget* row : rows) {
        // A field row draws its own divider; any other row gets a line above it.
        if (auto* field = qobject_cast<CrmFieldRow*>(row)) {
            field->setDividerAbove(true);
            m_dividers << nullptr;
        } else {
            QWidget* line = divider(this);
            // Hidden until refresh shows it together with its row.
            line->hide();
            m_dividers << line;
            m_column->insertWidget(at++, line);
        }
        row->setParent(this);
        m_column->insertWidget(at++, row);
    }
}

// Leaves early when nothing changes, which matters because the listener on the shared set calls
// this for changes to other sections' keys too.
void CrmFieldSection::setExpanded(bool expanded) {
    if (expanded == m_expanded) return;
    m_expanded = expanded;
    m_chevron->turnTo(m_expanded ? 0.5 : 0);
    refresh();
}

qreal CrmFieldSection::chevronTurn() const { return m_chevron->turn(); }

void CrmFieldSection::setShowAll(bool showAll) {
    if (showAll == m_showAll) return;
    m_showAll = showAll;
    refresh();
}

QString CrmFieldSection::title() const { return m_title->property("fullText").toString(); }

QString CrmFieldSection::countText() const { return m_countText->text(); }

// Asks about visibility relative to the section, so the text is given even while the card itself
// is not on screen.
QString CrmFieldSection::footerText() const { return m_footer->isVisibleTo(this) ? m_footerText->text() : QString(); }

// With 8 rows and a limit of 5, a closed section shows 0, an open one 5, and one showing all 8.
int CrmFieldSection::shownRowCount() const {
    if (!m_expanded) return 0;
    return m_showAll ? rowCount() : qMin(rowCount(), m_limit);
}

// Applies the expanded and show-all flags to the rows, dividers and footer. Rows still to be made
// are made first, because the numbers below depend on how many there are.
void CrmFieldSection::refresh() {
    if (m_expanded && m_makeRows) {
        // First opened: its rows are made now, each with the record's latest value.
        const auto make = std::move(m_makeRows);
        // A moved-from function is not sure to be empty, so it is cleared by hand. This keeps the
        // rows from being made twice.
        m_makeRows = nullptr;
        QList<QWidget*> made = make();
        m_rows << made;
        // The number of rows really made replaces the count announced by the caller.
        m_count = int(m_rows.size());
        m_countText->setText(QString::number(m_count));
        place(made);
    }
    const int shown = shownRowCount();
    // Only what changes is shown or hidden: showing a widget lays it out at
    // once, even inside a card not on screen yet, and a card holds many rows.
    const auto showIf = [](QWidget* widget, bool visible) {
        // isHidden tells the widget's own state whatever its parents do, so it equals the wanted
        // visibility exactly when a change is due. Null dividers are skipped.
        if (widget && widget->isHidden() == visible) widget->setVisible(visible);
    };
    for (int i = 0; i < m_rows.size(); ++i) {
        showIf(m_rows[i], i < shown);
        showIf(m_dividers[i], i < shown);
    }
    // The footer depends on the limit and not on the show-all flag, so that "Show less" stays
    // within reach. With 8 rows and a limit of 5 it reads "Show more (3)".
    const bool footer = m_expanded && rowCount() > m_limit;
    m_footer->setVisible(footer);
    if (footer) {
        m_footerText->setText(m_showAll ? QStringLiteral("Show less")
                                        : QStringLiteral("Show more (%1)").arg(rowCount() - m_limit));
        m_footerArrow->setTurn(m_showAll ? 0.5 : 0);
    }
}

// Fills the card in white beneath its children, with the same corner radius as the mask and the
// border.
void CrmFieldSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal radius = units::r(14);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void CrmFieldSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rows are cut to the card's corners, and the border drawn over them.
    const qreal radius = units::r(14);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    // The mask clips the child widgets as well, which painting a rounded background alone would
    // not do. It has to be rebuilt for each new size.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    m_border->setGeometry(rect());
    // Rows made after the constructor are newer children and would lie above the border, so it is
    // raised again.
    m_border->raise();
}

}  // namespace crm
