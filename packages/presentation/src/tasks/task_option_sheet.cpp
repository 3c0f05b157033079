/*
 * Shows a sheet of options to pick one from, by tap or by keyboard, and reports the chosen index
 * to its opener. The options come from a callback that rebuild() asks each time, so the sheet can
 * open before they are known and show a progress indicator meanwhile. rebuild() recreates the
 * rows, notes the selected one and fits the list's height, and ChoiceKeys reads the same row list
 * for keyboard movement. Both ways of choosing end in choose(), which closes the sheet before it
 * calls back.
 */
#include "presentation/tasks/task_option_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "presentation/tasks/task_styles.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/choice_keys.h"
#include "shared/widgets/controls/controls_focus.h"
#include "task_form_parts.h"
#include "task_sheet_surface.h"

namespace presentation {

using namespace shared;

namespace {

// One option: icon box, label, and the check mark when it is the chosen one.
class OptionRow : public tasks_detail::Tappable {
public:
    OptionRow(const TaskOptionLook& look, std::function<void()> onTap, QWidget* parent)
        : Tappable(std::move(onTap), parent), m_look(look) {
        setObjectName(QStringLiteral("taskOptionRow"));
        setFixedHeight(qRound(units::h(52)));
        // The label is painted rather than held by a child QLabel, so assistive tools only learn
        // it from here.
        setAccessibleName(look.label);
    }
    bool selected() const { return m_look.selected; }
    QString label() const { return m_look.label; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = units::r(10);
        // The selected look wins over hover and focus; focus still shows on a selected row through
        // the ring below.
        if (m_look.selected)
            p.setBrush(Qt::white);
        else if (underMouse() || hasFocus())
            p.setBrush(argb(0x0F0B1420));
        else
            p.setBrush(Qt::NoBrush);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(rect()), r, r);
        if (hasFocus()) paintFocusRing(p, QRectF(rect()), r);
        const qreal box = units::h(30);
        const QRectF iconBox(units::w(12), (height() - box) / 2, box, box);
        QColor tint = m_look.color;
        tint.setAlphaF(0.14);
        p.setBrush(tint);
        p.drawRoundedRect(iconBox, units::r(8), units::r(8));
        const qreal icon = units::h(16);
        taskIcon(m_look.icon, m_look.color, icon)
            .paint(p, QRectF(iconBox.center().x() - icon / 2, iconBox.center().y() - icon / 2, icon, icon));
        const qreal check = units::h(20);
        const qreal textLeft = iconBox.right() + units::w(12);
        // Leaves room for the check mark only on the selected row. At a scale of 1 and a width of
        // 300 the text starts at 54 and ends at 260 when selected, at 288 otherwise.
        const qreal textRight = width() - units::w(12) - (m_look.selected ? check + units::w(8) : 0);
        // The same font is used for drawing and for shortening the label; measuring with the other
        // weight would cut it in the wrong place.
        const QFont font = (m_look.selected ? TextStyles::bold : TextStyles::medium).style({.size = 19.4}).font();
        p.setFont(font);
        p.setPen(argb(0xFF0B1420));
        p.drawText(QRectF(textLeft, 0, textRight - textLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(m_look.label, Qt::ElideRight, int(textRight - textLeft)));
        if (m_look.selected) {
            taskIcon(QStringLiteral("check"), QColor::fromRgba(TaskOptionSheetWidget::kAccent), check)
                .paint(p, QRectF(width() - units::w(12) - check, (height() - check) / 2, check, check));
        }
    }

private:
    TaskOptionLook m_look;
};

}  // namespace

TaskOptionSheetWidget::TaskOptionSheetWidget(QString title, std::function<QList<TaskOptionLook>()> looks,
                                             std::function<void(int)> onChosen, QWidget* parent)
    : QWidget(parent), m_looks(std::move(looks)), m_onChosen(std::move(onChosen)) {
    setObjectName(QStringLiteral("taskOptionSheet"));
    // A window 800 high gives 560. rebuild() uses the same 7/10 to limit the list, so the two
    // fractions belong together.
    m_surface = tasks_detail::fillSheet(this, argb(0xFFF4F6F8), [](int window) { return window * 7 / 10; });
    QVBoxLayout* column = m_surface->column();
    column->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(8)), qRound(units::h(16)));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("taskOptionTitle"));
    TextStyles::bold.style({.size = 22.5}).applyTo(titleLabel);
    titleLabel->setMinimumHeight(qRound(units::h(48)));
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("taskOptionClose"));
    close->setFixedSize(qRound(units::h(44)), qRound(units::h(44)));
    close->setIcon(AppIcons::closeThin({.color = shared::AppColors::foreground.s3, .width = units::h(20)}).icon());
    close->setIconSize(QSize(qRound(units::h(20)), qRound(units::h(20))));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    connect(close, &QPushButton::clicked, this, [this] { AppRouter::pop(this); });
    m_close = close;
    header->addWidget(titleLabel, 1);
    header->addWidget(close);
    column->addLayout(header);

    QScrollArea* scroll = tasks_detail::verticalScroll(this);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* listHost = new QWidget;
    listHost->setAttribute(Qt::WA_TranslucentBackground);
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(0, 0, qRound(units::w(8)), 0);
    m_list->setSpacing(qRound(units::h(2)));
    scroll->setWidget(listHost);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the widget's background filling on.
    listHost->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    m_scroll = scroll;

    auto* progressBox = new QWidget(this);
    auto* progressLayout = new QVBoxLayout(progressBox);
    progressLayout->setContentsMargins(0, qRound(units::h(28)), 0, qRound(units::h(28)));
    progressLayout->addWidget(new LoadingIndicatorWidget(22, QColor::fromRgba(kAccent), progressBox), 0,
                              Qt::AlignCenter);
    progressBox->setObjectName(QStringLiteral("taskOptionProgress"));
    m_progress = progressBox;
    column->addWidget(progressBox);
    // The rows are fetched through a lambda, so the keys follow m_rows after each rebuild. This
    // must exist before rebuild() is called, which registers every row with it.
    m_keys = ChoiceKeys::forRows(
        this, [this] { return m_rows; }, [this](int index) { choose(index); });
    rebuild();
}

QWidget* TaskOptionSheetWidget::dragHandle() const { return m_surface->dragHandle(); }

void TaskOptionSheetWidget::rebuild() {
    // The options change in number when they arrive: only the rows are made again.
    for (QWidget* row : std::as_const(m_rows)) row->deleteLater();
    // The old rows are only scheduled for deletion, since a rebuild could be started from one of
    // their own events. Deleting the layout items next doesn't delete the widgets, and it also
    // removes the stretch left by the previous rebuild.
    m_rows.clear();
    while (QLayoutItem* item = m_list->takeAt(0)) delete item;
    const QList<TaskOptionLook> looks = m_looks ? m_looks() : QList<TaskOptionLook>{};
    // -1 stands for no current option. If several looks are marked selected, the last one counts.
    m_selected = -1;
    for (int i = 0; i < looks.size(); ++i) {
        // The captured index is the option's position in the list m_looks returned, and it is what
        // the opener receives.
        auto* row = new OptionRow(
            looks[i], [this, i] { choose(i); }, m_list->parentWidget());
        m_keys->watch(row);
        m_list->addWidget(row);
        m_rows << row;
        if (looks[i].selected) m_selected = i;
    }
    m_list->addStretch();
    // An empty list is treated as still loading: the progress indicator takes the place of the
    // scroll area.
    m_progress->setVisible(looks.isEmpty());
    m_scroll->setVisible(!looks.isEmpty());
    // The list is only as tall as its rows, scrolling within the sheet's limit.
    const int rowsHeight = int(looks.size()) * (qRound(units::h(52)) + qRound(units::h(2)));
    // At a scale of 1 and a window height of 800 the limit is 560 - 80 = 480: 5 rows need 5 * 54 =
    // 270 and get it, 12 rows need 648 and scroll within 480.
    m_scroll->setMinimumHeight(std::min(rowsHeight, m_surface->windowHeight() * 7 / 10 - qRound(units::h(80))));
    updateGeometry();
    m_surface->updateGeometry();
    // Before the sheet is visible this is left to showEvent(), which makes the same move.
    if (isVisible()) m_keys->moveTo(m_selected);
}

void TaskOptionSheetWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The sheet opens with the keys on the current option (the first when none is).
    m_keys->moveTo(m_selected);
}

int TaskOptionSheetWidget::selectedRow() const { return m_selected; }

// The callback is copied first because closing may destroy the sheet, so nothing after pop() may
// read a member.
void TaskOptionSheetWidget::choose(int index) {
    // The sheet closes first; the opener hears the choice after.
    auto onChosen = m_onChosen;
    AppRouter::pop(this);
    if (onChosen) onChosen(index);
}

}  // namespace presentation
