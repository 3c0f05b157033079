#include "hrm/pages/hrm_candidate_sections.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "hrm/pages/hrm_candidate_look.h"
#include "hrm/widgets/hrm_pipeline_view.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/utils/name_badges.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace hrm {

using hrm_domain::HrmCandidateEntity;
using hrm_domain::HrmPersonEntity;
using shared::MiniAppColors;
using shared::MiniAppText;
namespace units = shared::units;
namespace look = candidate_look;

namespace {

int px(qreal n) { return qRound(n); }

QVBoxLayout* cardColumn(QWidget* card) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(px(units::w(16)), px(units::h(16)), px(units::w(16)), px(units::h(16)));
    column->setSpacing(px(units::h(10)));
    return column;
}

// A row of widgets that wraps nothing: facts or people side by side.
QHBoxLayout* lineOf(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(units::w(14)));
    return row;
}

shared::MiniAppPhotoAvatar::Args avatarOf(const QString& name, const QString& seed, const std::optional<QString>& photo,
                                          qreal size, bool square) {
    return {.initials = shared::twoInitials(name),
            .color = look::avatarColor(seed),
            .size = size,
            .square = square,
            .fontSize = size * 0.36,
            .photoUrl = photo.value_or(QString())};
}

// The pipeline's sideways strip: as tall as the pipeline, and its scroll
// bar under it only while the pipeline is wider than the strip.
class PipelineStrip : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void fit() {
        const QWidget* content = widget();
        if (!content) return;
        const bool overflows = content->width() > width();
        setFixedHeight(content->height() + (overflows ? horizontalScrollBar()->sizeHint().height() : 0));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fit();
    }
};

}  // namespace

// ---- HrmCard ----

HrmCard::HrmCard(QWidget* parent) : QWidget(parent) {}

void HrmCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const shared::BoxDecoration d = shared::miniAppCardDecoration();
    p.setPen(QPen(d.border, d.borderWidth));
    p.setBrush(d.fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), d.radius, d.radius);
}

// ---- HrmChipLabel ----

HrmChipLabel::HrmChipLabel(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

void HrmChipLabel::setChip(const shared::MiniAppChipPaint& chip) {
    m_chip = chip;
    updateGeometry();
    update();
}

QSize HrmChipLabel::sizeHint() const {
    return {int(std::ceil(shared::mini_app_paint::chipWidth(m_chip, 1e6))),
            int(std::ceil(shared::mini_app_paint::chipHeight()))};
}

void HrmChipLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    shared::mini_app_paint::paintChip(p, QRectF(rect()), m_chip);
}

// ---- HrmFactLine ----

HrmFactLine::HrmFactLine(shared::IconBuilder icon, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(units::w(5)));
    row->addWidget(icon({.color = MiniAppColors::muted, .width = units::h(15)}).widget(this));
    m_label = new QLabel(this);
    MiniAppText::small().applyTo(m_label);
    row->addWidget(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void HrmFactLine::setText(const QString& text) { m_label->setText(text); }
QString HrmFactLine::text() const { return m_label->text(); }

// ---- HrmDataRow ----

namespace {
qreal labelColumn() { return units::w(80); }
qreal rowIcon() { return units::h(16); }
QFont labelFont() { return MiniAppText::small().font(); }
QFont valueFont() { return MiniAppText::small({.weight = 600}).font(); }
}  // namespace

HrmDataRow::HrmDataRow(shared::IconBuilder icon, QString label, QWidget* parent)
    : shared::TapArea({}, parent, {.pressInside = true}), m_icon(icon), m_label(std::move(label)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

void HrmDataRow::setValue(std::optional<QString> value, std::function<void()> action) {
    m_value = std::move(value);
    m_action = std::move(action);
    // Only a link takes taps, the focus and the pointing hand.
    setOnTap(isLink() ? m_action : std::function<void()>());
    setAccessibleDescription(shownValue());
    update();
}

QString HrmDataRow::shownValue() const { return m_value.value_or(QStringLiteral("—")); }
QColor HrmDataRow::valueColor() const { return isLink() ? MiniAppColors::link : MiniAppColors::ink; }

QRect HrmDataRow::valueRect() const {
    const int left = px(rowIcon() + units::w(10) + labelColumn());
    return QRect(left, 0, std::max(0, width() - left), height());
}

QSize HrmDataRow::sizeHint() const { return {px(units::w(240)), px(units::h(28))}; }

void HrmDataRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal icon = rowIcon();
    m_icon({.color = MiniAppColors::muted, .width = icon}).paint(p, QRectF(0, (height() - icon) / 2, icon, icon));
    const qreal labelLeft = icon + units::w(10);
    p.setFont(labelFont());
    p.setPen(MiniAppColors::muted);
    const QRectF labelBox(labelLeft, 0, labelColumn() - units::w(6), height());
    p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(labelFont()).elidedText(m_label, Qt::ElideRight, labelBox.width()));
    const QRect value = valueRect();
    p.setFont(valueFont());
    p.setPen(valueColor());
    p.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(valueFont()).elidedText(shownValue(), Qt::ElideRight, value.width()));
    if (hasFocus()) shared::paintFocusRing(p, value, units::r(6));
}

// The value is the link: a click beside it, on the icon or the label, does nothing.
bool HrmDataRow::hitsTap(const QPoint& pos) const { return valueRect().contains(pos); }

// ---- HrmCandidateIdentityCard ----

HrmCandidateIdentityCard::HrmCandidateIdentityCard(QWidget* parent) : HrmCard(parent) {
    setObjectName(QStringLiteral("candidateIdentity"));
    auto* column = cardColumn(this);
    auto* top = new QHBoxLayout;
    top->setSpacing(px(units::w(14)));
    m_avatar = new shared::MiniAppPhotoAvatar({.size = 56, .square = true}, this);
    top->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(units::h(6)));
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(px(units::w(8)));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("candidateName"));
    m_name->setWordWrap(true);
    shared::TextStyles::black.style({.color = MiniAppColors::ink, .size = 20}).applyTo(m_name);
    nameRow->addWidget(m_name, 1);
    m_status = new HrmChipLabel(this);
    m_status->setObjectName(QStringLiteral("candidateStatus"));
    nameRow->addWidget(m_status, 0, Qt::AlignVCenter);
    texts->addLayout(nameRow);
    m_facts = new QWidget(this);
    auto* facts = lineOf(m_facts);
    m_registration = new HrmFactLine(shared::AppIcons::taskHash, m_facts);
    m_registration->setObjectName(QStringLiteral("candidateRegistration"));
    m_created = new HrmFactLine(shared::AppIcons::taskCalendar, m_facts);
    m_created->setObjectName(QStringLiteral("candidateCreated"));
    facts->addWidget(m_registration);
    facts->addWidget(m_created);
    facts->addStretch(1);
    texts->addWidget(m_facts);
    top->addLayout(texts, 1);
    column->addLayout(top);

    m_people = new QWidget(this);
    m_people->setObjectName(QStringLiteral("candidatePeople"));
    auto* people = lineOf(m_people);
    for (int i = 0; i < 2; ++i) {
        m_personEntries[i] = new QWidget(m_people);
        auto* entry = new QHBoxLayout(m_personEntries[i]);
        entry->setContentsMargins(0, 0, 0, 0);
        entry->setSpacing(px(units::w(6)));
        m_personAvatars[i] = new shared::MiniAppPhotoAvatar({.size = 22}, m_personEntries[i]);
        m_personNames[i] = new QLabel(m_personEntries[i]);
        MiniAppText::small({.color = MiniAppColors::ink, .weight = 600}).applyTo(m_personNames[i]);
        entry->addWidget(m_personAvatars[i]);
        entry->addWidget(m_personNames[i]);
        people->addWidget(m_personEntries[i]);
    }
    people->addStretch(1);
    column->addWidget(m_people);
    m_tags = new shared::MiniAppChipFlow(this);
    m_tags->setObjectName(QStringLiteral("candidateTags"));
    column->addWidget(m_tags);
}

void HrmCandidateIdentityCard::setCandidate(const HrmCandidateEntity& c) {
    m_avatar->setArgs(avatarOf(c.fullName, QString::number(c.id), c.photoUrl, 56, true));
    m_name->setText(c.fullName);
    const auto status = c.application ? look::applicationStatus(c.application->status) : std::nullopt;
    m_status->setVisible(status.has_value());
    if (status) m_status->setChip({status->label, status->tint});

    m_registration->setVisible(c.registrationNumber.has_value());
    m_registration->setText(c.registrationNumber.value_or(QString()));
    m_created->setVisible(c.createdAt.has_value());
    m_created->setText(c.createdAt ? look::day(*c.createdAt) : QString());
    m_facts->setVisible(c.registrationNumber || c.createdAt);

    // The owner first, then the hiring manager; no caption says which is which.
    const std::optional<HrmPersonEntity> people[2] = {c.owner, c.hiringManager};
    QList<const HrmPersonEntity*> present;
    for (const auto& person : people)
        if (person) present << &*person;
    for (int i = 0; i < 2; ++i) {
        const bool shown = i < present.size();
        m_personEntries[i]->setVisible(shown);
        if (!shown) continue;
        const HrmPersonEntity& person = *present[i];
        m_personAvatars[i]->setArgs(avatarOf(person.name, person.id, person.photoUrl, 22, false));
        m_personNames[i]->setText(person.name);
    }
    m_people->setVisible(!present.isEmpty());

    QList<shared::MiniAppChipPaint> tags;
    for (const auto& tag : c.tags) tags.append({tag.name, look::tintOf(tag.color)});
    m_tags->setChips(tags);
    m_tags->setVisible(!tags.isEmpty());
}

// ---- HrmCandidateApplicationCard ----

HrmCandidateApplicationCard::HrmCandidateApplicationCard(Actions actions, QWidget* parent) : HrmCard(parent) {
    setObjectName(QStringLiteral("candidateApplication"));
    auto* column = cardColumn(this);
    column->setSpacing(px(units::h(14)));
    auto* top = new QHBoxLayout;
    top->setSpacing(px(units::w(12)));
    top->addWidget(shared::makeMiniAppTintedIcon({.tint = {MiniAppColors::accentSoft, MiniAppColors::accent},
                                                  .icon = shared::AppIcons::taskBriefcase,
                                                  .size = 40,
                                                  .radius = 12},
                                                 this),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(units::h(4)));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("applicationTitle"));
    m_title->setWordWrap(true);
    MiniAppText::rowTitle().applyTo(m_title);
    texts->addWidget(m_title);
    m_facts = new QWidget(this);
    auto* facts = lineOf(m_facts);
    m_source = new HrmFactLine(shared::AppIcons::taskGlobe, m_facts);
    m_source->setObjectName(QStringLiteral("applicationSource"));
    m_created = new HrmFactLine(shared::AppIcons::taskCalendar, m_facts);
    m_created->setObjectName(QStringLiteral("applicationCreated"));
    facts->addWidget(m_source);
    facts->addWidget(m_created);
    facts->addStretch(1);
    texts->addWidget(m_facts);
    top->addLayout(texts, 1);
    column->addLayout(top);

    m_actions = new QWidget(this);
    m_actions->setObjectName(QStringLiteral("applicationActions"));
    auto* row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(units::w(10)));
    m_refuse =
        new HrmSheetButton(QStringLiteral("Refuse"), MiniAppColors::danger, std::move(actions.onRefuse), m_actions);
    m_refuse->setObjectName(QStringLiteral("refuseApplication"));
    m_refuse->setOutlined(true);
    m_refuse->setIcons(shared::AppIcons::taskClose);
    m_refuse->setFixedHeight(px(units::h(44)));
    m_promote = new HrmSheetButton(QString(), MiniAppColors::ink, std::move(actions.onPromote), m_actions);
    m_promote->setObjectName(QStringLiteral("promoteApplication"));
    m_promote->setIcons(nullptr, shared::AppIcons::taskArrowRight);
    m_promote->setFixedHeight(px(units::h(44)));
    // Both ask for no width of their own: "Refuse" takes a third, "Promote" two.
    for (HrmSheetButton* b : {m_refuse, m_promote}) b->setMinimumWidth(0);
    row->addWidget(m_refuse, 1);
    row->addWidget(m_promote, 2);
    column->addWidget(m_actions);

    m_pipeline = new HrmPipelineView;
    m_pipelineStrip = new PipelineStrip(this);
    m_pipelineStrip->setObjectName(QStringLiteral("pipelineStrip"));
    m_pipelineStrip->setWidget(m_pipeline);
    m_pipelineStrip->setFrameShape(QFrame::NoFrame);
    m_pipelineStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pipelineStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pipelineStrip->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column->addWidget(m_pipelineStrip);
}

void HrmCandidateApplicationCard::setCandidate(const HrmCandidateEntity& c, bool busy) {
    if (!c.application) return;
    const hrm_domain::HrmApplicationEntity& application = *c.application;
    m_title->setText(look::applicationTitle(c));
    m_source->setVisible(c.source.has_value());
    m_source->setText(c.source.value_or(QString()));
    m_created->setVisible(application.createdAt.has_value());
    m_created->setText(application.createdAt ? look::day(*application.createdAt) : QString());
    m_facts->setVisible(c.source || application.createdAt);

    const bool active = look::isActive(application);
    m_actions->setVisible(active);
    const auto next = application.nextStage();
    m_promote->setVisible(next.has_value());
    m_promote->setText(next ? QStringLiteral("Promote to ") + next->name : QString());
    m_refuse->setEnabled(!busy);
    m_promote->setEnabled(!busy);
    m_promote->setBusy(busy);

    const int current = look::currentStageIndex(application);
    m_pipeline->setStages(application.stages, current);
    m_pipelineStrip->setVisible(!application.stages.isEmpty());
    static_cast<PipelineStrip*>(m_pipelineStrip)->fit();
}

// ---- HrmCandidatePersonalCard ----

HrmCandidatePersonalCard::HrmCandidatePersonalCard(Actions actions, QWidget* parent)
    : HrmCard(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("candidatePersonal"));
    auto* column = cardColumn(this);
    column->setSpacing(px(units::h(6)));
    auto* title = new QHBoxLayout;
    title->setSpacing(px(units::w(8)));
    title->addWidget(shared::AppIcons::taskPerson({.color = MiniAppColors::ink, .width = units::h(18)}).widget(this));
    auto* label = new QLabel(QStringLiteral("Personal data"), this);
    MiniAppText::rowTitle().applyTo(label);
    title->addWidget(label, 1);
    m_mail = new shared::MiniAppIconButton(shared::AppIcons::mailIcon, this);
    m_mail->setObjectName(QStringLiteral("candidateMail"));
    m_mail->setAccessibleName(QStringLiteral("E-mail"));
    m_call = new shared::MiniAppIconButton(shared::AppIcons::phoneIcon, this);
    m_call->setObjectName(QStringLiteral("candidateCall"));
    m_call->setAccessibleName(QStringLiteral("Call"));
    title->addWidget(m_mail);
    title->addWidget(m_call);
    column->addLayout(title);
    m_mail->setOnTap([this] {
        if (m_candidate.email && m_actions.onEmail) m_actions.onEmail(*m_candidate.email);
    });
    m_call->setOnTap([this] {
        if (m_candidate.phone && m_actions.onCall) m_actions.onCall(*m_candidate.phone);
    });
    m_email = new HrmDataRow(shared::AppIcons::mailIcon, QStringLiteral("E-mail"), this);
    m_phone = new HrmDataRow(shared::AppIcons::phoneIcon, QStringLiteral("Phone"), this);
    m_linkedIn = new HrmDataRow(shared::AppIcons::linkedin, QStringLiteral("LinkedIn"), this);
    m_gender = new HrmDataRow(shared::AppIcons::taskPerson, QStringLiteral("Gender"), this);
    m_email->setObjectName(QStringLiteral("dataEmail"));
    m_phone->setObjectName(QStringLiteral("dataPhone"));
    m_linkedIn->setObjectName(QStringLiteral("dataLinkedIn"));
    m_gender->setObjectName(QStringLiteral("dataGender"));
    for (HrmDataRow* row : {m_email, m_phone, m_linkedIn, m_gender}) column->addWidget(row);
}

void HrmCandidatePersonalCard::setCandidate(const HrmCandidateEntity& c) {
    m_candidate = c;
    m_mail->setVisible(c.email.has_value());
    m_call->setVisible(c.phone.has_value());
    m_email->setValue(c.email, [this] {
        if (m_candidate.email && m_actions.onEmail) m_actions.onEmail(*m_candidate.email);
    });
    m_phone->setValue(c.phone, [this] {
        if (m_candidate.phone && m_actions.onCall) m_actions.onCall(*m_candidate.phone);
    });
    m_linkedIn->setValue(c.linkedinUrl ? std::optional<QString>(QStringLiteral("LinkedIn")) : std::nullopt, [this] {
        if (m_candidate.linkedinUrl && m_actions.onLinkedIn) m_actions.onLinkedIn(*m_candidate.linkedinUrl);
    });
    m_gender->setValue(look::genderLabel(c.gender), nullptr);
}

// ---- HrmCandidateTabs ----

namespace {
qreal tabHeight() { return units::h(46); }
}  // namespace

HrmCandidateTabs::HrmCandidateTabs(std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent), m_onSelect(std::move(onSelect)) {
    setObjectName(QStringLiteral("candidateTabs"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(px(tabHeight()) + 1);
}

void HrmCandidateTabs::setState(int selected, std::optional<qint64> tasks, qint64 documents) {
    m_selected = selected;
    m_tasks = tasks;
    m_documents = documents;
    update();
}

QString HrmCandidateTabs::label(int index) const {
    if (index == 0) return m_tasks ? QStringLiteral("Tasks %1").arg(*m_tasks) : QStringLiteral("Tasks");
    return QStringLiteral("Documents %1").arg(m_documents);
}

QRect HrmCandidateTabs::tabRect(int index) const {
    const int half = width() / 2;
    return QRect(index == 0 ? 0 : half, 0, index == 0 ? half : width() - half, px(tabHeight()));
}

QSize HrmCandidateTabs::sizeHint() const { return {px(units::w(320)), px(tabHeight()) + 1}; }

void HrmCandidateTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, height() - 1, width(), 1), MiniAppColors::border);
    const shared::IconBuilder icons[2] = {shared::AppIcons::cardChecklist, shared::AppIcons::taskFolder};
    for (int i = 0; i < 2; ++i) {
        const QRect tab = tabRect(i);
        const bool selected = i == m_selected;
        const QColor ink = selected ? MiniAppColors::ink : MiniAppColors::muted;
        const QFont font = MiniAppText::body({.weight = selected ? 700 : 500}).font();
        const QFontMetricsF metrics(font);
        const qreal icon = units::h(18);
        const qreal gap = units::w(6);
        const QString text =
            metrics.elidedText(label(i), Qt::ElideRight, std::max<qreal>(0, tab.width() - icon - gap - units::w(16)));
        const qreal textWidth = metrics.horizontalAdvance(text);
        qreal x = tab.left() + (tab.width() - icon - gap - textWidth) / 2;
        icons[i]({.color = ink, .width = icon}).paint(p, QRectF(x, (tab.height() - icon) / 2, icon, icon));
        x += icon + gap;
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(x, 0, textWidth + 1, tab.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        if (selected) p.fillRect(QRectF(tab.left(), tab.bottom() - units::h(2) + 1, tab.width(), units::h(2)), ink);
        if (selected && hasFocus()) shared::paintFocusRing(p, tab.adjusted(2, 2, -2, -2), units::r(8));
    }
}

void HrmCandidateTabs::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < 2; ++i)
        if (i != m_selected && tabRect(i).contains(event->position().toPoint()) && m_onSelect) m_onSelect(i);
}

void HrmCandidateTabs::keyPressEvent(QKeyEvent* event) {
    const int target = event->key() == Qt::Key_Left ? 0 : event->key() == Qt::Key_Right ? 1 : -1;
    if (target < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (target != m_selected && m_onSelect) m_onSelect(target);
}

}  // namespace hrm
