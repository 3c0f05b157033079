#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/patterns/app_regex.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"

namespace shared {

QString toString(EditTextType type) {
    switch (type) {
        case EditTextType::none: return QStringLiteral("EditTextType.none");
        case EditTextType::password: return QStringLiteral("EditTextType.password");
        case EditTextType::selectable: return QStringLiteral("EditTextType.selectable");
        case EditTextType::search: return QStringLiteral("EditTextType.search");
    }
    return {};
}

namespace {

// A box whose look the owner paints.
class PaintedBox : public QWidget {
public:
    explicit PaintedBox(std::function<void(QPainter&, const QRectF&)> paint) : m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

// A one-line input that draws its hint in a style of its own.
class HintLineEdit : public QLineEdit {
public:
    std::optional<QString> hint;
    TextStyle hintStyle;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (!text().isEmpty() || !hint || hint->isEmpty()) return;
        QPainter painter(this);
        painter.setFont(hintStyle.font());
        painter.setPen(hintStyle.color);
        const QMargins m = textMargins();
        const QRect area = rect().adjusted(m.left() + 2, m.top(), -m.right(), -m.bottom());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(*hint, Qt::ElideRight, area.width()));
    }
};

// A multi-line input with room above and below its text.
class PaddedTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::setViewportMargins;
};

Qt::InputMethodHints hintsFor(TextInputType type) {
    switch (type) {
        case TextInputType::emailAddress: return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
        case TextInputType::phone: return Qt::ImhDialableCharactersOnly;
        case TextInputType::number: return Qt::ImhDigitsOnly;
        case TextInputType::text: break;
    }
    return Qt::ImhNone;
}

}  // namespace

EditTextRoundedWidget::EditTextRoundedWidget(EditTextViewItem* item, Options options, QWidget* parent)
    : QWidget(parent), m_item(item), m_options(std::move(options)) {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { handOn(m_pending); });
    build();
}

bool EditTextRoundedWidget::isFocused() const { return m_item->focusNode && m_item->focusNode->hasFocus(); }

QString EditTextRoundedWidget::shownText() const {
    if (m_multi) return m_multi->toPlainText();
    return m_line ? m_line->text() : QString();
}

QColor EditTextRoundedWidget::fillColor() const {
    const bool hasText = m_item->text && !m_item->text->isEmpty();
    return (isFocused() || hasText) ? AppColors::surface.s1 : AppColors::surface.s3;
}

QColor EditTextRoundedWidget::outlineColor() const {
    const bool hasText = m_item->text && !m_item->text->isEmpty();
    if (m_item->enabled && isFocused() && hasText) return m_item->borderColor.value_or(AppColors::secondary.s2);
    return AppColors::grey.s2;
}

void EditTextRoundedWidget::build() {
    EditTextViewItem& item = *m_item;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (item.externalKey) setObjectName(*item.externalKey);

    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    column->addSpacing(qRound(units::h(6)));

    const qreal radius = item.borderRadius.value_or(units::r(16));
    const int height =
        qRound(item.multiLine ? item.multiLineHeight.value_or(units::h(96)) : item.height.value_or(units::h(46)));
    m_box = new PaintedBox([this, radius](QPainter& painter, const QRectF& area) {
        const qreal width = units::h(1);
        const QRectF box = area.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, fillColor());
        painter.setPen(QPen(outlineColor(), width));
        painter.drawPath(path);
    });
    m_box->setObjectName(QStringLiteral("fieldBox"));
    m_box->setFixedHeight(height);
    auto* content = new QHBoxLayout(m_box);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    const Qt::Alignment align = item.multiLine ? Qt::AlignTop : Qt::AlignVCenter;

    if (item.leftIcon) {
        content->addSpacing(qRound(units::h(14)));
        auto* left = new VectorIconWidget(*item.leftIcon);
        left->setObjectName(QStringLiteral("fieldLeftIcon"));
        left->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->addWidget(left, 0, align);
        content->addSpacing(qRound(units::h(10)));
    }

    const int pad = qRound(units::h(14));
    QWidget* input = nullptr;
    if (item.multiLine) {
        auto* multi = new PaddedTextEdit;
        m_multi = multi;
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setTabChangesFocus(true);
        m_multi->viewport()->setAutoFillBackground(false);
        m_multi->document()->setDocumentMargin(0);
        multi->setViewportMargins(item.leftIcon ? 0 : pad, qRound(units::h(12)), 0, qRound(units::h(12)));
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText) searchChanged(m_multi->toPlainText());
        });
        input = m_multi;
    } else {
        auto* line = new HintLineEdit;
        m_line = line;
        line->setFrame(false);
        line->setTextMargins(item.leftIcon ? 0 : pad, 0, 0, 0);
        line->setInputMethodHints(hintsFor(item.keyboardType));
        if (isPassword()) line->setEchoMode(QLineEdit::Password);
        connect(line, &QLineEdit::textEdited, this, [this](const QString& text) { searchChanged(text); });
        connect(line, &QLineEdit::returnPressed, this, [this] { submit(); });
        input = line;
    }
    input->setObjectName(QStringLiteral("fieldInput"));
    input->installEventFilter(this);
    const bool typing = !isSelectMode() && item.enabled;
    input->setEnabled(typing);
    if (isSelectMode()) input->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->addWidget(input, 1, item.multiLine ? Qt::Alignment() : Qt::AlignVCenter);
    item.focusNode = input;

    if (m_options.suffixWidget) {
        m_suffix = m_options.suffixWidget;
        content->addWidget(m_suffix, 0, align);
        m_suffix->setVisible(false);
    }
    if (item.rightIcon || isPassword() || isSearchMode()) content->addSpacing(qRound(units::w(12)));

    if (item.rightIcon) {
        auto* icon = new VectorIconWidget(*item.rightIcon);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* wrap = new BouncingWidget(icon, item.onRightIconTap ? [this] {
            if (m_item->onRightIconTap) m_item->onRightIconTap();
        } : std::function<void()>(), item.enabled && bool(item.onRightIconTap));
        content->addSpacing(qRound(units::h(4)));
        m_trailing = wrap;
    } else if (isPassword()) {
        auto* holder = new QWidget;
        auto* holderLayout = new QHBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        auto* eye = new VectorIconWidget(AppIcons::eyeShownIcon({.width = units::h(20)}));
        eye->setObjectName(QStringLiteral("eyeIcon"));
        eye->setAttribute(Qt::WA_TransparentForMouseEvents);
        holderLayout->addWidget(eye);
        m_trailing = new BouncingWidget(holder, [this, eye] {
            m_revealed = !m_revealed;
            eye->setIcon(m_revealed ? AppIcons::eyeHiddenIcon({.width = units::h(20)})
                                    : AppIcons::eyeShownIcon({.width = units::h(20)}));
            m_line->setEchoMode(m_revealed ? QLineEdit::Normal : QLineEdit::Password);
        });
        content->addSpacing(qRound(units::h(4)));
    } else if (isSelectMode()) {
        content->addSpacing(qRound(units::h(17)));
        auto* chevron =
            new VectorIconWidget(AppIcons::chevronDown({.color = AppColors::foreground.s1, .width = units::h(16)}));
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_trailing = chevron;
    } else if (isSearchMode()) {
        auto* clear = new VectorIconWidget(AppIcons::closeCircle({.color = AppColors::grey.s400}));
        clear->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_trailing = new BouncingWidget(clear, [this] { setShownText(QString()); });
    }
    if (m_trailing) {
        m_trailing->setObjectName(QStringLiteral("fieldTrailing"));
        content->addWidget(m_trailing, 0, align);
    }
    content->addSpacing(qRound(units::w(16)));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (isSelectMode()) {
        m_boxTap = new BouncingWidget(m_box, [this] {
            if (m_options.onPressed) m_options.onPressed();
        });
        m_boxTap->setObjectName(QStringLiteral("fieldTap"));
        m_boxTap->setFocusRadius(radius);
        row->addWidget(m_boxTap, 1);
    } else {
        row->addWidget(m_box, 1);
    }
    if (m_options.rightIcon) {
        auto* add = new BouncingWidget(m_options.rightIcon, [this] {
            if (m_item->onAdd) m_item->onAdd();
        });
        add->setObjectName(QStringLiteral("fieldAdd"));
        row->addWidget(add, 0, Qt::AlignVCenter);
    }
    column->addLayout(row);

    m_subText = new QLabel;
    m_subText->setObjectName(QStringLiteral("fieldSubText"));
    m_subText->setContentsMargins(qRound(units::h(14)), 0, 0, 0);
    TextStyles::regular.style(AppColors::grey.s400, 12).applyTo(m_subText);
    column->addWidget(m_subText);

    m_error = new ErrorFieldAlertWidget;
    m_error->setObjectName(QStringLiteral("fieldError"));
    column->addWidget(m_error);

    if (item.text) setShownText(*item.text);
    applyStyle();
}

void EditTextRoundedWidget::setItem(EditTextViewItem* item) {
    if (item != m_item) {
        m_debounce.stop();
        m_item = item;
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        delete layout();
        m_line = nullptr;
        m_multi = nullptr;
        m_trailing = nullptr;
        m_boxTap = nullptr;
        build();
        return;
    }
    const QString recordText = m_item->text.value_or(QString());
    if (shownText() != recordText) setShownText(recordText);
    applyStyle();
}

void EditTextRoundedWidget::setShownText(const QString& text) {
    m_settingText = true;
    if (m_multi) m_multi->setPlainText(text);
    if (m_line) m_line->setText(text);
    m_settingText = false;
}

void EditTextRoundedWidget::applyStyle() {
    const EditTextViewItem& item = *m_item;
    m_label->setVisible(item.labelKey.has_value());
    if (item.labelKey) {
        m_label->setText(shared::tr(*item.labelKey));
        TextStyles::medium.style(item.labelColor.value_or(AppColors::secondary.s3), 14).applyTo(m_label);
    }
    const std::optional<QString> hintKey = item.hintKey ? item.hintKey : item.labelKey;
    const TextStyle hintStyle = item.hintTextStyle.value_or(TextStyles::regular.style(AppColors::foreground.s5, 14));
    TextStyle style = item.textStyle.value_or(
        TextStyles::medium.style(item.enabled ? AppColors::black.s1 : AppColors::grey.s400, 16));
    QFont font = style.font();
    if (isPassword() && !item.textStyle && item.text) font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QWidget* input = m_line ? static_cast<QWidget*>(m_line) : m_multi;
    input->setFont(font);
    QPalette palette = input->palette();
    palette.setColor(QPalette::Text, style.color);
    palette.setColor(QPalette::Disabled, QPalette::Text, style.color);
    palette.setColor(QPalette::PlaceholderText, hintStyle.color);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::transparent);
    input->setPalette(palette);
    if (auto* line = static_cast<HintLineEdit*>(m_line)) {
        line->hint = hintKey ? std::optional<QString>(shared::tr(*hintKey)) : std::nullopt;
        line->hintStyle = hintStyle;
        line->update();
    }
    if (m_multi) m_multi->setPlaceholderText(hintKey ? shared::tr(*hintKey) : QString());

    m_subText->setVisible(item.hintSubText.has_value());
    if (item.hintSubText) m_subText->setText(*item.hintSubText);
    m_error->setMessage(item.errorMessageKey ? std::optional<QString>(shared::tr(*item.errorMessageKey))
                                             : std::nullopt);
    if (m_suffix) m_suffix->setVisible(isFocused());
    m_box->update();
}

void EditTextRoundedWidget::searchChanged(const QString& text) {
    if (!m_item->debounce) return handOn(text);
    m_pending = text;
    m_debounce.start();
}

void EditTextRoundedWidget::handOn(const QString& text) {
    m_item->text = text;
    m_item->errorMessageKey.reset();
    QPointer<EditTextRoundedWidget> self(this);
    if (m_options.onChanged) m_options.onChanged(text, m_item->keyId);
    if (self) applyStyle();
}

void EditTextRoundedWidget::submit() {
    QPointer<EditTextRoundedWidget> self(this);
    if (m_item->onSubmitted) m_item->onSubmitted();
    if (!self) return;
    if (m_options.onNextFocus)
        m_options.onNextFocus();
    else if (m_item->textInputAction == TextInputAction::next && m_line) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_line, &tab);
    }
    if (!self) return;
    if (m_item->keyboardType == TextInputType::emailAddress && m_item->isRequired) validateEmail();
}

void EditTextRoundedWidget::forgetItem() {
    m_debounce.stop();
    m_item = nullptr;
}

void EditTextRoundedWidget::validateEmail() {
    if (!m_item) return;
    if (!m_item->text || m_item->text->isEmpty()) {
        m_item->errorMessageKey = QStringLiteral("field_required");
    } else if (!AppRegex::matches(AppRegex::emailValidation(), *m_item->text)) {
        m_item->errorMessageKey = QStringLiteral("invalid_email");
    }
    applyStyle();
}

bool EditTextRoundedWidget::eventFilter(QObject* watched, QEvent* event) {
    QWidget* input = m_line ? static_cast<QWidget*>(m_line) : m_multi;
    if (m_item && watched == input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        if (m_suffix) m_suffix->setVisible(focused);
        m_box->update();
        if (!focused && m_item->keyboardType == TextInputType::emailAddress && m_item->isRequired) {
            // after the input has finished losing the focus
            QMetaObject::invokeMethod(
                this, [this] { validateEmail(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace shared
