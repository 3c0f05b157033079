#include "hrm/pages/hrm_main_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "hrm/routing/hrm_app_router.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"
#include "shared/widgets/tap_area.h"

namespace hrm {

using shared::MiniAppColors;
using shared::MiniAppText;
namespace units = shared::units;

namespace {

// A white card that is one tap target, holding a row of widgets; it greys
// while held down.
class EntryCard : public shared::TapArea {
public:
    explicit EntryCard(std::function<void()> onTap, QWidget* parent = nullptr)
        : shared::TapArea(std::move(onTap), parent, {.pressInside = true}) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        shared::TapArea::mousePressEvent(event);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        shared::TapArea::mouseReleaseEvent(event);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto look = shared::miniAppCardDecoration();
        p.setPen(QPen(look.border, look.borderWidth));
        p.setBrush(isDown() ? MiniAppColors::neutralSoft : look.fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
        if (hasFocus()) shared::paintFocusRing(p, rect(), look.radius);
    }
};

QWidget* tasksEntry() {
    auto* entry = new EntryCard([] { HrmAppRouter::openTasksPage(); });
    entry->setObjectName(QStringLiteral("hrmTasksEntry"));
    entry->setAccessibleName(QStringLiteral("Tasks"));
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(qRound(units::w(14)), qRound(units::h(14)), qRound(units::w(14)), qRound(units::h(14)));
    row->setSpacing(qRound(units::w(12)));
    row->addWidget(shared::makeMiniAppTintedIcon({.tint = {MiniAppColors::accentSoft, MiniAppColors::accent},
                                                  .icon = shared::AppIcons::cardChecklist,
                                                  .size = 40,
                                                  .radius = 12},
                                                 entry));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* title = new QLabel(QStringLiteral("Tasks"), entry);
    title->setObjectName(QStringLiteral("entryTitle"));
    MiniAppText::rowTitle().applyTo(title);
    auto* line = new QLabel(QStringLiteral("Tasks, their status and who they are for"), entry);
    line->setObjectName(QStringLiteral("entryLine"));
    line->setWordWrap(true);
    MiniAppText::small().applyTo(line);
    texts->addWidget(title);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* chevron =
        shared::AppIcons::chevronRightThin({.color = MiniAppColors::muted, .width = units::h(18)}).widget(entry);
    row->addWidget(chevron);
    return entry;
}

}  // namespace

HrmMainPage::HrmMainPage(QWidget* parent)
    : BasePage(HrmAppRouter::fullScreenArgs([](QWidget* context) -> QWidget* {
                   auto* header = new shared::MiniAppPageHeader(
                       {.title = QStringLiteral("HRM"), .onBack = [context] { shared::AppRouter::pop(context); }});
                   header->setObjectName(QStringLiteral("hrmMainHeader"));
                   return new shared::MiniAppScrollPage({header, tasksEntry()}, 16, 1, context);
               }),
               parent) {
    setObjectName(QStringLiteral("hrmMainPage"));
    m_tasks = findChild<shared::TapArea*>(QStringLiteral("hrmTasksEntry"));
}

}  // namespace hrm
