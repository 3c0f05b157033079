#include "conversation_screens/sheets/reactions_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "conversation_screens/actions/emoji_pickers.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/widgets/images/user_avatar_widget.h"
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
        setFixedWidth(int(12 + emojiWidth() + 6 + countWidth() + 12));
        setProperty("chosen", chosen);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = cards::kAccent;
        fill.setAlphaF(0.12);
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

    auto* peopleScroll = new QScrollArea(m_frame);
    peopleScroll->setFrameShape(QFrame::NoFrame);
    peopleScroll->setWidgetResizable(true);
    peopleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    peopleScroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_people = new QWidget(peopleScroll);
    m_peopleColumn = new QVBoxLayout(m_people);
    m_peopleColumn->setContentsMargins(0, 8, 0, 0);
    m_peopleColumn->setSpacing(0);
    peopleScroll->setWidget(m_people);
    column->addWidget(peopleScroll, 1);
    rebuild();
}

QWidget* ReactionsSheet::handle() const { return m_frame->handle(); }

std::optional<MessageReactionEntity> ReactionsSheet::chosen() const {
    for (const MessageReactionEntity& r : m_reactions)
        if (r.emoji == m_emoji) return r;
    if (m_reactions.isEmpty()) return std::nullopt;
    return m_reactions.first();
}

QStringList ReactionsSheet::peopleLabels() const { return m_labels; }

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
    // The tabs and rows are plain views without input state: they are made anew.
    while (QLayoutItem* item = m_tabRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    while (QLayoutItem* item = m_peopleColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<MessageReactionEntity> current = chosen();
    for (const MessageReactionEntity& reaction : m_reactions) {
        const QString emoji = reaction.emoji;
        m_tabRow->addWidget(new ReactionTab(
            reaction, current && *current == reaction, [this, emoji] { choose(emoji); }, m_tabs));
    }
    m_tabRow->addStretch();
    m_labels.clear();
    if (!current) return;
    QList<std::pair<QString, QString>> people;
    for (const auto& user : current->users.entries()) {
        const auto entry = std::make_pair(user.first, user.second);
        if (!m_mySsoId.isEmpty() && entry.first == m_mySsoId)
            people.prepend(entry);
        else
            people << entry;
    }
    for (const auto& [ssoId, name] : people) {
        const QString shown = !m_mySsoId.isEmpty() && ssoId == m_mySsoId ? shared::tr(QStringLiteral("you_key"))
                              : name.isEmpty()                           ? QStringLiteral("?")
                                                                         : name;
        m_labels << shown;
        auto* row = new QWidget(m_people);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        line->addWidget(new shared::InitialsBadgeWidget(name.isEmpty() ? shown : name, 36, 14, row));
        QLabel* label = sheets::label(shown, 500, 16, cards::kDark, row);
        label->setMinimumWidth(1);
        line->addWidget(label, 1);
        m_peopleColumn->addWidget(row);
    }
    m_peopleColumn->addStretch();
}

void ReactionsSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* view = shared::Navigator::rootOf(this)) setMaximumHeight(int(view->height() * 0.6));
}

}  // namespace conversation
