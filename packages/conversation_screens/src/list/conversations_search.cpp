/*
 * Builds the conversation search out of a pill-shaped input bar and a content area that switches
 * between four pages. Typed text leaves the bar through a callback; the content area is told the
 * current query and a loading flag through setState, which picks the page from those two and from
 * whether the results model has rows. The recent chats shown for a blank query are a short copy,
 * kept in step with a source model by its signals. Both models come in as plain pointers and are
 * read again later, so they have to stay valid while the content widget is in use.
 */
#include <algorithm>

#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "conversation_screens/list/conversations_page.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace conversation {

using shared::units::h;

namespace {
constexpr int kRecentChats = 10;
// The two label style sheets below repeat this shade as #8A95A4, so a change here has to be made
// there too.
const QColor kSearchGrey(0x8A95A4);
}  // namespace

ConversationsSearchBarWidget::ConversationsSearchBarWidget(QString query, std::function<void(const QString&)> onChanged,
                                                           QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("conversationsSearchBar"));
    setFixedHeight(qRound(h(56)));
    auto* row = new QHBoxLayout(this);
    // Halves what the bar has over the pill: (56 - 44) / 2 = 6 above and below, before scaling.
    // paintEvent centres the same 44 high pill, so the field stays inside the outline.
    const int pillTop = qRound((h(56) - h(44)) / 2);
    // 16 is the gap between the widget's edge and the painted pill, 14 the room inside the pill
    // before the icon.
    row->setContentsMargins(16 + 14, pillTop, 16 + 14, pillTop);
    row->setSpacing(10);
    row->addWidget(shared::AppIcons::headerSearch({.color = kSearchGrey, .width = h(18)}).widget(this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("conversationsSearchField"));
    m_field->setFrame(false);
    m_field->setFont(shared::TextStyles::regular.builder(15, QColor(0x0B1420)).font());
    m_field->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;}"));
    shared::onLanguage(m_field, [this] { m_field->setPlaceholderText(shared::tr(QStringLiteral("search"))); });
    m_field->setText(query);
    row->addWidget(m_field, 1);
    // textEdited fires for the user's typing but not for setText, so a query set through setQuery
    // does not come back through m_onChanged.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_onChanged) m_onChanged(text);
    });
    // Giving focus to the bar puts the cursor in the field, so callers need not know about the
    // inner widget.
    setFocusProxy(m_field);
}

// Equal text returns early: setting it again would move the cursor to the end while the user is
// typing in the middle.
void ConversationsSearchBarWidget::setQuery(const QString& query) {
    if (m_field->text() == query) return;
    m_field->setText(query);
    m_field->setCursorPosition(int(query.size()));
}

void ConversationsSearchBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pill = h(44);
    // The half pixels put the centre of the 1 px outline on pixel middles, which keeps its
    // straight edges sharp. Starting at 16.5 and taking 33 off the width leaves 16.5 on both
    // sides.
    const QRectF box(16.5, (height() - pill) / 2 + 0.5, width() - 33, pill - 1);
    p.setPen(QPen(QColor(0xE3E8EE), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

ConversationsSearchContentWidget::ConversationsSearchContentWidget(ConversationListModel* recent,
                                                                   ConversationListModel* results,
                                                                   std::function<void(const QString&)> onTap,
                                                                   bool desktop, QWidget* parent)
    : QWidget(parent), m_recentSource(recent), m_results(results) {
    setObjectName(QStringLiteral("conversationsSearchContent"));
    // A QWidget subclass needs this attribute to paint a style sheet background. The sheet selects
    // by object name, so the colour is not applied to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(desktop ? QStringLiteral("#conversationsSearchContent{background:white;}")
                          : QStringLiteral("#conversationsSearchContent{background:#F5F7F9;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);
    const ConversationsListOptions options{.onTap = onTap, .desktop = desktop};

    m_recentPage = new QWidget(m_stack);
    auto* recentColumn = new QVBoxLayout(m_recentPage);
    recentColumn->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QLabel(m_recentPage);
    heading->setObjectName(QStringLiteral("recentChatsHeading"));
    QFont headingFont = shared::TextStyles::medium.builder(11, kSearchGrey).font();
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    heading->setFont(headingFont);
    // The inset is the style sheet's: a style sheet replaces the label's own contents margins.
    heading->setStyleSheet(QStringLiteral("color:#8A95A4; padding: 4px 16px;"));
    shared::onLanguage(heading, [heading] { heading->setText(shared::tr(QStringLiteral("recent_chats")).toUpper()); });
    recentColumn->addWidget(heading);
    m_recentList = new ConversationsListWidget(&m_recent, options, m_recentPage);
    m_recentList->setObjectName(QStringLiteral("recentChats"));
    recentColumn->addWidget(m_recentList, 1);
    // setState shows a page by int(m_view), so the four addWidget calls have to follow the values
    // of View: this one is idle, then loading, results and noMatch.
    m_stack->addWidget(m_recentPage);

    auto* loading = new QWidget(m_stack);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setContentsMargins(0, qRound(h(28)), 0, 0);
    loadingColumn->addWidget(new shared::LoadingIndicatorWidget(30, std::nullopt, loading), 0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    m_stack->addWidget(loading);

    m_resultsList = new ConversationsListWidget(m_results, options, m_stack);
    m_resultsList->setObjectName(QStringLiteral("searchResults"));
    m_stack->addWidget(m_resultsList);

    auto* noMatchPage = new QWidget(m_stack);
    auto* noMatchColumn = new QVBoxLayout(noMatchPage);
    noMatchColumn->setContentsMargins(qRound(h(26)), 28, qRound(h(26)), 0);
    m_noMatch = new QLabel(noMatchPage);
    m_noMatch->setObjectName(QStringLiteral("noConversationsMatch"));
    m_noMatch->setAlignment(Qt::AlignHCenter);
    m_noMatch->setWordWrap(true);
    m_noMatch->setFont(shared::TextStyles::regular.builder(14, kSearchGrey).font());
    m_noMatch->setStyleSheet(QStringLiteral("color:#8A95A4;"));
    noMatchColumn->addWidget(m_noMatch);
    noMatchColumn->addStretch();
    m_stack->addWidget(noMatchPage);

    syncRecent();
    onRowCountChange(m_recentSource, this, [this] { syncRecent(); });
    // Moves and data changes leave the row count as it is, yet they can alter which chats come
    // first or how they look, so they are connected separately.
    connect(m_recentSource, &QAbstractItemModel::rowsMoved, this, [this] { syncRecent(); });
    connect(m_recentSource, &QAbstractItemModel::dataChanged, this, [this] { syncRecent(); });
    // Rows can arrive or go after the last setState. Running it again with the stored query and
    // flag moves the view from loading to results, or back.
    onRowCountChange(m_results, this, [this] { setState(m_query, m_loading); });
    setState({}, false);
}

void ConversationsSearchContentWidget::syncRecent() {
    const QList<ConversationViewItem> first = m_recentSource->rows().toList(kRecentChats);
    // The source also signals changes far below the first kRecentChats rows. The comparison, which
    // fails on a different length too, avoids refilling the list for those.
    if (!std::equal(first.cbegin(), first.cend(), m_recent.rows().begin(), m_recent.rows().end()))
        m_recent.assign(first);
    m_recentPage->setVisible(!m_recent.isEmpty() || m_view != View::idle);
    m_recentList->setVisible(!m_recent.isEmpty());
    if (auto* heading = m_recentPage->findChild<QLabel*>(QStringLiteral("recentChatsHeading")))
        heading->setVisible(!m_recent.isEmpty());
}

// The order of the tests decides. A query of blanks alone is idle even if old results remain. Rows
// win over loading, so with 3 rows and loading true the results stay on screen, while 0 rows give
// the loading page, and noMatch once loading is false.
void ConversationsSearchContentWidget::setState(const QString& query, bool loading) {
    m_query = query;
    m_loading = loading;
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        m_view = View::idle;
    else if (!m_results->isEmpty())
        m_view = View::results;
    else if (loading)
        m_view = View::loading;
    else
        m_view = View::noMatch;
    m_noMatch->setText(shared::tr(QStringLiteral("no_conversations_match"), {trimmed}));
    m_stack->setCurrentIndex(int(m_view));
}

// Both lists get the id, so the highlighted chat stays the same when the view changes between
// recent chats and results.
void ConversationsSearchContentWidget::setSelectedId(std::optional<QString> id) {
    m_recentList->setSelectedId(id);
    m_resultsList->setSelectedId(id);
}

}  // namespace conversation
