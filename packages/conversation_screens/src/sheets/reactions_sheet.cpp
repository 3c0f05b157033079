/*
 * Shows a strip of emoji tabs with their counts and, below it, the people behind the chosen emoji.
 * The state is the list of reactions and the chosen emoji: setReactions() and choose() each
 * replace one of them and call rebuild(), which makes tabs and rows anew. chosen() looks the emoji
 * up in the current list at each rebuild, so the sheet copes with a reaction that disappears while
 * it is open.
 */
#include "conversation_screens/sheets/reactions_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "conversation_screens/actions/emoji_pickers.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "sheets/sheet_frame.h"

namespace conversation {

using conversation_domain::MessageReactionEntity;

namespace {

constexpr QColor kTabBorder = shared::argb(0xFFE3E8EE);
constexpr QColor kTabFill = shared::argb(0xFFF4F6F8);
constexpr QColor kTabCount = shared::argb(0xFF4B5563);

// One tab: a pill with the emoji and its count, teal while chosen.
class ReactionTab : public sheets::TapArea {
public:
    ReactionTab(MessageReactionEntity reaction, bool chosen, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 18, false), m_reaction(std::move(reaction)), m_chosen(chosen) {
        setObjectName(QStringLiteral("tab:") + m_reaction.emoji);
        setFixedHeight(36);
        // Padding, emoji, gap, count, padding. An emoji 22 wide and a count 10 wide give 12 + 22 +
        // 6 + 10 + 12 = 62. paintEvent() places its texts with the same numbers, so the two must
        // change together.
        setFixedWidth(int(12 + emojiWidth() + 6 + countWidth() + 12));
        // The class is local to this file, so the property lets other code see which tab is
        // chosen.
        setProperty("chosen", chosen);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = cards::kAccent;
        fill.setAlphaF(0.12);
        // The box is drawn half a pixel in from each edge, so that its smoothed outline is not cut
        // off by the widget.
        cards::roundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, m_chosen ? fill : kTabFill,
                          m_chosen ? cards::kAccent : kTabBorder);
        p.setFont(emojiFont());
        p.setPen(cards::kDark);
        p.drawText(QRectF(12, 0, emojiWidth(), height()), Qt::AlignCenter, m_reaction.emoji);
        p.setFont(cards::font(500, 14));
        p.setPen(m_chosen ? cards::kAccent : kTabCount);
        p.drawText(QRectF(12 + emojiWidth() + 6, 0, countWidth(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::number(m_reaction.count));
    }

private:
    static QFont emojiFont() { return conversation::emojiFont(16); }
    qreal emojiWidth() const { return QFontMetricsF(emojiFont()).horizontalAdvance(m_reaction.emoji) + 2; }
    qreal countWidth() const {
        return QFontMetricsF(cards::font(500, 14)).horizontalAdvance(QString::number(m_reaction.count)) + 2;
    }

    MessageReactionEntity m_reaction;
    bool m_chosen;
};

}  // namespace

ReactionsSheet::ReactionsSheet(QList<MessageReactionEntity> reactions, QString initialEmoji, QString mySsoId,
                               QWidget* parent)
    : QWidget(parent),
      m_reactions(std::move(reactions)),
      m_emoji(std::move(initialEmoji)),
      m_mySsoId(std::move(mySsoId)) {
    setObjectName(QStringLiteral("reactionsSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(Qt::white, QMargins(16, 8, 16, 12), this);
    outer->addWidget(m_frame);
    QVBoxLayout* column = m_frame->column();
    m_frame->addHandle(12);

    auto* tabScroll = new QScrollArea(m_frame);
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setFixedHeight(36);
    // The strip is exactly as high as a tab, so a scroll bar would take its room from the tabs.
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setWidgetResizable(true);
    tabScroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_tabs = new QWidget(tabScroll);
    m_tabRow = new QHBoxLayout(m_tabs);
    m_tabRow->setContentsMargins(0, 0, 0, 0);
    m_tabRow->setSpacing(8);
    tabScroll->setWidget(m_tabs);
    column->addWidget(tabScroll);
    column->addSpacing(8);
    auto* divider = new QWidget(m_frame);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E5E7EB;"));
    column->addWidget(divider);

    column->addSpacing(8);
    // The people of the chosen tab in one painted list, however many reacted.
    m_people = new sheets::SheetList({.rowHeight = 52,
                                      .picture = 36,
                                      .initialsSize = 14,
                                      .textWeight = 500,
                                      .textSize = 16,
                                      .left = 0,
                                      .right = 0,
                                      .pressable = false},
                                     {}, m_frame);
    m_people->setObjectName(QStringLiteral("reactionPeople"));
    column->addWidget(m_people, 1);
    // Comes last because it fills both the tab row and the list of people.
    rebuild();
}

QWidget* ReactionsSheet::handle() const { return m_frame->handle(); }

// Falls back to the first reaction when the emoji is not in the list, and to nothing when the list
// is empty. m_emoji itself is not changed by the fallback, so its tab is chosen again if the
// reaction comes back.
std::optional<MessageReactionEntity> ReactionsSheet::chosen() const {
    for (const MessageReactionEntity& r : m_reactions)
        if (r.emoji == m_emoji) return r;
    if (m_reactions.isEmpty()) return std::nullopt;
    return m_reactions.first();
}

// Finds the tab by its object name and gives null if there is none. The pointer is good only until
// the next rebuild(), which deletes the tabs.
QWidget* ReactionsSheet::tab(const QString& emoji) const {
    return m_tabs->findChild<QWidget*>(QStringLiteral("tab:") + emoji);
}

void ReactionsSheet::setReactions(QList<MessageReactionEntity> reactions) {
    m_reactions = std::move(reactions);
    rebuild();
}

void ReactionsSheet::choose(const QString& emoji) {
    m_emoji = emoji;
    rebuild();
}

void ReactionsSheet::rebuild() {
    // The tabs are a few plain views without input state: they are made anew.
    while (QLayoutItem* item = m_tabRow->takeAt(0)) {
        // takeAt() hands over only the layout item, so the widget is deleted separately. The
        // closing stretch has no widget, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    const std::optional<MessageReactionEntity> current = chosen();
    for (const MessageReactionEntity& reaction : m_reactions) {
        const QString emoji = reaction.emoji;
        m_tabRow->addWidget(new ReactionTab(
            reaction, current && *current == reaction, [this, emoji] { choose(emoji); }, m_tabs));
    }
    // Takes up the spare width, so that a few tabs stay together at the left. It was removed along
    // with the tabs above and has to be added each time.
    m_tabRow->addStretch();
    QList<sheets::SheetListRow> rows;
    if (current) {
        QList<std::pair<QString, QString>> people;
        for (const auto& user : current->users.entries()) {
            const auto entry = std::make_pair(user.first, user.second);
            // The user's own entry goes to the front and the others keep their order: a, me, b
            // becomes me, a, b. With no own id known, nobody is singled out.
            if (!m_mySsoId.isEmpty() && entry.first == m_mySsoId)
                people.prepend(entry);
            else
                people << entry;
        }
        for (const auto& [ssoId, name] : people) {
            // Own entry first, then a missing name, then the name: the user is shown as "you" even
            // when the entry has no name.
            const QString shown = !m_mySsoId.isEmpty() && ssoId == m_mySsoId ? shared::tr(QStringLiteral("you_key"))
                                  : name.isEmpty()                           ? QStringLiteral("?")
                                                                             : name;
            // badgeName keeps the real name where there is one, so the user's own row reads "you"
            // but its badge still goes by the name. A nameless person gets "?" for both.
            rows.append({.text = shown, .badgeName = name.isEmpty() ? shown : name});
        }
    }
    m_people->setRows(std::move(rows));
}

QStringList ReactionsSheet::peopleLabels() const {
    QStringList labels;
    for (const sheets::SheetListRow& row : m_people->rows()) labels << row.text;
    return labels;
}

void ReactionsSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // At most six tenths of the root view: 480 of 800. The people list has the stretch, so it is
    // the part that gives way.
    if (QWidget* view = shared::Navigator::rootOf(this)) setMaximumHeight(int(view->height() * 0.6));
}

}  // namespace conversation
