/*
 * Shows a list of phone numbers as tappable rows and edits one at a time in a sheet. A tap on a
 * row or on the add line starts edit(), which copies the list, awaits the sheet, merges the answer
 * through applied() and hands the new list to onChanged. The card does not alter its own list on
 * the way: new phones appear once setArgs() brings them in and refresh() rebuilds the rows that
 * differ. The sheet answers with a normalised number or a removal, and applied() keeps exactly one
 * main number in any list that is not empty.
 */
#include "crm/pages/contacts/crm_phones_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_opportunity_filter_page.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_sheet_frame.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "shared/framework/app_router.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/tap_area.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmContactPhoneEntity;
using shared::MiniAppColors;
using shared::MiniAppText;

const QString CrmPhoneSheet::kHint = QStringLiteral("+373 69 123 456");

// Normalises typed text to a plus sign and bare digits, or returns a failure with the digits
// message. The text passes through an integer, so spacing, brackets and leading zeros cannot
// survive into the result.
common::Result<QString> CrmPhoneSheet::numberOf(const QString& text) {
    const auto refused = [] {
        return common::Result<QString>(common::Left<common::FailurePtr>{
            common::makeFailure<common::OtherFailure>(crm_domain::CrmPhoneDigits::kMessage)});
    };
    // The one rule of the CRM's numbers, and the sheet's count of digits;
    // a text without digits ("+" alone) is no number either.
    const common::Result<std::optional<qint64>> digits = crm_domain::CrmPhoneDigits::of(text);
    if (digits.isLeft() || !digits.right()) return refused();
    const QString number = QString::number(*digits.right());
    // The length is counted before the plus is added. 123456 has six digits and is refused;
    // 37369123456 has eleven and, if kMaxDigits allows that many, becomes "+37369123456".
    if (number.size() < 7 || number.size() > crm_domain::CrmPhoneDigits::kMaxDigits) return refused();
    return common::Result<QString>(common::Right<QString>{u'+' + number});
}

// A number counts as main from the start when it is the only one, even if it is not marked
// primary. m_isMain then changes only through the switch, so a sheet built without one returns the
// flag it started with.
CrmPhoneSheet::CrmPhoneSheet(CrmPhoneSheetArgs args, QWidget* parent)
    : QWidget(parent), m_wasMain(args.onlyPhone || (args.phone && args.phone->isPrimary)), m_isMain(m_wasMain) {
    setObjectName(QStringLiteral("crmPhoneSheet"));
    const bool adding = !args.phone;
    m_frame = new CrmSheetFrame(adding ? QStringLiteral("Add phone") : QStringLiteral("Edit phone"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    QVBoxLayout* column = m_frame->column();

    m_field = new QLineEdit(adding ? QStringLiteral("+") : args.phone->number, m_frame);
    m_field->setObjectName(QStringLiteral("crmPhoneField"));
    m_field->setPlaceholderText(kHint);
    m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Limits typing to digits, plus, space, brackets and hyphen. QLineEdit emits returnPressed
    // only for text the validator accepts; the pattern also matches empty text, so Return on an
    // empty field still reaches save() and gets the error there.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\d+ ()-]*")), m_field));
    m_field->setMinimumHeight(qRound(units::h(46)));
    m_field->setFont(MiniAppText::body({.color = MiniAppColors::ink, .size = 16}).font());
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit{background:white;border:1px solid #E4E7EB;border-radius:12px;"
                       "padding:0 12px;}QLineEdit:focus{border:2px solid #0F7B5F;}"));
    column->addWidget(m_field);
    // textEdited fires for user edits and not for setText(), so the message goes away as soon as
    // the user starts correcting the number. m_error is created further down, but the lambda first
    // runs after the constructor has set it.
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        if (!m_error->isHidden()) m_error->hide();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { save(); });

    m_error = new QLabel(m_frame);
    m_error->setObjectName(QStringLiteral("crmPhoneError"));
    m_error->setWordWrap(true);
    MiniAppText::small({.color = MiniAppColors::danger}).applyTo(m_error);
    // Room for two wrapped lines plus two pixels. The metrics are read after the text style is
    // applied, since they depend on the label's font.
    m_error->setMaximumHeight(2 * m_error->fontMetrics().lineSpacing() + 2);
    m_error->hide();
    column->addWidget(m_error);

    if (args.showMainSwitch) {
        auto* row = new QWidget(m_frame);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(args.mainLabel + QStringLiteral(" number"), row);
        label->setObjectName(QStringLiteral("crmPhoneMainLabel"));
        MiniAppText::body({.color = MiniAppColors::ink}).applyTo(label);
        line->addWidget(label, 1);
        m_switch = new shared::AnimatedSwitch(m_isMain,
                                              {.size = QSizeF(units::h(51) * 0.8, units::h(31) * 0.8),
                                               .radius = units::h(31) * 0.4,
                                               .onColor = MiniAppColors::accent,
                                               .offColor = MiniAppColors::inactive},
                                              row);
        m_switch->setObjectName(QStringLiteral("crmPhoneMainSwitch"));
        // A number that is already main cannot be switched off here. The main flag moves by
        // switching it on for another number, which makes applied() clear the old one, so the list
        // is not left without a main number.
        m_switch->setSwitchEnabled(!m_wasMain);
        connect(m_switch, &shared::AnimatedSwitch::toggled, this, [this](bool on) { m_isMain = on; });
        line->addWidget(m_switch);
        column->addWidget(row);
    }

    m_save = crmActionButton(adding ? QStringLiteral("Add") : QStringLiteral("Save"), true, m_frame);
    m_save->setObjectName(QStringLiteral("crmPhoneSave"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save);
    if (!adding) {
        auto* remove = shared::makeMiniAppTextButton(
            QStringLiteral("Remove"),
            [this] {
                // An empty number inside a result means removal. It differs from having no result
                // at all, which edit() treats as nothing to do. The main flag is irrelevant in
                // this case.
                close({false, std::nullopt});
            },
            m_frame);
        remove->setObjectName(QStringLiteral("crmPhoneRemove"));
        // Recolours the button by swapping the accent's hex name for the danger one in its style
        // sheet text, so it relies on the accent being written there in the form name() gives.
        remove->setStyleSheet(remove->styleSheet().replace(MiniAppColors::accent.name(), MiniAppColors::danger.name()));
        column->addWidget(remove, 0, Qt::AlignHCenter);
        m_remove = remove;
    }
    m_field->setFocus();
}

// Shared by the Save button and the Return key. A refused number keeps the sheet open with the
// message shown, so callers receive only numbers that numberOf() has normalised.
void CrmPhoneSheet::save() {
    const common::Result<QString> number = numberOf(m_field->text());
    if (number.isLeft()) {
        m_error->setText(crm_domain::CrmPhoneDigits::kMessage);
        m_error->show();
        return;
    }
    close({m_isMain, number.right()});
}

void CrmPhoneSheet::close(CrmPhoneSheetResult result) { shared::AppRouter::pop(this, std::move(result)); }

// Suspends until the sheet is popped; the value that close() gives to the router becomes the
// return value here.
QCoro::Task<std::optional<CrmPhoneSheetResult>> CrmPhoneSheet::show(CrmPhoneSheetArgs args) {
    auto* sheet = new CrmPhoneSheet(std::move(args));
    co_return co_await shared::AppRouter::showSheet<CrmPhoneSheetResult>(
        sheet, {.barrierColor = QColor(MiniAppColors::sheetBarrier)});
}

// The card.

bool CrmPhonesCard::onlyPhone(const Phones& phones, std::optional<int> index) {
    // With an index, the phone being edited is the only one if the list holds one entry. Without
    // an index a phone is being added, and it will be the only one if the list is still empty.
    return index ? phones.size() == 1 : phones.isEmpty();
}

// Works on a copy and returns the whole new list, or nullopt when a removal has no valid entry to
// remove. A number with no index, or with one out of range, is appended without an id; an edited
// entry keeps its id.
std::optional<CrmPhonesCard::Phones> CrmPhonesCard::applied(const Phones& phones, std::optional<int> index,
                                                            const CrmPhoneSheetResult& result) {
    Phones working = phones;
    const bool existing = index && *index >= 0 && *index < phones.size();
    std::optional<int> changed;
    if (!result.number) {
        if (!existing) return std::nullopt;
        working.removeAt(*index);
    } else if (existing) {
        working[*index] = {phones[*index].id, *result.number, result.isMain};
        changed = *index;
    } else {
        working.append({std::nullopt, *result.number, result.isMain});
        changed = int(working.size()) - 1;
    }
    std::optional<int> main;
    // The changed number takes precedence over the current main one. With A main and B edited to
    // be main, main becomes 1 and the last loop clears A.
    if (result.isMain && changed) main = changed;
    // Otherwise the first entry still marked primary stays main, even if several carry the mark.
    for (int i = 0; !main && i < working.size(); ++i)
        if (working[i].isPrimary) main = i;
    // Covers the removal of the main number: from A (main), B and C, removing A leaves no mark, so
    // B at position 0 takes over.
    if (!main && !working.isEmpty()) main = 0;
    for (int i = 0; i < working.size(); ++i) working[i].isPrimary = main == i;
    return working;
}

namespace {

// The light grey square with the phone icon that calls the number.
QWidget* phoneCallButton(const QString& number, QWidget* parent) {
    auto* button = new shared::TapArea(
        [number] { common::detach(shared::UrlLauncherUtils::launchCall(number), QStringLiteral("calling a phone")); },
        parent);
    button->setObjectName(QStringLiteral("crmPhoneCall"));
    const int side = qRound(units::h(36));
    button->setFixedSize(side, side);
    // A QWidget subclass may not paint a style sheet background without this attribute.
    button->setAttribute(Qt::WA_StyledBackground);
    button->setStyleSheet(QStringLiteral("background:#F1F3F5;border-radius:%1px;").arg(qRound(units::r(10))));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shared::AppIcons::phoneIcon({.color = CrmColors::accent, .width = units::h(18)}).widget(button),
                      0, Qt::AlignCenter);
    return button;
}

}  // namespace

CrmPhonesCard::CrmPhonesCard(CrmPhonesCardArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("crmPhonesCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const int pad = qRound(units::h(14));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(units::h(8)));
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("PHONES"), content);
    MiniAppText::sectionLabel().applyTo(title);
    header->addWidget(title, 1);
    m_spinner = new shared::LoadingIndicatorWidget(14, CrmColors::accent, content);
    m_spinner->setObjectName(QStringLiteral("crmPhonesBusy"));
    header->addWidget(m_spinner);
    column->addLayout(header);
    m_empty = new QLabel(QStringLiteral("No phone numbers"), content);
    m_empty->setObjectName(QStringLiteral("crmPhonesEmpty"));
    MiniAppText::body().applyTo(m_empty);
    column->addWidget(m_empty);
    m_list = new QWidget(content);
    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(qRound(units::h(6)));
    column->addWidget(m_list);
    auto* add = new shared::TapArea(
        [this] {
            if (!m_args.busy) common::detach(edit(std::nullopt), QStringLiteral("adding a phone"));
        },
        content);
    add->setObjectName(QStringLiteral("crmPhonesAdd"));
    auto* addLine = new QHBoxLayout(add);
    addLine->setContentsMargins(0, qRound(units::h(4)), 0, qRound(units::h(4)));
    auto* addLabel = new QLabel(QStringLiteral("+ Add phone"), add);
    MiniAppText::body({.color = MiniAppColors::accent, .weight = 600}).applyTo(addLabel);
    addLine->addWidget(addLabel, 0, Qt::AlignHCenter);
    m_add = add;
    column->addWidget(add);
    auto* card = new shared::MiniAppCard({content}, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // Runs last because refresh() uses the spinner, the empty label, the list and the add line
    // created above.
    refresh();
}

void CrmPhonesCard::setArgs(CrmPhonesCardArgs args) {
    m_args = std::move(args);
    refresh();
}

// Finds the button by the object name set in phoneCallButton(), so the two names must stay equal.
// A row past the end gives nullptr.
QWidget* CrmPhonesCard::callButton(int row) const {
    return row < m_rows.size() ? m_rows[row]->findChild<QWidget*>(QStringLiteral("crmPhoneCall")) : nullptr;
}

void CrmPhonesCard::refresh() {
    const Phones& phones = m_args.phones;
    m_spinner->setVisible(m_args.busy);
    m_empty->setVisible(phones.isEmpty());
    // In single mode the add line disappears once there is a number.
    m_add->setVisible(!m_args.single || phones.isEmpty());
    // The rows follow the phones: one per number, made when first needed.
    while (m_rows.size() > phones.size()) delete m_rows.takeLast();
    for (int i = 0; i < phones.size(); ++i) {
        const CrmContactPhoneEntity& phone = phones[i];
        QWidget* row = i < m_rows.size() ? m_rows[i] : nullptr;
        // The properties record what the row was built from, so an unchanged row is kept. Surplus
        // rows are dropped from the end: after B is removed from A, B, C, the third row goes and
        // the second is rebuilt to show C.
        if (row && row->property("number").toString() == phone.number &&
            row->property("primary").toBool() == phone.isPrimary)
            continue;
        delete row;
        // The row captures its position, not its phone. This holds because row i always stands for
        // phone i. Busy is read at the time of the tap, so a change of that flag needs no new row.
        auto* tap = new shared::TapArea(
            [this, i] {
                if (!m_args.busy) common::detach(edit(i), QStringLiteral("editing a phone"));
            },
            m_list);
        tap->setObjectName(QStringLiteral("crmPhoneRow"));
        tap->setProperty("number", phone.number);
        tap->setProperty("primary", phone.isPrimary);
        auto* line = new QHBoxLayout(tap);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(qRound(units::w(8)));
        auto* number = new QLabel(phone.number, tap);
        number->setObjectName(QStringLiteral("crmPhoneNumber"));
        MiniAppText::body({.color = MiniAppColors::ink, .weight = phone.isPrimary ? 600 : 400, .size = 15})
            .applyTo(number);
        line->addWidget(number);
        if (phone.isPrimary && !m_args.single) {
            auto* chip = shared::makeMiniAppChip({.label = m_args.mainLabel, .tint = CrmColors::green}, tap);
            chip->setObjectName(QStringLiteral("crmPhoneMain"));
            line->addWidget(chip);
        }
        line->addStretch(1);
        line->addWidget(phoneCallButton(phone.number, tap));
        // The old row has been deleted and has left the layout by now, so inserting at i puts the
        // new one in the same place.
        static_cast<QVBoxLayout*>(m_list->layout())->insertWidget(i, tap);
        if (i < m_rows.size())
            m_rows[i] = tap;
        else
            m_rows << tap;
    }
    m_list->setVisible(!phones.isEmpty());
}

QCoro::Task<> CrmPhonesCard::edit(std::optional<int> index) {
    // The card may be destroyed while the sheet is open, so members must not be touched after the
    // await until this pointer has been checked.
    QPointer<CrmPhonesCard> self(this);
    // The copy keeps index matched to the list it was taken from, even if setArgs() replaces the
    // phones while the sheet is open.
    const Phones phones = m_args.phones;
    std::optional<CrmContactPhoneEntity> phone;
    if (index && *index < phones.size()) phone = phones[*index];
    const std::optional<CrmPhoneSheetResult> result =
        co_await CrmPhoneSheet::show({.onlyPhone = onlyPhone(phones, index),
                                      .mainLabel = m_args.mainLabel,
                                      .phone = phone,
                                      .showMainSwitch = !m_args.single});
    if (!self || !result) co_return;
    const std::optional<Phones> changed = applied(phones, index, *result);
    if (!changed || !m_args.onChanged) co_return;
    co_await m_args.onChanged(*changed);
}

}  // namespace crm
