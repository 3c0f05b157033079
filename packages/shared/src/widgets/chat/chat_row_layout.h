#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QRectF>
#include <QString>

#include "shared/widgets/chat/chat_row.h"
#include "shared/widgets/chat/chat_view_records.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/painted_text.h"
#include "shared/widgets/chat/post_card.h"

class QPainter;

namespace shared {
class ChatPictures;
}

namespace shared::chat_detail {

// What painting a row needs besides its layout.
struct PaintContext {
    qint64 nowMs = 0;
    std::function<qreal(const QString& emoji)> chipScale;
    // How far a chip shows the user's own look, 0 to 1 (by default its `mine`).
    std::function<qreal(const QString& emoji, bool mine)> chipSelected;
    // The selected characters of one text of the row.
    const PaintedText* selectedText = nullptr;
    std::pair<int, int> selection;
    // The view's decoded pictures; a picture part asks it for its picture.
    ChatPictures* pictures = nullptr;
};

// One painted element of a row, in the row's coordinates.
struct Part {
    QRectF rect;
    std::function<void(QPainter&, const QRectF&, const PaintContext&)> paint;
    bool animated = false;  // painted again on every frame (a builder's animated element)
};

// A place of a row that takes taps.
struct Hit {
    enum class Kind { text, quote, chip, element, action };
    Kind kind = Kind::text;
    QRectF rect;
    std::shared_ptr<PaintedText> text;                       // hit-tested by run (links, mentions); a quote's preview
    QPointF textOrigin;                                      // where that text stands in the rectangle
    std::optional<qint64> seq;                               // a quote's message
    MessageReaction reaction;                                // a chip's reaction
    std::shared_ptr<ChatElement> element;                    // a builder's element, hit-tested by itself
    std::function<void()> action;                            // what a tap on an action place does (a picture, a file)
    QString heroTag;                                         // a picture's tag: where the gallery opens from
    std::function<void(const QRectF& globalRect)> actionAt;  // an action that needs where it was tapped
    QString name;                                            // a post card's named place
    bool selectable = false;  // a text that selects in every layout, not only the desktop's (an element's)
};

// A row laid out at one width: its height, where its message content stands
// (the part that swipes and lights up), the painted parts and the tap places.
struct RowLayout {
    qreal width = 0;
    qreal height = 0;
    QRectF content;
    bool highlightable = true;
    bool swipeable = true;
    bool animated = false;  // paints a looping animation (the thinking dots)
    std::vector<Part> parts;
    std::vector<Hit> hits;
    QList<MessageReaction> reactions;
    QSizeF chipsSize;                // the chip row's own size (empty without chips)
    std::optional<QSizeF> chipsBox;  // the size it was given while changing size
    // Where the open inline composer of a post card stands.
    std::optional<QRectF> inlineEditor;
};

// A painted view with its tap places, laid out from its own top-left corner.
struct Block {
    std::vector<Part> parts;
    std::vector<Hit> hits;
    QSizeF size;
    std::optional<QRectF> editor;  // a post card's open inline composer
};

// Everything the row layout reads besides the row itself.
struct RowContext {
    const ChatWidget::Options* options = nullptr;
    const ChatRow* previous = nullptr;
    const ChatRow* next = nullptr;
    bool mine = false;
    qreal scale = 1;  // design units to logical pixels
    // The size the chip row takes while it changes size (its own when none);
    // the chips stand at their new places from its top corner on their side.
    std::optional<QSizeF> chipsBox;
    // Set by the layout: the chip row's own size.
    mutable QSizeF chipsNatural;
    const ChatPictures* pictures = nullptr;
    // A post card's own state, how to change it, and the height of its open inline composer's field.
    PostCardState post;
    std::function<void(const QString& rowId, std::function<void(PostCardState&)>)> changePost;
    std::function<void(const QString& rowId)> sendInline;
    qreal editorHeight = 0;
    bool inlineTextEmpty = true;
};

RowLayout layoutRow(const ChatRow& row, const RowContext& context, qreal width);

// The meta line of a row (time, marks, ticks on own rows), in `color` or the default.
Block metaBlock(const ChatRow& row, bool mine, std::optional<QColor> color);
// A row's message text (links, mentions) laid out at most `width` wide.
Block messageTextBlock(const ChatRow& row, const ChatWidget::Options& options, qreal fontSize, const QColor& color,
                       qreal width, qreal trailing = 0);
// The views of picture and file rows (attachment_views.cpp).
Block attachmentBlock(const ChatRow& row, const RowContext& context, qreal maxWidth);
// A row builder's element: its painting and, when it takes taps or shows tips,
// one tap place over it; then its selectable texts, painted and hit as texts.
Block elementBlock(const ChatElement& element);
// A laid-out text painted at `at` (with the selection when it holds it), and its tap place.
Part textPart(const std::shared_ptr<PaintedText>& text, const QPointF& at);
Hit textHit(const std::shared_ptr<PaintedText>& text, const QPointF& at);
// A picture row in fitted mode (post bodies, replies): as wide as `width`.
Block fittedImageBlock(const ChatRow& row, const RowContext& context, qreal width, std::optional<qreal> height);

// The reaction chips of a row, wrapping at `maxWidth`.
Block chipsBlock(const QList<MessageReaction>& reactions, qreal maxWidth, bool endAligned);
// The ordinary view of a row's content (a custom row's element, an attachment, a text).
Block defaultViewBlock(const ChatRow& row, const RowContext& context, qreal maxWidth);
// A thread post as a card (post_card.cpp).
Block postCardBlock(const ChatRow& row, const RowContext& context, qreal width);

// The reactions of a row ("reactions" when it is a list of them).
QList<MessageReaction> reactionsOf(const ChatRow& row);
// The mentions of a row ("mentions" when it is a map of texts).
QHash<QString, QString> mentionsOf(const ChatRow& row);

}  // namespace shared::chat_detail
