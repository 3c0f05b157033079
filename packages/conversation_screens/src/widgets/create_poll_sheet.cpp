/*
 * Builds the form for a new poll and hands the finished draft to a callback. The form's state
 * lives in a few flags, the chosen closing time and the ordered list of option rows; handlers
 * change that state and then call refresh(), which brings the controls in line with it. The
 * header, body and footer must exist before the first refresh. Publishing is a coroutine that
 * marks the sheet busy, which locks the form's fields, and afterwards either closes the sheet or
 * unlocks it for another try.
 */
#include "conversation_screens/widgets/create_poll_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "painted_card.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/vector_icon.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace conversation {

namespace create_poll_sheet_parts {

constexpr QColor kLight = shared::argb(0xFFD1D5DB);
constexpr QColor kFaint = cards::kBorder;
constexpr QColor kRed = shared::argb(0xFFDC2626);

QFont textFont(int weight, qreal pixels) { return shared::FontFamily(weight).builder(pixels, cards::kDark).font(); }

QLabel* textLabel(const QString& text, int weight, qreal size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(textFont(weight, size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(shared::cssColor(color)));
    label->setWordWrap(true);
    return label;
}

// Renders separate pixmaps for the normal and the disabled state, so a button's icon turns pale
// through setEnabled() alone, with no further code in refresh().
QIcon iconOf(const QString& file, qreal size) {
    QIcon icon;
    icon.addPixmap(shared::VectorIcon(QStringLiteral("icons/") + file, cards::kDark, size).pixmap(2), QIcon::Normal);
    icon.addPixmap(shared::VectorIcon(QStringLiteral("icons/") + file, kLight, size).pixmap(2), QIcon::Disabled);
    return icon;
}

// The type is the widget's class name, used as the style sheet selector; a name that doesn't match
// the widget leaves it unstyled. One arg() call fills all the places, so the inserted texts are
// not searched for placeholders again.
QString fieldStyle(const char* type) {
    return QStringLiteral(
               "%1 { background: white; color: %2; border: 1px solid %3; border-radius: 8px; padding: 8px 10px; }"
               "%1:focus { border: 1.5px solid %4; }"
               "%1:disabled { border: 1px solid %5; color: %6; }")
        .arg(QLatin1String(type), shared::cssColor(cards::kDark), shared::cssColor(kLight),
             shared::cssColor(cards::kAccent), shared::cssColor(kFaint), shared::cssColor(cards::kGrey));
}

// The header's title: at most two lines, the second ending in an ellipsis when cut.
class SheetTitle : public QLabel {
public:
    SheetTitle(QString text, QWidget* parent) : QLabel(parent), m_full(std::move(text)) {
        setWordWrap(true);
        setText(m_full);
    }

protected:
    // Elides from the full text each time, so a title cut at a narrow width grows back when the
    // sheet widens. The text is set only when it differs, since setting it asks for a new layout,
    // which could lead back here.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QString shown = elided(width());
        if (shown != text()) setText(shown);
    }

private:
    // Lays out the whole text at this width to count its lines and find where the second one
    // starts. If lines start at characters 0, 14 and 30, the first 14 characters stay as they are
    // and everything from 14 on is elided into one line. Before the label has a width, the full
    // text is returned.
    QString elided(int width) const {
        if (width <= 0) return m_full;
        QTextLayout layout(m_full, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int secondStart = -1;
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (++lines == 2) secondStart = line.textStart();
        }
        layout.endLayout();
        if (lines <= 2) return m_full;
        const QString second = QFontMetrics(font()).elidedText(m_full.mid(secondStart), Qt::ElideRight, width);
        return m_full.left(secondStart) + second;
    }

    QString m_full;
};

// A widget that takes a tap anywhere on it (a toggle row flips its flag).
class TapRow : public QWidget {
public:
    TapRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on release, and only inside the widget, so a press can be called off by dragging away.
    // The callback is called without a check and must not be empty.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled()) m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The add button: a plus and its text in a dashed rounded frame.
class AddOptionButton : public TapRow {
public:
    AddOptionButton(std::function<void()> onTap, QWidget* parent) : TapRow(std::move(onTap), parent) {
        setFixedHeight(44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Dashes 5 long every 9 pixels, from the start of the contour.
        QPen pen(kLight, 1);
        // Dash lengths are multiples of the pen's width, so these are pixels only while the pen is
        // 1 wide.
        pen.setDashPattern({5, 4});
        p.setPen(pen);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QString text = shared::tr(QStringLiteral("poll_add_option"));
        const QFont font = textFont(500, 14);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
        // Centres the 18 pixel icon, the gap of 8 and the text as one group. With a width of 300
        // and a text of 74, the icon starts at 100 and the text at 126. The text's box is 2 pixels
        // wider than measured, so that rounding doesn't clip the last letter.
        const qreal left = (width() - 18 - 8 - textWidth) / 2;
        shared::VectorIcon(QStringLiteral("icons/plus_icon.svg"), isEnabled() ? cards::kAccent : kLight, 18)
            .paint(p, QRectF(left, (height() - 18) / 2.0, 18, 18));
        p.setPen(isEnabled() ? cards::kAccent : cards::kGrey);
        p.setFont(font);
        p.drawText(QRectF(left + 26, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
};

// The publish button: the accent (faded while publishing is impossible) and
// its text, or a turning spinner while busy.
class PublishButton : public QPushButton {
public:
    explicit PublishButton(QWidget* parent) : QPushButton(parent) {
        setFixedHeight(40);
        setCursor(Qt::PointingHandCursor);
        m_spin.setStartValue(0.0);
        m_spin.setEndValue(360.0);
        m_spin.setDuration(900);
        // A loop count of -1 runs until stop() is called, and each step repaints the button.
        m_spin.setLoopCount(-1);
        QObject::connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    // refresh() calls this every time it runs, often with an unchanged value; stopping an
    // animation that isn't running does nothing.
    void setBusy(bool busy) {
        m_busy = busy;
        if (busy) {
            shared::motion::startLoop(m_spin);
        } else {
            m_spin.stop();
        }
        update();
    }
    // Measures with the font that paintEvent() draws with, not with the button's own font, and
    // adds 20 pixels on either side. A change to one of the two fonts must be made to the other as
    // well.
    QSize sizeHint() const override {
        return QSize(int(QFontMetricsF(textFont(700, 15)).horizontalAdvance(text())) + 40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = cards::kAccent;
        // A busy button is disabled too, because canPublish() is false then, but it keeps the full
        // accent behind the spinner.
        if (!isEnabled() && !m_busy) fill.setAlphaF(0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        if (m_busy) {
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            const QRectF ring(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise, so the minus sign
            // turns the spinner clockwise: a value of 90 starts the arc at -1440. The arc covers
            // three quarters of the ring.
            p.drawArc(ring, int(-m_spin.currentValue().toReal() * 16), 270 * 16);
            return;
        }
        p.setPen(Qt::white);
        p.setFont(textFont(700, 15));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_busy = false;
    QVariantAnimation m_spin;
};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(shared::cssColor(kFaint)));
    return line;
}

}  // namespace create_poll_sheet_parts

// publish() adds this to the current time in seconds; the day, for example, counts 86400.
std::chrono::seconds closeAfterDuration(CloseAfter choice) {
    switch (choice) {
        case CloseAfter::hour: return std::chrono::hours(1);
        case CloseAfter::day: return std::chrono::hours(24);
        case CloseAfter::threeDays: return std::chrono::hours(72);
        case CloseAfter::week: return std::chrono::hours(24 * 7);
    }
    return {};
}

// The key serves twice: as the translation key of the chip's text and as the ending of its object
// name in buildCloseAfterPicker(). Changing one changes both.
QString closeAfterLabelKey(CloseAfter choice) {
    switch (choice) {
        case CloseAfter::hour: return QStringLiteral("poll_close_1h");
        case CloseAfter::day: return QStringLiteral("poll_close_1d");
        case CloseAfter::threeDays: return QStringLiteral("poll_close_3d");
        case CloseAfter::week: return QStringLiteral("poll_close_1w");
    }
    return {};
}

CreatePollSheet::CreatePollSheet(QString title, OnCreate onCreate, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_onCreate(std::move(onCreate)), m_close(std::move(close)) {
    using namespace create_poll_sheet_parts;
    // With a fallback in place, the buttons and publish() can call m_close without checking it.
    if (!m_close) m_close = [this] { shared::AppRouter::pop(this); };
    setObjectName(QStringLiteral("createPollSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_handle = new QWidget(this);
    m_handle->setFixedSize(36, 5);
    m_handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(shared::cssColor(kLight)));
    column->addSpacing(8);
    column->addWidget(m_handle, 0, Qt::AlignHCenter);
    column->addWidget(buildHeader(m_title));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A click on a button of the form leaves the focus where it was.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildBody());
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    column->addWidget(scroll, 1);
    column->addWidget(buildFooter());
    // The first options come after all three builders, because addOption() ends in refresh(),
    // which touches the question, the toggles, the chips and the footer's buttons.
    addOption();
    addOption();
    refresh();
}

QWidget* CreatePollSheet::buildHeader(const QString& title) {
    using namespace create_poll_sheet_parts;
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 8, 4);
    auto* label = new SheetTitle(shared::tr(QStringLiteral("new_poll_in"), {title}), header);
    // The font must be set before the first layout: SheetTitle cuts its text on a resize, and a
    // later change of font alone wouldn't measure it again.
    label->setFont(textFont(700, 18));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(shared::cssColor(cards::kDark)));
    label->setObjectName(QStringLiteral("pollSheetTitle"));
    row->addWidget(label, 1);
    m_closeButton = new QToolButton(header);
    m_closeButton->setObjectName(QStringLiteral("pollSheetClose"));
    m_closeButton->setFixedSize(44, 44);
    m_closeButton->setIcon(iconOf(QStringLiteral("close_thin.svg"), 20));
    m_closeButton->setIconSize(QSize(20, 20));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    // This button has no busy check, so the sheet can be closed while a poll is being published;
    // publish() looks for that once its callback returns.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { m_close(); });
    row->addWidget(m_closeButton, 0, Qt::AlignTop);
    return header;
}

// The body is created without a parent; the scroll area takes ownership in setWidget().
QWidget* CreatePollSheet::buildBody() {
    using namespace create_poll_sheet_parts;
    auto* body = new QWidget;
    body->setStyleSheet(QStringLiteral("background: white;"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(0);
    // The label mixes two colours through rich text, so the translation is escaped; otherwise a
    // '<' in it would be read as markup.
    const auto requiredLabel = [body](const char* key) {
        auto* label = new QLabel(body);
        label->setTextFormat(Qt::RichText);
        label->setFont(textFont(600, 14));
        label->setText(QStringLiteral("<span style='color:%1'>* </span><span style='color:%2'>%3</span>")
                           .arg(kRed.name(), cards::kDark.name(), shared::tr(QLatin1String(key)).toHtmlEscaped()));
        return label;
    };
    column->addWidget(requiredLabel("poll_question"));
    column->addSpacing(8);
    m_question = new QPlainTextEdit(body);
    m_question->setObjectName(QStringLiteral("pollQuestion"));
    m_question->setPlaceholderText(shared::tr(QStringLiteral("poll_question_hint")));
    m_question->setFont(textFont(400, 15));
    m_question->setStyleSheet(fieldStyle("QPlainTextEdit"));
    m_question->setTabChangesFocus(true);
    m_question->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_question->installEventFilter(this);
    connect(m_question, &QPlainTextEdit::textChanged, this, [this] {
        // The edit has no length limit of its own, so the text is cut after the change. The cut
        // falls at the end: typing in the middle of a full question drops its last character.
        // Lengths count UTF-16 units, here and in the counter.
        const QString text = m_question->toPlainText();
        if (text.size() > maxQuestion) {
            // Typing and pasting stop at the limit.
            QTextCursor cursor = m_question->textCursor();
            // The position is read before setPlainText(), which sends the cursor to the start, and
            // is held within the shortened text. With a limit of 300, a cursor at 310 after a
            // paste ends up at 300.
            const int position = qMin(cursor.position(), maxQuestion);
            // Without the block, setPlainText() would call this handler again from within itself.
            // The refresh after the cut still brings the counter and the height up to date.
            const QSignalBlocker block(m_question);
            m_question->setPlainText(text.left(maxQuestion));
            cursor = m_question->textCursor();
            cursor.setPosition(position);
            m_question->setTextCursor(cursor);
        }
        refresh();
    });
    column->addWidget(m_question);
    m_counter = textLabel(QString(), 400, 12, cards::kGrey, body);
    m_counter->setObjectName(QStringLiteral("pollQuestionCounter"));
    m_counter->setAlignment(Qt::AlignRight);
    column->addSpacing(4);
    column->addWidget(m_counter);
    column->addSpacing(12);
    column->addWidget(requiredLabel("poll_options"));
    column->addSpacing(8);
    auto* options = new QWidget(body);
    m_optionsLayout = new QVBoxLayout(options);
    m_optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_optionsLayout->setSpacing(8);
    column->addWidget(options);
    m_add = new AddOptionButton([this] { addOption(); }, body);
    m_add->setObjectName(QStringLiteral("pollAddOption"));
    column->addSpacing(10);
    column->addWidget(m_add);
    column->addSpacing(10);
    column->addWidget(textLabel(shared::tr(QStringLiteral("poll_options_range")), 400, 13, cards::kGrey, body));
    column->addSpacing(12);
    column->addWidget(divider(body));
    column->addWidget(buildToggleRow(QStringLiteral("poll_anonymous_title"),
                                     QStringLiteral("poll_anonymous_description"), &m_anonymous));
    column->addWidget(divider(body));
    column->addWidget(buildToggleRow(QStringLiteral("poll_multiple_title"), QStringLiteral("poll_multiple_description"),
                                     &m_multiple));
    column->addWidget(divider(body));
    column->addWidget(buildToggleRow(QStringLiteral("poll_close_automatically"), QString(), &m_closeAutomatically));
    column->addWidget(buildCloseAfterPicker());
    column->addStretch(1);
    return body;
}

// The flag is a pointer to a member of this sheet and is shared by the row, the switch and
// m_toggles. A tap on the row flips the flag and refresh() passes it on to the switch; a change of
// the switch itself is written straight to the flag. The row gets its parent when buildBody() adds
// it to the layout.
QWidget* CreatePollSheet::buildToggleRow(const QString& titleKey, const QString& descriptionKey, bool* flag) {
    using namespace create_poll_sheet_parts;
    auto* row = new TapRow([this, flag] { flip(flag); }, nullptr);
    row->setObjectName(QStringLiteral("pollToggle_") + titleKey);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(shared::tr(titleKey), 500, 15, cards::kDark, row));
    if (!descriptionKey.isEmpty()) texts->addWidget(textLabel(shared::tr(descriptionKey), 400, 13, cards::kGrey, row));
    line->addLayout(texts, 1);
    auto* toggle = new shared::AnimatedSwitch(*flag, {QSizeF(44, 26), 13, cards::kAccent, kLight}, row);
    connect(toggle, &shared::AnimatedSwitch::toggled, this, [this, flag, toggle](bool value) {
        // While publishing, the switch is put back to the flag, so the form keeps showing what was
        // sent.
        if (m_busy) {
            toggle->setValue(*flag);
            return;
        }
        *flag = value;
        refresh();
    });
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    m_toggles << ToggleRow{titleKey, row, toggle, flag};
    return row;
}

QWidget* CreatePollSheet::buildCloseAfterPicker() {
    using namespace create_poll_sheet_parts;
    m_picker = new QWidget;
    m_picker->setObjectName(QStringLiteral("pollCloseAfter"));
    auto* column = new QVBoxLayout(m_picker);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(8);
    column->addWidget(textLabel(shared::tr(QStringLiteral("poll_close_after")), 400, 13, cards::kGrey, m_picker));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const CloseAfter choice : kCloseAfterChoices) {
        auto* chip = new QPushButton(shared::tr(closeAfterLabelKey(choice)), m_picker);
        chip->setObjectName(QStringLiteral("pollChip_") + closeAfterLabelKey(choice));
        chip->setFont(textFont(500, 13));
        chip->setFixedHeight(34);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, choice] { chooseCloseAfter(choice); });
        auto* look = new QVariantAnimation(chip);
        look->setDuration(shared::motion::duration(chipLookMs));
        look->setStartValue(0.0);
        // The end value doubles as a record of which look the chip is heading for, and refresh()
        // compares against it. Zero is the unchosen look and one the chosen look.
        look->setEndValue(0.0);
        connect(look, &QVariantAnimation::valueChanged, chip,
                [this, chip](const QVariant& value) { paintChip(chip, value.toReal()); });
        m_chipLooks.insert(chip, look);
        // The animation hasn't run yet, so the unchosen look is painted by hand.
        paintChip(chip, 0);
        chips->addWidget(chip);
        m_chips.append({choice, chip});
    }
    chips->addStretch(1);
    column->addLayout(chips);
    return m_picker;
}

QWidget* CreatePollSheet::buildFooter() {
    using namespace create_poll_sheet_parts;
    auto* footer = new QWidget(this);
    footer->setStyleSheet(QStringLiteral("background: white;"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 10, 20, 16);
    row->setSpacing(10);
    row->addStretch(1);
    m_cancel = new QPushButton(shared::tr(QStringLiteral("cancel")), footer);
    m_cancel->setObjectName(QStringLiteral("pollCancel"));
    m_cancel->setFont(textFont(600, 15));
    m_cancel->setFixedHeight(40);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2; "
                       "border-radius: 10px; padding: 0 18px; }"
                       "QPushButton:disabled { color: %3; }")
            .arg(shared::cssColor(cards::kDark), shared::cssColor(kLight), shared::cssColor(cards::kGrey)));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_busy) m_close();
    });
    row->addWidget(m_cancel);
    m_publish = new PublishButton(footer);
    m_publish->setObjectName(QStringLiteral("pollPublish"));
    m_publish->setText(shared::tr(QStringLiteral("publish_poll")));
    // Fixed after the text is set, as the hint depends on it. The width then holds while the
    // spinner stands in for the text.
    m_publish->setMinimumWidth(m_publish->sizeHint().width());
    connect(m_publish, &QPushButton::clicked, this,
            [this] { common::detach(publish(), QStringLiteral("publish a poll")); });
    row->addWidget(m_publish);
    return footer;
}

// Finds a row by its title's translation key, and gives null for a key that no row has.
QWidget* CreatePollSheet::toggleRow(const QString& titleKey) const {
    for (const ToggleRow& t : m_toggles)
        if (t.titleKey == titleKey) return t.row;
    return nullptr;
}

QWidget* CreatePollSheet::closeAfterChip(CloseAfter choice) const {
    for (const auto& [c, chip] : m_chips)
        if (c == choice) return chip;
    return nullptr;
}

void CreatePollSheet::addOption() {
    using namespace create_poll_sheet_parts;
    // The limit and the busy state are checked here as well as through the button's state, so a
    // direct call cannot get past them.
    if (m_busy || m_options.size() >= maxOptions) return;
    OptionField option;
    option.row = new QWidget;
    auto* line = new QHBoxLayout(option.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    option.field = new QLineEdit(option.row);
    option.field->setMaxLength(maxOption);
    option.field->setFont(textFont(400, 15));
    option.field->setStyleSheet(fieldStyle("QLineEdit"));
    option.field->setMinimumHeight(44);
    line->addWidget(option.field, 1);
    line->addSpacing(4);
    // The helper reads option.row when called, so the row has to exist before the first button is
    // made.
    const auto button = [&option](const QString& icon) {
        auto* b = new QToolButton(option.row);
        b->setFixedSize(32, 44);
        b->setIcon(iconOf(icon, 18));
        b->setIconSize(QSize(18, 18));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    option.up = button(QStringLiteral("chevron_up.svg"));
    option.down = button(QStringLiteral("chevron_down.svg"));
    option.remove = button(QStringLiteral("close_thin.svg"));
    line->addWidget(option.up);
    line->addWidget(option.down);
    line->addWidget(option.remove);
    // The handlers capture the row, not its index, because moving and removing options changes the
    // indices. Each handler looks up the row's current place when it runs.
    QWidget* row = option.row;
    connect(option.field, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Enter moves to the next option in the current order; on the last one it just gives up the
    // focus.
    connect(option.field, &QLineEdit::returnPressed, this, [this, row] {
        for (int i = 0; i < m_options.size(); ++i)
            if (m_options[i].row == row) {
                if (i + 1 < m_options.size()) {
                    m_options[i + 1].field->setFocus();
                } else {
                    m_options[i].field->clearFocus();
                }
            }
    });
    connect(option.up, &QToolButton::clicked, this, [this, row] { moveOption(row, -1); });
    connect(option.down, &QToolButton::clicked, this, [this, row] { moveOption(row, +1); });
    connect(option.remove, &QToolButton::clicked, this, [this, row] { removeOption(row); });
    m_options << option;
    placeOptions();
    refresh();
    // The first minOptions rows are added without moving the focus; showEvent() gives it to the
    // question.
    if (m_options.size() > minOptions) {
        // Focus the new option once it is laid out, if the sheet is still there.
        QPointer<QLineEdit> field = option.field;
        QTimer::singleShot(0, this, [field] {
            if (field) field->setFocus();
        });
    }
}

// Refuses to go below minOptions, the number canPublish() asks for, and does nothing for a row
// that isn't in the list.
void CreatePollSheet::removeOption(QWidget* row) {
    if (m_busy || m_options.size() <= minOptions) return;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].row == row) {
            m_options.removeAt(i);
            // The call comes from the clicked signal of a button inside this row, so the row may
            // only be deleted after the handler has returned. Hiding it closes the gap at once, as
            // a layout gives hidden widgets no space.
            row->hide();
            row->deleteLater();
            break;
        }
    placeOptions();
    refresh();
}

void CreatePollSheet::moveOption(QWidget* row, int delta) {
    if (m_busy) return;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].row == row) {
            // With options A, B, C, moving C by -1 goes from index 2 to 1 and gives A, C, B. A
            // target beyond either end leaves the order alone.
            const int target = i + delta;
            if (target < 0 || target >= m_options.size()) return;
            m_options.move(i, target);
            break;
        }
    // The row's widgets move with it, so its text and focus stay.
    placeOptions();
    refresh();
}

void CreatePollSheet::placeOptions() {
    // All rows are taken out first because addWidget() appends: adding them again in list order
    // makes the layout match m_options. Taking a row out doesn't delete it or clear its text.
    for (const OptionField& option : m_options) m_optionsLayout->removeWidget(option.row);
    for (const OptionField& option : m_options) {
        m_optionsLayout->addWidget(option.row);
        // show() has to follow addWidget(), which gives a new row its parent; a row without one
        // would open as a window of its own.
        option.row->show();
    }
    // The rows stand in their new places at once, not on the next layout pass.
    m_optionsLayout->activate();
}

void CreatePollSheet::flip(bool* flag) {
    if (m_busy) return;
    *flag = !*flag;
    refresh();
}

void CreatePollSheet::chooseCloseAfter(CloseAfter choice) {
    if (m_busy) return;
    m_closeAfter = choice;
    refresh();
}

// Reads the animation's current value, so during a change the result lies between 0 and 1. A
// choice without a chip gives 0.
qreal CreatePollSheet::chipLook(CloseAfter choice) const {
    for (const auto& [c, chip] : m_chips)
        if (c == choice) return m_chipLooks.value(chip)->currentValue().toReal();
    return 0;
}

// The three colours all follow one number, 0 for unchosen and 1 for chosen, and the style sheet is
// replaced at each step of the animation.
void CreatePollSheet::paintChip(QPushButton* chip, qreal chosen) {
    using namespace create_poll_sheet_parts;
    // White to a faint accent (an accent at 10 % over white), grey to accent border, dark to accent text.
    const QColor faint = cards::mix(Qt::white, cards::mix(Qt::white, cards::kAccent, 0.1), chosen);
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                       "border-radius: 17px; padding: 0 14px; }")
                            .arg(shared::cssColor(faint),
                                 shared::cssColor(cards::mix(cards::kDark, cards::kAccent, chosen)),
                                 shared::cssColor(cards::mix(kLight, cards::kAccent, chosen))));
}

// Keeps the order on screen, trims each text and skips blank ones; equal texts are kept. Rows
// holding " Yes ", "" and "No" give "Yes" and "No".
QList<QString> CreatePollSheet::filledOptions() const {
    QList<QString> filled;
    for (const OptionField& option : m_options) {
        const QString text = option.field->text().trimmed();
        if (!text.isEmpty()) filled << text;
    }
    return filled;
}

// Decides both whether the button is enabled and whether publish() goes ahead. Blank rows don't
// count: three rows with two texts are two options.
bool CreatePollSheet::canPublish() const {
    return !m_busy && !m_question->toPlainText().trimmed().isEmpty() && filledOptions().size() >= minOptions;
}

// Can be called at any time after construction and as often as needed; it changes no choices, only
// how they are shown. Code that changes a flag, the options or m_busy has to call it afterwards.
void CreatePollSheet::refresh() {
    using namespace create_poll_sheet_parts;
    const bool editable = !m_busy;
    m_question->setReadOnly(!editable);
    m_question->setEnabled(editable);
    // One to four lines high.
    const QFontMetricsF metrics(m_question->font());
    // Counts wrapped lines over all paragraphs, with at least one for each, since a paragraph not
    // laid out yet reports none. At a line spacing of 18, two lines give a height of 56, and six
    // are held at four, giving 92.
    int lines = 0;
    for (QTextBlock block = m_question->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    m_question->setFixedHeight(int(std::ceil(metrics.lineSpacing() * qBound(1, lines, 4) + 20)));
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_question->toPlainText().size()).arg(maxQuestion));
    for (int i = 0; i < m_options.size(); ++i) {
        const OptionField& option = m_options[i];
        // The number in the hint comes from the row's place, so it is written anew after every
        // move or removal. The arrows are disabled at the ends to match the limits in
        // moveOption().
        option.field->setPlaceholderText(shared::tr(QStringLiteral("poll_option_hint"), {QString::number(i + 1)}));
        option.field->setEnabled(editable);
        option.up->setEnabled(editable && i > 0);
        option.down->setEnabled(editable && i + 1 < m_options.size());
        option.remove->setEnabled(editable && m_options.size() > minOptions);
    }
    m_add->setVisible(m_options.size() < maxOptions);
    m_add->setEnabled(editable);
    for (const ToggleRow& t : m_toggles) {
        t.row->setEnabled(editable);
        t.toggle->setSwitchEnabled(editable);
        // Writes to the switch only when it differs from its flag, as after a tap on its row.
        if (t.toggle->value() != *t.flag) t.toggle->setValue(*t.flag);
    }
    m_picker->setVisible(m_closeAutomatically);
    for (const auto& [choice, chip] : m_chips) {
        chip->setEnabled(editable);
        // The chosen look moves in; a hidden picker takes it at once.
        QVariantAnimation* look = m_chipLooks.value(chip);
        const qreal target = choice == m_closeAfter ? 1.0 : 0.0;
        // refresh() runs on every keystroke, so a chip already at its target, or on its way there,
        // is left alone; otherwise typing would restart the animation.
        if (look->endValue().toReal() == target) continue;
        // Read before the animation is changed, so that a new choice in mid-change carries on from
        // the look on screen: a chip at 0.6 on its way to 1 turns back from 0.6 to 0.
        const qreal from = look->currentValue().toReal();
        look->stop();
        if (!m_picker->isVisible()) {
            // Both ends are set to the target so that chipLook() reports it too. This also covers
            // construction, when nothing is visible yet and the initial choice gets its full look
            // without moving.
            look->setStartValue(target);
            look->setEndValue(target);
            paintChip(chip, target);
            continue;
        }
        look->setStartValue(from);
        look->setEndValue(target);
        look->start();
    }
    m_cancel->setEnabled(editable);
    m_publish->setEnabled(canPublish());
    // The cast relies on buildFooter() having created m_publish as a PublishButton.
    static_cast<PublishButton*>(m_publish)->setBusy(m_busy);
}

QCoro::Task<> CreatePollSheet::publish() {
    // A second press finds m_busy set and ends here, so one draft isn't sent twice while the first
    // is under way.
    if (!canPublish()) co_return;
    m_busy = true;
    refresh();
    // The draft is filled completely before the wait, so it doesn't depend on the sheet
    // afterwards. Without automatic closing, closesAt keeps its default.
    PollDraft draft;
    draft.question = m_question->toPlainText().trimmed();
    draft.options = filledOptions();
    draft.anonymous = m_anonymous;
    draft.multiple = m_multiple;
    // The closing time counts from the press, not from the choice.
    if (m_closeAutomatically)
        draft.closesAt = common::DateTime::now().addSeconds(closeAfterDuration(m_closeAfter).count());
    const QPointer<CreatePollSheet> self(this);
    // The copy lives in the coroutine, so the callback and what it captured survive even if the
    // sheet is destroyed during the wait. Without a callback the result is false, as for a failed
    // attempt.
    const OnCreate onCreate = m_onCreate;
    const bool created = onCreate ? co_await onCreate(draft) : false;
    // The sheet may have been destroyed during the wait, so from here on it is reached only
    // through the guarded pointer, which is tested first. A sheet that is merely hidden is left
    // alone too.
    if (!self || !self->isVisible()) co_return;
    if (created) {
        self->m_close();
        co_return;
    }
    // After a failure the form is unlocked with its texts and choices unchanged, ready for another
    // try.
    self->m_busy = false;
    self->refresh();
}

void CreatePollSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again whenever the sheet is shown anew; the property on the handle lets the
    // setup below run just once.
    if (m_handle->property("placed").toBool()) return;
    m_handle->setProperty("placed", true);
    // Asked here and not in the constructor, since the sheet is placed in its surroundings only
    // after it is built. The answer hides the drag handle in a dialog and selects the shape in
    // paintEvent().
    m_dialog = shared::DesktopSheetDialog::isShown(this);
    m_handle->setVisible(!m_dialog);
    // The question takes the focus once the sheet is on screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) m_question->setFocus();
    });
}

bool CreatePollSheet::eventFilter(QObject* watched, QEvent* event) {
    // The question's keyboard action is "next": Enter moves to the first option.
    if (watched == m_question && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Covers both the main and the keypad Enter, whatever modifiers are held. Returning true
        // swallows the key, so no line break is typed; pasted ones can still occur, which is why
        // refresh() counts paragraphs.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_options.isEmpty()) {
            m_options.first().field->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CreatePollSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (m_dialog) {
        p.drawRect(rect());
        return;
    }
    // The phone look: rounded top corners.
    QPainterPath path;
    // The rounded rectangle rounds all four corners, and the plain one from 16 pixels down squares
    // off the bottom two. simplified() merges them into one outline; with the default odd-even
    // fill, the area where they overlap would otherwise stay empty.
    path.addRoundedRect(QRectF(rect()), 16, 16);
    path.addRect(QRectF(0, 16, width(), height() - 16));
    p.drawPath(path.simplified());
}

}  // namespace conversation
