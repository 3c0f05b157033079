/*
 * Lays out the text card of a tour step as one column: illustration, title, description, restart
 * hint and a row of round buttons. The constructor builds it once from the arguments, and a part
 * that is not given takes its spacing away with it. Title, description and hint are translation
 * keys, and the buttons only call the callbacks they were handed.
 */
#include "shared/widgets/tour/target_content_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace shared {

namespace {

const QColor kButtonFill(0x24, 0x25, 0x24);
const QColor kHintGrey(0xEB, 0xEC, 0xF0);

// A round dark button holding `icon`, pressed with a bounce.
QWidget* roundButton(const VectorIcon& icon, std::function<void()> onPressed, QWidget* parent) {
    auto* circle = new QWidget;
    circle->setObjectName(QStringLiteral("tourRoundButton"));
    const int pad = int(units::h(8));
    auto* inner = new QHBoxLayout(circle);
    inner->setContentsMargins(pad, pad, pad, pad);
    inner->addWidget(icon.widget(circle));
    // The side is the 24 px icon plus padding on both sides. Where units::h() leaves the numbers
    // unchanged that is 24 + 16 = 40, and the radius of 20 turns the square into a circle.
    const int side = int(units::h(24)) + 2 * pad;
    circle->setFixedSize(side, side);
    // The rule selects by object name, so it does not spread to the icon widget inside the circle.
    circle->setStyleSheet(QStringLiteral("#tourRoundButton { background: %1; border-radius: %2px; }")
                              .arg(kButtonFill.name())
                              .arg(side / 2));
    circle->setAttribute(Qt::WA_StyledBackground);
    return new BouncingWidget(circle, std::move(onPressed), true, parent);
}

}  // namespace

TargetContentWidget::TargetContentWidget(TargetContentArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("targetContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Makes the layout's minimum size the card's own, so that a parent cannot squeeze the parts
    // together.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    if (m_args.illustration) {
        column->addSpacing(int(units::h(8)));
        column->addWidget(m_args.illustration->widget(this), 0, Qt::AlignLeft);
        column->addSpacing(int(units::h(8)));
    }
    // Adds one label at the end of the column. Word wrap makes its height, and so the card's,
    // depend on the width it gets.
    const auto text = [&](const QString& key, const TextStyle& style, const char* name) {
        auto* label = new QLabel(shared::tr(key), this);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        style.applyTo(label);
        column->addWidget(label);
    };
    if (m_args.title) text(*m_args.title, TextStyles::bold.style(Qt::white, 20), "targetContentTitle");
    if (m_args.description) {
        column->addSpacing(int(units::h(10)));
        text(*m_args.description, TextStyles::medium.style(Qt::white, 16), "targetContentDescription");
    }
    if (m_args.showRestartHint) {
        // An illustration has already added a gap below itself, so this one is needed only after
        // text.
        if (m_args.title || m_args.description) column->addSpacing(int(units::h(18)));
        const VectorIcon hint =
            m_args.hintIcon ? *m_args.hintIcon : AppIcons::messageQuestion({.color = kHintGrey, .width = units::h(14)});
        column->addWidget(hint.widget(this), 0, Qt::AlignLeft);
        column->addSpacing(int(units::h(4)));
        text(QStringLiteral("restart_coaching"), TextStyles::regular.style(kHintGrey, 14), "targetContentHint");
    }
    // One button serves both callbacks, and either of them is enough to show it.
    const bool next = bool(m_args.onNext) || bool(m_args.onDone);
    if (m_args.onPrevious || next) {
        column->addSpacing(int(units::h(12)));
        auto* row = new QHBoxLayout;
        row->setSpacing(int(units::h(16)));
        if (m_args.onPrevious) {
            m_previous = roundButton(AppIcons::chevronPrev({.color = Qt::white, .width = units::h(24)}),
                                     m_args.onPrevious, this);
            // Names the outer bouncing widget; the circle inside keeps the name that its style
            // sheet selects.
            m_previous->setObjectName(QStringLiteral("targetContentPrevious"));
            row->addWidget(m_previous);
        }
        if (next) {
            // onNext decides the look: with both callbacks set the button shows the arrow and is
            // named as the next button, not as done.
            const VectorIcon icon = m_args.onNext ? AppIcons::nextIcon({.color = Qt::white, .width = units::h(24)})
                                                  : AppIcons::simpleCheckMark({.width = units::h(24)});
            // The lambda holds copies of both callbacks and does not reach into the card. If both
            // are set, onNext runs before onDone.
            m_next = roundButton(
                icon,
                [onNext = m_args.onNext, onDone = m_args.onDone] {
                    if (onNext) onNext();
                    if (onDone) onDone();
                },
                this);
            m_next->setObjectName(QString::fromLatin1(m_args.onNext ? "targetContentNext" : "targetContentDone"));
            row->addWidget(m_next);
        }
        // Takes the free width, so the buttons stay together on the left.
        row->addStretch(1);
        column->addLayout(row);
        column->addSpacing(int(units::h(12)));
    }
}

}  // namespace shared
