/*
 * Builds one row of a task's activity feed: an icon and label chosen by the kind of activity, then
 * the actor if there is a name to show, then the local time. The constructor does the whole layout
 * once from the item it is given, so a changed item needs a new widget. While adding labels it
 * also records their texts in m_texts, which shownTexts hands back. Painting only lays the rounded
 * background under the child widgets.
 */
#include "presentation/tasks/task_activity_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "presentation/tasks/task_styles.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace presentation {

using namespace shared;

// The parameter is moved into m_item first, so the body must read m_item and not item, which is
// left in a moved-from state.
TaskActivityWidget::TaskActivityWidget(TaskActivityViewItem item, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)) {
    setObjectName(QStringLiteral("taskActivity"));
    auto* row = new QHBoxLayout(this);
    // Scaled units are fractional while layouts take whole pixels, hence the rounding: a scaled
    // value of 12.6 gives 13 on all four sides.
    const int pad = qRound(units::h(10));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(qRound(units::w(8)));

    QString icon;
    QString labelKey;
    // There is no default branch: a kind added to the enum needs its own case here, or both
    // strings stay empty.
    switch (m_item.kind) {
        case TaskActivityKind::created:
            icon = QStringLiteral("plus");
            labelKey = QStringLiteral("task_created_event");
            break;
        case TaskActivityKind::changed:
            icon = QStringLiteral("pencil");
            labelKey = QStringLiteral("task_changed_event");
            break;
        case TaskActivityKind::comment:
            icon = QStringLiteral("comment");
            labelKey = QStringLiteral("task_comments");
            break;
    }
    auto* iconBox = new QLabel(this);
    const int box = qRound(units::h(32));
    iconBox->setFixedSize(box, box);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                               .arg(cssColor(AppColors::border.s2))
                               .arg(qRound(units::r(8))));
    iconBox->setPixmap(taskIcon(icon, argb(0xFF3F4A5A), units::h(16)).pixmap(devicePixelRatioF()));
    row->addWidget(iconBox);

    auto* label = new QLabel(shared::tr(labelKey), this);
    TextStyles::bold.style({.size = 17.5}).applyTo(label);
    // The stretch of 1 gives the label the spare width, which pushes the actor and the time to the
    // right edge.
    row->addWidget(label, 1);
    m_texts << label->text();

    const QString name = m_item.actor ? m_item.actor->fullName : QString();
    // A missing actor also ends up as an empty name, so this one test covers both cases. Inside
    // the block m_item.actor can be dereferenced because a non-empty name can only have come from
    // it.
    if (!name.isEmpty()) {
        row->addWidget(new UserAvatarWidget(name, m_item.actor->photoUrl.value_or(QString()), units::h(20), 8, this));
        auto* who = new QLabel(this);
        TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15.6}).applyTo(who);
        const int most = qRound(units::w(110));
        // The style has to be applied before this, since the name is measured with the label's own
        // font.
        who->setText(QFontMetrics(who->font()).elidedText(name, Qt::ElideRight, most));
        who->setMaximumWidth(most);
        row->addWidget(who);
        auto* dot = new QLabel(QStringLiteral("·"), this);
        TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15.6}).applyTo(dot);
        row->addWidget(dot);
        // The full name is recorded, not the elided one on screen, so shownTexts does not depend
        // on the width.
        m_texts << name;
    }
    auto* time = new QLabel(m_item.time.toLocalTime().toString(QStringLiteral("HH:mm")), this);
    time->setObjectName(QStringLiteral("taskActivityTime"));
    TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15.6}).applyTo(time);
    row->addWidget(time);
    m_texts << time->text();
}

QStringList TaskActivityWidget::shownTexts() const { return m_texts; }

void TaskActivityWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFFF4F6F8));
    p.drawRoundedRect(QRectF(rect()), units::r(12), units::r(12));
}

}  // namespace presentation
