/*
 * Builds the shared widgets of the task forms as free functions that return styled Qt objects,
 * together with a wrapping layout and a scroll area that reports its content's height. Callers
 * pass translation keys, not finished strings, and onLanguage callbacks look the texts up.
 * Ownership follows the Qt parent handed in, so the returned pointers are plain references. The
 * button pair and the chip leave here without click handlers, which the caller connects, while the
 * sheet header's close button already pops its sheet.
 */
#include "task_form_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/cards/section_card_widget.h"

namespace presentation::tasks_detail {

using namespace shared;

namespace {
// The style of a field of class `selector`.
QString fieldStyle(const QString& selector) {
    // The multi-argument arg() fills all six places in one pass, so a colour string is never
    // scanned for placeholders itself. The selector %1 is used twice, for the normal and the focus
    // rule.
    return QStringLiteral(
               "%1{background:%2;border:1px solid %3;border-radius:10px;padding:0 10px;color:%4;}"
               "%1:focus{border:1px solid %5;background:%6;}")
        .arg(selector, cssColor(AppColors::surface.s6), cssColor(AppColors::border.s4),
             cssColor(AppColors::foreground.s1), cssColor(AppColors::secondary.s2), cssColor(AppColors::white.s1));
}
}  // namespace

QLabel* fieldLabel(const QString& key, QWidget* parent) {
    auto* label = new QLabel(parent);
    TextStyles::medium.style({.color = AppColors::foreground.s3, .size = 16}).applyTo(label);
    // The key is captured, not its translation, because this callback is the only place where the
    // label gets its text.
    onLanguage(label, [label, key] { label->setText(shared::tr(key)); });
    return label;
}

QLineEdit* textField(const QString& hintKey, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setFixedHeight(qRound(units::h(44)));
    field->setFont(TextStyles::regular.style({.size = 18}).font());
    field->setStyleSheet(fieldStyle(QStringLiteral("QLineEdit")));
    // A field without a hint shows none (an empty key is no text).
    if (!hintKey.isEmpty()) onLanguage(field, [field, hintKey] { field->setPlaceholderText(shared::tr(hintKey)); });
    return field;
}

QPlainTextEdit* textArea(const QString& hintKey, int minLines, int maxLines, QWidget* parent) {
    auto* area = new QPlainTextEdit(parent);
    area->setFont(TextStyles::regular.style({.size = 18}).font());
    area->setStyleSheet(fieldStyle(QStringLiteral("QPlainTextEdit")) +
                        QStringLiteral("QPlainTextEdit{padding:6px 6px;}"));
    // Tab moves on to the next field of the form instead of typing a tab character.
    area->setTabChangesFocus(true);
    // Measured after setFont, since every height below is a multiple of this line spacing.
    const int line = QFontMetrics(area->font()).lineSpacing();
    // Added to the text height in each of the sums below; with a line spacing of 24, 3 to 6 lines
    // give 24 * 3 + 18 = 90 up to 24 * 6 + 18 = 162 pixels.
    constexpr int frame = 18;
    area->setMinimumHeight(line * minLines + frame);
    area->setMaximumHeight(line * maxLines + frame);
    // Grows with its lines up to the most it shows.
    QObject::connect(area->document(), &QTextDocument::contentsChanged, area, [area, line, minLines, maxLines] {
        // A QPlainTextEdit's document reports its height in lines, not pixels, so it can be
        // clamped to line counts directly. std::clamp needs minLines <= maxLines.
        const int lines = std::clamp(int(area->document()->size().height()), minLines, maxLines);
        area->setFixedHeight(line * lines + frame);
    });
    // contentsChanged only fires on an edit, so the empty area needs its starting height set here.
    area->setFixedHeight(line * minLines + frame);
    onLanguage(area, [area, hintKey] { area->setPlaceholderText(shared::tr(hintKey)); });
    return area;
}

// A non-null `closeButton` both asks for the close button and receives it; with null the header
// holds the title alone.
QWidget* sheetHeader(const QString& titleKey, QWidget* sheet, QWidget** closeButton) {
    auto* header = new QWidget(sheet);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(qRound(units::w(20)), qRound(units::h(4)), qRound(units::w(10)), qRound(units::h(4)));
    auto* title = new QLabel(header);
    title->setObjectName(QStringLiteral("sheetTitle"));
    TextStyles::bold.style({.size = 22.5}).applyTo(title);
    onLanguage(title, [title, titleKey] { title->setText(shared::tr(titleKey)); });
    row->addWidget(title, 1);
    if (closeButton) {
        auto* close = new QPushButton(header);
        close->setObjectName(QStringLiteral("sheetClose"));
        close->setFixedSize(qRound(units::h(44)), qRound(units::h(44)));
        close->setIcon(AppIcons::closeThin({.color = shared::AppColors::foreground.s3, .width = units::h(20)}).icon());
        close->setIconSize(QSize(qRound(units::h(20)), qRound(units::h(20))));
        close->setCursor(Qt::PointingHandCursor);
        close->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
        // With the sheet as context object the connection ends when the sheet is destroyed, so the
        // lambda can't run on a dead pointer.
        QObject::connect(close, &QPushButton::clicked, sheet, [sheet] { AppRouter::pop(sheet); });
        row->addWidget(close);
        *closeButton = close;
    }
    return header;
}

// Changes only the look and the cursor. The button's enabled state is left alone, so a caller that
// wants clicks ignored has to see to that itself.
void styleMainButton(QPushButton* button, bool enabled) {
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:12px;}")
            .arg(cssColor(enabled ? AppColors::secondary.s2 : translucent(AppColors::secondary.s2, 115))));
    button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The stretch factors are 1 and `mainWeight`: with a weight of 2, a row with 300 pixels left after
// margins and spacing gives about 100 to cancel and 200 to the main button, as long as the texts
// fit.
ButtonPair buttonPair(const QString& mainKey, int mainWeight, QWidget* parent) {
    ButtonPair pair;
    pair.row = new QWidget(parent);
    auto* row = new QHBoxLayout(pair.row);
    row->setContentsMargins(qRound(units::w(20)), qRound(units::h(10)), qRound(units::w(20)), qRound(units::h(16)));
    row->setSpacing(qRound(units::w(12)));
    pair.cancel = new QPushButton(pair.row);
    pair.cancel->setObjectName(QStringLiteral("sheetCancel"));
    pair.main = new QPushButton(pair.row);
    pair.main->setObjectName(QStringLiteral("sheetMain"));
    for (QPushButton* b : {pair.cancel, pair.main}) {
        b->setFixedHeight(qRound(units::h(48)));
        b->setFont(TextStyles::bold.style({.size = 18}).font());
    }
    pair.cancel->setCursor(Qt::PointingHandCursor);
    pair.cancel->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:12px;}")
            .arg(cssColor(AppColors::white.s1), cssColor(AppColors::foreground.s1), cssColor(AppColors::border.s1)));
    // The language callbacks outlive this function, so they capture copies of the button pointers
    // and not the local `pair`.
    QPushButton* cancel = pair.cancel;
    QPushButton* main = pair.main;
    onLanguage(cancel, [cancel] { cancel->setText(shared::tr(QStringLiteral("cancel"))); });
    onLanguage(main, [main, mainKey] { main->setText(shared::tr(mainKey)); });
    styleMainButton(main, true);
    row->addWidget(pair.cancel, 1);
    row->addWidget(pair.main, mainWeight);
    return pair;
}

namespace {

// A scroll area that asks for its content's height (so a sheet grows with its
// form up to its limit) and keeps the content exactly as wide as its
// viewport, so that wrapped texts wrap at the visible width.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // QScrollArea limits its own hint to a number of text lines, which would cut a long form
    // short, so the height is taken from the content itself. Without a widget the content height
    // is -1.
    QSize sizeHint() const override {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {QScrollArea::sizeHint().width(), content.height() + 2 * frameWidth()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // Set before the base call so that it works with text wrapped at the new width, and again
        // after it because the base may show or hide the vertical scroll bar and so change the
        // viewport's width.
        if (widget()) widget()->setFixedWidth(viewport()->width());
        QScrollArea::resizeEvent(event);
        if (widget()) widget()->setFixedWidth(viewport()->width());
    }
};

}  // namespace

QScrollArea* verticalScroll(QWidget* parent) {
    auto* scroll = new FittingScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QWidget* scrollBody(QWidget* parent, const QString& name, QWidget** content) {
    QScrollArea* scroll = verticalScroll(parent);
    // Created without a parent because setWidget() below takes ownership.
    auto* body = new QWidget;
    body->setObjectName(name);
    // The rule is bound to the object name, so the white background stays on the body and isn't
    // inherited by its children. `name` therefore has to be usable as a style sheet id.
    body->setStyleSheet(QStringLiteral("#%1{background:white;}").arg(name));
    scroll->setWidget(body);
    *content = body;
    return scroll;
}

Tappable::Tappable(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent) {
    // Makes Qt repaint the widget when the pointer enters or leaves, which paint code that asks
    // underMouse() depends on.
    setAttribute(Qt::WA_Hover);
}

QPushButton* chipButton(QWidget* parent) {
    auto* chip = new QPushButton(parent);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(qRound(units::h(36)));
    chip->setFont(TextStyles::medium.style({.size = 16}).font());
    chip->setIconSize(QSize(qRound(units::h(16)), qRound(units::h(16))));
    chip->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                                       "border-radius:18px;padding:0 12px;}"
                                       "QPushButton:hover{background:%4;}")
                            .arg(cssColor(AppColors::white.s1), cssColor(AppColors::foreground.s1),
                                 cssColor(AppColors::border.s4), cssColor(AppColors::surface.s4)));
    return chip;
}

}  // namespace presentation::tasks_detail

namespace presentation::tasks_detail {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items but not the widgets in them. takeAt(0) returns null once the list is
// empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// The largest single width and height, not the sum: items of 80x20 and 50x30 give 80x30. The
// height really needed for a width comes from heightForWidth().
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
    return size;
}

// Runs the same pass for measuring (`apply` false) and for placing, so both agree on the line
// breaks. With width 200, spacing 8 and three items of 90x30, the second ends at 188 and fits, the
// third would end at 286 and wraps to y = 38, and the result is 68.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        // Hidden widgets take no space. Visibility is asked relative to the parent, so the answer
        // is also right before the parent itself is shown.
        if (item->widget() && !item->widget()->isVisibleTo(parentWidget())) continue;
        const QSize hint = item->sizeHint();
        // The first item of a line never wraps, so one wider than the whole rectangle doesn't
        // leave an empty line above it. The + 1 is there because QRect::right() is x + width - 1.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_spacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}

QWidget* loadFailure(std::function<void()> onRetry, QWidget* parent, qreal textSize) {
    auto* failure = new shared::EmptyDataWidget(
        {.text = QStringLiteral("tasks_load_error"),
         .textSize = textSize,
         .color = shared::AppColors::foreground.s3,
         .icon = shared::AppIcons::warning({.color = shared::AppColors::foreground.s3, .width = textSize * 2.5}),
         .buttonText = QStringLiteral("try_again"),
         .onButtonPressed = std::move(onRetry)},
        parent);
    failure->setObjectName(QStringLiteral("tasksLoadFailure"));
    if (QWidget* button = failure->button()) button->setObjectName(QStringLiteral("tasksTryAgain"));
    // Starts hidden; the owner shows it once a load has failed.
    failure->hide();
    return failure;
}

}  // namespace presentation::tasks_detail
