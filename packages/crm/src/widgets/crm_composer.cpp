/*
 * Lays out a message bar: a strip of mode chips above a row with an attach button, a text line and
 * a send button. Chip i stands for m_modes[i]. A chip click goes through select(), which stores
 * the index in m_selected and calls restyle(), the one place that turns the selection into chip
 * colours, the input's hint and its background.
 */
#include "crm/widgets/crm_composer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "crm/theme/crm_theme.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

CrmComposer::CrmComposer(QList<CrmComposerMode> modes, QWidget* parent) : QWidget(parent), m_modes(std::move(modes)) {
    setObjectName(QStringLiteral("crmComposer"));
    // A plain QWidget subclass does not paint a style sheet background by itself; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background off the child widgets.
    setStyleSheet(QStringLiteral("#crmComposer{background:white;border-top:1px solid #E4E7EB;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(qRound(units::w(12)), qRound(units::h(8)), qRound(units::w(12)), qRound(units::h(10)));
    column->setSpacing(qRound(units::h(8)));
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(qRound(units::w(6)));
    // Reads m_modes because the modes parameter was moved from in the initialiser list.
    for (int i = 0; i < m_modes.size(); ++i) {
        auto* chip = new QPushButton(m_modes[i].label, chips);
        chip->setObjectName(QStringLiteral("crmComposerMode"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(qRound(units::h(28)));
        // i is captured by value, so a chip keeps its own index after the loop ends. m_chips must
        // grow in the same order, since restyle() compares its positions with m_selected.
        connect(chip, &QPushButton::clicked, this, [this, i] { select(i); });
        chipRow->addWidget(chip);
        m_chips << chip;
    }
    chipRow->addStretch();
    // Hidden scroll bars do not stop the strip from scrolling, so a long row of modes does not
    // force the composer wider.
    auto* strip = new QScrollArea(this);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(qRound(units::h(30)));
    // setWidget takes ownership of chips, which was created without a parent.
    strip->setWidget(chips);
    column->addWidget(strip);
    auto* row = new QHBoxLayout;
    row->setSpacing(qRound(units::w(8)));
    const auto notYet = [this] { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); };
    auto* attach = new shared::MiniAppIconButton(shared::AppIcons::attachDocument, this);
    attach->setObjectName(QStringLiteral("crmComposerAttach"));
    attach->setOnTap(notYet);
    m_attach = attach;
    row->addWidget(m_attach);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("crmComposerInput"));
    m_input->setFixedHeight(qRound(units::h(40)));
    shared::TextStyles::regular.builder(units::h(15) * 0.8, argb(0xFF1F2328)).applyTo(m_input);
    row->addWidget(m_input, 1);
    auto* send = new shared::MiniAppIconButton(shared::AppIcons::sendIcon, this);
    send->setObjectName(QStringLiteral("crmComposerSend"));
    send->setOnTap(notYet);
    connect(m_input, &QLineEdit::returnPressed, this, notYet);
    m_send = send;
    row->addWidget(m_send);
    column->addLayout(row);
    // Has to come after the widgets are built: it styles m_input and the chips through their
    // pointers.
    restyle();
}

// value() gives a null pointer for an index out of range.
QWidget* CrmComposer::chip(int index) const { return m_chips.value(index); }

void CrmComposer::select(int index) {
    // An index that is out of range or already selected is ignored, so clicking the current chip
    // does not rebuild the style sheets.
    if (index < 0 || index >= m_modes.size() || index == m_selected) return;
    m_selected = index;
    restyle();
}

// Sets a full style sheet on each chip, so the one chosen before loses its look without having to
// be remembered. The radius h(14) is half of the chip height h(28), which gives round ends.
void CrmComposer::restyle() {
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setStyleSheet(
            i == m_selected ? QStringLiteral("QPushButton{background:#E7F4EF;color:#0B5E48;border:1px solid #D3EBE2;"
                                             "border-radius:%1px;padding:0 %2px;font-weight:600;}")
                                  .arg(qRound(units::h(14)))
                                  .arg(qRound(units::w(10)))
                            : QStringLiteral("QPushButton{background:white;color:#3D4550;border:1px solid #E4E7EB;"
                                             "border-radius:%1px;padding:0 %2px;}")
                                  .arg(qRound(units::h(14)))
                                  .arg(qRound(units::w(10))));
    // The bounds check covers an empty mode list, where there is no entry to read; the hint is
    // then empty and the background is the one for modes that are not notes.
    const bool note = m_selected < m_modes.size() && m_modes[m_selected].note;
    m_input->setPlaceholderText(m_selected < m_modes.size() ? m_modes[m_selected].hint : QString());
    m_input->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid #E4E7EB;border-radius:%2px;"
                                          "padding:0 %3px;}")
                               .arg(note ? QStringLiteral("#FFF8E1") : QStringLiteral("#F5F6F8"))
                               .arg(qRound(units::h(10)))
                               .arg(qRound(units::w(10))));
}

}  // namespace crm
