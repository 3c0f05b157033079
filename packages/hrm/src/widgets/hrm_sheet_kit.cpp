#include "hrm/widgets/hrm_sheet_kit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "shared/icons/app_icons.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace hrm {

using shared::MiniAppColors;
using shared::MiniAppText;
namespace units = shared::units;

namespace {

constexpr char kFlexible[] = "hrmSheetFlexible";

int px(qreal n) { return qRound(n); }

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("sheetFieldLabel"));
    MiniAppText::small({.color = MiniAppColors::ink, .weight = 600}).applyTo(label);
    return label;
}

// The 46-high outlined box of a picker field: paints its text and icon itself.
class FieldBox : public QAbstractButton {
public:
    explicit FieldBox(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("sheetFieldBox"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(px(units::h(46)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QString shown;
    bool placeholder = true;
    bool trailingRoom = false;  // a clear button sits over the right end
    QWidget* trailing = nullptr;

    QSize sizeHint() const override { return {px(units::w(120)), px(units::h(46))}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = units::r(12);
        p.setPen(QPen(MiniAppColors::border, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, radius, radius);
        const qreal side = units::w(14);
        const qreal icon = units::h(20);
        const QRectF iconBox(width() - side - icon, (height() - icon) / 2, icon, icon);
        if (!trailingRoom)
            shared::AppIcons::taskChevronDown({.color = MiniAppColors::muted, .width = icon}).paint(p, iconBox);
        const auto style = placeholder ? MiniAppText::body({.color = MiniAppColors::muted})
                                       : MiniAppText::body({.color = MiniAppColors::ink});
        p.setFont(style.font());
        p.setPen(style.style.color);
        const QRectF textBox(side, 0, iconBox.left() - side - units::w(8), height());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(shown, Qt::ElideRight, int(textBox.width())));
        if (hasFocus()) shared::paintFocusRing(p, rect(), radius);
    }
    void resizeEvent(QResizeEvent*) override { placeTrailing(); }

public:
    void placeTrailing() {
        if (!trailing) return;
        trailing->move(std::max(0, width() - trailing->width() - int(units::w(8))),
                       (height() - trailing->height()) / 2);
    }
};

// The grab handle of a bottom sheet.
class GrabHandle : public QWidget {
public:
    explicit GrabHandle(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("sheetGrabHandle"));
        setFixedHeight(px(units::h(20)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(MiniAppColors::border);
        const QSizeF bar(units::w(40), units::h(4));
        p.drawRoundedRect(QRectF((width() - bar.width()) / 2, units::h(10), bar.width(), bar.height()),
                          bar.height() / 2, bar.height() / 2);
    }
};

}  // namespace

// ---- HrmSheetFrame ----

HrmSheetFrame::HrmSheetFrame(const QString& title, QList<QWidget*> children, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hrmSheetFrame"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(units::w(20)), 0, px(units::w(20)), px(units::h(16)));
    column->setSpacing(px(units::h(12)));
    m_handle = new GrabHandle(this);
    column->addWidget(m_handle);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setWordWrap(true);
    shared::TextStyles::black.style({.color = MiniAppColors::ink, .size = 19}).applyTo(m_title);
    column->addSpacing(px(units::h(4)));
    column->addWidget(m_title);
    addChildren(std::move(children));
}

void HrmSheetFrame::addChildren(QList<QWidget*> children) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (QWidget* child : children) {
        child->setParent(this);
        const bool flex = child->property(kFlexible).toBool();
        column->addWidget(child, flex ? 1 : 0);
    }
}

QWidget* HrmSheetFrame::flexible(QWidget* child) {
    child->setProperty(kFlexible, true);
    child->setMinimumHeight(0);
    return child;
}

void HrmSheetFrame::showEvent(QShowEvent*) {
    // Inside the desktop dialog the sheet is a card of its own: no handle.
    m_handle->setVisible(!shared::DesktopSheetDialog::isShown(this));
    layout()->setContentsMargins(px(units::w(20)), m_handle->isVisible() ? 0 : px(units::h(20)), px(units::w(20)),
                                 px(units::h(16)));
}

int HrmSheetFrame::heightLimit() const {
    const QWidget* holder = window();
    const int room = holder && holder != this ? holder->height() : QWIDGETSIZE_MAX;
    return room == QWIDGETSIZE_MAX ? room : int(room * kHeightShare);
}

int HrmSheetFrame::heightForWidth(int width) const {
    const int wanted =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    return std::min(wanted, heightLimit());
}

QSize HrmSheetFrame::sizeHint() const {
    const QSize hint = layout()->totalSizeHint();
    return {hint.width(), std::min(hint.height(), heightLimit())};
}

void HrmSheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = units::r(20);
    // A bottom sheet's lower rounding runs off the frame's edge; the card of
    // the desktop dialog (no handle) is rounded all round.
    const bool card = !m_handle->isVisibleTo(this);
    path.addRoundedRect(card ? QRectF(rect()) : QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    p.setClipRect(rect());
    p.fillPath(path, Qt::white);
}

// ---- HrmSheetField ----

HrmSheetField::HrmSheetField(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("hrmSheetField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(units::h(6)));
    m_label = fieldLabel(m_args.label, this);
    column->addWidget(m_label);
    auto* box = new FieldBox(this);
    m_box = box;
    m_box->setAccessibleName(m_args.label);
    connect(m_box, &QAbstractButton::clicked, this, [this] {
        if (m_args.onTap) m_args.onTap();
    });
    column->addWidget(m_box);
    if (m_args.onClear) {
        m_clear = new shared::MiniAppIconButton(shared::AppIcons::taskClose, m_box);
        m_clear->setObjectName(QStringLiteral("sheetFieldClear"));
        m_clear->setAccessibleName(QStringLiteral("Clear"));
        m_clear->setOnTap([this] {
            if (m_args.onClear) m_args.onClear();
        });
    }
    refresh();
}

void HrmSheetField::setValue(const std::optional<QString>& value) {
    m_args.value = value;
    refresh();
}

QString HrmSheetField::shownText() const { return m_args.value.value_or(m_args.placeholder); }

void HrmSheetField::refresh() {
    auto* box = static_cast<FieldBox*>(m_box);
    box->shown = shownText();
    box->placeholder = !m_args.value.has_value();
    const bool clearable = m_clear && m_args.value.has_value();
    box->trailingRoom = clearable;
    if (m_clear) {
        box->trailing = m_clear;
        m_clear->setVisible(clearable);
        box->placeTrailing();
    }
    m_box->update();
}

// ---- HrmSheetTextField ----

HrmSheetTextField::HrmSheetTextField(const QString& label, const QString& hint, int maxLines, QWidget* parent)
    : QWidget(parent), m_maxLines(std::max(1, maxLines)) {
    setObjectName(QStringLiteral("hrmSheetTextField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(units::h(6)));
    m_label = fieldLabel(label, this);
    column->addWidget(m_label);
    const auto style = MiniAppText::body({.color = MiniAppColors::ink});
    if (m_maxLines == 1) {
        m_line = new QLineEdit(this);
        m_line->setPlaceholderText(hint);
        m_line->setFixedHeight(px(units::h(46)));
        style.applyTo(m_line);
        m_line->installEventFilter(this);
        connect(m_line, &QLineEdit::textChanged, this, &HrmSheetTextField::textChanged);
        column->addWidget(m_line);
    } else {
        m_edit = new QPlainTextEdit(this);
        m_edit->setPlaceholderText(hint);
        m_edit->setTabChangesFocus(true);
        m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        style.applyTo(m_edit);
        m_edit->installEventFilter(this);
        connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
            fitHeight();
            emit textChanged(m_edit->toPlainText());
        });
        column->addWidget(m_edit);
        fitHeight();
    }
    restyle(false);
}

QString HrmSheetTextField::text() const { return m_line ? m_line->text() : m_edit->toPlainText(); }

void HrmSheetTextField::setText(const QString& text) {
    if (m_line)
        m_line->setText(text);
    else
        m_edit->setPlainText(text);
}

QWidget* HrmSheetTextField::input() const {
    if (m_line) return m_line;
    return m_edit;
}

void HrmSheetTextField::fitHeight() {
    if (!m_edit) return;
    // One line at least, and up to maxLines lines as the text wraps.
    const QFontMetrics metrics(m_edit->font());
    int lines = 0;
    const int width = std::max(1, m_edit->viewport()->width());
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next()) {
        const int advance = metrics.horizontalAdvance(block.text());
        lines += std::max(1, (advance + width - 1) / width);
    }
    lines = std::clamp(lines, 1, m_maxLines);
    const int padding = px(units::h(12)) * 2;
    m_edit->setFixedHeight(std::max(px(units::h(46)), lines * metrics.lineSpacing() + padding));
}

bool HrmSheetTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input()) {
        if (event->type() == QEvent::FocusIn) restyle(true);
        if (event->type() == QEvent::FocusOut) restyle(false);
        if (event->type() == QEvent::Resize) fitHeight();
    }
    return QWidget::eventFilter(watched, event);
}

void HrmSheetTextField::restyle(bool focused) {
    const QString border = focused ? QStringLiteral("1.5px solid %1").arg(MiniAppColors::accent.name())
                                   : QStringLiteral("1px solid %1").arg(MiniAppColors::border.name());
    const int pad = px(units::w(14));
    const QString sheet = QStringLiteral(
                              "%1 { background: white; border: %2; border-radius: %3px; padding: 0 %4px;"
                              " color: %5; }")
                              .arg(m_line ? QStringLiteral("QLineEdit") : QStringLiteral("QPlainTextEdit"), border)
                              .arg(px(units::r(12)))
                              .arg(m_line ? pad : px(units::w(10)))
                              .arg(MiniAppColors::ink.name());
    input()->setStyleSheet(sheet);
}

// ---- HrmSheetButton ----

HrmSheetButton::HrmSheetButton(const QString& label, QColor color, std::function<void()> onPressed, QWidget* parent)
    : QPushButton(label, parent), m_color(color) {
    setObjectName(QStringLiteral("hrmSheetButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(px(units::h(48)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(shared::TextStyles::bold.style({.size = 15}).font());
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onPressed && !m_busy) m_onPressed();
    });
    setOnPressed(std::move(onPressed));
}

void HrmSheetButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    setEnabled(bool(m_onPressed));
    update();
}

QColor HrmSheetButton::fillColor() const {
    if (m_outlined) return Qt::white;
    return isEnabled() ? m_color : MiniAppColors::inactive;
}
QColor HrmSheetButton::labelColor() const {
    if (!isEnabled()) return MiniAppColors::muted;
    return m_outlined ? m_color : QColor(Qt::white);
}

void HrmSheetButton::setIcons(shared::IconBuilder leading, shared::IconBuilder trailing) {
    m_leading = leading;
    m_trailing = trailing;
    updateGeometry();
    update();
}

void HrmSheetButton::setOutlined(bool outlined) {
    m_outlined = outlined;
    update();
}

namespace {
qreal buttonIcon() { return units::h(18); }
qreal buttonGap() { return units::w(6); }
}  // namespace

void HrmSheetButton::setBusy(bool busy) {
    if (m_busy == busy) return;
    m_busy = busy;
    if (busy && !m_spin) {
        m_spin = new QTimer(this);
        m_spin->setInterval(40);
        connect(m_spin, &QTimer::timeout, this, [this] {
            m_turn = (m_turn + 24) % 360;
            update();
        });
    }
    if (m_spin) busy ? m_spin->start() : m_spin->stop();
    update();
}

QSize HrmSheetButton::sizeHint() const {
    qreal icons = 0;
    if (m_leading) icons += buttonIcon() + buttonGap();
    if (m_trailing) icons += buttonIcon() + buttonGap();
    return {fontMetrics().horizontalAdvance(text()) + int(std::ceil(icons)) + px(units::w(32)), height()};
}

void HrmSheetButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = units::r(14);
    QColor fill = fillColor();
    if (isDown()) fill = fill.darker(m_outlined ? 104 : 110);
    if (m_outlined) {
        p.setPen(QPen(isEnabled() ? m_color : MiniAppColors::border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    if (m_busy) {
        const qreal d = units::h(18);
        const QRectF arc((width() - d) / 2, (height() - d) / 2, d, d);
        p.setPen(QPen(labelColor(), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(arc, -m_turn * 16, 270 * 16);
    } else {
        // The icons and the label, centred together; the label is cut when
        // the button is too narrow for them.
        const qreal icon = buttonIcon();
        const qreal gap = buttonGap();
        const qreal icons = (m_leading ? icon + gap : 0) + (m_trailing ? icon + gap : 0);
        const qreal room = std::max<qreal>(0, width() - px(units::w(24)) - icons);
        const QString label = fontMetrics().elidedText(text(), Qt::ElideRight, int(room));
        const qreal labelWidth = fontMetrics().horizontalAdvance(label);
        qreal x = (width() - labelWidth - icons) / 2;
        const QColor ink = labelColor();
        const qreal iconTop = (height() - icon) / 2;
        if (m_leading) {
            m_leading({.color = ink, .width = icon}).paint(p, QRectF(x, iconTop, icon, icon));
            x += icon + gap;
        }
        p.setPen(ink);
        p.setFont(font());
        p.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
        x += labelWidth + gap;
        if (m_trailing) m_trailing({.color = ink, .width = icon}).paint(p, QRectF(x, iconTop, icon, icon));
    }
    if (hasFocus()) shared::paintFocusRing(p, rect(), radius);
}

// ---- HrmFilterChip ----

HrmFilterChip::HrmFilterChip(Args args, QWidget* parent) : QAbstractButton(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("hrmFilterChip"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(MiniAppText::small({.weight = 600}).font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_args.label);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_args.onTap) m_args.onTap();
    });
}

void HrmFilterChip::setLabel(const QString& label) {
    if (label == m_args.label) return;
    m_args.label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void HrmFilterChip::setActive(bool active) {
    if (active == m_args.active) return;
    m_args.active = active;
    update();
}

qreal HrmFilterChip::iconSize() const { return units::h(16); }

qreal HrmFilterChip::contentWidth() const {
    const qreal gap = units::w(6);
    // A little room beyond the text's advance, so that the label is never cut by rounding.
    qreal w = units::w(12) * 2 + fontMetrics().horizontalAdvance(m_args.label) + 2;
    if (m_args.leadingIcon) w += iconSize() + gap;
    if (m_args.trailingIcon) w += iconSize() + gap;
    return w;
}

QSize HrmFilterChip::sizeHint() const {
    return {int(std::ceil(std::min(contentWidth(), units::w(kMaxWidth)))), px(units::h(kHeight))};
}

QColor HrmFilterChip::inkColor() const { return m_args.active ? MiniAppColors::accentInk : MiniAppColors::ink; }
QColor HrmFilterChip::fillColor() const { return m_args.active ? MiniAppColors::accentSoft : QColor(Qt::white); }

QString HrmFilterChip::shownLabel() const {
    const qreal gap = units::w(6);
    qreal room = width() - units::w(12) * 2;
    if (m_args.leadingIcon) room -= iconSize() + gap;
    if (m_args.trailingIcon) room -= iconSize() + gap;
    return fontMetrics().elidedText(m_args.label, Qt::ElideRight, int(std::max<qreal>(0, room)));
}

void HrmFilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    p.setPen(QPen(m_args.active ? MiniAppColors::accentBorder : MiniAppColors::border, 1));
    p.setBrush(isDown() ? fillColor().darker(104) : fillColor());
    p.drawRoundedRect(box, radius, radius);
    const QColor ink = inkColor();
    const qreal icon = iconSize();
    const qreal gap = units::w(6);
    qreal x = units::w(12);
    const qreal iconTop = (height() - icon) / 2;
    if (m_args.leadingIcon) {
        m_args.leadingIcon({.color = ink, .width = icon}).paint(p, QRectF(x, iconTop, icon, icon));
        x += icon + gap;
    }
    const QString label = shownLabel();
    const qreal labelWidth = fontMetrics().horizontalAdvance(label);
    p.setPen(ink);
    p.setFont(font());
    p.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    x += labelWidth + gap;
    if (m_args.trailingIcon)
        m_args.trailingIcon({.color = ink, .width = icon}).paint(p, QRectF(x, iconTop, icon, icon));
    if (hasFocus()) shared::paintFocusRing(p, rect(), radius);
}

}  // namespace hrm
