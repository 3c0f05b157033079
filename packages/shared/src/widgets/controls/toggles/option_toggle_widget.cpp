/*
 * Shows filter settings as rows with a title, an optional explanation and a switch bound to the
 * item's observable value. Data flows in a loop: a tap changes the value, or asks the caller to,
 * and the listener on that value then moves the switch, which never takes input itself. Initial
 * sync and taps are both deferred to the event loop with the row as context, so they are dropped
 * if the row is destroyed first. The item is shared, which keeps it alive while the row uses it.
 */
#include "shared/widgets/controls/toggles/option_toggle_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace shared {

// Gives the translation key of the text under the title. Types not named here have none, and the
// row then leaves that label out.
std::optional<QString> filterTypeExplanation(SectionFilterType type) {
    switch (type) {
        case SectionFilterType::notifications: return QStringLiteral("allowance_notifications");
        case SectionFilterType::contacts: return QStringLiteral("allowance_contacts");
        case SectionFilterType::bidirectionalSync: return QStringLiteral("bidirectional_sync_description");
        case SectionFilterType::biometricLogin: return QStringLiteral("biometric_login");
        case SectionFilterType::jwtLogin: return QStringLiteral("common_auth");
        default: break;
    }
    return std::nullopt;
}

// The item's enabled flag is read here for the colours, the switch and the press wrapper, so
// changing it later does not restyle an existing row.
OptionToggleWidget::OptionToggleWidget(std::shared_ptr<FilterToggleViewItem> item, ToggleChanged onChanged,
                                       QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_onChanged(std::move(onChanged)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, qRound(units::h(12)), 0, qRound(units::h(12)));
    row->setSpacing(qRound(units::w(12)));

    const QColor textColor = m_item->enabled ? AppColors::grey.s800 : AppColors::grey.s500;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(4)));
    auto* title = new QLabel(MapFilterType::title(m_item->type));
    title->setObjectName(QStringLiteral("toggleTitle"));
    TextStyles::bold.style(textColor, 16).applyTo(title);
    texts->addWidget(title);
    if (std::optional<QString> explanation = filterTypeExplanation(m_item->type)) {
        auto* text = new QLabel(shared::tr(*explanation));
        text->setObjectName(QStringLiteral("toggleExplanation"));
        text->setWordWrap(true);
        TextStyles::regular.style(textColor, 14).applyTo(text);
        texts->addWidget(text);
    }
    row->addLayout(texts, 1);

    // The switch only shows the value; the transparent press wrapper over it
    // takes the taps and the keyboard.
    auto* holder = new QWidget;
    // Rounded once and used for holder, switch and press layer alike, so the three cover each
    // other exactly.
    const QSize size(qRound(units::h(50)), qRound(units::h(24)));
    holder->setFixedSize(size);
    auto* stack = new QStackedLayout(holder);
    // The default mode would show one page at a time; here the switch must stay visible under the
    // press layer.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_switch = new AnimatedSwitch(false, AnimatedSwitch::Look{.size = QSizeF(size),
                                                              .radius = 15,
                                                              .onColor = AppColors::red.s4,
                                                              .offColor = AppColors::grey.s2,
                                                              .onImage = AppIcons::buttonImage(),
                                                              .offImage = AppIcons::inactiveButtonImage()});
    m_switch->setObjectName(QStringLiteral("toggleSwitch"));
    // Leaves the switch out of the focus chain too, so the row has one keyboard stop and not two.
    m_switch->setTakesInput(false);
    m_switch->setSwitchEnabled(m_item->enabled);
    auto* layer = new QWidget;
    layer->setFixedSize(size);
    m_tap = new BouncingWidget(
        layer, [this] { toggle(); }, m_item->enabled);
    m_tap->setObjectName(QStringLiteral("toggleTap"));
    // Half the height, 12 for a height of 24, makes the focus outline follow the round ends of the
    // switch.
    m_tap->setFocusRadius(size.height() / 2.0);
    stack->addWidget(m_switch);
    stack->addWidget(m_tap);
    // The stacked layout keeps its current page on top, and that is the switch, added first.
    // Without this the press layer would lie beneath it.
    m_tap->raise();
    row->addWidget(holder, 0, Qt::AlignVCenter);

    // Off at first; the item's value slides in just after the row is shown,
    // and every later change of the value moves the switch.
    QTimer::singleShot(0, this, [this] {
        auto* holder = new BindingHolder(this);
        // An item that is on makes the switch slide from off to on here; one that is off changes
        // nothing, since setValue() ignores equal values.
        m_switch->setValue(m_item->value());
        holder->keep(m_item->value.listen([this](const bool& v) { m_switch->setValue(v); }, this));
    });
}

// Reports what the switch shows, not the item's value. For an item that is on the two differ until
// the deferred sync in the constructor has run.
bool OptionToggleWidget::shownValue() const { return m_switch->value(); }

// Handles a tap in one of two ways. Notifications and contacts pass their current value to the
// callback and leave it unchanged here; other types flip the value first and pass the new one.
// Starting from on, the first kind reports true and the second reports false.
void OptionToggleWidget::toggle() {
    if (!m_item->enabled) return;
    // at the end of the current frame
    QTimer::singleShot(0, this, [this] {
        // The value is read when the deferred call runs, not at the tap, so two quick taps on an
        // ordinary item go from off to on and back to off.
        FilterToggleViewItem& item = *m_item;
        const bool permission =
            item.type == SectionFilterType::notifications || item.type == SectionFilterType::contacts;
        if (permission) {
            // The caller asks the system and writes the answer into the value;
            // the switch shows that answer.
            if (m_onChanged) m_onChanged(item.value(), item);
            return;
        }
        const bool next = !item.value();
        // Set before the callback, so the caller finds the item already updated.
        item.value.set(next);
        if (m_onChanged) m_onChanged(next, item);
    });
}

// Accepting the press makes this row receive the release, where a disabled row answers.
void OptionToggleWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

void OptionToggleWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left click on a disabled row brings up the message; on an enabled row a click beside
    // the switch does nothing.
    if (event->button() != Qt::LeftButton || m_item->enabled) return;
    AppRouter::showSnackBar(this, QStringLiteral("error_filter_crm"), true);
}

ListTogglesWidget::ListTogglesWidget(const ListTogglesViewItem& item, ToggleChanged onChanged, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each row shares ownership of its item and gets its own copy of the callback.
    for (const auto& toggle : item.items) {
        auto* row = new OptionToggleWidget(toggle, onChanged);
        m_rows.append(row);
        column->addWidget(row);
    }
    column->addSpacing(qRound(units::h(12)));
}

}  // namespace shared
