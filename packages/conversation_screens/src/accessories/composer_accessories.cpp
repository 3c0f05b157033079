/*
 * Builds the pieces that stand around the message composer: the attachment choice as a sheet or a
 * popup, the list of waiting documents, the mention list, the reply preview and the animated
 * typing line. Attachment rows and icons read their words, colour and picture from
 * attachmentOptionInfo, whose title key also names the rows and is the popup's answer, so two
 * options must not share one. The widgets get their content in the constructor and report taps
 * through callbacks. Parts get object names while they are built, and the lookup methods search
 * for those names later, so both sides must change together.
 */
#include "conversation_screens/accessories/composer_accessories.h"

#include <cmath>
#include <numbers>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "conversation_screens/actions/popup_menu.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/attachment_rows.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace composer_accessories_parts {

constexpr QColor kPanelFill = shared::argb(0xFFF4F6F8);
constexpr QColor kCard = shared::argb(0xFFF1F3F5);
constexpr QColor kOutline = shared::argb(0xFFE3E8EE);
constexpr QColor kDocumentViolet = shared::argb(0xFF7C3AED);

// One option: its icon, then the title over the description.
class OptionRow : public sheets::TapArea {
public:
    // Shared by the sheet and the popup, which differ only in the sizes they pass: 64 high with a
    // 40 icon against 60 high with a 34 icon.
    OptionRow(AttachmentOption option, int height, int iconSize, qreal titleSize, qreal descriptionSize,
              std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 10) {
        const AttachmentOptionInfo info = attachmentOptionInfo(option);
        setFixedHeight(height);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(12);
        row->addWidget(new AttachmentIconWidget(option, iconSize, this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // This stretch and the one after the description share the spare height, which keeps the
        // two lines together in the middle of the fixed height.
        texts->addStretch();
        texts->addWidget(sheets::label(shared::tr(info.titleKey), 700, titleSize, cards::kDark, this));
        QLabel* description = sheets::label(shared::tr(info.descriptionKey), 400, descriptionSize, cards::kGrey, this);
        // A minimum width of 1 replaces the label's own minimum, which is as wide as its text, so
        // a long description cannot force the row wider. Zero would not do, as layouts take it for
        // "not set".
        description->setMinimumWidth(1);
        texts->addWidget(description);
        texts->addStretch();
        row->addLayout(texts, 1);
        // Presses on the icon or the texts must reach the tap area itself. This has to stay last,
        // since findChildren sees only the children that exist by now.
        for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

}  // namespace composer_accessories_parts

AttachmentOptionInfo attachmentOptionInfo(AttachmentOption option) {
    using namespace composer_accessories_parts;
    switch (option) {
        case AttachmentOption::media:
            return {QStringLiteral("send_media"), QStringLiteral("send_media_description"), cards::kAccent,
                    QStringLiteral("attach_media.svg")};
        case AttachmentOption::document:
            return {QStringLiteral("send_document"), QStringLiteral("send_document_description"), kDocumentViolet,
                    QStringLiteral("attach_document.svg")};
        case AttachmentOption::camera:
            return {QStringLiteral("open_camera"), QStringLiteral("open_camera_description"), shared::argb(0xFF0E9F6E),
                    QStringLiteral("attach_camera.svg")};
        case AttachmentOption::poll:
            return {QStringLiteral("create_poll"), QStringLiteral("create_poll_description"), shared::argb(0xFFEA8A0C),
                    QStringLiteral("attach_poll.svg")};
    }
    // Reached only for a value without a case above; the result then has an empty title key and
    // icon name.
    return {};
}

AttachmentIconWidget::AttachmentIconWidget(AttachmentOption option, int size, QWidget* parent)
    : QWidget(parent), m_option(option) {
    setFixedSize(size, size);
}

void AttachmentIconWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AttachmentOptionInfo info = attachmentOptionInfo(m_option);
    p.setPen(Qt::NoPen);
    p.setBrush(info.color);
    p.drawEllipse(QRectF(rect()));
    // The icon takes 45% of the circle, the poll's 15% more than that: in a circle of 40 that is
    // 18, and 20.7 for the poll.
    const qreal icon = width() * 0.45 * (m_option == AttachmentOption::poll ? 1.15 : 1.0);
    cards::paintIcon(p, info.icon, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), Qt::white);
}

AttachmentSheet::AttachmentSheet(std::function<void(AttachmentOption)> onPick, QWidget* parent)
    : QWidget(parent), m_onPick(std::move(onPick)) {
    using namespace composer_accessories_parts;
    setObjectName(QStringLiteral("attachmentSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new sheets::SheetFrame(kPanelFill, QMargins(12, 8, 12, 12), this);
    m_frame = frame;
    outer->addWidget(frame);
    frame->addHandle(8);
    m_close = frame->addHeader(QStringLiteral("attach_title"), [this] { shared::AppRouter::pop(this); });
    for (const AttachmentOption option : attachmentOptions()) {
        auto* row = new OptionRow(
            option, 64, 40, 15, 13,
            [this, option] {
                // The sheet closes before the choice is reported, so what it opens comes after it.
                const auto onPick = m_onPick;
                // onPick was copied out of the sheet first, so the call below does not go through
                // the sheet's member once the sheet has been popped.
                shared::AppRouter::pop(this);
                if (onPick) onPick(option);
            },
            frame);
        // optionRow() finds the row by this name; both build it from the same prefix and title
        // key.
        row->setObjectName(QStringLiteral("option:") + attachmentOptionInfo(option).titleKey);
        frame->column()->addWidget(row);
        frame->column()->addSpacing(2);
    }
}

// Null when the sheet holds no row for the option.
QWidget* AttachmentSheet::optionRow(AttachmentOption option) const {
    return findChild<QWidget*>(QStringLiteral("option:") + attachmentOptionInfo(option).titleKey);
}

// The cast relies on the constructor, which stores a SheetFrame in m_frame.
QWidget* AttachmentSheet::handle() const { return static_cast<sheets::SheetFrame*>(m_frame)->handle(); }

// onPick is taken by value because the coroutine is suspended while the menu is open and needs its
// own copy when it resumes.
QCoro::Task<> showAttachmentMenu(QWidget* context, std::function<void(AttachmentOption)> onPick) {
    using namespace composer_accessories_parts;
    shared::Navigator* nav = context ? shared::Navigator::rootOf(context) : nullptr;
    // The menu is placed by the button's rectangle, so a hidden or empty button gives it no place
    // to stand, and nothing is shown or reported. mapTo below also needs the navigator to be an
    // ancestor of the button.
    if (!context || !nav || !context->isVisible() || context->size().isEmpty()) co_return;
    const QRect button(context->mapTo(nav, QPoint(0, 0)), context->size());
    QList<PopupMenuEntry> entries;
    // The popup offers a fixed choice without the camera, while the sheet goes through
    // attachmentOptions().
    for (const AttachmentOption option :
         {AttachmentOption::media, AttachmentOption::document, AttachmentOption::poll}) {
        // The entry is a builder that the menu calls with its own parent and close function. The
        // option is captured by value since the loop variable is gone by then. A tap closes the
        // menu with the title key as its answer.
        entries << PopupMenuEntry{[option](QWidget* parent, std::function<void(QString)> close) -> QWidget* {
            const QString key = attachmentOptionInfo(option).titleKey;
            auto* row = new OptionRow(
                option, 60, 34, 14, 12, [close, key] { close(key); }, parent);
            row->setObjectName(QStringLiteral("option:") + key);
            return row;
        }};
    }
    PopupMenuOptions options;
    options.minWidth = 300;
    const std::optional<QString> chosen = co_await showPopupMenu(context, button, entries, options);
    if (!chosen || !onPick) co_return;
    // Turns the answered title key back into its option. The loop does not stop at a match, so
    // each option with that key would be reported.
    for (const AttachmentOption option : attachmentOptions())
        if (attachmentOptionInfo(option).titleKey == *chosen) onPick(option);
}

ComposerDocumentsWidget::ComposerDocumentsWidget(QList<PendingDocument> documents,
                                                 std::function<void(QString)> onRemove, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("composerDocuments"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 0);
    column->setSpacing(6);
    for (const PendingDocument& document : documents) {
        auto* card = new QWidget(this);
        card->setObjectName(QStringLiteral("document:") + document.id);
        card->setAttribute(Qt::WA_StyledBackground);
        // The id selector keeps the background on the card and off its children. A bare colon
        // would start a pseudo-state in a style sheet, so it is escaped: document 7 is named
        // "document:7" and selected as "#document\:7". The id itself goes in as it is and must
        // hold only characters a selector accepts.
        card->setStyleSheet(QStringLiteral("#%1 { background: #F1F3F5; border-radius: 12px; }")
                                .arg(QStringLiteral("document\\:") + document.id));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(10, 8, 6, 8);
        row->setSpacing(10);
        // An icon button serves as a mere picture here: it gets no callback and lets mouse events
        // through.
        auto* icon =
            new sheets::IconButton(QStringLiteral("attach_document.svg"), QSize(36, 36), 18, Qt::white, {}, card);
        // The same violet as kDocumentViolet, written out for the style sheet; the radius is half
        // of 36, which makes a circle.
        icon->setStyleSheet(QStringLiteral("background: #7C3AED; border-radius: 18px;"));
        icon->setAttribute(Qt::WA_StyledBackground);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* name = sheets::label(document.name, 500, 14, cards::kDark, card);
        name->setObjectName(QStringLiteral("name"));
        name->setMinimumWidth(1);
        texts->addWidget(name);
        // A size of zero or less gets no line, and the name stands alone.
        if (document.size > 0) {
            QLabel* size = sheets::label(shared::formatFileSize(document.size), 400, 12, cards::kGrey, card);
            size->setObjectName(QStringLiteral("size"));
            texts->addWidget(size);
        }
        row->addLayout(texts, 1);
        const QString id = document.id;
        auto* remove = new sheets::IconButton(
            QStringLiteral("close_thin.svg"), QSize(32, 32), 16, cards::kGrey,
            [onRemove, id] {
                // Only reports the id; the card stays in place until its holder changes the list.
                if (onRemove) onRemove(id);
            },
            card);
        remove->setObjectName(QStringLiteral("remove"));
        row->addWidget(remove);
        column->addWidget(card);
    }
}

QWidget* ComposerDocumentsWidget::card(const QString& id) const {
    return findChild<QWidget*>(QStringLiteral("document:") + id);
}

// The search starts at the card, since every card names its button "remove". Null when no card has
// the id.
QWidget* ComposerDocumentsWidget::removeButton(const QString& id) const {
    QWidget* c = card(id);
    return c ? c->findChild<QWidget*>(QStringLiteral("remove")) : nullptr;
}

// A suggestion without an ssoId goes by the translated "all_key", whatever name it carries.
QString MentionSuggestionsWidget::shownName(const MentionSuggestion& suggestion) {
    return suggestion.ssoId ? suggestion.name : shared::tr(QStringLiteral("all_key"));
}

QColor MentionSuggestionsWidget::avatarColor(const MentionSuggestion& suggestion) {
    if (!suggestion.ssoId) return shared::argb(0xFFE6F4F2);
    // Trimming and lower case give "Bo " and "bo" the same colour.
    return shared::ColorUtils::colorForString(suggestion.name.trimmed().toLower());
}

MentionSuggestionsWidget::MentionSuggestionsWidget(QList<MentionSuggestion> suggestions,
                                                   std::function<void(MentionSuggestion)> onPick, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("mentionSuggestions"));
    auto* column = new QVBoxLayout(this);
    // The 8 left free at the bottom is the gap that paintEvent keeps below the painted card.
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    for (int i = 0; i < suggestions.size(); ++i) {
        const MentionSuggestion suggestion = suggestions[i];
        auto* row = new sheets::TapArea(
            [onPick, suggestion] {
                if (onPick) onPick(suggestion);
            },
            this, 0);
        row->setObjectName(QStringLiteral("mention:%1").arg(i));
        row->setFixedHeight(48);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(10);
        QWidget* avatar = nullptr;
        if (suggestion.ssoId) {
            avatar = new shared::InitialsBadgeWidget(suggestion.name, 30, 12, row);
        } else {
            QLabel* at = sheets::label(QStringLiteral("@"), 700, 14, cards::kAccent, row);
            at->setAlignment(Qt::AlignCenter);
            at->setFixedSize(30, 30);
            at->setStyleSheet(QStringLiteral("background: #E6F4F2; border-radius: 15px;"));
            avatar = at;
        }
        avatar->setObjectName(QStringLiteral("avatar"));
        line->addWidget(avatar);
        QLabel* name = sheets::label(shownName(suggestion), 500, 14, cards::kDark, row);
        name->setObjectName(QStringLiteral("name"));
        line->addWidget(name, 1);
        for (QWidget* child : row->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(row);
        m_rows << row;
    }
}

// Null for an index out of range.
QWidget* MentionSuggestionsWidget::row(int index) const { return m_rows.value(index); }

void MentionSuggestionsWidget::paintEvent(QPaintEvent*) {
    using namespace composer_accessories_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the outline's centre on pixel centres, so it stays sharp. The
    // bottom also leaves out the layout's margin of 8: three rows of 48 make the widget 152 high
    // and the card ends at 143.5.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -8.5);
    cards::roundedBox(p, card, 12, Qt::white, kOutline);
    // Starts at the second row, because each line marks the top of its row and the first one
    // already has the card's edge.
    for (int i = 1; i < m_rows.size(); ++i) p.fillRect(QRectF(12, m_rows[i]->y(), width() - 24, 1), kOutline);
}

ReplyPreviewWidget::ReplyPreviewWidget(QString title, QString preview, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("replyPreview"));
    auto* row = new QHBoxLayout(this);
    // The accent bar painted in paintEvent ends at 13, and the texts start 10 after it.
    row->setContentsMargins(13 + 10, 8, 0, 8);
    row->setSpacing(0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = sheets::label(title, 500, 14, cards::kAccent, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    // Lets a long title shrink with the composer instead of widening it; the same holds for the
    // preview.
    titleLabel->setMinimumWidth(1);
    QLabel* previewLabel = sheets::label(preview, 400, 13, cards::kGrey, this);
    previewLabel->setObjectName(QStringLiteral("preview"));
    previewLabel->setMinimumWidth(1);
    texts->addWidget(titleLabel);
    texts->addWidget(previewLabel);
    row->addLayout(texts, 1);
    auto* cancel = new sheets::IconButton(QStringLiteral("close_thin.svg"), QSize(36, 36), 16, cards::kGrey,
                                          std::move(onCancel), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    row->addWidget(cancel, 0, Qt::AlignVCenter);
    m_cancel = cancel;
}

void ReplyPreviewWidget::paintEvent(QPaintEvent*) {
    using namespace composer_accessories_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cards::roundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, Qt::white, kOutline);
    // Must end at the 13 that the layout's left margin counts on.
    p.fillRect(QRectF(10, 8, 3, height() - 16), cards::kAccent);
}

TypingIndicatorWidget::TypingIndicatorWidget(QString text, QColor color, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_color(color) {
    setObjectName(QStringLiteral("typingIndicator"));
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(kCycleMs);
    // Repeats without end; each new value repaints the widget, and paintEvent reads the phase from
    // the animation.
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The widget may become narrower than its hint, where the text is elided, but does not grow
    // beyond it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Moves between 0 and 2 pixels, each dot a third of a cycle behind the one before. The first dot
// is at 1 for t = 0 and at 2 for t = 0.25. A whole sine period per cycle means no jump when the
// loop starts over.
qreal TypingIndicatorWidget::dotRise(int dot, qreal t) {
    return 2 * (std::sin(2 * std::numbers::pi * (t - dot / 3.0)) + 1) / 2;
}

// The same wave as dotRise, scaled to 0.35 to 1, so a dot is most opaque at its highest point.
qreal TypingIndicatorWidget::dotOpacity(int dot, qreal t) {
    return 0.35 + 0.65 * (std::sin(2 * std::numbers::pi * (t - dot / 3.0)) + 1) / 2;
}

QSize TypingIndicatorWidget::sizeHint() const {
    const QFontMetrics metrics(cards::font(400, 13));
    // Text, a gap of 3, three dots of 4 with two gaps of 2, and 2 to spare. A text 100 wide asks
    // for 121; paintEvent takes off 19 and leaves it 102, so it is not elided at this size. A
    // change to the dots must be made in both places.
    return {metrics.horizontalAdvance(m_text) + 3 + 3 * 4 + 2 * 2 + 2, metrics.height() + 4};
}

void TypingIndicatorWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The loop starts when the widget is shown, not in the constructor.
    shared::motion::startLoop(m_animation);
}

void TypingIndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = cards::font(400, 13);
    p.setFont(font);
    p.setPen(m_color);
    const int dots = 3 * 4 + 2 * 2;
    // Never negative, even when the widget is narrower than the gap and the dots.
    const int textWidth = std::max(0, width() - 3 - dots);
    p.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(m_text, Qt::ElideRight, textWidth));
    const qreal t = m_animation.currentValue().toReal();
    // The dots follow a short text directly and stand at the right edge after an elided one: at
    // width 80 a text 100 wide gets 61, and the dots run from 64 to 80.
    qreal x = std::min<qreal>(textWidth, QFontMetrics(font).horizontalAdvance(m_text)) + 3;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) x += 2;
        // Set only after the text is drawn, so the fading touches the dots alone.
        p.setOpacity(dotOpacity(i, t));
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // The rise is subtracted because y grows downwards: a resting dot has its top at half the
        // height and lifts from there.
        p.drawEllipse(QRectF(x, height() / 2.0 - dotRise(i, t), 4, 4));
        x += 4;
    }
}

}  // namespace conversation
