/*
 * Shows the "Create new" sheet: a grid of tiles, two quick capture rows below it, and a close
 * button. items() supplies the tiles, and an item's label does three jobs: it is the text shown,
 * the property by which tile() finds the widget, and the key by which open() chooses the page. A
 * tap on a tile pops the sheet first and then starts the navigation as a detached task. The panel
 * is painted by hand on a translucent widget, so its rounded corners show what lies behind.
 */
#include "crm/pages/create/crm_create_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/tap_area.h"

namespace crm {

namespace units = shared::units;
using shared::argb;
using shared::MiniAppText;

namespace {

// A white tile of 96 with a border, the tinted glyph and the label.
class Tile : public QWidget {
public:
    // The label is also stored as a property, because tiles share one object name and tile() needs
    // something to tell them apart.
    Tile(const CrmCreateSheet::Item& item, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("crmCreateTile"));
        setProperty("label", item.label);
        setFixedHeight(qRound(units::h(96)));
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setSpacing(qRound(units::h(8)));
        column->addStretch();
        auto* glyph =
            shared::makeMiniAppTintedIcon({.tint = item.tint, .icon = item.icon, .size = 44, .radius = 14}, this);
        column->addWidget(glyph, 0, Qt::AlignHCenter);
        auto* label = new QLabel(item.label, this);
        // Lets the mouse through to the tile, which is where the release is handled.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        MiniAppText::rowTitle({.color = argb(0xFF1F2328), .size = 14}).applyTo(label);
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addStretch();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(argb(0xFFE4E7EB), 1));
        p.setBrush(Qt::white);
        // The pen is centred on the path, so half a pixel of inset keeps the whole border inside:
        // on a tile 100 wide the path runs from 0.5 to 99.5 and the line covers 0 to 1 and 99 to
        // 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), units::h(16), units::h(16));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        // Calling an empty std::function would throw, hence the test.
        if (m_onTap) m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

}  // namespace

// The order here is the order in the grid, read row by row. A label changed here must be changed
// in open() as well, which compares the text exactly; otherwise the tile would only close the
// sheet.
QList<CrmCreateSheet::Item> CrmCreateSheet::items() {
    return {{QStringLiteral("Task"), shared::AppIcons::taskCheckCircle, CrmColors::green},
            {QStringLiteral("Meeting"), shared::AppIcons::calendarIcon, CrmColors::blue},
            {QStringLiteral("Contact"), shared::AppIcons::profileAdd, CrmColors::violet},
            {QStringLiteral("Deal"), shared::AppIcons::taskBriefcase, CrmColors::green},
            {QStringLiteral("Lead"), shared::AppIcons::taskArrowNorthEast, CrmColors::blue},
            {QStringLiteral("Log call"), shared::AppIcons::phoneIcon, CrmColors::amber}};
}

CrmCreateSheet::CrmCreateSheet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("crmCreateSheet"));
    // Needed for paintEvent(): the corners it leaves unpainted would otherwise be filled with the
    // widget's background.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(qRound(units::w(16)), qRound(units::h(8)), qRound(units::w(16)), qRound(units::h(28)));
    column->setSpacing(qRound(units::h(12)));
    m_handle = new QWidget(this);
    m_handle->setObjectName(QStringLiteral("crmSheetHandle"));
    m_handle->setFixedSize(qRound(units::w(40)), qRound(units::h(5)));
    m_handle->setStyleSheet(QStringLiteral("background:#D0D5DB;border-radius:%1px;").arg(qRound(units::h(2.5))));
    m_handle->setAttribute(Qt::WA_StyledBackground);
    column->addWidget(m_handle, 0, Qt::AlignHCenter);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Create new"), this);
    shared::TextStyles::black.builder(units::h(19), argb(0xFF1F2328)).applyTo(title);
    titleRow->addWidget(title, 1);
    m_close = shared::makeMiniAppCloseButton([this] { close(); }, false, this);
    m_close->setObjectName(QStringLiteral("crmCreateClose"));
    titleRow->addWidget(m_close);
    column->addLayout(titleRow);
    auto* grid = new QGridLayout;
    grid->setSpacing(qRound(units::h(10)));
    const QList<Item> all = items();
    for (int i = 0; i < all.size(); ++i) {
        // Copied into the tile's handler, because `all` is gone when the constructor ends.
        const QString label = all[i].label;
        // Three tiles to a row: item 4, "Lead", goes to row 1, column 1. A seventh item would
        // start a third row by itself.
        grid->addWidget(new Tile(
                            all[i], [this, label] { open(label); }, this),
                        i / 3, i % 3);
    }
    column->addLayout(grid);
    auto* capture = new QLabel(QStringLiteral("QUICK CAPTURE"), this);
    MiniAppText::sectionLabel().applyTo(capture);
    column->addWidget(capture);
    const std::pair<shared::IconBuilder, QString> rows[] = {
        {shared::AppIcons::scanIcon, QStringLiteral("Scan a business card")},
        {shared::AppIcons::composerMic, QStringLiteral("Voice note to task")}};
    // Both rows carry the same object name, and quickCapture() tells them apart by the order in
    // which they are made here: 0 is the card scan, 1 the voice note.
    for (const auto& [icon, text] : rows) {
        auto* row = new shared::TapArea([this] { close(); }, this);
        row->setObjectName(QStringLiteral("crmQuickCapture"));
        row->setFixedHeight(qRound(units::h(52)));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(
            QStringLiteral("#crmQuickCapture{background:#F5F6F8;border-radius:%1px;}").arg(qRound(units::h(26))));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(16)), 0);
        line->setSpacing(qRound(units::w(12)));
        line->addWidget(icon({.color = argb(0xFF1F2328), .width = units::h(20)}).widget(row));
        auto* label = new QLabel(text, row);
        MiniAppText::body({.color = argb(0xFF1F2328), .size = 15}).applyTo(label);
        line->addWidget(label, 1);
        column->addWidget(row);
    }
}

// The sheet is created without a parent and no pointer to it is kept here; the task ends when the
// awaited call does.
QCoro::Task<> CrmCreateSheet::show() {
    co_await shared::AppRouter::showSheetAny(new CrmCreateSheet,
                                             {.barrierColor = QColor(shared::MiniAppColors::sheetBarrier)});
}

// Matches the label exactly, including case, and returns null when no tile has it.
QWidget* CrmCreateSheet::tile(const QString& label) const {
    for (QWidget* t : findChildren<QWidget*>(QStringLiteral("crmCreateTile")))
        if (t->property("label").toString() == label) return t;
    return nullptr;
}

QWidget* CrmCreateSheet::quickCapture(int index) const {
    // value() gives null for an index out of range, where operator[] would assert or read past the
    // end.
    return findChildren<QWidget*>(QStringLiteral("crmQuickCapture")).value(index);
}

void CrmCreateSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Decided on showing and not in the constructor, where the sheet has no host yet. The drag
    // handle is dropped when the desktop dialog holds the sheet.
    m_handle->setVisible(!shared::DesktopSheetDialog::isShown(this));
}

void CrmCreateSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::h(24);
    QPainterPath panel;
    // The shape is taller than the widget by one radius, so the lower curves fall outside and are
    // clipped, and only the top corners look round. With a radius of 24 and a height of 400 it
    // ends at 424, and its sides are still straight at 400.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(panel, Qt::white);
}

void CrmCreateSheet::close() { shared::AppRouter::pop(this); }

// The sheet is popped before a page is asked for, and the navigation is detached, so this returns
// without waiting for the page. "Deal" and "Lead" lead to the same pipeline page; the lead passes
// two flags set to true.
void CrmCreateSheet::open(const QString& label) {
    close();
    if (label == QLatin1String("Task"))
        common::detach(CrmAppRouter::openTasksPage(), QStringLiteral("opening the tasks"));
    else if (label == QLatin1String("Meeting"))
        common::detach(CrmAppRouter::openNewMeetingPage(), QStringLiteral("opening a new meeting"));
    else if (label == QLatin1String("Deal"))
        common::detach(CrmAppRouter::openPipelinePage(), QStringLiteral("opening the pipelines"));
    else if (label == QLatin1String("Lead"))
        common::detach(CrmAppRouter::openPipelinePage(true, true), QStringLiteral("opening the leads"));
}

}  // namespace crm
