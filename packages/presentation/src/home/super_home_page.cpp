/*
 * Shows the user's apps, as a card grid on desktop or as swipeable tabs of rows on the phone, and
 * opens the one that is tapped. SuperHomePage listens to the app list, workspace name, pending
 * requests, unread summary, search text and launcher, and answers a change in any of them with
 * refresh(). That takes the launcher's items, filters them by the search text and passes them to
 * DesktopAppsView::setArgs() or to the phone tabs. Tiles are rebuilt when the items or the loading
 * state differ, while the opening state is updated on the existing widgets. Taps go back to the
 * launcher, whose openingApp then triggers the next refresh.
 */
#include "presentation/home/super_home_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation/list/conversations_controller.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/filter_tab_bar_widget.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/bars/swipe_pages.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace presentation {

using shared::AppIcons;
using shared::TextStyles;

namespace super_home_page_parts {

const QColor kInk = shared::AppColors::foreground.s1;
const QColor kGrey = shared::AppColors::foreground.s3;
const QColor kGreen = shared::AppColors::workspace.green;
// The order here is the order of the groups on screen and also the meaning of a filter index:
// index 0 is "all" and index i is kSections[i - 1]. The key lists in both views and the scroll
// areas' object names follow the same order, so change them together.
constexpr AppSection kSections[] = {AppSection::pinned, AppSection::more, AppSection::notSetUp};

CurrentUserController* currentUsers() {
    return shared::Controllers::isRegistered<CurrentUserController>()
               ? &shared::Controllers::find<CurrentUserController>()
               : nullptr;
}

// No section means no filter, and the list comes back as it is. Otherwise the matching items keep
// their relative order.
QList<AppViewItem> inSection(const QList<AppViewItem>& items, std::optional<AppSection> section) {
    if (!section) return items;
    QList<AppViewItem> out;
    for (const auto& i : items)
        if (i.section == *section) out << i;
    return out;
}

// True while the controller holds the pending key "getApps". Without a controller nothing counts
// as loading. The page listens to pendingIds so that a change of this answer reaches the screen.
bool loadingApps() {
    CurrentUserController* u = currentUsers();
    return u && u->containPendingKey(QStringLiteral("getApps"));
}

void paintIconSquare(QPainter& p, const AppViewItem& item, const QRectF& box, qreal iconWidth) {
    p.setPen(Qt::NoPen);
    p.setBrush(item.color);
    p.drawRoundedRect(box, 12, 12);
    const shared::VectorIcon icon = item.iconAt(iconWidth);
    // Centres the icon by the size it reports, since a fixed width does not fix its height. A 22
    // by 18 icon in the 46-wide square at (14, 11) starts at (26, 25).
    const QSizeF s = icon.size();
    icon.paint(p, QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s));
}

// The rectangle is not the badge's own box: just its right edge and vertical centre are used. For
// a phone row, QRectF(0, 0, 316, 68) and a one-digit count give a pill from x 294 to 316 and y 23
// to 45.
void paintBadge(QPainter& p, const QRectF& right, qint64 count, const QColor& color) {
    const QFont f = TextStyles::bold.style({.size = 11}).font();
    const QString text = count >= 100 ? QStringLiteral("99+") : QString::number(count);
    const qreal w = std::max<qreal>(22, QFontMetricsF(f).horizontalAdvance(text) + 12);
    const QRectF pill(right.right() - w, right.center().y() - 11, w, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(pill, 11, 11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, text);
}

}  // namespace super_home_page_parts

// ---- phone row

AppItemWidget::AppItemWidget(AppViewItem item, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_onTap(std::move(onTap)) {
    using namespace super_home_page_parts;
    setFixedHeight(68);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("appRow_") + m_item.title);
    // A child widget rather than something painted, so setOpening() has to show and hide it and
    // paintEvent() has to position it.
    m_spinner = new shared::LoadingIndicatorWidget(20, kGreen, this);
    m_spinner->hide();
}

// The page calls this for each row on each refresh, so an unchanged value returns before any
// repaint. A change needs update() as well as the spinner's visibility, because paintEvent()
// leaves out the chevron or the set-up chip while opening.
void AppItemWidget::setOpening(bool opening) {
    if (opening == m_opening) return;
    m_opening = opening;
    m_spinner->setVisible(opening);
    update();
}

void AppItemWidget::paintEvent(QPaintEvent*) {
    using namespace super_home_page_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintIconSquare(p, m_item, QRectF(14, 11, 46, 46), 22);
    // right is the edge of the space still free, and each trailing element moves it left by its
    // width plus a gap of 10. In a 360-wide row it starts at 346; the chevron takes 326 to 346 and
    // leaves 316; a 22-wide badge leaves 284. The text then runs from 72 to 284.
    qreal right = width() - 14;
    // The trailing element.
    if (m_opening) {
        // The row's width is known here, so the spinner is placed on each paint and follows a
        // resize. It takes the same 20 by 20 spot as the chevron.
        m_spinner->move(int(right - 20), (height() - 20) / 2);
        right -= 20 + 10;
    } else if (m_item.section == AppSection::notSetUp) {
        // The chip's width depends on the translated label, so it is measured: the text plus 10 on
        // each side. right then moves to 10 before the chip's left edge.
        const QFont f = TextStyles::bold.style({.size = 12}).font();
        const QString label = shared::tr(QStringLiteral("set_up_key"));
        const qreal w = QFontMetricsF(f).horizontalAdvance(label) + 20;
        const QRectF chip(right - w, height() / 2.0 - 14, w, 28);
        p.setPen(QPen(QColor::fromRgb(0xD7DCE2), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(chip, 14, 14);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(chip, Qt::AlignCenter, label);
        right = chip.left() - 10;
    } else {
        AppIcons::chevronRightThin({.width = 20}).paint(p, QRectF(right - 20, height() / 2.0 - 10, 20, 20));
        right -= 20 + 10;
    }
    if (m_item.badgeCount > 0) {
        paintBadge(p, QRectF(0, 0, right, height()), m_item.badgeCount, QColor::fromRgb(0xB91C1C));
        right -= 22 + 10;
    }
    const qreal left = 14 + 46 + 12;
    const QFont titleFont = TextStyles::bold.style({.size = 15}).font();
    const QString title = appTitle(m_item);
    p.setPen(kInk);
    p.setFont(titleFont);
    // With a description the title sits at 14 to 34 and the description at 36 to 54; without one
    // the title box is the full row height, so the title is centred vertically.
    const bool twoLines = m_item.descriptionKey.has_value();
    const QRectF titleBox(left, twoLines ? 14 : 0, right - left, twoLines ? 20 : height());
    p.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, titleBox.width()));
    if (twoLines) {
        const QFont f = TextStyles::regular.style({.size = 13}).font();
        p.setFont(f);
        p.setPen(kGrey);
        const QRectF box(left, 36, right - left, 18);
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(f).elidedText(shared::tr(*m_item.descriptionKey), Qt::ElideRight, box.width()));
    }
}

// Qt sends the release to the widget that took the press even when the pointer has left it. The
// rect() test therefore lets the user cancel a tap by dragging off the row.
void AppItemWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

// ---- desktop view

namespace super_home_page_parts {

// One card of the desktop grid.
class AppCard : public QWidget {
public:
    AppCard(AppViewItem item, std::function<void()> onOpen, QWidget* parent)
        : QWidget(parent), m_item(std::move(item)), m_onOpen(std::move(onOpen)) {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("appCard_") + m_item.title);
        // The vertical positions in paintEvent() are laid out for this height: icon 16 to 64,
        // title 74 to 94, description 96 to 134, chip 136 to 168. layoutGrids() also takes the row
        // pitch from it, so change them together.
        setFixedHeight(176);
    }
    const AppViewItem& item() const { return m_item; }
    // Written by DesktopAppsView::setArgs(), which compares the old value and calls update()
    // itself. Setting it alone does not repaint the card.
    bool opening = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgb(0xE3E8EE), 1));
        p.setBrush(Qt::white);
        // Moving the edges in by half a unit puts the 1-wide outline inside the widget, where it
        // is not clipped and falls on whole pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        paintIconSquare(p, m_item, QRectF(16, 16, 48, 48), 22);
        if (m_item.badgeCount > 0)
            paintBadge(p, QRectF(0, 16, width() - 16, 48), m_item.badgeCount, QColor::fromRgb(0xC9372C));
        const QFont titleFont = TextStyles::bold.style({.size = 15}).font();
        p.setFont(titleFont);
        p.setPen(kInk);
        const QRectF titleBox(16, 74, width() - 32, 20);
        p.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(titleFont).elidedText(appTitle(m_item), Qt::ElideRight, titleBox.width()));
        // The description keeps its box (two lines) also when empty, so all cards line up.
        const QFont f = TextStyles::regular.style({.size = 13}).font();
        p.setFont(f);
        p.setPen(kGrey);
        const QRectF descBox(16, 96, width() - 32, 38);
        if (m_item.descriptionKey) {
            QString text = shared::tr(*m_item.descriptionKey);
            // elidedText() measures text as a single line, while this box holds two wrapped ones.
            // So the text is first measured wrapped, and is cut just when it is taller than the
            // box. The budget is two line widths less 8 for the space lost at the wrap: a 300-wide
            // card has a box of 268 and a budget of 528.
            const QFontMetricsF fm(f);
            if (fm.boundingRect(descBox, Qt::TextWordWrap, text).height() > descBox.height())
                text = fm.elidedText(text, Qt::ElideRight, descBox.width() * 2 - 8);
            p.drawText(descBox, Qt::TextWordWrap, text);
        }
        // The call to action: no action of its own; the card takes the tap.
        const bool setUp = m_item.section == AppSection::notSetUp;
        const QString label = shared::tr(setUp ? QStringLiteral("set_up_key") : QStringLiteral("open_key"));
        const QFont cf = TextStyles::bold.style({.size = 13}).font();
        const qreal textW = QFontMetricsF(cf).horizontalAdvance(label);
        // 14 of padding on each side, plus the 13-wide arc and its gap of 6 while opening. A
        // 40-wide label gives a chip of 68, or 87 while opening.
        const qreal w = textW + 28 + (opening ? 13 + 6 : 0);
        const QRectF chip(16, 136, w, 32);
        p.setPen(setUp ? QPen(QColor::fromRgb(0xD7DCE2), 1) : Qt::NoPen);
        p.setBrush(setUp ? QColor(Qt::white) : QColor::fromRgb(0xE7F4EF));
        p.drawRoundedRect(chip, 16, 16);
        qreal x = chip.left() + 14;
        if (opening) {
            p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. This starts at twelve o'clock and runs three quarters of a circle
            // clockwise.
            p.drawArc(QRectF(x, chip.center().y() - 6.5, 13, 13), 90 * 16, -270 * 16);
            x += 13 + 6;
        }
        p.setFont(cf);
        p.setPen(setUp ? kInk : QColor::fromRgb(0x0B5E48));
        p.drawText(QRectF(x, chip.top(), textW + 2, chip.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onOpen) m_onOpen();
    }

private:
    AppViewItem m_item;
    std::function<void()> m_onOpen;
};

// A filter tab of the desktop view: the label and a count pill; the
// selected one bold, underlined and with a green-tinted pill.
class DesktopFilterTab : public QWidget {
public:
    DesktopFilterTab(QString label, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
    }
    void set(bool selected, int count) {
        m_selected = selected;
        m_count = count;
        // The pill widens with the digits of the count, so the layout has to ask for sizeHint()
        // again.
        updateGeometry();
        update();
    }
    bool selected() const { return m_selected; }
    int count() const { return m_count; }
    QSize sizeHint() const override {
        // Measured in bold even when the tab is drawn in medium, so that selecting a tab does not
        // change its width and push its neighbours along. A 60-wide label with the smallest pill
        // gives 60 + 8 + 22 = 90.
        const QFont f = TextStyles::bold.style({.size = 14}).font();
        return {int(QFontMetricsF(f).horizontalAdvance(m_label)) + 8 + pillWidth(), 40};
    }

protected:
    int pillWidth() const {
        return std::max(
            22,
            QFontMetrics(TextStyles::bold.style({.size = 11}).font()).horizontalAdvance(QString::number(m_count)) + 12);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = (m_selected ? TextStyles::bold : TextStyles::medium).style({.size = 14}).font();
        p.setFont(f);
        p.setPen(m_selected ? kInk : kGrey);
        const qreal tw = QFontMetricsF(f).horizontalAdvance(m_label);
        // The bottom 3 units are kept for the underline whether or not it is drawn. Label and pill
        // are centred in the remaining 37, so they stay in place when the selection changes.
        p.drawText(QRectF(0, 0, tw + 2, height() - 3), Qt::AlignVCenter | Qt::AlignLeft, m_label);
        const QRectF pill(tw + 8, (height() - 3) / 2.0 - 10, pillWidth(), 20);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? QColor::fromRgb(0xE7F4EF) : QColor::fromRgb(0xEEF1F4));
        p.drawRoundedRect(pill, 10, 10);
        p.setFont(TextStyles::bold.style({.size = 11}).font());
        p.setPen(m_selected ? QColor::fromRgb(0x0B5E48) : kGrey);
        p.drawText(pill, Qt::AlignCenter, QString::number(m_count));
        if (m_selected) p.fillRect(QRectF(0, height() - 3, width(), 3), kGreen);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap) m_onTap();
    }

private:
    QString m_label;
    std::function<void()> m_onTap;
    bool m_selected = false;
    int m_count = 0;
};

}  // namespace super_home_page_parts

DesktopAppsView::DesktopAppsView(Args args, QWidget* parent) : QWidget(parent) {
    using namespace super_home_page_parts;
    setObjectName(QStringLiteral("desktopAppsView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    // Created without a parent; scroll->setWidget() below takes ownership of it, and with it of
    // m_content and everything inside.
    auto* holder = new QWidget;
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(32, 28, 32, 32);
    m_content = new QWidget(holder);
    m_content->setMaximumWidth(kMaxWidth);
    // As wide as the pane allows, up to the maximum, at the left: a horizontal
    // alignment would shrink the column to its hint.
    holderRow->addWidget(m_content, 1, Qt::AlignTop);
    holderRow->addStretch(0);
    // The cards are placed by hand, not by a layout, so they must be placed again when this column
    // changes width. eventFilter() catches that, including changes the view's own resizeEvent()
    // does not see, such as a vertical scroll bar appearing.
    m_content->installEventFilter(this);
    scroll->setWidget(holder);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title row.
    auto* titleRow = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_heading = new QLabel(shared::tr(QStringLiteral("apps")), m_content);
    QFont headingFont = TextStyles::bold.style({.color = kInk, .size = 28}).font();
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    m_heading->setFont(headingFont);
    m_workspace = new QLabel(m_content);
    m_workspace->setObjectName(QStringLiteral("appsWorkspace"));
    TextStyles::regular.style({.color = kGrey, .size = 14}).applyTo(m_workspace);
    titles->addWidget(m_heading);
    titles->addWidget(m_workspace);
    titleRow->addLayout(titles, 1);
    auto* customize = new QWidget;
    customize->setObjectName(QStringLiteral("customizeBox"));
    // Lets the style sheet paint the background, border and rounded corners of this plain QWidget.
    // The id selector in the sheet keeps that border off the icon and label inside.
    customize->setAttribute(Qt::WA_StyledBackground);
    customize->setStyleSheet(
        QStringLiteral("#customizeBox { background: white; border: 1px solid #D7DCE2; border-radius: 10px; }"));
    auto* cRow = new QHBoxLayout(customize);
    cRow->setContentsMargins(12, 8, 14, 8);
    cRow->setSpacing(6);
    cRow->addWidget(AppIcons::slidersIcon({.color = kInk, .width = 16}).widget(customize));
    auto* cText = new QLabel(shared::tr(QStringLiteral("customize_key")), customize);
    TextStyles::bold.style({.color = kInk, .size = 13}).applyTo(cText);
    cRow->addWidget(cText);
    // Reads m_args at the moment of the tap, so the button, built here while m_args is still
    // empty, uses whatever callback the latest setArgs() brought.
    auto* customizeTap = new shared::BouncingWidget(customize, [this] {
        if (m_args.onCustomize) m_args.onCustomize();
    });
    customizeTap->setObjectName(QStringLiteral("appsCustomize"));
    titleRow->addWidget(customizeTap, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    column->addSpacing(20);

    // The filter tabs above a thin rule.
    auto* filters = new QHBoxLayout;
    filters->setSpacing(22);
    const std::pair<std::optional<AppSection>, const char*> options[] = {{std::nullopt, "all_key"},
                                                                         {AppSection::pinned, "pinned_key"},
                                                                         {AppSection::more, "more_apps"},
                                                                         {AppSection::notSetUp, "not_set_up"}};
    for (const auto& [section, key] : options) {
        // The capture s = section copies the value. section itself refers into the local options
        // array, which is gone once the constructor returns.
        auto* tab = new DesktopFilterTab(
            shared::tr(QString::fromLatin1(key)), [this, s = section] { select(s); }, m_content);
        tab->setObjectName(QStringLiteral("appsFilter_") + QString::fromLatin1(key));
        m_filters << tab;
        filters->addWidget(tab);
    }
    filters->addStretch();
    column->addLayout(filters);
    auto* rule = new QWidget(m_content);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E3E8EE;"));
    column->addWidget(rule);
    m_spinner = new shared::LoadingIndicatorWidget(30, kGreen, m_content);
    column->addSpacing(0);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_groups = new QVBoxLayout;
    m_groups->setSpacing(0);
    column->addLayout(m_groups);
    column->addStretch();
    // Has to come last: setArgs() writes to the workspace label, the filter tabs, the spinner and
    // the group layout created above.
    setArgs(std::move(args));
}

// n cards need n minimum widths and n - 1 gaps, which is the same as n * (minimum + gap) <= width
// + gap; hence the gap added to the width. If the minimum were 240 and the gap 16, a width of 752
// would give 768 / 256 = 3 and 751 would give 2. The result stays within 1 to 6, so layoutGrids()
// can divide by it.
int DesktopAppsView::columnsFor(int width) {
    const int n = (width + kGap) / (kMinCardWidth + kGap);
    return std::clamp(n, 1, 6);
}

// Null for an index out of range, as QList::value() returns a default-constructed pointer.
QWidget* DesktopAppsView::filterTab(int index) const { return m_filters.value(index); }

// The cards in display order, under the current filter. rebuildGroups() deletes them, so do not
// keep these pointers across a setArgs() or select().
QList<QWidget*> DesktopAppsView::cards() const {
    QList<QWidget*> out;
    for (const auto& [grid, cards] : m_grids) out << cards;
    return out;
}

void DesktopAppsView::setArgs(Args args) {
    using namespace super_home_page_parts;
    // A reload that brings the same tiles keeps the cards: only the spinner
    // of a first load (loading with nothing yet) replaces them.
    const auto waiting = [](const Args& a) { return a.loading && a.items.isEmpty(); };
    // Compared before m_args is overwritten below, as the old arguments are needed here. The
    // callbacks are not part of the comparison: the cards call through m_args, so kept cards pick
    // up new callbacks anyway.
    const bool tilesChanged = args.items != m_args.items || waiting(args) != waiting(m_args);
    m_args = std::move(args);
    m_workspace->setVisible(m_args.workspaceName.has_value());
    if (m_args.workspaceName)
        m_workspace->setText(shared::tr(QStringLiteral("workspace_name"), {*m_args.workspaceName}));
    for (int i = 0; i < m_filters.size(); ++i) {
        const std::optional<AppSection> s = i == 0 ? std::nullopt : std::optional<AppSection>(kSections[i - 1]);
        // The counts come from the full list of items, not from the filtered view, so each tab
        // keeps its number whichever one is selected.
        static_cast<DesktopFilterTab*>(m_filters[i])->set(s == m_selected, int(inSection(m_args.items, s).size()));
    }
    // The empty check covers the first call with no items: nothing differs from the default
    // arguments then, yet the spinner's visibility still has to be set.
    if (tilesChanged || m_grids.isEmpty()) rebuildGroups();
    // Runs after a possible rebuild so that fresh cards get their opening state too. Cards whose
    // state is unchanged are not repainted.
    for (const auto& [grid, cards] : m_grids)
        for (QWidget* w : cards) {
            auto* card = static_cast<AppCard*>(w);
            const bool opening = m_args.isOpening && m_args.isOpening(card->item());
            if (opening != card->opening) {
                card->opening = opening;
                card->update();
            }
        }
}

void DesktopAppsView::select(std::optional<AppSection> section) {
    using namespace super_home_page_parts;
    // Set before rebuildGroups(), which filters by it. The items have not changed, so each tab is
    // given back the count it already shows.
    m_selected = section;
    for (int i = 0; i < m_filters.size(); ++i) {
        const std::optional<AppSection> s = i == 0 ? std::nullopt : std::optional<AppSection>(kSections[i - 1]);
        auto* tab = static_cast<DesktopFilterTab*>(m_filters[i]);
        tab->set(s == m_selected, tab->count());
    }
    rebuildGroups();
}

void DesktopAppsView::rebuildGroups() {
    using namespace super_home_page_parts;
    // The groups follow the tiles and the filter; the cards are plain views without input state.
    while (QLayoutItem* item = m_groups->takeAt(0)) {
        // takeAt() just hands over the layout item, and deleting that does not delete its widget.
        // The widget goes first because the item is what points to it; its heading, grid and cards
        // go with it as children.
        if (item->widget()) delete item->widget();
        delete item;
    }
    // These pairs point at the widgets deleted just above, so they must be dropped before
    // layoutGrids() or setArgs() walks the list again.
    m_grids.clear();
    const bool waiting = m_args.loading && m_args.items.isEmpty();
    m_spinner->setVisible(waiting);
    m_spinner->setContentsMargins(0, 48, 0, 48);
    // Leaves m_grids empty, with the spinner as the sole content below the filter tabs. The
    // setArgs() call that ends the waiting state builds the groups.
    if (waiting) return;
    const QList<AppViewItem> shown = inSection(m_args.items, m_selected);
    // Walks the sections in display order whatever order the items came in. With a filter set,
    // shown holds one section, so the other passes find no tiles and add no heading.
    for (const AppSection section : kSections) {
        const QList<AppViewItem> tiles = inSection(shown, section);
        if (tiles.isEmpty()) continue;
        auto* group = new QWidget(m_content);
        auto* col = new QVBoxLayout(group);
        col->setContentsMargins(0, 20, 0, 0);
        col->setSpacing(12);
        auto* heading = new QLabel(group);
        // The heading is rich text, so the translated section name is escaped below; otherwise a
        // "<" or "&" in it would be read as markup.
        heading->setTextFormat(Qt::RichText);
        heading->setText(QStringLiteral("<b>%1</b>&nbsp;&nbsp;<span style='color:#8A95A4'>%2</span>")
                             .arg(shared::tr(appSectionKey(section)).toHtmlEscaped())
                             .arg(tiles.size()));
        TextStyles::bold.style({.color = kInk, .size = 16}).applyTo(heading);
        col->addWidget(heading);
        auto* grid = new QWidget(group);
        QList<QWidget*> cards;
        for (const AppViewItem& tile : tiles)
            cards << new AppCard(
                tile,
                [this, tile] {
                    // tile is captured by value, since the loop's reference ends with this call
                    // while the card lives on.
                    if (m_args.onOpen) m_args.onOpen(tile);
                },
                grid);
        col->addWidget(grid);
        m_grids << std::make_pair(grid, cards);
        m_groups->addWidget(group);
    }
    layoutGrids();
}

// Places the cards by hand and fixes each grid's height to match, because without a layout the
// grid has no size of its own to report. Called after a rebuild and on each change of width.
void DesktopAppsView::layoutGrids() {
    for (const auto& [grid, cards] : m_grids) {
        const int w = std::max(1, m_content->width());
        const int n = columnsFor(w);
        // Kept as a fraction so that rounding does not add up along a row. With a width of 1000,
        // three columns and a gap of 16, a card is 322.67 wide, and the cards start at 0, 338 and
        // 677 with 322 drawn.
        const qreal cardWidth = (w - (n - 1) * kGap) / qreal(n);
        int rows = 0;
        for (int i = 0; i < cards.size(); ++i) {
            const int r = i / n, c = i % n;
            cards[i]->setGeometry(int(c * (cardWidth + kGap)), r * (cards[i]->height() + kGap), int(cardWidth),
                                  cards[i]->height());
            rows = r + 1;
        }
        // The last row has no gap below it, hence the final subtraction. Four cards in three
        // columns make two rows: with a gap of 16 that is 2 * (176 + 16) - 16 = 368.
        grid->setFixedHeight(cards.isEmpty() ? 0 : rows * (cards.first()->height() + kGap) - kGap);
    }
}

void DesktopAppsView::resizeEvent(QResizeEvent*) { layoutGrids(); }

bool DesktopAppsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize) layoutGrids();
    // The event is passed on, not consumed, so m_content still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// ---- page

SuperHomePage::SuperHomePage(SuperHomePageArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    using namespace super_home_page_parts;
    setObjectName(QStringLiteral("superHomePage"));
    m_launcher = new AppLauncher({}, this);
    // Needs the launcher created just above. The parameters are taken by value, so the members are
    // copied before setActions() moves them back into place.
    setActions(m_args.onOpenChat, m_args.onOpenAgents);
    if (CurrentUserController* u = currentUsers())
        common::detach(u->loadWorkspaceName(), QStringLiteral("workspace name"));
    // Reloads the name when the organization changes. The handler touches nothing on the page: the
    // new name arrives through the workspaceName listener registered below.
    m_eventSubscription = shared::rootPersistentController().events().listen(
        [](const shared::EventViewModel& e) {
            if (e.name != QLatin1String("organizationChanged")) return;
            if (CurrentUserController* u = currentUsers())
                common::detach(u->loadWorkspaceName(), QStringLiteral("workspace name"));
        },
        this);
    // Leaving search mode clears the text, and the listener on m_searchText then brings the
    // unfiltered list back.
    m_searchWorker = shared::ever<bool>(
        isSearching,
        [this](const bool& on) {
            if (!on) m_searchText.set(QString());
        },
        this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_args.desktop) {
        m_desktop = new DesktopAppsView({}, this);
        column->addWidget(m_desktop);
    } else {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor::fromRgb(0xF4F6F8));
        setPalette(pal);
        if (m_args.pushed) {
            auto* bar = new QWidget(this);
            bar->setFixedHeight(64);
            auto* row = new QHBoxLayout(bar);
            row->setContentsMargins(8, 0, 16, 0);
            auto* back = new shared::AppNavBarBackButton([this] { shared::AppRouter::pop(this); }, Qt::white, bar);
            back->setObjectName(QStringLiteral("appsBack"));
            row->addWidget(back, 0, Qt::AlignVCenter);
            auto* titles = new QVBoxLayout;
            titles->setSpacing(0);
            auto* title = new QLabel(shared::tr(QStringLiteral("apps")), bar);
            TextStyles::bold.style({.color = kInk, .size = 18}).applyTo(title);
            m_workspaceLine = new QLabel(bar);
            m_workspaceLine->setObjectName(QStringLiteral("appsWorkspace"));
            TextStyles::regular.style({.color = kGrey, .size = 13}).applyTo(m_workspaceLine);
            titles->addWidget(title, 0, Qt::AlignHCenter);
            titles->addWidget(m_workspaceLine, 0, Qt::AlignHCenter);
            row->addLayout(titles, 1);
            row->addSpacing(44);  // as wide as the back button, so the titles stay centred
            column->addWidget(bar);
        }
        m_tabController = new shared::FilterTabController(kTabs, 0, this);
        QList<QWidget*> tabs;
        // Same order as tabSection(): "all" first, then kSections. Each list must hold kTabs
        // entries.
        const char* keys[] = {"all_key", "pinned_key", "more_apps", "not_set_up"};
        for (int i = 0; i < kTabs; ++i) {
            auto* tab = new shared::FilterTabWidget(shared::tr(QString::fromLatin1(keys[i])), i == 0, 0);
            tab->setObjectName(QStringLiteral("appsTab%1").arg(i));
            m_tabs << tab;
            tabs << tab;
        }
        m_tabBar = new shared::FilterTabBarWidget(m_tabController, tabs, this);
        column->addWidget(m_tabBar);
        m_pages = new shared::SwipePages(this);
        for (int i = 0; i < kTabs; ++i) {
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setObjectName(QStringLiteral("apps_") +
                                  (i == 0 ? QStringLiteral("all") : QStringList{"pinned", "more", "notSetUp"}[i - 1]));
            // Lets the page's grey background show through behind the section cards.
            scroll->viewport()->setAutoFillBackground(false);
            // The profile sync is detached and not awaited: the pull ends at once, and a change to
            // the app list shows up later through the applications listener. m_refreshers is
            // indexed when the user pulls, by which time this entry has been appended.
            auto* refresher = new shared::SmartRefresher(scroll, {.onRefresh = [this, i] {
                                                             if (CurrentUserController* u = currentUsers())
                                                                 common::detach(u->syncMyProfile(),
                                                                                QStringLiteral("syncing the profile"));
                                                             m_refreshers[i]->refreshCompleted();
                                                         }});
            m_scrolls << scroll;
            m_refreshers << refresher;
            m_pages->addPage(refresher, scroll->viewport());
        }
        column->addWidget(m_pages, 1);
        // A tap on the bar and a swipe of the pages both end in selectTab(), which brings the
        // other one into line.
        connect(m_tabController, &shared::FilterTabController::indexChanged, this, [this](int i) { selectTab(i); });
        connect(m_pages, &shared::SwipePages::swiped, this, [this](int i) { selectTab(i); });
    }

    // Everything shown follows these.
    auto* holder = new shared::BindingHolder(this);
    // One handler serves all the sources, since refresh() reads the current values itself and
    // ignores the one passed in. The QPointer turns a late call into a no-op once the page is
    // gone.
    const auto redraw = [self = QPointer(this)](const auto&) {
        if (self) self->refresh();
    };
    if (CurrentUserController* u = currentUsers()) {
        holder->keep(u->applications.listen(redraw, this));
        holder->keep(u->workspaceName.listen(redraw, this));
        // A pending request can start or end without the app list changing, and loadingApps()
        // depends on it.
        holder->keep(u->pendingIds.listen(redraw, this));
    }
    holder->keep(conversation::ConversationsController::unreadSummary().listen(redraw, this));
    holder->keep(m_searchText.listen(redraw, this));
    holder->keep(m_launcher->openingApp.listen(redraw, this));
    holder->keep(shared::rootPersistentController().pendingIds.listen(redraw, this));
    // Fills the page once without waiting for the first change.
    refresh();
}

// The body runs before the members and child widgets are destroyed, so the search worker, whose
// callback writes m_searchText, is stopped while that member still exists.
SuperHomePage::~SuperHomePage() {
    m_searchWorker.dispose();
    m_eventSubscription.cancel();
    m_launcher->dispose();
}

void SuperHomePage::setActions(std::function<void()> onOpenChat, std::function<void()> onOpenAgents) {
    m_args.onOpenChat = std::move(onOpenChat);
    m_args.onOpenAgents = std::move(onOpenAgents);
    // Passes a complete host each time, so openTasks is handed over again although it does not
    // change here.
    m_launcher->setHost({.context = this,
                         .openChat = m_args.onOpenChat,
                         .openAgents = m_args.onOpenAgents,
                         .openTasks = m_args.onOpenTasks});
}

// Index 0 and anything out of range mean no filter; 2 gives kSections[1], which is more.
std::optional<AppSection> SuperHomePage::tabSection(int index) {
    using namespace super_home_page_parts;
    if (index <= 0 || index >= kTabs) return std::nullopt;
    return kSections[index - 1];
}

// Matches the query anywhere in the title as shown, ignoring case and outer spaces: " LEND " finds
// "Calendar". Descriptions are not searched. An empty or blank query keeps all items.
QList<AppViewItem> SuperHomePage::visibleApps() const {
    const QString query = m_searchText.value().trimmed().toLower();
    QList<AppViewItem> out;
    for (const AppViewItem& item : m_launcher->userAppItems())
        if (query.isEmpty() || appTitle(item).toLower().contains(query)) out << item;
    return out;
}

void SuperHomePage::selectTab(int index) {
    if (!m_pages || index == m_currentTab || index < 0 || index >= kTabs) return;
    // Stored before the tab bar and the pages are moved, because both report index changes back to
    // this method. A report of the same index then stops at the guard above instead of going round
    // again. The guard also covers desktop, where there are no pages.
    m_currentTab = index;
    if (m_tabController->index() != index) m_tabController->animateTo(index);
    if (m_pages->currentIndex() != index) m_pages->setCurrentIndex(index);
    for (int i = 0; i < kTabs; ++i) m_tabs[i]->setSelected(i == index);
}

QList<AppItemWidget*> SuperHomePage::rows(int tab) const {
    if (tab < 0 || tab >= m_scrolls.size() || !m_scrolls[tab]->widget()) return {};
    // Searches the whole subtree, as the rows sit inside section cards. Placeholder rows are plain
    // widgets and are not found, so a loading tab gives an empty list.
    return m_scrolls[tab]->widget()->findChildren<AppItemWidget*>();
}

void SuperHomePage::refresh() {
    using namespace super_home_page_parts;
    const QList<AppViewItem> visible = visibleApps();
    CurrentUserController* u = currentUsers();
    const std::optional<QString> workspace = u ? u->workspaceName.value() : std::nullopt;
    if (m_desktop) {
        m_desktop->setArgs(
            {.items = visible,
             .workspaceName = workspace,
             .loading = loadingApps(),
             .isOpening = [this](const AppViewItem& i) { return m_launcher->isOpeningApp(i); },
             .onOpen = [this](const AppViewItem& i) { m_launcher->openApp(i); },
             .onCustomize = [this] { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }});
        // The tabs and scroll areas used below are created for the phone layout alone.
        return;
    }
    if (m_workspaceLine) {
        m_workspaceLine->setVisible(workspace.has_value());
        if (workspace) m_workspaceLine->setText(shared::tr(QStringLiteral("workspace_name"), {*workspace}));
    }
    // Counted on the searched list, so the numbers on the tabs shrink while the user types.
    for (int i = 0; i < kTabs; ++i) m_tabs[i]->setCount(int(inSection(visible, tabSection(i)).size()));
    // Tests the controller's own list, not the visible one. A search without matches during a
    // reload therefore shows the empty message, not placeholders.
    const bool shimmer = loadingApps() && u && u->applications.isEmpty();
    // m_phoneBuilt forces the first build, when an empty list would equal the empty m_phoneItems.
    // The new values are stored before rebuildPhone() because pageContent() reads them from the
    // members.
    if (!m_phoneBuilt || visible != m_phoneItems || shimmer != m_phoneShimmer) {
        m_phoneItems = visible;
        m_phoneShimmer = shimmer;
        m_phoneBuilt = true;
        rebuildPhone();
    }
    // The opening state is left out of the comparison above, so opening an app does not rebuild
    // the rows. Doing this last also covers rows that were just created.
    for (int i = 0; i < kTabs; ++i)
        for (AppItemWidget* row : rows(i)) row->setOpening(m_launcher->isOpeningApp(row->item()));
}

void SuperHomePage::rebuildPhone() {
    for (int i = 0; i < kTabs; ++i) {
        // The tab's content follows the tile list; its scroll position stays.
        const int scroll = m_scrolls[i]->verticalScrollBar()->value();
        // setWidget() deletes the old content and takes ownership of the new, which is why the
        // position is read before and no parent is passed. If the new content is shorter, the
        // scroll bar limits the restored value to its range.
        m_scrolls[i]->setWidget(pageContent(tabSection(i), nullptr));
        m_scrolls[i]->verticalScrollBar()->setValue(scroll);
    }
}

// Builds one tab's content from m_phoneItems: placeholder rows while loading, a message when the
// section or search has no tiles, otherwise one card per section that has any. Each branch ends in
// a stretch, which keeps short content at the top.
QWidget* SuperHomePage::pageContent(std::optional<AppSection> section, QWidget* parent) {
    using namespace super_home_page_parts;
    auto* content = new QWidget(parent);
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    // The bottom margin is 16 on a pushed page and 16 + 84 = 100 otherwise.
    column->setContentsMargins(16, 12, 16, 16 + (m_args.pushed ? 0 : 84));
    column->setSpacing(14);
    if (m_phoneShimmer) {
        QList<QWidget*> rows;
        for (int i = 0; i < 5; ++i) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("appsShimmerRow"));
            row->setFixedHeight(68);
            row->setStyleSheet(
                QStringLiteral("#appsShimmerRow { background: rgba(63, 74, 90, 25); border-radius: 8px; }"));
            rows << row;
        }
        column->addWidget(new shared::SectionCardWidget(rows));
        column->addStretch();
        return content;
    }
    const QList<AppViewItem> tiles = inSection(m_phoneItems, section);
    if (tiles.isEmpty()) {
        column->addWidget(new shared::EmptyDataWidget({.text = QStringLiteral("empty_apps")}));
        column->addStretch();
        return content;
    }
    // On the "all" tab this gives up to three cards; on a section tab the tiles share one section,
    // so one card results.
    for (const AppSection s : kSections) {
        const QList<AppViewItem> group = inSection(tiles, s);
        if (group.isEmpty()) continue;
        QList<QWidget*> rows;
        for (const AppViewItem& tile : group)
            rows << new AppItemWidget(tile, [self = QPointer(this), tile] {
                // The row holds its own copy of the tile and a guarded pointer to the page, so a
                // tap after the page is gone does nothing.
                if (self) self->m_launcher->openApp(tile);
            });
        auto* card = new shared::SectionCardWidget(rows, shared::tr(appSectionKey(s)), int(group.size()));
        card->setObjectName(QStringLiteral("appsSection_") + appSectionKey(s));
        column->addWidget(card);
    }
    column->addStretch();
    return content;
}

}  // namespace presentation
