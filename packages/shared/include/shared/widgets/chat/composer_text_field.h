#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QTextEdit>

#include "common/stream.h"
#include "shared/widgets/chat/composer_text_controller.h"

namespace shared {

// The growing multi-line text field of the composers, bound to the
// conversation's one ComposerTextController: what the user types, deletes
// and selects goes through the controller's rule, and what the controller
// holds (a picked mention, a cleared text) shows in the field. A link's
// label is drawn as a link and the rest of the link takes no room, except
// while an input method composes, when the raw text shows.
class ComposerTextField : public QTextEdit {
    Q_OBJECT
public:
    struct Options {
        QString hint;
        int minLines = 1;
        int maxLines = 8;
        qreal fontSize = 15;
        qreal lineHeight = 1.4;  // a factor of the font size
        int fontWeight = 400;
        // The colour of the box the field stands in, when it is one colour:
        // the field then fills itself with it, so that redrawing the text
        // stops at the field instead of reaching what lies under the box.
        std::optional<QColor> background;
        // Sees every key press first; true consumes it.
        std::function<bool(QKeyEvent*)> keyHandler;
        // Replaces pasting (the shortcut and the menu's Paste): true when it
        // handled the paste; false lets the ordinary text paste run.
        std::function<QCoro::Task<bool>()> onPaste;
    };

    ComposerTextField(ComposerTextController* controller, Options options, QWidget* parent = nullptr);
    ~ComposerTextField() override;

    ComposerTextController* controller() const { return m_controller; }
    // True while an input method composes.
    bool composing() const { return m_composing; }
    // The height of `lines` lines of text, the field's insets included.
    int heightForLines(int lines) const;
    // The height of one line and the number of laid-out lines.
    qreal lineHeightPixels() const;
    int lineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Highlighter;
    void applyLineHeight();
    void pushToController();
    void pullFromController(const ComposerValue& value);
    void paste();
    QCoro::Task<> runPaste();

    ComposerTextController* m_controller;
    Options m_options;
    Highlighter* m_highlighter;
    common::Subscription m_subscription;
    bool m_syncing = false;
    bool m_composing = false;
};

}  // namespace shared
