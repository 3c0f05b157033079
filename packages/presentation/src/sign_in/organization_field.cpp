#include "presentation/sign_in/organization_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/guard.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::TextStyles;

namespace {

// The organisation's initial on a tinted square, the stand-in for its logo.
class Logo : public QWidget {
public:
    Logo(QString name, QWidget* parent) : QWidget(parent), m_name(std::move(name)) {
        setFixedSize(int(units::h(28)), int(units::h(28)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::secondary.s5);
        p.drawRoundedRect(rect(), 7, 7);
        p.setPen(AppColors::secondary.s3);
        p.setFont(TextStyles::bold.style({.size = 15}).font());
        p.drawText(rect(), Qt::AlignCenter, m_name.left(1).toUpper());
    }

private:
    QString m_name;
};

// One line of text cut with an ellipsis to the width it is given.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {1, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

class Outline : public QWidget {
public:
    explicit Outline(const bool* open) : m_open(open) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(*m_open ? AppColors::secondary.s2 : AppColors::border.s1, *m_open ? 1.5 : 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), units::r(16), units::r(16));
    }

private:
    const bool* m_open;
};

}  // namespace

DesktopOrganizationField::DesktopOrganizationField(SignInController* controller, QString email,
                                                   std::function<void()> onSelected, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_email(std::move(email)), m_onSelected(std::move(onSelected)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, int(units::h(12)), 0, 0);
    col->setSpacing(int(units::h(6)));
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(shared::tr(QStringLiteral("organization")), this);
    TextStyles::medium.style({.color = AppColors::secondary.s3, .size = 14}).applyTo(title);
    const int count = int(controller->organizations.value().size());
    auto* counter = new QLabel(shared::tr(count == 1 ? QStringLiteral("organizations_for_email_one")
                                                     : QStringLiteral("organizations_for_email_other"),
                                          {QString::number(count)}),
                               this);
    TextStyles::regular.style({.color = AppColors::grey.s500, .size = 13}).applyTo(counter);
    heading->addWidget(title, 1, Qt::AlignBaseline);
    heading->addWidget(counter, 0, Qt::AlignBaseline);
    col->addLayout(heading);

    auto* box = new Outline(&m_open);
    box->setFixedHeight(int(units::h(52)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(int(units::w(14)), 0, int(units::w(14)), 0);
    row->setSpacing(int(units::w(10)));
    const auto selected = controller->selectedOrganization();
    if (selected) row->addWidget(new Logo(selected->name, box));
    m_name = new ElidedLabel(box);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);
    m_domain = new ElidedLabel(box);
    m_domain->setMaximumWidth(int(units::w(170)));
    TextStyles::regular.style({.color = AppColors::grey.s500, .size = 13}).applyTo(m_domain);
    row->addWidget(m_domain);
    m_arrowHolder = new QWidget(box);
    auto* al = new QHBoxLayout(m_arrowHolder);
    al->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_arrowHolder);
    m_field = new shared::BouncingWidget(box, [this] { toggle(); }, true, this);
    m_field->setObjectName(QStringLiteral("organization_field"));
    col->addWidget(m_field);
    renderField();
}

void DesktopOrganizationField::renderField() {
    const auto selected = m_controller->selectedOrganization();
    if (selected) {
        TextStyles::medium.style({.color = AppColors::foreground.s1, .size = 15}).applyTo(m_name);
        m_name->setText(selected->name);
        m_name->setToolTip(selected->name);
        m_domain->setText(selected->domainName);
    } else {
        TextStyles::regular.style({.color = AppColors::grey.s500, .size = 15}).applyTo(m_name);
        m_name->setText(shared::tr(QStringLiteral("choose_organization")));
        m_domain->clear();
    }
    qDeleteAll(m_arrowHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const auto icon = m_open ? shared::AppIcons::chevronUp({.color = AppColors::grey.s500, .width = units::h(18)})
                             : shared::AppIcons::chevronDown({.color = AppColors::grey.s500, .width = units::h(18)});
    m_arrowHolder->layout()->addWidget(icon.widget(m_arrowHolder));
    m_field->update();
}

void DesktopOrganizationField::pick(qsizetype index) {
    const auto& list = m_controller->organizations.value();
    if (index < 0 || index >= list.size() || list[index].isSelected) return;
    m_controller->select(index);
    if (m_onSelected) m_onSelected();
}

void DesktopOrganizationField::toggle() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(m_field->width());
    const auto& list = m_controller->organizations.value();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QAction* a = menu->addAction(list[i].name + QStringLiteral("  ·  ") + list[i].domainName);
        a->setCheckable(true);
        a->setChecked(list[i].isSelected);
        connect(a, &QAction::triggered, this, [this, i] { pick(i); });
    }
    m_open = true;
    renderField();
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_open = false;
        renderField();
    });
    menu->popup(m_field->mapToGlobal(QPoint(0, m_field->height() + 4)));
}

OrganizationPickerSheet::OrganizationPickerSheet(SignInController* controller, std::function<void()> onSelected,
                                                 bool asDialog, QWidget* parent)
    : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(int(units::w(16)), int(units::h(asDialog ? 20 : 10)), int(units::w(16)), int(units::h(24)));
    col->setSpacing(int(units::h(8)));
    if (!asDialog) {
        auto* handle = new QWidget(this);
        handle->setObjectName(QStringLiteral("drag_handle"));
        handle->setFixedSize(int(units::w(40)), 4);
        handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppColors::grey.s400.name()));
        col->addWidget(handle, 0, Qt::AlignHCenter);
    }
    auto* heading = new QLabel(shared::tr(QStringLiteral("choose_organization")), this);
    TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 18}).applyTo(heading);
    col->addWidget(heading);
    const auto& list = controller->organizations.value();
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto* row = new QWidget;
        row->setAttribute(Qt::WA_StyledBackground);
        row->setObjectName(QStringLiteral("organizationRow"));
        row->setStyleSheet(QStringLiteral("#organizationRow { background: white; border-radius: 12px; }"));
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(12, 10, 12, 10);
        l->addWidget(new Logo(list[i].name, row));
        auto* name = new QLabel(list[i].name, row);
        TextStyles::medium.style({.color = AppColors::foreground.s1, .size = 15}).applyTo(name);
        l->addWidget(name, 1);
        if (list[i].isSelected)
            l->addWidget(shared::AppIcons::circleChecked({.color = AppColors::secondary.s3, .width = units::h(20)})
                             .widget(row));
        auto* tap = new shared::BouncingWidget(
            row,
            [this, controller, i, onSelected] {
                controller->select(i);
                shared::AppRouter::pop(this);
                if (onSelected) onSelected();
            },
            true, this);
        m_rows << tap;
        col->addWidget(tap);
    }
    col->addStretch(1);
}

void OrganizationPickerSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::surface.s2);
    const qreal r = units::r(20);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.drawPath(path);
}

void openOrganizationPickerSheet(SignInController* controller, std::function<void()> onSelected) {
    const bool dialog = shared::isDesktopLayout(shared::AppRouter::currentContext());
    [[maybe_unused]] auto task =
        shared::AppRouter::showSheetAny(new OrganizationPickerSheet(controller, std::move(onSelected), dialog));
}

}  // namespace presentation
