/*
 * Lets the user write a post with a subject, a body, media and mentions, either as a box inside a
 * page or as a sheet with a header. The text lives in m_subject and m_body; changes to them or to
 * the picked media call refresh(), which works out the button states afresh. Formats are plain
 * marker characters in the body: activeFormats() finds those around the selection, and format()
 * adds them, steps out of them or removes them. post() hands the trimmed texts to onPost, then
 * close() ends the box or sheet.
 */
#include "conversation_screens/post_editor/new_post_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation/composers/mention_composer.h"
#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/message_text_widget.h"
#include "sheets/sheet_frame.h"

namespace conversation {

using shared::ComposerValue;

namespace new_post_sheet_parts {

constexpr QColor kOutline = shared::argb(0xFFE3E8EE);
constexpr QColor kFaint = shared::argb(0x1F0F766E);
constexpr QColor kTile = shared::argb(0xFF1F2937);

// The markers in the order in which a caret's empty pairs are looked for.
const QStringList& detectionMarkers() {
    // The double "__" must be tried before the single "_". With the caret in the middle of "____"
    // both would match, and trying "_" first would take half of an underline pair for an italic
    // one.
    static const QStringList list{QStringLiteral("**"), QStringLiteral("__"), QStringLiteral("~~"),
                                  QStringLiteral("_")};
    return list;
}

// Records in map each run whose content encloses start to end, then searches that content for
// nested runs. offset turns positions inside the current piece into positions in the whole text.
// In "**a _b_ c**" with the b selected (5 to 6), the bold match is stored as 0 to 11, its content
// is searched with offset 2, and the italic match becomes 4 to 7. The stored ranges include the
// markers.
void scanRuns(const QString& text, int offset, int start, int end, NewPostSheet::ActiveFormats& map) {
    // The order is tied to the capture groups of formatPattern(): group 1 belongs to the first
    // marker, group 4 to the last.
    static const QStringList markers{QStringLiteral("**"), QStringLiteral("__"), QStringLiteral("~~"),
                                     QStringLiteral("_")};
    auto it = shared::MessageTextWidget::formatPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        for (int group = 1; group <= 4; ++group) {
            // A group that took no part in the match reports -1.
            if (match.capturedStart(group) < 0) continue;
            const QString& marker = markers[group - 1];
            const int a = int(match.capturedStart(0)) + offset + int(marker.size());
            const int length = int(match.capturedLength(group));
            // Both edges count as inside, so a caret directly after the opening marker or directly
            // before the closing one has the format on.
            if (a <= start && end <= a + length) {
                // The first range found stays: an outer run wins over an inner one with the same
                // marker, and an empty pair already found around the caret is not replaced.
                if (!map.contains(marker))
                    map.insert(marker, {int(match.capturedStart(0)) + offset, int(match.capturedEnd(0)) + offset});
                scanRuns(match.captured(group), a, start, end, map);
            }
        }
    }
}

// A toolbar button: an icon (or a text) that shows "on" with the accent.
class ToolButton : public sheets::TapArea {
public:
    ToolButton(QString icon, QSize size, qreal iconSize, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 8), m_icon(std::move(icon)), m_iconSize(iconSize) {
        setFixedSize(size);
    }
    void setOn(bool on) {
        // refresh() calls this on each text change, so an unchanged state must not cost a repaint.
        if (m_on == on) return;
        m_on = on;
        update();
    }
    bool on() const { return m_on; }
    // The send button shows its state by its colour alone.
    void setPlain(bool plain) { m_plain = plain; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_on && !m_plain) cards::roundedBox(p, QRectF(rect()).adjusted(2, 2, -2, -2), 8, kFaint);
        // Two painters may not be active on one widget, so this one ends before the base class
        // paints. The icon then goes on top with a painter of its own.
        p.end();
        TapArea::paintEvent(event);
        QPainter q(this);
        q.setRenderHint(QPainter::Antialiasing);
        cards::paintIcon(q, m_icon,
                         QRectF((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize),
                         !isEnabled() ? cards::kLightGrey
                         : m_on       ? cards::kAccent
                                      : shared::argb(0xFF3F4A5A));
    }

private:
    QString m_icon;
    qreal m_iconSize;
    bool m_on = false;
    bool m_plain = false;
};

// A text button: "cancel", or the accent "post_key" with an upward arrow.
class TextButton : public sheets::TapArea {
public:
    TextButton(QString text, bool accent, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 8, !accent), m_text(std::move(text)), m_accent(accent) {
        const int w = QFontMetrics(cards::font(600, 14)).horizontalAdvance(m_text);
        // The accent button needs 32 before its text (12 margin, 16 icon, 4 gap) and 12 after it,
        // which makes 44. The plain one has 12 on each side.
        setFixedSize(w + (accent ? 44 : 24), 32);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        TapArea::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_accent) {
            p.setFont(cards::font(600, 14));
            p.setPen(cards::kGrey);
            p.drawText(rect(), Qt::AlignCenter, m_text);
            return;
        }
        p.setOpacity(isEnabled() ? 1.0 : 0.4);
        cards::roundedBox(p, QRectF(rect()), 8, cards::kAccent);
        cards::paintIcon(p, QStringLiteral("post_arrow_up.svg"), QRectF(12, 8, 16, 16), Qt::white);
        p.setFont(cards::font(600, 14));
        p.setPen(Qt::white);
        p.drawText(QRectF(32, 0, width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
    bool m_accent;
};

// The strip of picked pictures and pending documents, with a remove badge on
// each and, in the inline box, an add button at the end.
class MediaStrip : public QWidget {
public:
    MediaStrip(const NewPostSheet::Options& options, QWidget* parent)
        : QWidget(parent), m_options(options), m_tile(options.inline_ ? 52 : 68), m_badge(options.inline_ ? 18 : 22) {
        setObjectName(QStringLiteral("postMediaStrip"));
        setFixedHeight(options.inline_ ? 72 : 84);
        setCursor(Qt::PointingHandCursor);
    }
    // Pictures and documents share one row of indexes, pictures first. Painting, the badges and
    // the clicks all rely on that order, and a list that was not given counts as empty.
    int items() const {
        return int((m_options.pictures ? m_options.pictures->value().size() : 0) +
                   (m_options.documents ? m_options.documents->value().size() : 0));
    }
    QRect tileRect(int index) const {
        return QRect(8 + index * (m_tile + 12), (height() - m_tile) / 2, m_tile, m_tile);
    }
    QRect badgeRect(int index) const {
        const QRect tile = tileRect(index);
        // right() is the last pixel inside a QRect, hence the + 1. The badge sticks out 6 pixels
        // to the right and above: the first inline tile covers x 8 to 59 and its badge 48 to 65,
        // still clear of the next tile at 72.
        return QRect(tile.right() + 6 - m_badge + 1, tile.top() - 6, m_badge, m_badge);
    }
    // The empty rectangle of the sheet contains no point, so the click test below needs no check
    // of the mode.
    QRect addRect() const { return m_options.inline_ ? tileRect(items()) : QRect(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        int index = 0;
        if (m_options.pictures)
            for (const PickedImage& picture : m_options.pictures->value()) {
                const QRect tile = tileRect(index);
                QPainterPath clip;
                clip.addRoundedRect(QRectF(tile), 8, 8);
                p.save();
                p.setClipPath(clip);
                const QImage image(picture.path.value_or(QString()));
                // A picture without a path, or one that cannot be read, shows as a plain tile and
                // can still be removed by its badge.
                if (image.isNull())
                    p.fillRect(tile, cards::kBorder);
                else
                    p.drawImage(QRectF(tile),
                                image.scaled(tile.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
                p.restore();
                badge(p, index++);
            }
        if (m_options.documents)
            for (const PendingDocument& document : m_options.documents->value()) {
                const QRect tile = tileRect(index);
                cards::roundedBox(p, QRectF(tile), 8, kTile);
                const qreal icon = 0.38 * m_tile;
                cards::paintIcon(p, QStringLiteral("post_play.svg"),
                                 QRectF(tile.center().x() - icon / 2, tile.top() + m_tile * 0.18, icon, icon),
                                 Qt::white);
                p.setFont(cards::font(400, 9));
                p.setPen(Qt::white);
                const QRect name(tile.left() + 4, tile.bottom() - 16, m_tile - 8, 14);
                p.drawText(name, Qt::AlignCenter,
                           QFontMetrics(p.font()).elidedText(document.name, Qt::ElideRight, name.width()));
                badge(p, index++);
            }
        if (m_options.inline_) {
            const QRect add = addRect();
            cards::roundedBox(p, QRectF(add).adjusted(0.5, 0.5, -0.5, -0.5), 8, Qt::white, kOutline);
            cards::paintIcon(p, QStringLiteral("plus_icon.svg"),
                             QRectF(add.center().x() - 10, add.center().y() - 10, 20, 20), cards::kGrey);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        // Taken by value, so a remove callback that shortens the list does not change what this
        // loop runs over.
        const QList<PickedImage> pictures = m_options.pictures ? m_options.pictures->value() : QList<PickedImage>();
        const QList<PendingDocument> documents =
            m_options.documents ? m_options.documents->value() : QList<PendingDocument>();
        for (int i = 0; i < pictures.size() + documents.size(); ++i) {
            // Badges are tested before the add tile, and a click on the picture itself does
            // nothing.
            if (!badgeRect(i).contains(at)) continue;
            if (i < pictures.size()) {
                if (m_options.onRemovePicture) m_options.onRemovePicture(pictures[i].id);
            } else if (m_options.onRemoveDocument) {
                // Document indexes go on after the pictures: with 2 pictures, tile 3 is
                // documents[1].
                m_options.onRemoveDocument(documents[i - pictures.size()].id);
            }
            return;
        }
        if (addRect().contains(at) && m_options.onPickMedia) m_options.onPickMedia();
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip && m_options.inline_) {
            auto* help = static_cast<QHelpEvent*>(e);
            // The strip is one widget, so the text is chosen by position just before the base
            // class shows it. An empty text shows no tip.
            setToolTip(addRect().contains(help->pos()) ? shared::tr(QStringLiteral("desktop_attach")) : QString());
        }
        return QWidget::event(e);
    }

private:
    void badge(QPainter& p, int index) const {
        const QRectF b = badgeRect(index);
        p.setPen(Qt::NoPen);
        p.setBrush(shared::argb(0xE6111827));
        p.drawEllipse(b);
        const qreal inset = b.width() * 0.3;
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(b.topLeft() + QPointF(inset, inset), b.bottomRight() - QPointF(inset, inset));
        p.drawLine(b.topRight() + QPointF(-inset, inset), b.bottomLeft() + QPointF(inset, -inset));
    }

    // A reference to the sheet's own m_options. The strip must be given that member and not the
    // constructor's parameter, which has been moved from and ends with the constructor.
    const NewPostSheet::Options& m_options;
    int m_tile;
    int m_badge;
};

}  // namespace new_post_sheet_parts

const QStringList& NewPostSheet::toolbarMarkers() {
    // This is the order of the buttons, and buildToolbar() pairs it by index with its list of
    // icons. A change here needs the same change there.
    static const QStringList list{QStringLiteral("**"), QStringLiteral("_"), QStringLiteral("__"),
                                  QStringLiteral("~~")};
    return list;
}

NewPostSheet::ActiveFormats NewPostSheet::activeFormats(const ComposerValue& value) {
    using namespace new_post_sheet_parts;
    const QString& text = value.text;
    // A negative position means that no selection is set; the end of the text then stands for the
    // caret.
    const bool valid = value.selectionStart >= 0 && value.selectionEnd >= 0;
    const int start = valid ? std::min(value.selectionStart, value.selectionEnd) : int(text.size());
    const int end = valid ? std::max(value.selectionStart, value.selectionEnd) : int(text.size());
    ActiveFormats map;
    // A bare caret first looks outwards for empty pairs around it, peeling off one marker at a
    // time. In "**____**" with the caret at 4, "__" is found as 2 to 6, then left and right move
    // to 2 and 6 and "**" is found as 0 to 8.
    if (start == end) {
        int left = start;
        int right = end;
        for (bool found = true; found;) {
            found = false;
            for (const QString& marker : detectionMarkers()) {
                // Each marker is taken once at most, so the outer loop must come to an end.
                if (map.contains(marker)) continue;
                if (QStringView(text).left(left).endsWith(marker) && QStringView(text).mid(right).startsWith(marker)) {
                    const int n = int(marker.size());
                    map.insert(marker, {left - n, right + n});
                    left -= n;
                    right += n;
                    found = true;
                    // Starts again from the first marker, because the next pair outwards can be
                    // one that was already tried and passed over.
                    break;
                }
            }
        }
    }
    scanRuns(text, 0, start, end, map);
    return map;
}

NewPostSheet::NewPostSheet(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options)) {
    using namespace new_post_sheet_parts;
    setObjectName(m_options.inline_ ? QStringLiteral("box") : QStringLiteral("newPostSheet"));
    auto* column = new QVBoxLayout(this);
    const bool box = m_options.inline_;
    column->setContentsMargins(box ? 12 : 16, box ? 10 : 0, box ? 12 : 16, box ? 8 : 0);
    column->setSpacing(0);
    if (!box) column->addWidget(buildHeader());

    shared::ComposerTextField::Options subjectOptions;
    subjectOptions.hint = shared::tr(QStringLiteral("add_subject"));
    subjectOptions.fontSize = box ? 16 : 24;
    subjectOptions.fontWeight = 700;
    subjectOptions.maxLines = 100;
    subjectOptions.keyHandler = [this](QKeyEvent* e) {
        // The shared shortcuts go first, so that Escape and Ctrl+Enter also work in the subject of
        // the inline box.
        if (onKey(e)) return true;
        // The subject's keyboard action is "next".
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
            // m_bodyField is set further down, which is early enough because this runs only on a
            // key press.
            m_bodyField->setFocus();
            return true;
        }
        return false;
    };
    m_subjectField = new shared::ComposerTextField(&m_subject, subjectOptions, this);
    m_subjectField->setObjectName(QStringLiteral("subject"));

    shared::ComposerTextField::Options bodyOptions;
    bodyOptions.hint = box ? shared::tr(QStringLiteral("new_post_hint_channel"), {m_options.title})
                           : shared::tr(QStringLiteral("new_post_hint"));
    bodyOptions.fontSize = box ? 15 : 17;
    bodyOptions.minLines = box ? 2 : 6;
    bodyOptions.maxLines = box ? 12 : 10000;
    bodyOptions.keyHandler = [this](QKeyEvent* e) { return onKey(e); };
    m_bodyField = new shared::ComposerTextField(&m_body, bodyOptions, this);
    m_bodyField->setObjectName(QStringLiteral("body"));

    m_strip = new MediaStrip(m_options, this);
    m_suggestionsSlot = new QWidget(this);
    auto* slot = new QVBoxLayout(m_suggestionsSlot);
    slot->setContentsMargins(0, 0, 0, 0);

    const auto divider = [this] {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: #E3E8EE;"));
        return line;
    };
    if (box) {
        column->addWidget(m_subjectField);
        column->addWidget(divider());
        column->addWidget(m_strip);
        column->addWidget(divider());
        column->addWidget(m_bodyField);
        // Suggestions open between the text and the toolbar and push the toolbar down, as they are
        // part of the column and not a popup.
        column->addWidget(m_suggestionsSlot);
        column->addWidget(buildToolbar());
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        scroll->viewport()->setAutoFillBackground(false);
        auto* content = new QWidget(scroll);
        content->setAutoFillBackground(false);
        auto* fields = new QVBoxLayout(content);
        fields->setContentsMargins(0, 8, 0, 8);
        fields->setSpacing(12);
        fields->addWidget(m_subjectField);
        fields->addWidget(m_bodyField);
        fields->addStretch();
        scroll->setWidget(content);
        content->setAutoFillBackground(false);  // setWidget turned it on
        column->addWidget(scroll, 1);
        column->addWidget(m_suggestionsSlot);
        column->addWidget(m_strip);
        column->addWidget(buildToolbar());
    }

    m_subscriptions.push_back(m_body.listen(
        [this](const ComposerValue& value) {
            if (m_options.mentionComposer) {
                // The composer hears of the new text first and is then reset if that text is
                // empty, so no mention state outlives a cleared body.
                m_options.mentionComposer->onChanged(value);
                if (value.text.isEmpty()) m_options.mentionComposer->reset();
            }
            refresh();
        },
        this));
    m_subscriptions.push_back(m_subject.listen([this](const ComposerValue&) { refresh(); }, this));
    if (m_options.pictures)
        m_subscriptions.push_back(m_options.pictures->listen([this](const auto&) { refresh(); }, this));
    if (m_options.documents)
        m_subscriptions.push_back(m_options.documents->listen([this](const auto&) { refresh(); }, this));
    if (m_options.mentionComposer)
        m_subscriptions.push_back(
            m_options.mentionComposer->suggestions.listen([this](const auto&) { refreshSuggestions(); }, this));
    // Must come after buildToolbar(), because refresh() uses the format buttons without a null
    // test. It sets the states for texts and media that were there before the first change.
    refresh();
    refreshSuggestions();
}

NewPostSheet::~NewPostSheet() = default;

QWidget* NewPostSheet::buildHeader() {
    using namespace new_post_sheet_parts;
    auto* header = new QWidget(this);
    header->setFixedHeight(64);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* close = new sheets::IconButton(
        QStringLiteral("close_thin.svg"), QSize(44, 44), 22, cards::kDark, [this] { this->close(); }, header);
    m_buttons.insert(QStringLiteral("close"), close);
    row->addWidget(close);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    QLabel* title = sheets::label(shared::tr(QStringLiteral("new_post")), 700, 17, cards::kDark, header);
    title->setAlignment(Qt::AlignCenter);
    titles->addWidget(title);
    // Empty parts are left out before joining, so a single part shows without a separator.
    QStringList parts;
    if (!m_options.title.isEmpty()) parts << m_options.title;
    if (m_options.subtitle && !m_options.subtitle->isEmpty()) parts << *m_options.subtitle;
    if (!parts.isEmpty()) {
        QLabel* second = sheets::label(parts.join(QStringLiteral(" · ")), 400, 13, cards::kGrey, header);
        second->setObjectName(QStringLiteral("subtitle"));
        second->setAlignment(Qt::AlignCenter);
        // Lets a long second line be cut off instead of forcing the header to be as wide as its
        // text.
        second->setMinimumWidth(1);
        titles->addWidget(second);
    }
    row->addLayout(titles, 1);
    auto* send = new ToolButton(
        QStringLiteral("composer_send.svg"), QSize(44, 44), 24, [this] { post(); }, header);
    // The send button is permanently on, so it shows the accent when enabled and grey when
    // disabled; being plain, it gets no tinted box behind the icon.
    send->setPlain(true);
    send->setOn(true);
    m_buttons.insert(QStringLiteral("send"), send);
    row->addWidget(send);
    return header;
}

QWidget* NewPostSheet::buildToolbar() {
    using namespace new_post_sheet_parts;
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("postToolbar"));
    auto* row = new QHBoxLayout(bar);
    const bool box = m_options.inline_;
    row->setContentsMargins(0, box ? 6 : 0, 0, 0);
    row->setSpacing(box ? 2 : 0);
    const QSize size = box ? QSize(32, 32) : QSize(48, 44);
    const qreal icon = box ? 19 : 22;
    if (!box) {
        auto* gallery = new ToolButton(
            QStringLiteral("gallery.svg"), size, icon,
            [this] {
                if (m_options.onPickMedia) m_options.onPickMedia();
            },
            bar);
        m_buttons.insert(QStringLiteral("gallery"), gallery);
        row->addWidget(gallery);
        row->addSpacing(8);
    }
    const QStringList icons{QStringLiteral("post_bold.svg"), QStringLiteral("post_italic.svg"),
                            QStringLiteral("post_underline.svg"), QStringLiteral("post_strike.svg")};
    for (int i = 0; i < toolbarMarkers().size(); ++i) {
        const QString marker = toolbarMarkers()[i];
        auto* button = new ToolButton(
            icons[i], size, icon, [this, marker] { format(marker); }, bar);
        // Format buttons are stored under the marker itself, which is how refresh() and formatOn()
        // find them again.
        m_buttons.insert(marker, button);
        row->addWidget(button);
    }
    if (box) {
        auto* emoji = new ToolButton(
            QStringLiteral("message_emoji.svg"), size, icon,
            [this] { common::detach(pickEmoji(), QStringLiteral("post emoji")); }, bar);
        m_buttons.insert(QStringLiteral("emoji"), emoji);
        row->addWidget(emoji);
        row->addStretch();
        auto* cancel = new TextButton(
            shared::tr(QStringLiteral("cancel")), false, [this] { close(); }, bar);
        m_buttons.insert(QStringLiteral("cancel"), cancel);
        row->addWidget(cancel);
        auto* postButton = new TextButton(
            shared::tr(QStringLiteral("post_key")), true, [this] { post(); }, bar);
        m_buttons.insert(QStringLiteral("post"), postButton);
        row->addWidget(postButton);
    } else {
        row->addStretch();
    }
    return bar;
}

// Null for a name that the current mode does not build, such as "emoji" in the sheet or "send" in
// the box.
QWidget* NewPostSheet::button(const QString& name) const { return m_buttons.value(name); }

bool NewPostSheet::formatOn(const QString& marker) const {
    using namespace new_post_sheet_parts;
    // The cast is right for markers, whose buttons are ToolButtons. A name such as "cancel" must
    // not be passed, since that entry has another type.
    auto* b = static_cast<ToolButton*>(m_buttons.value(marker));
    return b && b->on();
}

MentionSuggestionsWidget* NewPostSheet::suggestions() const { return m_suggestions; }

bool NewPostSheet::canPost() const {
    // Blanks alone do not count as text, but a single picture or document is enough without any
    // text.
    return !m_body.text().trimmed().isEmpty() || !m_subject.text().trimmed().isEmpty() ||
           (m_options.pictures && !m_options.pictures->value().isEmpty()) ||
           (m_options.documents && !m_options.documents->value().isEmpty());
}

// Returns a copy in which an unset selection has become a caret at the end; the body keeps its own
// value. format(), pickEmoji() and refresh() start from it and so agree on where the caret is.
ComposerValue NewPostSheet::workingSelection() const {
    ComposerValue value = m_body.value();
    if (value.selectionStart < 0 || value.selectionEnd < 0)
        value.selectionStart = value.selectionEnd = int(value.text.size());
    return value;
}

void NewPostSheet::format(const QString& marker) {
    if (!m_bodyField->hasFocus()) m_bodyField->setFocus();
    const ComposerValue value = workingSelection();
    const ActiveFormats active = activeFormats(value);
    const int n = int(marker.size());
    // A selection dragged backwards has its start after its end, so both are put in order first.
    const int selStart = std::min(value.selectionStart, value.selectionEnd);
    const int selEnd = std::max(value.selectionStart, value.selectionEnd);
    const QString& text = value.text;
    if (!active.contains(marker)) {
        // Format off: the selection is wrapped and stays selected without the markers. Bold on
        // "hi" in "say hi" (4 to 6) gives "say **hi**" with 6 to 8 selected. With a bare caret
        // this leaves an empty pair with the caret between its halves.
        const QString selected = text.mid(selStart, selEnd - selStart);
        const QString next = text.left(selStart) + marker + selected + marker + text.mid(selEnd);
        ComposerValue changed = ComposerValue::collapsed(next, selStart + n);
        if (!selected.isEmpty()) changed.selectionEnd = selStart + n + int(selected.size());
        m_body.setValue(changed);
    } else {
        const auto [start, end] = active.value(marker);
        // A caret inside a run that has content only steps out behind the closing marker, so that
        // typing goes on unformatted. In "**hi**" with the caret at 3 it moves to 6 and the text
        // stays as it is.
        if (selStart == selEnd && start + n != end - n) {
            m_body.setValue(ComposerValue::collapsed(text, end));
        } else {
            // A selection, or an empty pair, loses both markers. "**hi**" with 2 to 4 selected
            // becomes "hi" with 0 to 2 selected, and "****" with the caret at 2 becomes an empty
            // text.
            const QString next = text.left(start) + text.mid(start + n, end - n - (start + n)) + text.mid(end);
            const int low = start;
            const int high = std::max(start, end - 2 * n);
            // Positions move left by the opening marker and are held within the content that
            // remains, which is 2 * n shorter than the old range.
            ComposerValue changed = ComposerValue::collapsed(next, std::clamp(selStart - n, low, high));
            changed.selectionEnd = std::clamp(selEnd - n, low, high);
            m_body.setValue(changed);
        }
    }
    refresh();
}

QCoro::Task<> NewPostSheet::pickEmoji() {
    // Noted before the picker opens, so that the emoji goes where the caret was, whatever the
    // picker does to the focus.
    const ComposerValue taken = workingSelection();
    auto alive = common::guard(this);
    const std::optional<QString> emoji = co_await showEmojiPicker(m_buttons.value(QStringLiteral("emoji")));
    // The sheet may be gone once the wait ends, so this test has to come before any member is
    // used. Closing the picker without a choice changes nothing.
    if (!alive || !emoji) co_return;
    const int start = std::min(taken.selectionStart, taken.selectionEnd);
    const int end = std::max(taken.selectionStart, taken.selectionEnd);
    const QString text = m_body.text();
    // A noted selection is replaced by the emoji. The caret moves by UTF-16 units and not by
    // visible characters: an emoji of two units put in at 5 leaves it at 7.
    m_body.setValue(ComposerValue::collapsed(text.left(start) + *emoji + text.mid(end), start + int(emoji->size())));
    m_bodyField->setFocus();
}

void NewPostSheet::post() {
    // Needed although the button is disabled then, because Ctrl+Enter comes here without passing
    // the button.
    if (!canPost()) return;
    // The body goes first and the subject second. The callback must leave this widget alive, since
    // close() still uses it.
    if (m_options.onPost) m_options.onPost(m_body.text().trimmed(), m_subject.text().trimmed());
    close();
}

// The box does not hide itself; its owner has to react to onClose. The sheet is a route and is
// popped. This hides QWidget::close(), which is not virtual, so a call through a QWidget pointer
// does not come here.
void NewPostSheet::close() {
    if (m_options.inline_) {
        if (m_options.onClose) m_options.onClose();
    } else {
        shared::AppRouter::pop(this);
    }
}

bool NewPostSheet::onKey(QKeyEvent* event) {
    // In the sheet these keys are left to the text field and the route. The result tells the field
    // whether the key has been used up.
    if (!m_options.inline_) return false;
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Either modifier will do, and further ones such as Shift are not excluded. Enter alone falls
    // through, so the body can take it as a new line.
    if (enter && (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        post();
        return true;
    }
    return false;
}

void NewPostSheet::refresh() {
    using namespace new_post_sheet_parts;
    // Everything is derived anew from the current values, so calling this once too often does no
    // harm.
    const ActiveFormats active = activeFormats(workingSelection());
    for (const QString& marker : toolbarMarkers())
        static_cast<ToolButton*>(m_buttons.value(marker))->setOn(active.contains(marker));
    const bool can = canPost();
    // The box has "post" and the sheet has "send", so one of the two lookups gives null in either
    // mode.
    for (const char* name : {"post", "send"})
        if (QWidget* b = m_buttons.value(QString::fromLatin1(name))) {
            b->setEnabled(can);
            b->update();
        }
    auto* strip = static_cast<MediaStrip*>(m_strip);
    // The box keeps the strip in view even without items, because its add tile is the way to pick
    // media there. The sheet has a gallery button for that and hides an empty strip.
    strip->setVisible(m_options.inline_ || strip->items() > 0);
    strip->update();
}

void NewPostSheet::refreshSuggestions() {
    // The widget is built anew for each list and not updated, so nothing of the former suggestions
    // can remain.
    delete m_suggestions;
    const QList<MentionSuggestion> list =
        m_options.mentionComposer ? m_options.mentionComposer->suggestions.value() : QList<MentionSuggestion>();
    // A hidden slot takes no room in the column, so without suggestions the toolbar moves back up.
    m_suggestionsSlot->setVisible(!list.isEmpty());
    if (list.isEmpty()) return;
    m_suggestions = new MentionSuggestionsWidget(
        list,
        [this](MentionSuggestion suggestion) {
            // pick() is given m_body itself, so what it writes there comes back through the body's
            // listener and updates the buttons.
            if (m_options.mentionComposer) m_options.mentionComposer->pick(suggestion, m_body);
        },
        m_suggestionsSlot);
    m_suggestionsSlot->layout()->addWidget(m_suggestions);
}

void NewPostSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing moves the focus; when the widget is hidden and shown again, the focus
    // is left alone.
    if (m_focused) return;
    m_focused = true;
    // Waits until the event loop runs again, after the current show has been handled. Having this
    // as context drops the call if the sheet is deleted first, and the test inside covers a sheet
    // hidden in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) m_subjectField->setFocus();
    });
}

QSize NewPostSheet::sizeHint() const {
    if (m_options.inline_) return QWidget::sizeHint();
    // The phone sheet: half the view, at most the view less 12.
    QWidget* view = shared::Navigator::rootOf(this);
    // Falls back to the router's navigator while the sheet is not yet inside one, and to the
    // layout's own size if there is none at all.
    if (!view) view = shared::AppRouter::navigator();
    if (!view) return QWidget::sizeHint();
    // A view 800 high gives 400. The second bound is the smaller one only for views less than 24
    // high.
    return {view->width(), std::min(view->height() / 2, view->height() - 12)};
}

void NewPostSheet::paintEvent(QPaintEvent*) {
    using namespace new_post_sheet_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_options.inline_) {
        cards::roundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, Qt::white, kOutline);
    } else {
        // A fully rounded box joined with a square one from 16 pixels down, so only the top
        // corners stay round and the bottom meets the edge of the view.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        path.addRect(QRectF(rect()).adjusted(0, 16, 0, 0));
        // The two shapes overlap. Under the default odd-even rule the shared area would count as
        // outside and stay unpainted.
        path.setFillRule(Qt::WindingFill);
        p.fillPath(path.simplified(), Qt::white);
    }
}

}  // namespace conversation
