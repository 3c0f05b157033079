/*
 * Draws the members, shared items, tabs and contact rows of a chat's details by hand and takes
 * their clicks, each widget being one surface without child widgets for its rows. Setters store
 * the data, work out the height and ask for a repaint. Painting and hit-testing then use the same
 * rectangle functions, so a change of geometry must go through those to keep clicks on what is
 * drawn. The shared items alone store their rectangles, sorted from top to bottom, so that
 * painting and clicks can search them and a new page can be added without placing the earlier
 * items again.
 */
#include "conversation_screens/pages/chat_info/chat_info_views.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

#include "common/detach.h"
#include "conversation/voice/voice_player.h"
#include "conversation_screens/widgets/voice_note_views.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "widgets/painted_card.h"

namespace conversation {

namespace {
constexpr QColor kPaleAccent = shared::argb(0xFFE6F2F1);
constexpr QColor kPlaceholder = shared::argb(0xFFE3E6EA);
constexpr int kGroupGap = 18;
constexpr int kLabelHeight = 16;
constexpr int kLabelGap = 8;
constexpr int kCellGap = 2;
constexpr int kListRow = 60;
// A voice row stacks 10 px of air, a 22 px title line, a 6 px gap and the 40 px player, 78 px in
// all, which leaves 6 px below the player.
constexpr int kVoiceRow = 84;

// The fallback face of a member without a loaded photo; the circle's colour is worked out from the
// name alone.
void paintInitials(QPainter& p, const QRectF& box, const QString& name, qreal fontSize) {
    p.setPen(Qt::NoPen);
    p.setBrush(shared::ColorUtils::colorForString(name));
    p.drawEllipse(box);
    p.setPen(Qt::white);
    p.setFont(cards::font(600, fontSize));
    p.drawText(box, Qt::AlignCenter, shared::UserAvatarWidget::initials(name));
}

// Cuts the text to the whole pixels of the box, so a box of 53.6 px elides at 53. A caller that
// wants a measured text shown in full has to leave room for that rounding.
void paintElided(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, align, QFontMetrics(font).elidedText(text, Qt::ElideRight, int(box.width())));
}

// The chip grows leftwards from `right`: its width is the text's plus 10 px on either side.
// paintRow repeats this sum to find what is left for the name, so font and padding must change in
// both places.
void paintRoleChip(QPainter& p, qreal right, qreal centerY, const QString& text) {
    const QFont font = cards::font(700, 11.5);
    const qreal width = QFontMetricsF(font).horizontalAdvance(text) + 20;
    const QRectF chip(right - width, centerY - 11, width, 22);
    cards::roundedBox(p, chip, 11, kPaleAccent);
    p.setFont(font);
    p.setPen(cards::kAccent);
    p.drawText(chip, Qt::AlignCenter, text);
}
}  // namespace

// The order decides: the user's own row says "you" even when they are the owner or an admin. An
// empty key means that the row has no chip.
QString roleChipKey(const MemberViewItem& row) {
    if (row.isMe) return QStringLiteral("you_key");
    if (row.isOwner()) return QStringLiteral("owner");
    if (row.isAdmin()) return QStringLiteral("admin_key");
    return {};
}

// The extension must match exactly; one that is not listed, or an empty one, gets the grey FILE
// badge.
FileBadge fileBadge(const ChatAttachmentViewItem& item) {
    const QString ext = item.extension();
    if (ext == QLatin1String("pdf")) return {QStringLiteral("PDF"), 0xFFDC2626};
    if (ext == QLatin1String("xlsx")) return {QStringLiteral("XLS"), 0xFF0E9F6E};
    if (ext == QLatin1String("docx")) return {QStringLiteral("DOC"), 0xFF2563EB};
    if (ext == QLatin1String("fig")) return {QStringLiteral("FIG"), 0xFF7C3AED};
    return {QStringLiteral("FILE"), 0xFF5B6675};
}

// Built from parts rather than parsed from a string, so a character such as "?" in the address is
// encoded into the path instead of starting a query.
QUrl contactEmailAddress(const QString& email) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(email);
    return url;
}

// Keeps ASCII digits and plus signs and drops spaces, brackets and dashes: "+12 (34) 56-78"
// becomes tel:+12345678.
QUrl contactPhoneAddress(const QString& phone) {
    QString digits;
    for (const QChar c : phone)
        if ((c >= u'0' && c <= u'9') || c == u'+') digits += c;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(digits);
    return url;
}

// ---- members -------------------------------------------------------------------

ChatMembersListWidget::ChatMembersListWidget(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_pictures(new shared::ChatPictures(this)) {
    setObjectName(QStringLiteral("chatMembersList"));
    setMouseTracking(true);
    if (!m_options.removeKey.isEmpty()) m_removeLabel = shared::tr(m_options.removeKey);
    connect(m_pictures, &shared::ChatPictures::pictureReady, this, [this] { update(); });
    setMembers({});
}

// The 2 extra pixels are the card's border above and below the rows. With neither members nor an
// add row the widget takes no height and hides itself.
void ChatMembersListWidget::setMembers(QList<MemberViewItem> members) {
    m_members = std::move(members);
    const int rows = int(m_members.size()) + (hasAddRow() ? 1 : 0);
    setFixedHeight(rows * kRowHeight + (rows ? 2 : 0));
    setVisible(rows > 0);
    updateGeometry();
    update();
}

// Setting or clearing the action can add or remove the add row, so the same members go through
// setMembers again to renew height and visibility. They are moved out into its parameter and back,
// without a copy.
void ChatMembersListWidget::setOnAdd(std::function<void()> onAdd) {
    m_options.onAdd = std::move(onAdd);
    setMembers(std::move(m_members));
}

QSize ChatMembersListWidget::sizeHint() const { return {360, height()}; }

// Rows start 1 px down, inside the border, and after whatever firstRowTop() reserves. The index is
// not checked here; callers keep it in range.
QRect ChatMembersListWidget::rowRect(int index) const {
    return {0, 1 + firstRowTop() + index * kRowHeight, width(), kRowHeight};
}

// Without an add row this is an empty rectangle, which contains no point and intersects nothing.
QRect ChatMembersListWidget::addRowRect() const { return hasAddRow() ? QRect(0, 1, width(), kRowHeight) : QRect(); }

// Decides for painting, click, cursor and tooltip alike whether a row can be removed and where. An
// index out of range, a missing canRemove or its refusal gives nothing, so callers may pass an
// index straight from a mouse position. At a width of 360 the area covers x 315 to 350, twice as
// wide as the 18 px cross drawn in its middle.
std::optional<QRect> ChatMembersListWidget::removeRect(int index) const {
    if (index < 0 || index >= m_members.size() || !m_options.canRemove || !m_options.canRemove(m_members[index]))
        return std::nullopt;
    const QRect row = rowRect(index);
    return QRect(row.right() - 8 - 36, row.top() + (kRowHeight - 44) / 2, 36, 44);
}

void ChatMembersListWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 px border line on whole pixels. The same shape clips the
    // rows, so their content cannot spill over the rounded corners.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(card, 12, 12);
    p.setClipPath(clip);
    p.fillRect(event->rect(), Qt::white);
    // Counts the member rows drawn by this paint event; the add row is not included.
    m_lastPainted = 0;
    if (hasAddRow() && event->rect().intersects(addRowRect())) {
        const QRect box = addRowRect();
        const QRectF badge(16, box.top() + 10, 40, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaleAccent);
        p.drawEllipse(badge);
        cards::paintIcon(p, m_options.addIcon, badge.adjusted(11, 11, -11, -11), cards::kAccent);
        // The text starts at 68 and stops 16 px before the edge; a chevron takes 24 more, its 16
        // px and a gap of 8. At a width of 360 that leaves 276 or 252 px.
        paintElided(p, QRectF(68, box.top(), box.width() - 84 - (m_options.addChevron ? 24 : 0), kRowHeight),
                    shared::tr(m_options.addKey), cards::font(500, 16), cards::kAccent);
        if (m_options.addChevron)
            cards::paintIcon(p, QStringLiteral("chevron_right_thin.svg"),
                             QRectF(box.right() - 16 - 16, box.center().y() - 8, 16, 16), cards::kLightGrey);
    }
    // Only the rows touched by the exposed area are drawn, which keeps scrolling through a long
    // list cheap. Both ends take off the same offset that rowRect adds, then divide by the row
    // height; the limits keep the indexes within the members.
    const int top = event->rect().top() - 1 - firstRowTop();
    const int first = std::max(0, top / kRowHeight);
    const int last =
        std::min<int>(int(m_members.size()) - 1, (event->rect().bottom() - 1 - firstRowTop()) / kRowHeight);
    for (int i = first; i <= last; ++i) {
        paintRow(p, i, rowRect(i));
        ++m_lastPainted;
    }
    // The border is drawn last and without the clip, so the rows do not cover it and the clip does
    // not cut away its outer half.
    p.setClipping(false);
    p.setPen(QPen(cards::kBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card, 12, 12);
    m_pictures->endFrame();
}

void ChatMembersListWidget::paintRow(QPainter& p, int index, const QRect& box) {
    const MemberViewItem& row = m_members[index];
    // The divider belongs to the top of the lower row and starts at the text, not at the avatar.
    // The first row on the card has none.
    if (index > 0 || hasAddRow()) p.fillRect(QRectF(68, box.top(), box.width() - 68, 1), cards::kBorder);
    const QRectF avatar(16, box.top() + 10, 40, 40);
    const QImage* photo = nullptr;
    // The picture is asked for in device pixels: at a ratio of 2 that is 80 by 80 with 40, half
    // the side, as the last argument. While there is none to draw the initials stand in, and
    // pictureReady brings the repaint.
    if (row.photoUrl && !row.photoUrl->isEmpty())
        photo = m_pictures->coverPicture(*row.photoUrl, (avatar.size() * devicePixelRatioF()).toSize(),
                                         20 * devicePixelRatioF());
    if (photo)
        p.drawImage(avatar, *photo);
    else
        paintInitials(p, avatar, row.name, 16);
    // `right` is the edge still free for content and moves left as the cross and then the chip
    // take their room. At a width of 360 it starts at 344; a cross moves it to 307, where the chip
    // then ends.
    qreal right = box.right() - 16;
    if (const auto remove = removeRect(index)) {
        cards::paintIcon(p, QStringLiteral("close_thin.svg"), QRectF(remove->center() - QPointF(9, 9), QSizeF(18, 18)),
                         cards::kGrey);
        right = remove->left() - 8;
    }
    const QString chip = roleChipKey(row);
    if (!chip.isEmpty()) {
        const QString text = shared::tr(chip);
        paintRoleChip(p, right, box.center().y() + 0.5, text);
        right -= QFontMetricsF(cards::font(700, 11.5)).horizontalAdvance(text) + 20 + 8;
    }
    // A member whose name is just the email address gets one centred line, so the address is not
    // shown twice.
    const bool twoLines = !row.email.isEmpty() && row.email != row.name;
    const qreal textWidth = right - 68;
    if (twoLines) {
        paintElided(p, QRectF(68, box.top() + 10, textWidth, 22), row.name, cards::font(500, 16), cards::kDark);
        paintElided(p, QRectF(68, box.top() + 32, textWidth, 18), row.email, cards::font(400, 13.5), cards::kGrey);
    } else {
        paintElided(p, QRectF(68, box.top(), textWidth, kRowHeight), row.name, cards::font(500, 16), cards::kDark);
    }
}

// The add row is tested first and ends the handling. A click on a member does something only
// inside its remove area; the rest of the row is inert.
void ChatMembersListWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (hasAddRow() && addRowRect().contains(at)) {
        m_options.onAdd();
        return;
    }
    const int index = (at.y() - 1 - firstRowTop()) / kRowHeight;
    // The sign is tested on the distance itself, because integer division rounds towards zero and
    // a point just above the first row would otherwise count as row 0.
    if (at.y() - 1 - firstRowTop() < 0 || index >= m_members.size()) return;
    if (const auto remove = removeRect(index); remove && remove->contains(at) && m_options.onRemove)
        m_options.onRemove(m_members[index]);
}

void ChatMembersListWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    bool hand = hasAddRow() && addRowRect().contains(at);
    const int index = (at.y() - 1 - firstRowTop()) / kRowHeight;
    // The index may be past the last member, which removeRect answers with nothing. Above the
    // first row it may round to 0, and then the test on the rectangle turns the point away.
    if (const auto remove = removeRect(index); remove && remove->contains(at)) hand = true;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The tooltip is shown for the remove area only, as the whole list is one widget and has no button
// that could carry its own.
bool ChatMembersListWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = (help->pos().y() - 1 - firstRowTop()) / kRowHeight;
        if (const auto remove = removeRect(index); remove && remove->contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_removeLabel, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---- shared items --------------------------------------------------------------

ChatSharedItemsList::ChatSharedItemsList(VoicePlayer* player, std::function<void(const ChatAttachmentViewItem&)> onOpen,
                                         QWidget* parent)
    : QWidget(parent), m_player(player), m_onOpen(std::move(onOpen)), m_pictures(new shared::ChatPictures(this)) {
    setObjectName(QStringLiteral("chatSharedItems"));
    connect(m_pictures, &shared::ChatPictures::pictureReady, this, [this] { update(); });
    // The player may be null. Only the voice tab draws anything of its state, so a change of
    // position while another tab is shown costs no repaint.
    if (m_player) {
        auto repaint = [this](const auto&) {
            if (m_tab == ChatInfoTab::voice) update();
        };
        m_subscriptions.push_back(m_player->currentId.listen(repaint, this));
        m_subscriptions.push_back(m_player->isPlaying.listen(repaint, this));
        m_subscriptions.push_back(m_player->position.listen(repaint, this));
        m_subscriptions.push_back(m_player->durations.listen(repaint, this));
    }
}

// Equal content returns early and keeps the stored places. A new tab with the same groups still
// has to be placed again, because row heights and the media grid depend on the tab.
void ChatSharedItemsList::setGroups(ChatInfoTab tab, QList<ChatAttachmentGroupViewItem> groups) {
    if (tab == m_tab && groups == m_groups) return;
    m_tab = tab;
    m_groups = std::move(groups);
    relayout();
}

int ChatSharedItemsList::rowHeight() const { return m_tab == ChatInfoTab::voice ? kVoiceRow : kListRow; }

// Gives the height for a width without placing anything. It must add up the same parts as
// placeFrom. Two files in one group take 16 + 8 + 2 * 60 + 2 = 146 px; seven pictures at a width
// of 360 make 3 rows of 118 px cells, so 24 + 354 + 4 = 382 px.
int ChatSharedItemsList::heightAt(int width) const {
    int y = 0;
    const int cell = std::max(1, (width - 2 * kCellGap) / 3);
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        if (g > 0) y += kGroupGap;
        y += kLabelHeight + kLabelGap;
        const int count = int(m_groups[g].items.size());
        if (m_tab == ChatInfoTab::media) {
            const int rows = (count + 2) / 3;
            y += rows * cell + std::max(0, rows - 1) * kCellGap;
        } else {
            y += count * rowHeight() + 2;
        }
    }
    return y;
}

// Takes over only what was added since the last call, from `fromGroup` on. The caller vouches that
// earlier groups and items already held are unchanged, since only labels and item counts are
// compared. If those do not fit, the whole list is set anew.
void ChatSharedItemsList::extendGroups(const QList<ChatAttachmentGroupViewItem>& groups, qsizetype fromGroup) {
    bool fits = fromGroup >= 0 && fromGroup <= m_groups.size() && groups.size() >= m_groups.size();
    for (qsizetype g = fromGroup; fits && g < m_groups.size(); ++g)
        fits = groups[g].label == m_groups[g].label && groups[g].items.size() >= m_groups[g].items.size();
    if (!fits) {
        setGroups(m_tab, groups);
        return;
    }
    // The number of items of the first touched group that are already held, read before the loop
    // appends to it. A `fromGroup` just past the end means that only new groups follow, so it is
    // 0.
    const qsizetype held = fromGroup < m_groups.size() ? m_groups[fromGroup].items.size() : 0;
    // Item by item: the list's groups share nothing with the caller's, which go on growing.
    for (qsizetype g = fromGroup; g < groups.size(); ++g) {
        // A new group starts empty and is filled by the same loop that extends an existing one.
        if (g == m_groups.size()) m_groups.append({groups[g].label, {}});
        QList<ChatAttachmentViewItem>& mine = m_groups[g].items;
        const QList<ChatAttachmentViewItem>& theirs = groups[g].items;
        for (qsizetype i = mine.size(); i < theirs.size(); ++i) mine.append(theirs[i]);
    }
    placeFrom(fromGroup, held);
}

// Places items from `index` of `group` to the end. Example: group 1 begins at entry 5 with 3 items
// and now has 5. Entries 5 to 7 stay, its label and card are made again, and items 3 and 4 become
// entries 8 and 9.
void ChatSharedItemsList::placeFrom(qsizetype group, qsizetype index) {
    // What comes before the item keeps its place; its group's label and card are placed again.
    size_t g = std::min(size_t(group), m_labels.size());
    if (g < size_t(group)) index = 0;
    // The entries of group `g` run from `start` up to, not including, `end`. Cutting at the
    // smaller of `end` and the wished index never keeps entries of a later group.
    const size_t start = g < m_groupStart.size() ? m_groupStart[g] : m_placed.size();
    const size_t end = g + 1 < m_groupStart.size() ? m_groupStart[g + 1] : m_placed.size();
    m_placed.resize(std::min(end, start + size_t(index)));
    // From here `index` is the number of items of this group really kept, which may be fewer than
    // asked for.
    index = qsizetype(m_placed.size() - start);
    m_groupStart.resize(g);
    m_labels.resize(g);
    m_cards.resize(g);
    const size_t placedBefore = m_placed.size();
    const int w = width();
    const int cell = std::max(1, (w - 2 * kCellGap) / 3);
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1 for the first
    // free one.
    int y = g == 0 ? 0 : m_cards.back().bottom() + 1;
    const int changedFrom = y;
    // Only the first group can have kept items; the step resets `index`, so later groups are
    // placed from their first item.
    for (; g < size_t(m_groups.size()); ++g, index = 0) {
        if (g > 0) y += kGroupGap;
        m_labels.emplace_back(0, y, w, kLabelHeight);
        y += kLabelHeight + kLabelGap;
        // The kept items are already in m_placed, so the group begins that many entries before its
        // end.
        m_groupStart.push_back(m_placed.size() - size_t(index));
        const auto& items = m_groups[qsizetype(g)].items;
        if (m_tab == ChatInfoTab::media) {
            // Three cells to a row: at a width of 360 the cell is 118 px, and item 4 lands in
            // column 1 of row 1, at x 120 and 120 px below the top of the grid.
            for (qsizetype i = index; i < items.size(); ++i)
                m_placed.push_back(
                    {int(g), int(i),
                     QRect(int(i % 3) * (cell + kCellGap), y + int(i / 3) * (cell + kCellGap), cell, cell)});
            const int rows = int(items.size() + 2) / 3;
            m_cards.emplace_back(0, y, w, rows * cell + std::max(0, rows - 1) * kCellGap);
        } else {
            const QRect card(0, y, w, int(items.size()) * rowHeight() + 2);
            m_cards.push_back(card);
            for (qsizetype i = index; i < items.size(); ++i)
                m_placed.push_back({int(g), int(i), QRect(0, y + 1 + int(i) * rowHeight(), w, rowHeight())});
        }
        y = m_cards.back().bottom() + 1;
    }
    m_lastPlaced = int(m_placed.size() - placedBefore);
    m_height = y;
    // m_height is stored before the widget is resized, and the height is set only when it differs.
    // The resize event that follows has the same width, so resizeEvent does not place the items
    // again.
    if (height() != m_height) setFixedHeight(m_height);
    // Everything above the first group placed again looks as before and is left out of the
    // repaint.
    update(0, changedFrom, width(), std::max(0, m_height - changedFrom));
}

// Finds the places whose vertical span touches the area by two binary searches. This relies on
// m_placed running from top to bottom, with the cells of one media row sharing their top and
// bottom. With file rows at 25 to 84 and 85 to 144, an area from 80 to 90 gives both. Only the
// height is looked at, so callers still test the rectangle itself; an area between two groups
// gives an empty range.
std::pair<std::vector<ChatSharedItemsList::Placed>::const_iterator,
          std::vector<ChatSharedItemsList::Placed>::const_iterator>
ChatSharedItemsList::placedIn(const QRect& area) const {
    const auto first = std::lower_bound(m_placed.cbegin(), m_placed.cend(), area.top(),
                                        [](const Placed& place, int top) { return place.rect.bottom() < top; });
    const auto last = std::upper_bound(first, m_placed.cend(), area.bottom(),
                                       [](int bottom, const Placed& place) { return bottom < place.rect.top(); });
    return {first, last};
}

// placeFrom sets the height itself, so a resize of the height alone must not lead to placing
// everything: that would undo what extendGroups saves.
void ChatSharedItemsList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The places follow the width; a new height is what they already took.
    if (event->size().width() != event->oldSize().width()) relayout();
}

// Walks through the places one by one and returns the first match, or nothing for an id that is
// not in the list.
std::optional<QRect> ChatSharedItemsList::itemRect(const QString& id) const {
    for (const Placed& place : m_placed)
        if (m_groups[place.group].items[place.index].id == id) return place.rect;
    return std::nullopt;
}

// Repeats the choices of paintEvent as text: badge, title and subtitle for a file, the duration
// for a video. A photo gives an empty list, and so does an unknown id.
QStringList ChatSharedItemsList::rowTexts(const QString& id) const {
    for (const Placed& place : m_placed) {
        const auto& item = m_groups[place.group].items[place.index];
        if (item.id != id) continue;
        QStringList texts;
        if (m_tab == ChatInfoTab::files) texts << fileBadge(item).text;
        if (m_tab == ChatInfoTab::media) {
            if (item.isVideo) texts << item.durationText.value_or(QString());
            return texts;
        }
        texts << item.title;
        if (item.subtitle) texts << *item.subtitle;
        return texts;
    }
    return {};
}

void ChatSharedItemsList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    for (size_t g = 0; g < m_labels.size(); ++g) {
        if (!m_labels[g].intersects(exposed)) continue;
        QFont font = cards::font(600, 11);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        paintElided(p, m_labels[g], m_groups[int(g)].label.toUpper(), font, cards::kGrey);
    }
    if (m_tab != ChatInfoTab::media)
        for (const QRect& card : m_cards)
            if (card.intersects(exposed))
                cards::roundedBox(p, QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, Qt::white, cards::kBorder);
    // The player's state is read once before the rows, so every row of this paint shows the same
    // moment.
    VoicePlaybackState state;
    if (m_tab == ChatInfoTab::voice && m_player)
        state = {m_player->currentId.value(), m_player->isPlaying.value(), m_player->position.value(),
                 m_player->durations.value()};
    m_lastPainted = 0;
    const auto [first, last] = placedIn(exposed);
    for (auto at = first; at != last; ++at) {
        const Placed& place = *at;
        if (!place.rect.intersects(exposed)) continue;
        ++m_lastPainted;
        const ChatAttachmentViewItem& item = m_groups[place.group].items[place.index];
        const QRectF box = place.rect;
        if (m_tab == ChatInfoTab::media) {
            // The placeholder is painted first and stays visible where there is no preview address
            // or the picture is not ready yet.
            p.fillRect(box, kPlaceholder);
            if (item.previewUrl && !item.previewUrl->isEmpty())
                if (const QImage* image =
                        m_pictures->coverPicture(*item.previewUrl, (box.size() * devicePixelRatioF()).toSize(), 0,
                                                 ChatAttachmentGallery::heroTag(item)))
                    p.drawImage(box, *image);
            if (item.isVideo) {
                const QString text = item.durationText.value_or(QString());
                const QFont font = cards::font(700, 11);
                const qreal w = QFontMetricsF(font).horizontalAdvance(text) + 14;
                // The duration sits 6 px from the right and bottom edges of the cell, with 7 px of
                // padding on either side of the text.
                const QRectF pill(box.right() - 6 - w, box.bottom() - 6 - 20, w, 20);
                cards::roundedBox(p, pill, 10, QColor(0, 0, 0, 150));
                p.setFont(font);
                p.setPen(Qt::white);
                p.drawText(pill, Qt::AlignCenter, text);
            }
            continue;
        }
        // The divider is drawn from the second row of each group on and stops 1 px short on both
        // sides, so it does not cross the card's border.
        if (place.index > 0) p.fillRect(QRectF(box.left() + 1, box.top(), box.width() - 2, 1), cards::kBorder);
        if (m_tab == ChatInfoTab::voice) {
            const QRectF line(box.left() + 14, box.top() + 10, box.width() - 28, 22);
            qreal titleWidth = line.width();
            // The subtitle keeps its full width at the right and the title gets the rest: on a 332
            // px line a subtitle of 52 px leaves 332 - 52 - 8 = 272. The extra pixel in the
            // subtitle's box makes up for paintElided rounding the width down.
            if (item.subtitle) {
                const QFont sub = cards::font(400, 13);
                const qreal sw = QFontMetricsF(sub).horizontalAdvance(*item.subtitle);
                titleWidth = std::max<qreal>(0, line.width() - sw - 8);
                paintElided(p, QRectF(line.left() + titleWidth + 8, line.top(), sw + 1, line.height()), *item.subtitle,
                            sub, cards::kGrey);
            }
            paintElided(p, QRectF(line.topLeft(), QSizeF(titleWidth, line.height())), item.title, cards::font(700, 15),
                        cards::kDark);
            // The player's box begins 10 + 22 + 6 = 38 px below the top of the row.
            // mouseReleaseEvent builds the same box from that 38, so both must move together.
            VoicePlayerWidget::paintRow(p, QRectF(box.left() + 14, line.bottom() + 6, box.width() - 28, 40),
                                        VoicePlayerWidget::bars(item.id, item.waveform),
                                        VoicePlayerWidget::shown(item.id, state), cards::kAccent, cards::kGrey);
            continue;
        }
        const QRectF badge(box.left() + 12, box.top() + (box.height() - 40) / 2, 40, 40);
        if (m_tab == ChatInfoTab::files) {
            const FileBadge file = fileBadge(item);
            cards::roundedBox(p, badge, 10, QColor::fromRgba(file.color));
            p.setFont(cards::font(800, 10.5));
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, file.text);
        } else if (m_tab == ChatInfoTab::links) {
            cards::roundedBox(p, badge, 10, shared::argb(0xFF2563EB));
            cards::paintIcon(p, QStringLiteral("link.svg"), QRectF(badge.center() - QPointF(9, 9), QSizeF(18, 18)),
                             Qt::white);
        }
        const qreal left = badge.right() + 12;
        const qreal textWidth = box.right() - 12 - left;
        // With a subtitle the two lines have fixed offsets within the 60 px row; without one the
        // title takes the whole height and is centred.
        if (item.subtitle) {
            paintElided(p, QRectF(left, box.top() + 13, textWidth, 17), item.title, cards::font(700, 12), cards::kDark);
            paintElided(p, QRectF(left, box.top() + 32, textWidth, 15), *item.subtitle, cards::font(400, 10.4),
                        m_tab == ChatInfoTab::links ? cards::kAccent : cards::kGrey);
        } else {
            paintElided(p, QRectF(left, box.top(), textWidth, box.height()), item.title, cards::font(700, 12),
                        cards::kDark);
        }
    }
    m_pictures->endFrame();
}

void ChatSharedItemsList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // An area of one pixel: its top and bottom are the same, so the search gives one row, or the
    // cells of one media row, from which the test on the rectangle picks.
    const auto [first, last] = placedIn(QRect(at, QSize(1, 1)));
    for (auto hit = first; hit != last; ++hit) {
        const Placed& place = *hit;
        if (!place.rect.contains(at)) continue;
        // A copy, so the item stays valid if the callback sets new groups. The return after the
        // callback matters for the same reason: the iterators would not survive a new placing.
        const ChatAttachmentViewItem item = m_groups[place.group].items[place.index];
        // A voice note without an address cannot be sought, so a tap on its bars falls through to
        // m_onOpen like a tap elsewhere on the row.
        if (m_tab == ChatInfoTab::voice && m_player && item.url) {
            // On the bars a tap moves the note; anywhere else it plays or pauses.
            const QRectF player(place.rect.left() + 14, place.rect.top() + 38, place.rect.width() - 28, 40);
            const QRectF bars = VoicePlayerWidget::barsRect(player.width()).translated(player.topLeft());
            if (bars.contains(event->position())) {
                // The share of the bars left of the tap: with bars from 60 and 200 wide, a tap at
                // 110 gives 0.25. The width cannot be zero here, because an empty rectangle
                // contains no point.
                const double fraction = std::clamp((event->position().x() - bars.left()) / bars.width(), 0.0, 1.0);
                common::detach(m_player->seek(item.id, *item.url, fraction), QStringLiteral("voice seek"));
                return;
            }
        }
        if (m_onOpen) m_onOpen(item);
        return;
    }
}

// ---- tabs ----------------------------------------------------------------------

ChatInfoTabsBar::ChatInfoTabsBar(bool equalCells, std::function<void(ChatInfoTab)> onSelect, QWidget* parent)
    : QWidget(parent), m_equal(equalCells), m_onSelect(std::move(onSelect)) {
    setObjectName(QStringLiteral("chatInfoTabs"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
}

// The owner may call this on every refresh; nothing is repainted unless the tabs or the selection
// differ.
void ChatInfoTabsBar::setTabs(QList<ChatInfoTab> tabs, ChatInfoTab selected) {
    if (tabs == m_tabs && selected == m_selected) return;
    m_tabs = std::move(tabs);
    m_selected = selected;
    update();
}

qreal ChatInfoTabsBar::labelSize() const {
    // The page's row has room; the panel's cells take a smaller size where the labels need it (down to 12).
    if (!m_equal) return 15;
    // Tries 15, 14.5 and so on down to 12.5 and takes the first size at which all labels with
    // their padding fit the width together. The bold weight is measured for every tab, so
    // selecting another one does not change the size. At 12 the labels may still not fit; painting
    // then elides them.
    for (qreal size = 15; size > 12; size -= 0.5) {
        int total = 0;
        for (const ChatInfoTab t : m_tabs)
            total += QFontMetrics(cards::font(700, size)).horizontalAdvance(shared::tr(labelKey(t))) + kCellPadding;
        if (total <= width()) return size;
    }
    return 12;
}

// Painting and clicks both get their cells here. A tab that is not in the bar has an empty
// rectangle.
QRect ChatInfoTabsBar::tabRect(ChatInfoTab tab) const {
    const qsizetype index = m_tabs.indexOf(tab);
    if (index < 0) return {};
    if (m_equal) {
        // Equal cells while every label fits its cell; else each cell holds its
        // label and the room left is shared out equally.
        const int count = int(m_tabs.size());
        const QFont font = cards::font(700, labelSize());
        QList<int> needs;
        int total = 0;
        for (const ChatInfoTab t : m_tabs) {
            needs << QFontMetrics(font).horizontalAdvance(shared::tr(labelKey(t))) + kCellPadding;
            total += needs.last();
        }
        const int cell = width() / std::max(1, count);
        // `needs` has at least one entry, as the tab was found above, so the largest element
        // exists and the division by `count` below is valid.
        if (*std::max_element(needs.begin(), needs.end()) <= cell) return {int(index) * cell, 0, cell, 44};
        // Example: a width of 300 and needs of 60, 130 and 80. The equal cell of 100 is too small
        // for 130, so the spare 30 px are split into 10 each, the cells become 70, 140 and 90, and
        // the second starts at 70.
        const int spare = std::max(0, width() - total) / count;
        int x = 0;
        for (int i = 0; i < index; ++i) x += needs[i] + spare;
        return {x, 0, needs[index] + spare, 44};
    }
    int x = 16;
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        // Measured in the weight that is painted, so the selected tab is usually a little wider
        // and the tabs after it shift when the selection changes.
        const QFont font = cards::font(m_tabs[i] == m_selected ? 700 : 500, 15);
        const int w = QFontMetrics(font).horizontalAdvance(shared::tr(labelKey(m_tabs[i]))) + 8;
        if (i == index) return {x, 0, w, 44};
        x += w + 22;
    }
    return {};
}

void ChatInfoTabsBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_equal ? QColor(Qt::white) : cards::kPanel);
    p.fillRect(QRectF(0, height() - 1, width(), 1), cards::kBorder);
    const qreal size = labelSize();
    for (const ChatInfoTab tab : m_tabs) {
        const QRect box = tabRect(tab);
        const bool selected = tab == m_selected;
        paintElided(p, m_equal ? QRectF(box).adjusted(4, 0, -4, 0) : QRectF(box).adjusted(-2, 0, 2, 0),
                    shared::tr(labelKey(tab)), cards::font(selected ? 700 : 500, size),
                    selected ? cards::kAccent : cards::kGrey, Qt::AlignCenter);
        if (!selected) continue;
        const QRectF bar = m_equal ? QRectF(box.left() + 8, box.bottom() - 2, box.width() - 16, 3)
                                   : QRectF(box.left(), box.bottom() - 2, box.width(), 3);
        QPainterPath path;
        // The rounded shape reaches 3 px below the bar and is clipped to it, so only the upper
        // corners look round. Save and restore keep that clip away from the tabs painted next.
        path.addRoundedRect(bar.adjusted(0, 0, 0, 3), 3, 3);
        p.save();
        p.setClipRect(bar);
        p.fillPath(path, cards::kAccent);
        p.restore();
    }
}

void ChatInfoTabsBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (const ChatInfoTab tab : m_tabs)
        if (tabRect(tab).contains(event->position().toPoint())) {
            if (m_onSelect) m_onSelect(tab);
            return;
        }
}

// ---- contact details -----------------------------------------------------------

ChatContactDetailsWidget::ChatContactDetailsWidget(std::function<void(const QUrl&)> onOpen, QWidget* parent)
    : QWidget(parent), m_onOpen(std::move(onOpen)), m_press(new QTimer(this)) {
    setObjectName(QStringLiteral("chatContactDetails"));
    m_press->setSingleShot(true);
    m_press->setInterval(kLongPressMs);
    connect(m_press, &QTimer::timeout, this, [this] { longPressed(); });
    setCursor(Qt::PointingHandCursor);
    setValues(std::nullopt, std::nullopt);
}

// A row exists for each value that is present, even an empty one. Without any the widget hides and
// has no height; otherwise the caption, the rows and the 2 px of border add up to it.
void ChatContactDetailsWidget::setValues(std::optional<QString> email, std::optional<QString> phone) {
    m_email = std::move(email);
    m_phone = std::move(phone);
    const int rows = (m_email ? 1 : 0) + (m_phone ? 1 : 0);
    setVisible(rows > 0);
    setFixedHeight(rows ? kCaptionHeight + rows * kRowHeight + 2 : 0);
    update();
}

std::optional<QRect> ChatContactDetailsWidget::emailRect() const {
    if (!m_email) return std::nullopt;
    return QRect(0, kCaptionHeight + 1, width(), kRowHeight);
}

// Without an email the phone row moves up into the first place.
std::optional<QRect> ChatContactDetailsWidget::phoneRect() const {
    if (!m_phone) return std::nullopt;
    return QRect(0, kCaptionHeight + 1 + (m_email ? kRowHeight : 0), width(), kRowHeight);
}

void ChatContactDetailsWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintElided(p, QRectF(4, 0, width() - 8, kCaptionHeight - 6), shared::tr(QStringLiteral("contact_details")),
                cards::font(600, 12), cards::kGrey);
    const QRectF card(0.5, kCaptionHeight + 0.5, width() - 1, height() - kCaptionHeight - 1);
    cards::roundedBox(p, card, 12, Qt::white, cards::kBorder);
    auto row = [&](const QRect& box, const QString& icon, const QString& labelKey, const QString& value) {
        cards::paintIcon(p, icon, QRectF(14, box.center().y() - 10, 20, 20), cards::kAccent);
        paintElided(p, QRectF(46, box.top() + 9, box.width() - 60, 16), shared::tr(labelKey), cards::font(400, 12),
                    cards::kGrey);
        paintElided(p, QRectF(46, box.top() + 26, box.width() - 60, 20), value, cards::font(500, 15), cards::kDark);
    };
    if (const auto box = emailRect()) row(*box, QStringLiteral("mail_icon.svg"), QStringLiteral("email"), *m_email);
    if (const auto box = phoneRect()) {
        // The line separates two rows, so it is needed only when the email row stands above.
        if (m_email) p.fillRect(QRectF(1, box->top(), width() - 2, 1), cards::kBorder);
        row(*box, QStringLiteral("phone_icon.svg"), QStringLiteral("phone_number"), *m_phone);
    }
}

// Starts a possible long press. The point is kept for both outcomes, and clearing m_copied lets
// the coming release open the row unless the timer copies first.
void ChatContactDetailsWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressAt = event->position().toPoint();
    m_copied = false;
    m_press->start();
}

// Runs when the button has been held for the whole interval and copies the value under the pressed
// point. A press on the caption matches no row and copies nothing.
void ChatContactDetailsWidget::longPressed() {
    if (!m_pressAt) return;
    std::optional<QString> value;
    if (const auto box = emailRect(); box && box->contains(*m_pressAt)) value = m_email;
    if (const auto box = phoneRect(); box && box->contains(*m_pressAt)) value = m_phone;
    if (!value) return;
    m_copied = true;
    QApplication::clipboard()->setText(*value);
    shared::AppRouter::showSnackBar(this, QStringLiteral("agent_chat_copied"));
}

void ChatContactDetailsWidget::mouseReleaseEvent(QMouseEvent* event) {
    // The timer is stopped before anything else, so a short click cannot turn into a copy
    // afterwards. The press is cleared for every button, even though only the left one goes on to
    // open something.
    m_press->stop();
    const auto at = m_pressAt;
    m_pressAt.reset();
    // After a long press m_copied is set, and the release must not open the mail or phone address
    // as well.
    if (event->button() != Qt::LeftButton || !at || m_copied) return;
    // The point of the press decides, not that of the release. The two rows do not overlap, so at
    // most one address is opened.
    if (const auto box = emailRect(); box && box->contains(*at) && m_onOpen) m_onOpen(contactEmailAddress(*m_email));
    if (const auto box = phoneRect(); box && box->contains(*at) && m_onOpen) m_onOpen(contactPhoneAddress(*m_phone));
}

}  // namespace conversation
