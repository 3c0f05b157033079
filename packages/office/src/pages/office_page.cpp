/*
 * Builds the office page with its header, its scrolled floor of room and office cards, the menu of
 * spaces and a separate navigation bar. OfficePage binds the controller's values to
 * OfficeContent::refresh, which picks a state, fills the reused cards and ends in relayout, where
 * the children are placed by hand. The header, the menu and the painted blocks register their
 * click areas while they paint, so an area follows what was last drawn. Clicks start detached
 * controller tasks, and the page changes when the controller's values do, not through the click
 * itself.
 */
#include "office/pages/office_page.h"

#include <cmath>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "pages/office_content.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "widgets/office_controls.h"

namespace office {

using namespace kit;
using namespace controls;
using office_domain::OfficeEntity;
using office_domain::OfficeLobbyEntity;
using office_domain::OfficeStatus;

// An area 1280 wide with floors gives padding 32, content 1216 and the aside beside it; the main
// column is then 1216 - 16 - 232 = 968, with 3 room columns in a grid of 860 and 5 office columns.
PageGeometry pageGeometry(double areaWidth, bool hasFloors) {
    PageGeometry g;
    g.padding = areaWidth >= 600 ? 32 : 16;
    // The lower bound keeps an area narrower than its padding from giving a negative width.
    g.contentWidth = std::clamp(areaWidth - 2 * g.padding, 0.0, 1216.0);
    // At this limit the main column still has 968 - 248 = 720; below it the aside moves under the
    // cards.
    g.asideBeside = hasFloors && g.contentWidth >= 968;
    g.mainWidth = g.asideBeside ? g.contentWidth - 16 - 232 : g.contentWidth;
    // A column is 280 plus a gap of 10, and the added 10 stands for the gap that the last column
    // lacks: 570 holds two columns, 569 only one.
    g.roomColumns = std::clamp(int(std::floor((g.mainWidth + 10) / 290)), 1, 3);
    // A single column stretches over the main width, while several keep their fixed 280.
    g.roomGridWidth = g.roomColumns == 1 ? g.mainWidth : g.roomColumns * 280 + (g.roomColumns - 1) * 10;
    // At least one, even at width 0, because relayout divides by this count.
    g.officeColumns = std::max(int(std::floor((g.mainWidth + 10) / 186)), 1);
    return g;
}

OfficeEntity shownOffice(const OfficeEntity& office, const std::optional<OfficeLobbyEntity>& lobby,
                         const std::optional<QString>& hereRoomId) {
    // Other people's offices, and an own office that is already away, pass through unchanged, as
    // does everything while the user sits in no room.
    if (!office.mine || !hereRoomId || office.status == OfficeStatus::away) return office;
    // Works on a copy, so the controller's lobby keeps the real status and occupant.
    OfficeEntity away = office;
    away.status = OfficeStatus::away;
    away.occupant.reset();
    away.visitor.reset();
    // Stands when the lobby is absent or does not list the room; otherwise the loop puts the
    // room's name here.
    away.where = shared::tr(QStringLiteral("office_elsewhere"));
    if (lobby)
        for (const auto& room : lobby->rooms)
            if (room.id == *hereRoomId) away.where = shared::tr(QStringLiteral("office_in_room"), {room.name});
    return away;
}

// ---- OfficeContent ----

OfficeContent::OfficeContent(OfficeController* controller, int bottomInset, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_bottomInset(bottomInset) {
    setObjectName(QStringLiteral("officeContent"));
    m_skeleton = new OfficeSkeleton(this);
    m_aside = new FloorAside(this);
    // A painter is also called without a QPainter when only the height is wanted. Drawing and
    // click areas therefore stay inside the check, and the returned height must not depend on it.
    makeBlock(QStringLiteral("failed"), [this](QPainter* p, double width, OfficeView& view) {
        const QString text = shared::tr(QStringLiteral("office_load_failed"));
        const QString retry = shared::tr(QStringLiteral("try_again"));
        const double retryWidth = textWidth(retry, officeFont(13, 600));
        if (p) {
            drawText(*p, QPointF((width - textWidth(text, officeFont(14))) / 2, 80), 18.2, text, officeFont(14),
                     colors::secondary);
            // The button reaches 8 px past the text on both sides and 6 px above and below its 17
            // px line, which makes 29.
            const QRectF button((width - retryWidth) / 2 - 8, 80 + 18.2 + 12 - 6, retryWidth + 16, 29);
            // Added during painting, as the place of the button depends on the width and on the
            // translated text.
            static_cast<BlockView&>(view).add({QStringLiteral("retry"), button, QString(), [this] {
                                                   common::detach(m_controller->load(), QStringLiteral("office retry"));
                                               }});
            drawText(*p, QPointF(button.left() + 8, button.top()), button.height(), retry, officeFont(13, 600),
                     colors::accent);
        }
        return 80 + 18.2 + 12 + 17;
    });
    makeBlock(QStringLiteral("noFloors"), [](QPainter* p, double width, OfficeView&) {
        const QString title = shared::tr(QStringLiteral("office_no_floors"));
        const QString text = shared::tr(QStringLiteral("office_no_floors_text"));
        if (p) {
            drawText(*p, QPointF((width - textWidth(title, officeFont(14, 600))) / 2, 80), 18.2, title,
                     officeFont(14, 600), colors::text);
            // Shortened before it is centred; a text wider than the block would otherwise start
            // left of its edge.
            const QString shown = elided(text, officeFont(12.5), width);
            drawText(*p, QPointF((width - textWidth(shown, officeFont(12.5))) / 2, 80 + 18.2 + 6), 16.25, shown,
                     officeFont(12.5), colors::muted);
        }
        return 80 + 18.2 + 6 + 16.25;
    });
    // The height is the same with or without a lobby; relayout leaves the block out when the name
    // is blank.
    makeBlock(QStringLiteral("sectionTitle"), [this](QPainter* p, double width, OfficeView&) {
        if (p && m_controller->lobby.value())
            drawSectionTitle(*p, QRectF(0, 0, width, kSectionTitleHeight), m_controller->lobby.value()->name.trimmed(),
                             Icon::layers);
        return kSectionTitleHeight;
    });
    makeBlock(QStringLiteral("noRooms"), [](QPainter* p, double width, OfficeView&) {
        const QString text = shared::tr(QStringLiteral("office_no_rooms_text"));
        if (p)
            drawEmptyBlock(*p, QRectF(0, 0, width, emptyBlockHeight(width, text)), Icon::users,
                           shared::tr(QStringLiteral("office_no_rooms")), text);
        return emptyBlockHeight(width, text);
    });
    // The 14 px above the box belong to the block's height, just as in the heading that stands
    // here when there are offices.
    makeBlock(QStringLiteral("noOffices"), [](QPainter* p, double width, OfficeView&) {
        const QString text = shared::tr(QStringLiteral("office_no_offices_text"));
        if (p)
            drawEmptyBlock(*p, QRectF(0, 14, width, emptyBlockHeight(width, text)), Icon::door,
                           shared::tr(QStringLiteral("office_no_offices")), text);
        return 14 + emptyBlockHeight(width, text);
    });
    makeBlock(QStringLiteral("officesHeading"), [this](QPainter* p, double, OfficeView&) {
        if (p && m_controller->lobby.value()) {
            int online = 0;
            const auto& offices = m_controller->lobby.value()->offices;
            // Each comparison adds 0 or 1, and any status but offline counts, away included. Five
            // offices with two offline give 3 and 2.
            for (const auto& o : offices) online += o.status != OfficeStatus::offline;
            const QString title = shared::tr(QStringLiteral("office_offices"));
            const QFont titleFont = officeFont(13.5, 600);
            drawText(*p, QPointF(0, 14), 17.55, title, titleFont, colors::text);
            const QString counts = shared::tr(QStringLiteral("office_online_offline"),
                                              {QString::number(online), QString::number(offices.size() - online)});
            drawText(*p, QPointF(textWidth(title, titleFont) + 8, 14), 17.55, counts, officeFont(12.5), colors::muted);
        }
        return 14 + 17.55 + 2;
    });
    // Comes last, because it reaches the skeleton, the aside and the blocks made above.
    refresh();
}

// The block is a direct child of the content, which owns it and whose relayout shows or hides it;
// the map only finds it by name.
BlockView* OfficeContent::makeBlock(const QString& name, BlockView::Painter painter) {
    auto* block = new BlockView(this);
    block->setObjectName(name);
    block->setPainter(std::move(painter));
    m_blocks.insert(name, block);
    return block;
}

// An unknown name gives null.
BlockView* OfficeContent::block(const QString& name) const { return m_blocks.value(name); }

// The list of cards does not shrink, so those past the count are hidden spares from an earlier,
// larger lobby.
QList<RoomCard*> OfficeContent::roomCards() const { return m_rooms.mid(0, m_roomCount); }

QList<OfficeCard*> OfficeContent::officeCards() const { return m_offices.mid(0, m_officeCount); }

void OfficeContent::setNow(const QDateTime& now) {
    // Kept so that refresh can pass the time to cards made between two ticks.
    m_now = now;
    for (int i = 0; i < m_roomCount; ++i) m_rooms[i]->setNow(now);
}

void OfficeContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the width matters to the layout. relayout changes the minimum height, and answering the
    // resize that follows would do the same work again.
    if (event->oldSize().width() != event->size().width()) relayout();
}

void OfficeContent::refresh() {
    const auto& lobby = m_controller->lobby.value();
    OfficeController* c = m_controller;
    // The lobby is looked at before the failure, so a floor that has been loaded stays on screen
    // when a later load fails.
    if (!lobby) {
        m_state = m_controller->failed.value() ? State::failed : State::skeleton;
        m_roomCount = 0;
        m_officeCount = 0;
    } else if (lobby->rooms.isEmpty() && lobby->offices.isEmpty() && lobby->floors.isEmpty()) {
        // Needs all three lists to be empty. With floors but no rooms or offices the floor is
        // shown, with the empty blocks in their places.
        m_state = State::noFloors;
        m_roomCount = 0;
        m_officeCount = 0;
    } else {
        m_state = State::floor;
        const std::optional<QString> here = c->hereRoomId();
        // Room cards, reused in place.
        m_roomCount = int(lobby->rooms.size());
        while (m_rooms.size() < m_roomCount) m_rooms.append(new RoomCard(this));
        for (int i = 0; i < m_roomCount; ++i) {
            // A copy, because the click handler keeps it and may run after the lobby has been
            // replaced.
            const auto room = lobby->rooms[i];
            // The user is passed only to the card of the room they sit in; with no seat, `here` is
            // empty and equals no id.
            m_rooms[i]->setRoom(room, here == room.id ? c->me : std::nullopt,
                                [c, room] { common::detach(c->enterSpace(room), QStringLiteral("office enter")); });
            // The time is not valid yet during the constructor's own refresh.
            if (m_now.isValid()) m_rooms[i]->setNow(m_now);
        }
        // Offices: those not offline first, each group in the lobby's order.
        QList<OfficeEntity> ordered;
        for (const auto& o : lobby->offices)
            if (o.status != OfficeStatus::offline) ordered.append(o);
        for (const auto& o : lobby->offices)
            if (o.status == OfficeStatus::offline) ordered.append(o);
        m_officeCount = int(ordered.size());
        while (m_offices.size() < m_officeCount) m_offices.append(new OfficeCard(this));
        // The user's own card keeps its place among the cards (its identity), so its loops run on.
        for (int i = 0; i < m_officeCount; ++i) {
            const OfficeEntity office = ordered[i];
            // True for the office that the controller's knock names; an office's id serves as its
            // room id here.
            const bool knocking = c->knock.value() && c->knock.value()->roomId == office.id;
            // Built anew on each refresh, since a reused card may now stand for another office.
            OfficeCard::Actions actions{
                [c] { common::detach(c->backToMyOffice(), QStringLiteral("office back")); },
                [c, id = office.id](bool admit) {
                    common::detach(c->answerKnock(id, admit), QStringLiteral("office answer"));
                },
                [c, office] { common::detach(c->knockOn(office), QStringLiteral("office knock")); },
                [c] { common::detach(c->cancelKnock(), QStringLiteral("office cancel knock")); }};
            m_offices[i]->setOffice(shownOffice(office, lobby, here), knocking, std::move(actions));
        }
        m_aside->setFloors(lobby->floors, lobby->id, [c](const office_domain::OfficeFloorEntity& floor) {
            common::detach(c->showFloor(floor.id), QStringLiteral("office floor"));
        });
    }
    // The blocks read the controller when they paint, so they need a repaint even if their places
    // stay the same.
    for (auto* block : std::as_const(m_blocks)) block->update();
    // Runs after the state and the counts are settled, as it reads both.
    relayout();
}

void OfficeContent::relayout() {
    const auto& lobby = m_controller->lobby.value();
    const double area = width();
    const bool floors = lobby && !lobby->floors.isEmpty();
    m_geometry = pageGeometry(area, floors);
    const PageGeometry& g = m_geometry;
    // Rounded down so that the column starts on a whole pixel: an area of 1301 with content 1216
    // gives 42, not 42.5.
    const double x0 = std::floor((area - g.contentWidth) / 2);
    double y = 20;
    // Collects what is placed in this pass; the loop at the end hides every other direct child.
    QSet<QWidget*> shown;
    auto place = [&](QWidget* w, double x, double top, double width, double height) {
        // Heights are rounded up so that a fraction does not cut the last line: 127.2 becomes 128.
        w->setGeometry(QRect(int(std::round(x)), int(std::round(top)), int(std::round(width)), int(std::ceil(height))));
        shown.insert(w);
    };
    double bottom = y;
    switch (m_state) {
        case State::failed: {
            BlockView* b = m_blocks.value(QStringLiteral("failed"));
            place(b, x0, y, g.contentWidth, b->heightFor(int(g.contentWidth)));
            // Reads back the height that place() has just set, rounding included.
            bottom = y + b->height();
            break;
        }
        case State::noFloors: {
            BlockView* b = m_blocks.value(QStringLiteral("noFloors"));
            place(b, x0, y, g.contentWidth, b->heightFor(int(g.contentWidth)));
            bottom = y + b->height();
            break;
        }
        case State::skeleton:
            place(m_skeleton, x0, y, g.contentWidth, m_skeleton->heightFor(int(g.contentWidth)));
            bottom = y + m_skeleton->height();
            break;
        case State::floor: {
            const double mw = g.mainWidth;
            double my = y;
            auto next = [&](QWidget* w, double height) {
                // The gap goes before each item but the first, so a missing section title leaves
                // no empty strip at the top.
                if (my > y) my += 10;
                place(w, x0, my, mw, height);
                my += height;
            };
            if (!lobby->name.trimmed().isEmpty())
                next(m_blocks.value(QStringLiteral("sectionTitle")), kSectionTitleHeight);
            if (m_roomCount > 0) {
                // The heights are measured at the column's width and asked for again at that width
                // below, so the offsets and the sizes agree.
                const auto result = arrangeMasonry(g.roomColumns, 10, g.roomGridWidth, m_roomCount,
                                                   [&](int i, double c) { return m_rooms[i]->heightFor(int(c)); });
                // The cards are placed one by one and not through next(), so the gap before the
                // group is added here.
                if (my > y) my += 10;
                for (int i = 0; i < m_roomCount; ++i)
                    place(m_rooms[i], x0 + result.places[i].offset.x(), my + result.places[i].offset.y(),
                          result.columnWidth, m_rooms[i]->heightFor(int(result.columnWidth)));
                my += result.height;
            } else {
                BlockView* b = m_blocks.value(QStringLiteral("noRooms"));
                next(b, b->heightFor(int(mw)));
            }
            if (m_officeCount > 0) {
                BlockView* heading = m_blocks.value(QStringLiteral("officesHeading"));
                next(heading, heading->heightFor(int(mw)));
                my += 10;
                const int c = g.officeColumns;
                // With a main width of 968 and 5 columns this is (968 - 40) / 5 = 185.6.
                const double cell = (mw - (c - 1) * 10) / c;
                // Seven offices in five columns make rows starting at 0 and 5; the next would
                // start at 10, which ends the loop.
                for (int row = 0; row * c < m_officeCount; ++row) {
                    // Each row takes the height of its tallest card, so the cards of a row end
                    // level.
                    double tallest = 0;
                    for (int i = row * c; i < std::min(m_officeCount, (row + 1) * c); ++i)
                        tallest = std::max(tallest, double(m_offices[i]->heightFor(int(cell))));
                    for (int i = row * c; i < std::min(m_officeCount, (row + 1) * c); ++i)
                        place(m_offices[i], x0 + (i - row * c) * (cell + 10), my, cell, tallest);
                    my += tallest + 10;
                }
                // Takes back the gap that the last row added after itself.
                my -= 10;
            } else {
                BlockView* b = m_blocks.value(QStringLiteral("noOffices"));
                next(b, b->heightFor(int(mw)));
            }
            bottom = my;
            if (floors) {
                // Beside the cards the aside starts at the top, and the longer of the two columns
                // sets the bottom. Under them it takes the full content width after a gap of 16.
                if (g.asideBeside) {
                    place(m_aside, x0 + mw + 16, y, 232, m_aside->heightFor(232));
                    bottom = std::max(bottom, y + m_aside->height());
                } else {
                    place(m_aside, x0, my + 16, g.contentWidth, m_aside->heightFor(int(g.contentWidth)));
                    bottom = my + 16 + m_aside->height();
                }
            }
            break;
        }
    }
    // Hides spare cards and the views of other states. Only direct children are touched, so what a
    // card shows inside itself is left alone; a new child that is not placed above stays hidden.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setVisible(shown.contains(child));
    // The scroll area resizes this widget to its viewport but not below this minimum, which is
    // what makes the page scroll.
    setMinimumHeight(int(std::ceil(bottom + 16 + m_bottomInset)));
}

// ---- OfficeHeader ----

OfficeHeader::OfficeHeader(OfficeController* controller, QWidget* parent)
    : OfficeView(parent), m_controller(controller) {
    setObjectName(QStringLiteral("officeHeader"));
    setFixedHeight(52);
}

QString OfficeHeader::summary() const {
    // An empty summary makes paintView leave out the dot as well and give the room to the title.
    if (!m_controller->lobby.value()) return {};
    return shared::tr(
        QStringLiteral("office_online_of"),
        {QString::number(m_controller->onlineCount()), QString::number(m_controller->lobby.value()->offices.size())});
}

void OfficeHeader::paintView(QPainter& p) {
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRectF(0, height() - 1, width(), 1), colors::border);
    double x = 24;
    drawIcon(p, Icon::globe, QPointF(x, 26 - 8.5), 17, colors::secondary);
    x += 17 + 8;
    const QString summaryText = summary();
    // The right limit moves left past the summary and its dot, and the title gets what remains.
    double right = width() - 24;
    if (!summaryText.isEmpty()) {
        const double w = textWidth(summaryText, officeFont(12.5));
        drawText(p, QPointF(right - w, 0), 52, summaryText, officeFont(12.5), colors::secondary);
        right -= w + 7;
        drawHere(p, QPointF(right - 3.5, 26));
        right -= 7 + 8;
    }
    const QString title = m_controller->officeTitle();
    const QFont titleFont = officeFont(15, 600);
    // Keeps 36 for the 8 px gap and the 28 px button after the title; the inner bound stops a
    // narrow header from giving a negative width.
    const double titleWidth = std::min(textWidth(title, titleFont), std::max(0.0, right - 36 - x));
    drawText(p, QPointF(x, 0), 52, title, titleFont, colors::text, titleWidth + 0.5);
    x += titleWidth + 8;
    const QRectF button(x, 12, 28, 28);
    // The button follows the end of the title, so its area is registered again with each paint.
    addHit({QStringLiteral("switchSpace"), button, shared::tr(QStringLiteral("office_switch_space")),
            [this, button] { showSpacesAt(this, button.toRect(), m_controller); }});
    drawIconBtn(p, button.topLeft(), Icon::chevronDown, false, hoverAmount(QStringLiteral("switchSpace")));
}

// ---- SpacesMenu ----

QWidget* showSpaces(QWidget* anchor, OfficeController* controller) {
    return showSpacesAt(anchor, anchor->rect(), controller);
}

QWidget* showSpacesAt(QWidget* host, const QRect& anchor, OfficeController* controller) {
    // Without a host or a controller no menu is made and the result is null. Otherwise the menu
    // belongs to the window and deletes itself when a space is picked or the barrier is clicked.
    if (!host || !controller) return nullptr;
    QWidget* window = host->window();
    // The menu covers the whole window, so the anchor is turned from the host's coordinates into
    // the window's.
    const QRect inWindow(host->mapTo(window, anchor.topLeft()), anchor.size());
    auto* menu = new SpacesMenu(window, inWindow, controller);
    menu->show();
    menu->raise();
    return menu;
}

SpacesMenu::SpacesMenu(QWidget* window, const QRect& anchor, OfficeController* controller)
    : OfficeView(window), m_controller(controller), m_anchor(anchor) {
    setObjectName(QStringLiteral("spacesMenu"));
    setGeometry(window->rect());
    m_fadeIn.start();
    // The rows follow the controller while the menu is open.
    shared::bind<std::optional<OfficeLobbyEntity>>(controller->lobby, this,
                                                   [this](const std::optional<OfficeLobbyEntity>&) { update(); });
}

QRectF SpacesMenu::box() const {
    const int rows = m_controller ? int(m_controller->spaces().size()) : 0;
    // Keeps the 220 px box 8 px from either side: in a window 1000 wide an anchor at 900 moves to
    // 772. Below a width of 236 the inner max keeps the bounds in order, as std::clamp requires.
    const double left = std::clamp(double(m_anchor.left()), 8.0, std::max(8.0, width() - 228.0));
    // QRect::bottom() is the last pixel inside, hence the + 1 before the gap of 6. Three spaces
    // give 3 * 34 + 10 = 112, with 5 px above and below the rows.
    return QRectF(left, m_anchor.bottom() + 1 + 6, 220, rows * 34 + 8 + 2);
}

void SpacesMenu::paintView(QPainter& p) {
    const QRectF menu = box();
    QList<office_domain::OfficeSpaceEntity> spaces =
        m_controller ? m_controller->spaces() : QList<office_domain::OfficeSpaceEntity>();
    const int selected = m_controller ? m_controller->selectedSpace() : -1;
    for (int i = 0; i < spaces.size(); ++i) {
        const QRectF row(menu.left() + 5, menu.top() + 5 + i * 34, menu.width() - 10, 34);
        // Registered before the barrier, whose area contains the rows too; the order lets a click
        // on a row pick its space and not just close the menu.
        addHit({QStringLiteral("space"), row, QString(), [this, i] {
                    if (m_controller) common::detach(m_controller->pickSpace(i), QStringLiteral("office space"));
                    // Hidden at once but deleted later, because this handler still runs inside the
                    // menu.
                    hide();
                    deleteLater();
                }});
    }
    // The barrier: a click outside the menu closes it.
    addHit({QStringLiteral("barrier"), QRectF(rect()), QString(), [this] {
                hide();
                deleteLater();
            }});
    // The menu fades in.
    if (m_fadeIn.running()) update();
    p.setOpacity(m_fadeIn.value());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0B, 0x14, 0x20, 0x14));
    p.drawRoundedRect(menu.translated(0, 2).adjusted(-2, -2, 2, 2), 12, 12);
    p.setPen(QPen(colors::borderDim, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(menu.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.restore();
    for (int i = 0; i < spaces.size(); ++i) {
        // The same formula as for the click areas above; the two must change together.
        const QRectF row(menu.left() + 5, menu.top() + 5 + i * 34, menu.width() - 10, 34);
        if (const double hovered = hoverAmount(QStringLiteral("space"), i); hovered > 0) {
            p.save();
            p.setPen(Qt::NoPen);
            // setOpacity replaces the old value, so the menu's own fade is multiplied in: half
            // hovered in a half faded menu gives 0.25.
            p.setOpacity(p.opacity() * hovered);
            p.setBrush(colors::hoverFill);
            p.drawRoundedRect(row, 6, 6);
            p.restore();
        }
        const bool current = i == selected;
        drawIcon(p, Icon::globe, QPointF(row.left() + 8, row.center().y() - 7.5), 15, colors::muted);
        const double textLeft = row.left() + 8 + 15 + 8;
        // The selected row gives up 23 px for the check mark and its gap, so a long name does not
        // run under it.
        const double textRight = row.right() - 8 - (current ? 15 + 8 : 0);
        drawText(p, QPointF(textLeft, row.top()), 34, spaces[i].name, officeFont(13.5),
                 current ? colors::accent : colors::text, textRight - textLeft);
        if (current)
            drawIcon(p, Icon::check, QPointF(row.right() - 8 - 15, row.center().y() - 7.5), 15, colors::accent);
    }
}

// ---- OfficePage ----

OfficePage::OfficePage(bool header, int bottomInset, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<OfficeController>(); }) {
    // Runs before the first use of controller() below.
    initState();
    setObjectName(QStringLiteral("officePage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::page);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without a header m_header stays null, which the refresh below checks for.
    if (header) {
        m_header = new OfficeHeader(controller(), this);
        column->addWidget(m_header);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport paints no background of its own, so the page's colour is not covered by another
    // one.
    m_scroll->viewport()->setAutoFillBackground(false);
    // Made without a parent, as setWidget hands it over to the scroll area.
    m_content = new OfficeContent(controller(), bottomInset);
    m_scroll->setWidget(m_content);
    column->addWidget(m_scroll, 1);

    OfficeController* c = controller();
    // One refresh serves all four values, because it reads the whole picture from the controller
    // and not from the value that changed.
    auto refresh = [this] {
        m_content->refresh();
        if (m_header) m_header->update();
    };
    shared::bind<std::optional<OfficeLobbyEntity>>(c->lobby, this, [refresh](const auto&) { refresh(); });
    shared::bind<bool>(c->failed, this, [refresh](const bool&) { refresh(); });
    shared::bind<std::optional<office_domain::OfficeKnockEntity>>(c->knock, this,
                                                                  [refresh](const auto&) { refresh(); });
    // Entering or leaving a room changes the seat on a room card and the user's own office card,
    // even while the lobby stays the same.
    shared::bind<std::optional<QString>>(c->enteredRoomId, this, [refresh](const auto&) { refresh(); });

    // The 1 s clock of the meeting rooms' live clocks.
    m_now = QDateTime::currentDateTime();
    m_content->setNow(m_now);
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        m_now = QDateTime::currentDateTime();
        m_content->setNow(m_now);
    });
    m_clock.start();
}

OfficePage::~OfficePage() {
    m_clock.stop();
    dispose();
}

QWidget* OfficePage::navBar(QWidget* parent) {
    // Scales the bar's outer measures to the screen: at 1.5 the side margins of 16 become 24 and
    // the bar's height of 64 becomes 96.
    const double factor = shared::units::h(1);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("officeNavRow"));
    // The row spans the bar, so that the title stands at its left.
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(int(std::round(16 * factor)), 0, int(std::round(16 * factor)), 0);
    layout->setSpacing(0);
    auto* title = new BlockView(row);
    title->setObjectName(QStringLiteral("officeNavTitle"));
    // The title is the registered controller's at the time the bar is built.
    QPointer<OfficeController> atBuild = OfficeController::found();
    // The guarded pointer turns null if the controller goes first, and the bar then shows the
    // general title.
    title->setPainter([atBuild](QPainter* p, double width, OfficeView& view) {
        const QString text = atBuild ? atBuild->officeTitle() : shared::tr(QStringLiteral("office"));
        const QFont f = officeFont(26, 700);
        if (p) {
            drawIcon(*p, Icon::globe, QPointF(0, (view.height() - 22) / 2.0), 22, colors::secondary);
            QFont spaced = f;
            spaced.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
            // 30 is the 22 px icon with its gap of 8, and 32 the gap of 4 with the 28 px button
            // that follows the title.
            drawText(*p, QPointF(30, 0), view.height(), text, spaced, colors::text, width - 30 - 32);
            const double shownWidth = std::min(textWidth(text, spaced), width - 30 - 32);
            const QRectF button(30 + shownWidth + 4, (view.height() - 28) / 2.0, 28, 28);
            static_cast<BlockView&>(view).add({QStringLiteral("switchSpace"), button,
                                               shared::tr(QStringLiteral("office_switch_space")), [&view, button] {
                                                   // Looked up at the click and not taken from atBuild,
                                                   // so the menu opens for the controller registered by
                                                   // then.
                                                   if (OfficeController* now = OfficeController::found())
                                                       showSpacesAt(&view, button.toRect(), now);
                                               }});
            drawIconBtn(*p, button.topLeft(), Icon::chevronDown, false,
                        static_cast<BlockView&>(view).hoveredSpot(QStringLiteral("switchSpace")));
        }
        return 64;
    });
    // Measures with the painter's own font and letter spacing, or the title would be cut or leave
    // a hole. A text 100 wide gives 30 + 100 + 4 + 28 = 162.
    auto fit = [title, atBuild, factor] {
        QFont f = officeFont(26, 700);
        f.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
        const QString text = atBuild ? atBuild->officeTitle() : shared::tr(QStringLiteral("office"));
        title->setHint(QSize(int(std::ceil(30 + textWidth(text, f) + 4 + 28)), int(std::round(64 * factor))));
        title->update();
    };
    fit();
    // A changed lobby can bring another title, so the width is measured again.
    if (atBuild) shared::bind<std::optional<OfficeLobbyEntity>>(atBuild->lobby, title, [fit](const auto&) { fit(); });
    layout->addWidget(title);
    // Takes the spare width, which leaves the title at its hinted size.
    layout->addStretch(1);
    shared::SimpleNavBarArgs args;
    args.navBarHeight = 64 * factor;
    args.backgroundColorNavBar = colors::page;
    args.showBottomLine = false;
    args.showBack = false;
    args.rightWidget = row;
    auto* bar = new shared::SimpleNavBarWidget(args, parent);
    bar->setObjectName(QStringLiteral("officeNavBar"));
    return bar;
}

}  // namespace office
