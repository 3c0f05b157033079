#include "shared/widgets/chat/composer_text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include "common/detach.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/message_text_widget.h"
#include "shared/widgets/controls/focus_ring_overlay.h"

namespace shared {

// Draws the controller's spans over each block of the document; the text and
// the undo history are left alone.
class ComposerTextField::Highlighter : public QSyntaxHighlighter {
public:
    Highlighter(ComposerTextField* field, QTextDocument* document) : QSyntaxHighlighter(document), m_field(field) {}

protected:
    void highlightBlock(const QString& text) override {
        // A link never spans lines: each block is drawn from its own text.
        ComposerValue value = ComposerValue::collapsed(text, 0);
        if (m_field->composing()) value.composingStart = value.composingEnd = 0;
        QTextCharFormat link;
        link.setForeground(shared::AppColors::secondary.s2);
        link.setFontUnderline(true);
        link.setUnderlineColor(shared::AppColors::secondary.s2);
        QTextCharFormat hidden;
        // Squeezed to 1 % of its width, what the squeezed glyphs still take
        // taken back by the spacing: the characters keep their places in the
        // text and the caret arithmetic but take no visible room. (A tiny
        // font size would do the same, but makes every keystroke of a long
        // text look up fallback fonts.)
        hidden.setFontStretch(1);
        hidden.setForeground(Qt::transparent);
        hidden.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        hidden.setFontLetterSpacing(-0.46);
        hidden.setFontUnderline(false);
        for (const ComposerSpan& span : ComposerTextController::displaySpans(value)) {
            if (span.kind == ComposerSpan::Kind::plain) continue;
            setFormat(span.start, span.length, span.kind == ComposerSpan::Kind::link ? link : hidden);
        }
    }

private:
    ComposerTextField* m_field;
};

ComposerTextField::ComposerTextField(ComposerTextController* controller, Options options, QWidget* parent)
    : QTextEdit(parent), m_controller(controller), m_options(std::move(options)) {
    setObjectName(QStringLiteral("composer-field"));
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Beyond its last line the field scrolls with the caret, without a bar.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setPlaceholderText(m_options.hint);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont font = FontFamily(m_options.fontWeight).builder(m_options.fontSize, argb(0xFF111827)).font();
    // The text edit lays a paragraph out whole again on every key; through
    // the OpenType shaper that costs about 0.4 us a character (2 ms for a
    // paragraph of 5,000). Scripts that need shaping to be legible are still
    // shaped; Latin text takes the direct path and loses only kerning.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #111827; }"));
    // An opaque field paints its own background (paintEvent) and so keeps
    // its repaints to itself.
    if (m_options.background) viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    new FocusRingOverlay(this, 10);
    m_highlighter = new Highlighter(this, document());
    applyLineHeight();
    pullFromController(m_controller->value());
    m_subscription = m_controller->listen([this](const ComposerValue& value) { pullFromController(value); }, this);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        pushToController();
        updateGeometry();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &ComposerTextField::pushToController);
    connect(this, &QTextEdit::selectionChanged, this, &ComposerTextField::pushToController);
}

ComposerTextField::~ComposerTextField() = default;

void ComposerTextField::paintEvent(QPaintEvent* event) {
    if (m_options.background) QPainter(viewport()).fillRect(event->rect(), *m_options.background);
    QTextEdit::paintEvent(event);
}

void ComposerTextField::applyLineHeight() {
    // Lines typed later inherit the format of the block they start from.
    const bool syncing = m_syncing;
    m_syncing = true;
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_options.fontSize * m_options.lineHeight, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(format);
    m_syncing = syncing;
}

void ComposerTextField::pushToController() {
    if (m_syncing) return;
    const QTextCursor cursor = textCursor();
    ComposerValue value{toPlainText(), cursor.anchor(), cursor.position()};
    if (m_composing) value.composingStart = value.composingEnd = cursor.position();
    if (value == m_controller->value()) return;
    m_controller->setValue(std::move(value));
    // The rule may have changed what was written: the field follows the controller.
    pullFromController(m_controller->value());
}

void ComposerTextField::pullFromController(const ComposerValue& value) {
    if (m_syncing) return;
    m_syncing = true;
    if (toPlainText() != value.text) {
        const bool wasEmpty = document()->isEmpty();
        setPlainText(value.text);
        if (wasEmpty) document()->clearUndoRedoStacks();
        applyLineHeight();
    }
    QTextCursor cursor = textCursor();
    const int size = int(value.text.size());
    if (value.hasSelection() && (cursor.anchor() != value.selectionStart || cursor.position() != value.selectionEnd)) {
        cursor.setPosition(qBound(0, value.selectionStart, size));
        cursor.setPosition(qBound(0, value.selectionEnd, size), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    m_syncing = false;
}

qreal ComposerTextField::lineHeightPixels() const {
    const int lines = lineCount();
    const qreal docHeight = document()->documentLayout()->blockBoundingRect(document()->lastBlock()).bottom();
    if (lines > 0 && docHeight > 0) return docHeight / lines;
    return m_options.fontSize * m_options.lineHeight;
}

int ComposerTextField::heightForLines(int lines) const {
    const QMargins m = contentsMargins();
    return int(std::ceil(lineHeightPixels() * lines)) + m.top() + m.bottom() + 2;
}

int ComposerTextField::lineCount() const {
    int lines = 0;
    // Asking for a block's rectangle lays the document out up to it (the layout is otherwise lazy).
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        document()->documentLayout()->blockBoundingRect(block);
        lines += block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
    }
    return lines;
}

QSize ComposerTextField::sizeHint() const {
    return {200, heightForLines(qBound(m_options.minLines, lineCount(), m_options.maxLines))};
}

QSize ComposerTextField::minimumSizeHint() const { return {60, heightForLines(m_options.minLines)}; }

void ComposerTextField::keyPressEvent(QKeyEvent* event) {
    if (m_options.keyHandler && m_options.keyHandler(event)) {
        event->accept();
        return;
    }
    if (m_options.onPaste && event == QKeySequence::Paste) {
        paste();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ComposerTextField::paste() {
    if (!m_options.onPaste) {
        QTextEdit::paste();
        return;
    }
    common::detach(runPaste(), QStringLiteral("paste into the composer"));
}

QCoro::Task<> ComposerTextField::runPaste() {
    QPointer<ComposerTextField> self(this);
    const bool handled = co_await m_options.onPaste();
    // The ordinary paste follows only when nothing else took the clipboard and the field is still shown.
    if (!self || handled || !self->isVisible()) co_return;
    self->QTextEdit::paste();
}

void ComposerTextField::inputMethodEvent(QInputMethodEvent* event) {
    QTextEdit::inputMethodEvent(event);
    const bool composing = !event->preeditString().isEmpty();
    if (composing != m_composing) {
        m_composing = composing;
        m_syncing = false;
        pushToController();
        m_highlighter->rehighlight();
    }
}

void ComposerTextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setObjectName(QStringLiteral("composerContextMenu"));
    if (m_options.onPaste)
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("edit-paste")) {
                // Paste hides the menu at once, then asks the replaced paste.
                disconnect(action, nullptr, nullptr, nullptr);
                connect(action, &QAction::triggered, this, &ComposerTextField::paste);
            }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace shared
