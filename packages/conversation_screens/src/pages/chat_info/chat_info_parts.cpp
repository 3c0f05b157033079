/*
 * Holds the building blocks of the chat info views: action cards, the head's avatar, the name
 * editor, and helpers that tie a ChatInfoController to widgets. The widgets keep just what they
 * need to draw, and setCallAndMuteActions translates the controller's state into card states.
 * followController and followGroups subscribe on behalf of a widget and keep the bindings in a
 * holder made for it. The name editor works in both directions, writing typed text to the
 * controller and taking over text, saving and editing state from it.
 */
#include "pages/chat_info/chat_info_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "conversation/calls/live_calls.h"
#include "conversation_screens/pages/chat_info/chat_info_controller.h"
#include "conversation_screens/widgets/conversation_avatars.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "widgets/painted_card.h"

namespace conversation::chat_info {

// Draws a card's icon and label, while the enclosing ActionCard handles the tap. Painting and
// ActionCard::shownLabel() both go through shownLines(), so the reported text is the text drawn.
class ActionCard::Face : public QWidget {
public:
    Face(QString icon, qreal iconSize, bool compact, QWidget* parent)
        : QWidget(parent), m_icon(std::move(icon)), m_iconSize(iconSize), m_compact(compact) {}
    QString icon;
    QString label;
    bool active = false;
    void set(const QString& i, const QString& l, bool a) {
        m_icon = i;
        label = l;
        active = a;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!active) p.setOpacity(0.4);
        // The half-pixel inset centres a one-pixel border on whole pixels, so it is neither
        // blurred nor cut off at the widget's edge.
        cards::roundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_compact ? 10 : 14, Qt::white,
                          cards::kBorder);
        // Has to stay the same font as in shownLines(), which measures with it; otherwise lines
        // would be broken or elided for the wrong width.
        p.setFont(cards::font(m_compact ? 700 : 500, m_compact ? 11 : 12.5));
        const QFontMetrics metrics(p.font());
        // A label too long for one line ("Adaugă membru") takes two, the icon
        // moving up; only what is left after the second is elided.
        const QStringList lines = shownLines();
        const qreal lineHeight = lines.size() > 1 ? metrics.height() : 16;
        // Centres the icon, a gap of 2 and the lines as one block. At height 64 with a 21 icon and
        // one line of 16, the top is (64 - 21 - 2 - 16) / 2 = 12.5 and the label starts at 35.5.
        const qreal top = (height() - m_iconSize - 2 - lineHeight * lines.size()) / 2.0;
        cards::paintIcon(p, m_icon, QRectF((width() - m_iconSize) / 2.0, top, m_iconSize, m_iconSize), cards::kAccent);
        p.setPen(m_compact ? cards::kAccent : cards::kDark);
        for (qsizetype i = 0; i < lines.size(); ++i)
            p.drawText(QRectF(2, top + m_iconSize + 2 + i * lineHeight, width() - 4, lineHeight),
                       Qt::AlignHCenter | Qt::AlignTop, lines[i]);
    }

public:
    // The label as drawn: in one line when it fits, else in two, as many
    // words as fit on the first and the rest, elided, on the second. A label
    // without a blank stays one line.
    QStringList shownLines() const {
        const QFontMetrics metrics(cards::font(m_compact ? 700 : 500, m_compact ? 11 : 12.5));
        // The 2 left free on each side matches the text box in paintEvent().
        const int room = width() - 4;
        if (metrics.horizontalAdvance(label) <= room || !label.contains(u' '))
            return {metrics.elidedText(label, Qt::ElideRight, room)};
        const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
        qsizetype first = 1;
        // Tries one more word as long as the line still fits, but stops early enough to leave at
        // least one word for the second line. With three words the first line takes one or two. A
        // first word that is too wide by itself is elided.
        while (first < words.size() - 1 && metrics.horizontalAdvance(words.mid(0, first + 1).join(u' ')) <= room)
            ++first;
        return {metrics.elidedText(words.mid(0, first).join(u' '), Qt::ElideRight, room),
                metrics.elidedText(words.mid(first).join(u' '), Qt::ElideRight, room)};
    }

private:
    QString m_icon;
    qreal m_iconSize;
    bool m_compact;
};

ActionCard::ActionCard(QString icon, qreal iconSize, int height, bool compact, QWidget* parent) : QWidget(parent) {
    setFixedHeight(height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_face = new Face(std::move(icon), iconSize, compact, nullptr);
    m_tap = new shared::BouncingWidget(m_face, nullptr, false, this);
    layout->addWidget(m_tap);
}

// The action decides the whole look: an empty one dims the face, blocks presses and gives the
// arrow cursor. The object name follows the label key, so a card found as "action:mute" becomes
// "action:unmute" after switching.
void ActionCard::setState(const QString& labelKey, const QString& icon, std::function<void()> action) {
    m_labelKey = labelKey;
    // The parameter is empty after this move, so the lines below have to read m_action.
    m_action = std::move(action);
    setObjectName(QStringLiteral("action:") + labelKey);
    m_face->set(icon, shared::tr(labelKey), bool(m_action));
    m_tap->setPressEnabled(bool(m_action));
    m_tap->setOnPressed(m_action);
    m_tap->setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QWidget* ActionCard::tapTarget() const { return m_tap; }

QStringList ActionCard::shownLabel() const { return m_face->shownLines(); }

// Calls have two levels: without showsCalls() both cards are hidden, and without canCall() they
// stay in view but dimmed. The caller passes as bell the icon for a chat that is not muted.
void setCallAndMuteActions(ChatInfoController* controller, ActionCard* call, ActionCard* video, ActionCard* mute,
                           const QString& bell) {
    QPointer<ChatInfoController> self(controller);
    const bool calls = controller->showsCalls();
    const bool canCall = controller->canCall();
    // The outer lambda captures by reference because it is used only within this function. The one
    // it returns lives on in the card, so it copies the QPointer and the flag.
    const auto startCall = [&](bool withVideo) -> std::function<void()> {
        if (!canCall) return {};
        return [self, withVideo] {
            if (self) self->startCall(withVideo);
        };
    };
    call->setVisible(calls);
    video->setVisible(calls);
    call->setState(QStringLiteral("call"), QStringLiteral("chat_action_call.svg"), startCall(false));
    video->setState(QStringLiteral("video"), QStringLiteral("chat_action_video.svg"), startCall(true));
    const bool muted = controller->isMuted();
    // Stays empty until the conversation is loaded, which leaves the mute card dimmed.
    std::function<void()> toggle;
    if (controller->conversation.value())
        toggle = [self] {
            if (self) self->toggleMute();
        };
    // The label names what a tap will do, not the current state: a muted chat shows "unmute".
    mute->setState(muted ? QStringLiteral("unmute") : QStringLiteral("mute"),
                   muted ? QStringLiteral("chat_action_mute.svg") : bell, std::move(toggle));
}

// Asking for "mute" also finds the card while it reads "unmute", so callers need not know the
// current state; asking for "unmute" finds it only in that state. Without a match the result is
// null.
ActionCard* findAction(const QList<ActionCard*>& cards, const QString& labelKey) {
    for (ActionCard* card : cards)
        if (card->labelKey() == labelKey || (labelKey == QLatin1String("mute") && card->labelKey() == "unmute"))
            return card;
    return nullptr;
}

// Runs refresh on a change of any value listed here without passing the new value on, so refresh
// has to read the controller itself. A value the view depends on but that is not listed here will
// not redraw it.
void followController(ChatInfoController* c, QWidget* owner, std::function<void()> refresh) {
    auto* holder = new shared::BindingHolder(owner);
    auto again = [refresh](const auto&) { refresh(); };
    holder->keep(c->conversation.listen(again, owner));
    holder->keep(c->selectedTab.listen(again, owner));
    holder->keep(c->isSearching.listen(again, owner));
    holder->keep(c->query.listen(again, owner));
    holder->keep(c->items.listen(again, owner));
    holder->keep(c->loadingTabs.listen(again, owner));
    holder->keep(c->members.listen(again, owner));
    holder->keep(c->isEditingName.listen(again, owner));
    holder->keep(c->contactPhone.listen(again, owner));
    // Live calls are announced outside the controller, so they need a subscription of their own.
    holder->keep(LiveCalls::changes().listen(again, owner));
}

// Sets the present groups first, as the subscription reports only later changes. When groups were
// merely added to, the list is extended from the first group affected instead of being set anew.
// The controller is captured as a plain pointer and must exist for as long as the list listens.
void followGroups(ChatInfoController* c, ChatSharedItemsList* list) {
    list->setGroups(c->selectedTab.value(), c->groups());
    auto* holder = new shared::BindingHolder(list);
    holder->keep(c->groupsChanges().listen(
        [c, list](const ChatAttachmentGroupsChange& change) {
            if (change.regrouped)
                list->setGroups(c->selectedTab.value(), c->groups());
            else
                list->extendGroups(c->groups(), change.fromGroup);
        },
        list));
}

// A plain QWidget paints its window colour only with auto-fill switched on. The palette is
// returned so that the caller can give nested content the same ground.
QPalette greyGround(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, cards::kPanel);
    widget->setPalette(palette);
    return palette;
}

QLabel* textLabel(const QString& text, int weight, qreal size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(cards::font(weight, size));
    QPalette palette = label->palette();
    // WindowText is the palette role QLabel draws plain text with. A style sheet added later that
    // names no text colour, like that of the status pill, can leave it in force.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

HeadAvatar::HeadAvatar(qreal size, qreal initialsSize, QWidget* parent)
    : QWidget(parent), m_size(size), m_initialsSize(initialsSize), m_pictures(new shared::ChatPictures(this)) {
    setObjectName(QStringLiteral("chatInfoAvatar"));
    setFixedSize(int(size), int(size));
    // The repaint makes paintEvent() ask for the picture again, this time finding it ready.
    connect(m_pictures, &shared::ChatPictures::pictureReady, this, [this] { update(); });
}

void HeadAvatar::setState(const QString& title, const std::optional<QString>& photoUrl, bool meeting) {
    m_title = title;
    // An empty address is stored as no photo, so paintEvent() has just one case to test.
    m_photo = photoUrl && !photoUrl->isEmpty() ? photoUrl : std::nullopt;
    m_meeting = meeting;
    update();
}

// A meeting gets its own symbol whatever the photo. Otherwise the photo is drawn if it is at hand,
// and until then, or without one, the initials on a colour derived from the title.
void HeadAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    if (m_meeting) {
        ConversationAvatars::paintMeeting(p, box, shared::ColorUtils::colorForString(m_title));
        return;
    }
    // The picture is requested in device pixels to stay sharp: a size of 88 at a ratio of 2 asks
    // for 176 x 176 with a radius of 88, a full circle. drawImage() then fits it back into the 88
    // box.
    if (m_photo)
        if (const QImage* photo = m_pictures->coverPicture(*m_photo, (box.size() * devicePixelRatioF()).toSize(),
                                                           m_size / 2 * devicePixelRatioF())) {
            p.drawImage(box, *photo);
            return;
        }
    p.setPen(Qt::NoPen);
    p.setBrush(shared::ColorUtils::colorForString(m_title));
    p.drawEllipse(box);
    p.setPen(Qt::white);
    p.setFont(cards::font(600, m_initialsSize));
    p.drawText(box, Qt::AlignCenter, shared::UserAvatarWidget::initials(m_title));
}

namespace {
// A 28 x 28 icon box that taps.
class NameIcon : public Tappable {
public:
    NameIcon(QString icon, QColor color, std::function<void()> onTap, QWidget* parent)
        : Tappable(std::move(onTap), parent), m_icon(std::move(icon)), m_color(color) {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) p.setOpacity(0.4);
        // Centred in the box: 5 + 18 + 5 = 28.
        cards::paintIcon(p, m_icon, QRectF(5, 5, 18, 18), m_color);
    }

private:
    QString m_icon;
    QColor m_color;
};
}  // namespace

NameEditor::NameEditor(ChatInfoController* controller, bool escapeCancels, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_escapeCancels(escapeCancels) {
    setObjectName(QStringLiteral("nameEditor"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Matches the two 28-wide boxes on the right, 28 + 28 = 56, so the centred name sits close to
    // the middle of the row.
    if (!escapeCancels) row->addSpacing(56);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("nameField"));
    m_field->setMaxLength(80);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setPlaceholderText(shared::tr(QStringLiteral("group_name_hint")));
    m_field->setFont(cards::font(700, 18));
    m_field->setStyleSheet(
        QStringLiteral(
            "QLineEdit { border: none; border-bottom: 2px solid %1; background: transparent; padding: 4px; }")
            .arg(shared::AppColors::secondary.s2.name()));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_save = new NameIcon(
        QStringLiteral("card_check.svg"), cards::kAccent, [controller] { controller->saveName(); }, this);
    m_save->setObjectName(QStringLiteral("saveName"));
    m_spinner = new shared::LoadingIndicatorWidget(18, cards::kAccent, this);
    // As large as the save icon it stands in for, so the field keeps its width when the two swap.
    m_spinner->setFixedSize(28, 28);
    m_cancel = new NameIcon(
        QStringLiteral("close_thin.svg"), cards::kGrey, [controller] { controller->cancelEditingName(); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelName"));
    row->addWidget(m_save);
    row->addWidget(m_spinner);
    row->addWidget(m_cancel);

    // Capitalises the first letter of each sentence as it is typed.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString fixed = text;
        // True while the next letter begins a sentence. Blanks leave it as it is, and a digit or
        // other sign ends the wait: "ana. maria" becomes "Ana. Maria", while "3d" stays as typed.
        bool start = true;
        for (QChar& c : fixed) {
            if (start && c.isLetter()) {
                c = c.toUpper();
                start = false;
            } else if (c == u'.' || c == u'!' || c == u'?') {
                start = true;
            } else if (!c.isSpace()) {
                start = false;
            }
        }
        if (fixed != text) {
            // setText() moves the cursor to the end, which would disturb typing in the middle of a
            // name. Each character is replaced by exactly one other, so the old position still
            // fits.
            const int cursor = m_field->cursorPosition();
            m_field->setText(fixed);
            m_field->setCursorPosition(cursor);
        }
        // Passed on after the correction, so the binding below finds equal text and leaves the
        // field alone.
        m_controller->nameController.set(m_field->text());
    });
    connect(m_field, &QLineEdit::returnPressed, this, [controller] { controller->saveName(); });
    shared::bind<QString>(controller->nameController, this, [this](const QString& text) {
        // Setting equal text again would throw the cursor to the end on every key press.
        if (m_field->text() != text) m_field->setText(text);
    });
    shared::bind<bool>(controller->isSavingName, this, [this](const bool& saving) {
        // While a save runs the field and both icons are disabled, so neither Return nor a tap
        // here can start a second save or cancel the first.
        m_field->setEnabled(!saving);
        m_save->setVisible(!saving);
        m_spinner->setVisible(saving);
        m_cancel->setEnabled(!saving);
        m_save->setEnabled(!saving);
    });
    // Brings the cursor to the field when editing begins, so typing can start without another tap.
    shared::bind<bool>(controller->isEditingName, this, [this](const bool& editing) {
        if (editing) m_field->setFocus(Qt::OtherFocusReason);
    });
}

// Sits on the field because that is where keys arrive during editing. Escape is consumed when it
// cancels, so nothing further up reacts to it too; without m_escapeCancels it passes on like any
// other key.
bool NameEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress && m_escapeCancels &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_controller->cancelEditingName();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace conversation::chat_info
