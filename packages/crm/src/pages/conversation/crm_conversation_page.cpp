/*
 * Builds the conversation page: a header with the AI switch and the owner, the message list or a
 * loading, empty or failed state, and at the foot a view-only bar or the composer. The constructor
 * creates the widgets once and binds the controller's values to refresh(), which works out again
 * what is shown. Taps on the switch, the take-over button and the owner pill change three members,
 * `m_aiOverride`, `m_takenOver` and `m_pick`, and then call refresh() as well. These choices
 * overlay the conversation the page was given, which is itself left unchanged.
 */
#include "crm/pages/conversation/crm_conversation_page.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/desktop/crm_desktop_widgets.h"
#include "crm/pages/conversation/crm_conversation_controller.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_conversation_widgets.h"
#include "crm/widgets/crm_labels.h"
#include "crm/widgets/crm_message_bubble.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/tap_area.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

namespace {

// The "taken over" chip: the text on a grey pill, centred in the list.
shared::ChatElement takenChip(const QString& text, qreal width) {
    const QFont font = shared::FontFamily(500).builder(12, Qt::black).font();
    const QFontMetricsF metrics(font);
    // The 24 is the pill's padding, 12 on either side: in a width of 300 the text is cut at 276.
    // The lower bound keeps a very narrow list from asking for a negative width.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, qMax<qreal>(0, width - 24));
    shared::ChatElement chip;
    chip.size = QSizeF(metrics.horizontalAdvance(shown) + 24, metrics.height() + 10);
    // The font and the text are captured by value, because painting happens after this function
    // has returned.
    chip.paint = [font, shown](QPainter& p, const QRectF& r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pill;
        pill.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(pill, CrmColors::grey.background);
        p.setFont(font);
        p.setPen(CrmColors::grey.foreground);
        p.drawText(r, Qt::AlignCenter, shown);
        p.restore();
    };
    return chip;
}

QCoro::Task<> showGallery(QList<shared::FullscreenChatImage> images, int index) {
    // The gallery keeps its own copy: it may outlive the page that opened it.
    auto shown = std::make_shared<shared::Rx<QList<shared::FullscreenChatImage>>>(std::move(images));
    // Only a raw pointer is handed over, so the list lives as long as this coroutine's frame,
    // which holds `shown` until the awaited call ends.
    co_await shared::AppRouter::openFullscreenChatGallery(shown.get(), index);
}

// Starts with an empty tap handler; the caller sets one later by casting the result back to
// TapArea. The object name matters, as the style sheets select the pill by it, and a styled
// background has to be switched on for a plain widget subclass to paint one.
QWidget* pill(QWidget* parent, const QString& name) {
    auto* box = new shared::TapArea({}, parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(qRound(units::h(30)));
    return box;
}
}  // namespace

// A mode's two texts come from one key: "crm_composer_chat" is the name and
// "crm_composer_chat_hint" the hint. Only the chat hint takes the channel's label as an argument,
// and only the second mode is flagged as a note.
QList<CrmComposerMode> CrmConversationPage::composerModes(const QString& channelLabel) {
    const auto mode = [](const char* key, QStringList args = {}, bool note = false) {
        const QString k = QString::fromUtf8(key);
        return CrmComposerMode{shared::tr(k), shared::tr(k + QStringLiteral("_hint"), args), note};
    };
    return {mode("crm_composer_chat", {channelLabel}), mode("crm_composer_note", {}, true), mode("crm_composer_email"),
            mode("crm_composer_task"), mode("crm_composer_meeting")};
}

// The tag contains the page's own address, so two pages open at once, even on the same
// conversation, have separate controllers. The controller is registered before the widgets are
// built because the list and the callbacks below take it from `m_controller`.
CrmConversationPage::CrmConversationPage(crm_domain::CrmConversationEntity conversation, QWidget* parent)
    : QWidget(parent),
      m_conversation(std::move(conversation)),
      m_tag(QStringLiteral("crm_conversation_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmConversationPage"));
    m_controller = shared::Controllers::put(std::make_unique<CrmConversationController>(m_conversation), m_tag);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header, on white.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("crmConversationHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#crmConversationHeader{background:white;border-bottom:1px solid #E4E7EB;}"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(qRound(units::w(12)), qRound(units::h(8)), qRound(units::w(12)),
                                     qRound(units::h(10)));
    headerColumn->setSpacing(qRound(units::h(8)));
    auto* top = new QHBoxLayout;
    top->setSpacing(qRound(units::w(10)));
    m_back = new shared::AppNavBarBackButton([this] { shared::AppRouter::pop(this); }, Qt::white, header);
    top->addWidget(m_back);
    const QString title = crmDisplayTitle(m_conversation.title, m_conversation.channel);
    top->addWidget(
        shared::makeMiniAppAvatar(crmInitials(title), crmAvatarColor(m_conversation.id), 38, false, 13, header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(qRound(units::h(2)));
    auto* name = new CrmClampedLabel(title, 1, header);
    name->setObjectName(QStringLiteral("crmConversationTitle"));
    shared::TextStyles::bold.builder(units::h(18) * 0.8, argb(0xFF1F2328)).applyTo(name);
    titles->addWidget(name);
    auto* state = new QHBoxLayout;
    state->setSpacing(qRound(units::w(6)));
    auto* dot = new QWidget(header);
    dot->setFixedSize(qRound(units::h(7)), qRound(units::h(7)));
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                           .arg(m_conversation.state != QLatin1String("done") ? "#0B6E54" : "#5B6470")
                           .arg(qRound(units::h(3.5))));
    state->addWidget(dot);
    // The channel's label stands alone while the conversation is open; a closed one gets a second
    // part after the dot.
    QStringList line{CrmChannelStyle::of(m_conversation.channel).label};
    if (!m_conversation.isOpen()) line << shared::tr(QStringLiteral("crm_chat_closed"));
    auto* channel = new CrmClampedLabel(line.join(QStringLiteral(" · ")), 1, header);
    channel->setObjectName(QStringLiteral("crmConversationChannel"));
    shared::MiniAppText::small().applyTo(channel);
    state->addWidget(channel, 1);
    titles->addLayout(state);
    top->addLayout(titles, 1);
    headerColumn->addLayout(top);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(qRound(units::w(8)));
    m_ai = pill(header, QStringLiteral("crmAiSwitch"));
    auto* aiRow = new QHBoxLayout(m_ai);
    aiRow->setContentsMargins(qRound(units::w(10)), 0, qRound(units::w(10)), 0);
    m_aiText = new QLabel(m_ai);
    shared::TextStyles::bold.builder(units::h(12) * 0.8, Qt::white).applyTo(m_aiText);
    aiRow->addWidget(m_aiText);
    // The tap flips what is shown at that moment, not the stored pause. With an agent that is not
    // paused, the first tap sets the override to false and the composer appears.
    static_cast<shared::TapArea*>(m_ai)->setOnTap([this] {
        m_aiOverride = !aiAnswering();
        refresh();
    });
    controls->addWidget(m_ai);
    m_owner = pill(header, QStringLiteral("crmOwnerPill"));
    auto* ownerRow = new QHBoxLayout(m_owner);
    ownerRow->setContentsMargins(qRound(units::w(6)), 0, qRound(units::w(10)), 0);
    ownerRow->setSpacing(qRound(units::w(6)));
    // A placeholder that reserves the slot in the row: refresh() swaps in a new avatar and needs
    // an existing widget to replace.
    m_ownerInitials = new CrmDeskAvatar({.size = 20}, m_owner);
    ownerRow->addWidget(m_ownerInitials);
    m_ownerText = new CrmClampedLabel(QString(), 1, m_owner);
    m_ownerText->setObjectName(QStringLiteral("crmOwnerText"));
    shared::TextStyles::medium.builder(units::h(13) * 0.8, argb(0xFF1F2328)).applyTo(m_ownerText);
    ownerRow->addWidget(m_ownerText, 1);
    ownerRow->addWidget(
        shared::AppIcons::chevronDown({.color = argb(0xFF5B6470), .width = units::h(14)}).widget(m_owner));
    m_owner->setStyleSheet(
        QStringLiteral("#crmOwnerPill{background:#F1F3F5;border-radius:%1px;}").arg(qRound(units::h(15))));
    static_cast<shared::TapArea*>(m_owner)->setOnTap(
        [this] { common::detach(changeResponsible(), QStringLiteral("choosing the responsible")); });
    controls->addWidget(m_owner, 1);
    headerColumn->addLayout(controls);
    if (m_conversation.opportunityId) {
        // The id is copied out so that the tap handler captures a plain number and does not reach
        // back into the page.
        const qint64 id = *m_conversation.opportunityId;
        m_opportunity = new shared::TapArea(
            [id] { common::detach(CrmAppRouter::openOpportunityPage(id), QStringLiteral("opening an opportunity")); },
            header);
        m_opportunity->setObjectName(QStringLiteral("crmOpportunityBanner"));
        m_opportunity->setAttribute(Qt::WA_StyledBackground);
        m_opportunity->setStyleSheet(
            QStringLiteral("#crmOpportunityBanner{background:#E7F4EF;border-radius:%1px;}").arg(qRound(units::h(10))));
        auto* banner = new QHBoxLayout(m_opportunity);
        banner->setContentsMargins(qRound(units::w(10)), qRound(units::h(8)), qRound(units::w(10)),
                                   qRound(units::h(8)));
        banner->addWidget(
            shared::AppIcons::taskBriefcase({.color = argb(0xFF0B5E48), .width = units::h(16)}).widget(m_opportunity));
        auto* what = new QLabel(shared::tr(QStringLiteral("crm_conversation_opportunity")), m_opportunity);
        shared::TextStyles::bold.builder(units::h(13) * 0.8, argb(0xFF0B5E48)).applyTo(what);
        banner->addWidget(what, 1);
        auto* open = new QLabel(shared::tr(QStringLiteral("crm_conversation_open")), m_opportunity);
        shared::TextStyles::medium.builder(units::h(13) * 0.8, argb(0xFF0B5E48)).applyTo(open);
        banner->addWidget(open);
        headerColumn->addWidget(m_opportunity);
    }
    column->addWidget(header);

    // The messages: one painted list, newest at the foot, older pages as it nears its top.
    shared::ChatWidget::Options options;
    options.rowStore = m_controller->rows();
    options.currentUserId = CrmConversationController::outboundAuthor();
    options.isDesktop = false;
    options.reversedList = false;
    // The callbacks below capture this plain pointer, which does not keep the controller alive.
    // They rely on the destructor deleting the list first.
    CrmConversationController* controller = m_controller;
    options.onLoadOlder = [controller]() -> QCoro::Task<> { co_await controller->loadMore(); };
    // Each message is a CRM bubble at most 0.8 of the window wide; a picture
    // opens the conversation's gallery on it, a file goes to the desktop.
    CrmBubbleActions actions;
    actions.openImage = [controller](qint64 messageId) {
        // Looked up on the tap rather than when the bubble is built, since loading an older page
        // moves the indexes. A message whose picture is not in the gallery gives -1 and the tap
        // does nothing.
        const int index = controller->imageIndexOf(messageId);
        if (index < 0) return;
        common::detach(showGallery(controller->images()->value(), index), QStringLiteral("showing a picture"));
    };
    actions.openFile = [](const QString& address) {
        common::detach(shared::UrlLauncherUtils::launchBasicUrl(address), QStringLiteral("opening a file"));
    };
    // The width is passed as a function, so a bubble laid out after the window was resized gets
    // the new limit.
    options.customRowBuilder = CrmMessageBubble::rowBuilder([this] { return bubbleWidth(); }, actions);
    options.systemRowBuilder = [](const shared::ChatRow& row, qreal width) -> std::optional<shared::ChatElement> {
        // Only the "taken over" row is drawn here; for another system row the empty result says
        // that this builder has no element for it.
        if (row.id != QLatin1String(CrmConversationController::kTakenRow)) return std::nullopt;
        return takenChip(row.text.value_or(QString()), width);
    };
    options.separatorAbove = [controller](const shared::ChatRow& row, const shared::ChatRow* older) {
        return controller->separatorAbove(row, older);
    };
    // `now` is read on each call, so a separator laid out after midnight counts from the new day.
    options.separatorText = [](const shared::ChatRow& row) {
        return CrmConversationController::dayOf(row.createdAt, common::DateTime::now());
    };
    m_chat = new shared::ChatWidget(options, this);
    m_chat->setObjectName(QStringLiteral("crmConversationChat"));
    m_chat->setGreetsWhenEmpty(false);
    column->addWidget(m_chat, 1);
    // Shares the place of the list: both have the same stretch in the column, and refresh() shows
    // exactly one of them, depending on whether messages are held.
    m_state = new QWidget(this);
    auto* stateColumn = new QVBoxLayout(m_state);
    stateColumn->addStretch();
    m_spinner = new shared::LoadingIndicatorWidget(24, CrmColors::accent, m_state);
    stateColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_stateText = new QLabel(m_state);
    m_stateText->setObjectName(QStringLiteral("crmConversationState"));
    m_stateText->setAlignment(Qt::AlignCenter);
    shared::MiniAppText::body().applyTo(m_stateText);
    stateColumn->addWidget(m_stateText);
    // Calls load() again from the first page. refresh() offers the button only after a failure
    // with nothing to show.
    m_retry = shared::makeMiniAppTextButton(
        shared::tr(QStringLiteral("try_again")),
        [controller] { common::detach(controller->load(), QStringLiteral("loading a conversation")); }, m_state);
    stateColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    stateColumn->addStretch();
    column->addWidget(m_state, 1);

    // The foot: the view-only bar while the AI agent answers, else the composer.
    m_viewOnly = new QWidget(this);
    m_viewOnly->setObjectName(QStringLiteral("crmViewOnly"));
    m_viewOnly->setAttribute(Qt::WA_StyledBackground);
    m_viewOnly->setStyleSheet(QStringLiteral("#crmViewOnly{background:white;border-top:1px solid #E4E7EB;}"));
    auto* bar = new QHBoxLayout(m_viewOnly);
    bar->setContentsMargins(qRound(units::w(14)), qRound(units::h(10)), qRound(units::w(14)), qRound(units::h(12)));
    bar->setSpacing(qRound(units::w(10)));
    bar->addWidget(
        shared::AppIcons::eyeShownIcon({.color = argb(0xFF5B6470), .width = units::h(20)}).widget(m_viewOnly));
    auto* texts = new QVBoxLayout;
    auto* only = new QLabel(shared::tr(QStringLiteral("crm_conversation_view_only")), m_viewOnly);
    shared::TextStyles::bold.builder(units::h(14) * 0.8, argb(0xFF1F2328)).applyTo(only);
    texts->addWidget(only);
    auto* why = new CrmClampedLabel(shared::tr(QStringLiteral("crm_conversation_view_only_desc")), 2, m_viewOnly);
    shared::MiniAppText::small().applyTo(why);
    texts->addWidget(why);
    bar->addLayout(texts, 1);
    auto* take = new QPushButton(shared::tr(QStringLiteral("crm_conversation_take")), m_viewOnly);
    take->setObjectName(QStringLiteral("crmTakeOver"));
    take->setCursor(Qt::PointingHandCursor);
    take->setFixedHeight(qRound(units::h(36)));
    take->setStyleSheet(QStringLiteral("QPushButton{background:#0F7B5F;color:white;border-radius:%1px;padding:0 %2px;"
                                       "font-weight:600;}")
                            .arg(qRound(units::h(10)))
                            .arg(qRound(units::w(14))));
    connect(take, &QPushButton::clicked, this, [this] { takeOver(); });
    m_take = take;
    bar->addWidget(m_take);
    column->addWidget(m_viewOnly);
    m_composer = new CrmComposer(composerModes(CrmChannelStyle::of(m_conversation.channel).label), this);
    column->addWidget(m_composer);

    // Bound at the end of the constructor because refresh() touches the header, list, state and
    // foot widgets, which must exist by then.
    for (auto* value : {&controller->loading, &controller->failed})
        shared::bind<bool>(*value, this, [this](bool) { refresh(); });
    shared::bind<QList<crm_domain::CrmMessageEntity>>(controller->messages, this, [this](const auto&) { refresh(); });
    // Once no older page is left, the oldest message shows its day.
    shared::bind<std::optional<qint64>>(controller->nextPage, this, [this, controller](const std::optional<qint64>&) {
        // The day above the oldest row depends on `nextPage`, not on the row itself, so the row
        // must be laid out again when that value changes. An empty store has no first row to name.
        if (!controller->rows()->rows().isEmpty()) m_chat->relayoutRow(controller->rows()->rows().first().id);
    });
    shared::bind<std::optional<squad_domain::CardPauseEntity>>(controller->cardPause, this,
                                                               [this](const auto&) { refresh(); });
}

// Left to the base class, the children would be deleted only after this body, when the controller
// had already been removed.
CrmConversationPage::~CrmConversationPage() {
    // The list and the bindings go before the controller whose rows they read.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
    shared::Controllers::remove<CrmConversationController>(m_tag);
}

// Measured on the window, not on the list: 1000 wide gives bubbles of up to 800, even where the
// page fills only part of it.
qreal CrmConversationPage::bubbleWidth() const { return 0.8 * (window() ? window()->width() : width()); }

bool CrmConversationPage::hasAgent() const {
    return m_controller->cardPause.value() && m_controller->cardPause.value()->hasAgent;
}

// The first rule that applies wins: a take-over silences the agent, then comes the user's own
// choice, then the card's state. Until `cardPause` holds a value the answer is false, so the
// composer shows rather than the view-only bar.
bool CrmConversationPage::aiAnswering() const {
    if (m_takenOver) return false;
    if (m_aiOverride) return *m_aiOverride;
    const auto& pause = m_controller->cardPause.value();
    return pause && pause->hasAgent && !pause->isPaused;
}

QString CrmConversationPage::ownerLabel() const { return m_ownerText->fullText(); }

// Empty while the message list is shown. isHidden() reads the widget's own flag, so the answer
// does not depend on the page being on screen, as isVisible() would.
QString CrmConversationPage::messagesState() const {
    if (m_state->isHidden()) return {};
    if (!m_spinner->isHidden()) return QStringLiteral("loading");
    return m_stateText->text();
}

// Derives the whole view from the current members and controller values, so it can be called in
// any order and repeatedly. A new input to the view should be handled here and not in the callback
// that changes it.
void CrmConversationPage::refresh() {
    const auto& assignee = m_conversation.assignee;
    // A pick replaces the conversation's assignee altogether, which is why the assignee counts
    // only while nothing has been picked.
    const bool isMe = m_takenOver || (!m_pick && assignee && assignee->isMe);
    // Stays empty for "unassigned", in two ways: no pick and no assignee, or a pick that holds no
    // user. So a conversation assigned to someone reads as unassigned once the empty pick is made.
    std::optional<QString> name;
    if (!m_pick) {
        if (!m_conversation.isUnassigned && assignee) name = assignee->name;
    } else if (m_pick->user) {
        name = m_pick->user->label;
    }
    const bool hasOwner = isMe || name;
    static_cast<CrmClampedLabel*>(m_ownerText)
        ->setFullText(isMe   ? shared::tr(QStringLiteral("crm_chat_you"))
                      : name ? *name
                             : shared::tr(QStringLiteral("unassigned")));
    const std::optional<QString> initialsOf = isMe ? (assignee ? std::optional(assignee->name) : std::nullopt) : name;
    // The initials of the owner on violet, "?" on grey without one.
    auto* avatar = new CrmDeskAvatar({.name = hasOwner && initialsOf ? *initialsOf : QString(),
                                      .size = 20,
                                      .color = hasOwner ? argb(0xFF7C3AED) : argb(0xFF8A94A0)},
                                     m_owner);
    // The layout hands back the old widget's item, which is ours to delete.
    delete m_owner->layout()->replaceWidget(m_ownerInitials, avatar);
    // The old avatar is deleted only after the swap; deleted earlier, it would have taken its
    // layout item along and left nothing to replace.
    delete m_ownerInitials;
    m_ownerInitials = avatar;
    const bool answering = aiAnswering();
    m_ai->setVisible(hasAgent());
    m_aiText->setText(shared::tr(answering ? QStringLiteral("crm_conversation_ai_answering")
                                           : QStringLiteral("crm_conversation_ai_paused")));
    m_ai->setStyleSheet(QStringLiteral("#crmAiSwitch{background:%1;border-radius:%2px;}")
                            .arg(answering ? "#7C3AED" : "#8A94A0")
                            .arg(qRound(units::h(15))));
    // Exactly one of the two foot widgets is visible, so nothing can be typed here while the agent
    // answers.
    m_viewOnly->setVisible(answering);
    m_composer->setVisible(!answering);
    // Runs on each refresh; the controller returns at once when the value has not changed.
    m_controller->setTaken(m_takenOver);
    const bool empty = m_controller->messages.isEmpty();
    m_chat->setVisible(!empty);
    // The first messages show from the newest, at the list's foot.
    if (!empty && !m_atNewest) {
        // Set once and not cleared here, so later messages or older pages do not pull the reader
        // back to the foot.
        m_atNewest = true;
        // Deferred to the event loop: load() sets `messages`, which leads here, before it puts the
        // rows in the store. With the list as context, the call is dropped if the list is
        // destroyed first.
        QTimer::singleShot(0, m_chat, [chat = m_chat] { chat->jumpToEnd(); });
    }
    m_state->setVisible(empty);
    const bool loading = m_controller->loading.value();
    m_spinner->setVisible(empty && loading);
    m_stateText->setVisible(empty && !loading);
    m_retry->setVisible(empty && !loading && m_controller->failed.value());
    m_stateText->setText(m_controller->failed.value() ? shared::tr(QStringLiteral("crm_conversation_load_failed"))
                                                      : shared::tr(QStringLiteral("crm_conversation_empty")));
}

// The override is cleared to false as well as the flag being set: when a later pick of an owner
// lifts the take-over, the agent still counts as paused and the composer stays.
void CrmConversationPage::takeOver() {
    m_takenOver = true;
    m_aiOverride = false;
    refresh();
}

QCoro::Task<> CrmConversationPage::changeResponsible() {
    QPointer<CrmConversationPage> self(this);
    const auto& assignee = m_conversation.assignee;
    std::optional<QString> current;
    // An earlier pick wins over the assignee here too, so the sheet opens on what the pill shows
    // for that pick. A pick without a user gives no name and counts as unassigned.
    if (m_pick)
        current = m_pick->user ? std::optional(m_pick->user->label) : std::nullopt;
    else if (assignee)
        current = assignee->name;
    const bool unassigned = m_pick ? !m_pick->user : (m_conversation.isUnassigned || !assignee);
    const std::optional<CrmResponsiblePick> answer = co_await CrmResponsibleSheet::show(current, unassigned);
    // The page may have been closed while the sheet was open, so `self` is tested before a member
    // is touched. No answer leaves the owner and the take-over as they were.
    if (!self || !answer) co_return;
    m_pick = answer;
    // Must be lifted, or the pill would go on reading "you" whatever was picked. refresh() then
    // takes the chip out of the list through setTaken().
    m_takenOver = false;
    refresh();
}

}  // namespace crm
