/*
 * Shows the sheet that renames a group: a text field, a save pill and the coroutine that runs the
 * save callback. Edits to the field go through refresh(), which asks _canSave() and pushes the
 * answer into the pill, so the rule lives in the sheet and not in the button. A tap on the pill
 * and Return in the field both start _save(), which locks the field, awaits the callback, then
 * closes the sheet or unlocks it for another try. m_saving ties these together: it blocks a second
 * save and drives the spinner.
 */
#include "conversation_screens/sheets/change_group_name_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "common/detach.h"
#include "pickers/picker_screen.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace change_group_name_sheet_parts {

constexpr QColor kSheetGrey = shared::argb(0xFFF4F6F8);
constexpr QColor kIdleFill = shared::argb(0xFFE3E8EE);
constexpr QColor kIdleLabel = shared::argb(0xFF8A95A4);

// The save pill: teal while a save is possible or running, a spinner while
// it runs, grey and deaf to taps otherwise.
class SaveButton : public QWidget {
public:
    SaveButton(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("renameSave"));
        setFixedHeight(36);
        // The width follows the translated label plus 32 for the sides, but never goes below 72,
        // so a short translation still gives a full pill.
        setMinimumWidth(std::max(
            72, QFontMetrics(cards::font(700, 15)).horizontalAdvance(shared::tr(QStringLiteral("save"))) + 32));
        m_spin.setInterval(16);
        // Ten degrees per 16 ms tick make a full turn in 36 ticks, a little under 0.6 seconds.
        connect(&m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 10) % 360;
            update();
        });
    }
    void set(bool canSave, bool saving) {
        m_canSave = canSave;
        m_saving = saving;
        if (saving)
            m_spin.start();
        else
            m_spin.stop();
        setCursor(canSave ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    // Both flags are needed: _canSave() is false while a save runs, so m_canSave alone would turn
    // the pill grey under the spinner.
    bool filled() const { return m_canSave || m_saving; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        cards::roundedBox(p, QRectF(rect()), height() / 2.0, filled() ? cards::kAccent : kIdleFill);
        if (m_saving) {
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negated start
            // therefore turns the arc clockwise, and 270 * 16 draws three quarters of a circle.
            p.drawArc(QRectF(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16), -m_angle * 16, 270 * 16);
            return;
        }
        p.setPen(m_canSave ? QColor(Qt::white) : kIdleLabel);
        p.setFont(cards::font(700, 15));
        p.drawText(rect(), Qt::AlignCenter, shared::tr(QStringLiteral("save")));
    }
    // Accepting the left press keeps the mouse with this widget, so the release arrives here;
    // other buttons pass on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go outside the pill cancels the tap. m_canSave is read at the release, not the
        // press, so a save begun with Return in between blocks this one.
        if (event->button() == Qt::LeftButton && m_canSave && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_canSave = false;
    bool m_saving = false;
    QTimer m_spin;
    int m_angle = 0;
};

}  // namespace change_group_name_sheet_parts

ChangeGroupNameSheet::ChangeGroupNameSheet(QString title, OnSave onSave, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_onSave(std::move(onSave)) {
    using namespace change_group_name_sheet_parts;
    setObjectName(QStringLiteral("changeGroupNameSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kSheetGrey, QMargins(16, 8, 16, 16), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(4);

    auto* header = new QWidget(m_frame);
    header->setFixedHeight(48);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* heading = sheets::label(shared::tr(QStringLiteral("change_group_name")), 700, 18, cards::kDark, header);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    row->addWidget(heading, 1);
    m_save = new SaveButton([this] { common::detach(_save(), QStringLiteral("rename")); }, header);
    row->addWidget(m_save);
    m_frame->column()->addWidget(header);
    m_frame->column()->addSpacing(4);

    auto* card = new QWidget(m_frame);
    card->setObjectName(QStringLiteral("renameCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#renameCard { background: white; border: 1px solid #E3E8EE; border-radius: 12px; }"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(14, 4, 14, 4);
    m_field = new QLineEdit(m_title, card);
    m_field->setObjectName(QStringLiteral("groupNameField"));
    m_field->setPlaceholderText(shared::tr(QStringLiteral("group_name_hint")));
    m_field->setMaxLength(kMaxLength);
    m_field->setFrame(false);
    m_field->setMinimumHeight(44);
    m_field->setFont(cards::font(500, 16));
    m_field->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    cardRow->addWidget(m_field);
    m_frame->column()->addWidget(card);
    connect(m_field, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { common::detach(_save(), QStringLiteral("rename")); });
    // Focus is requested on a later pass of the event loop, once the constructor has returned.
    QMetaObject::invokeMethod(
        m_field,
        [field = QPointer<QLineEdit>(m_field)] {
            if (field) field->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    // The field received its title before textChanged was connected, so the pill's first state
    // must be set here.
    refresh();
}

QWidget* ChangeGroupNameSheet::handle() const { return m_frame->handle(); }

QString ChangeGroupNameSheet::_name() const { return m_field->text().trimmed(); }

// Both names are compared trimmed. With the title "Team", the inputs "Team " and "   " cannot be
// saved, while "Teams" can.
bool ChangeGroupNameSheet::_canSave() const {
    const QString name = _name();
    return !m_saving && !name.isEmpty() && name != m_title.trimmed();
}

void ChangeGroupNameSheet::refresh() {
    using namespace change_group_name_sheet_parts;
    // The cast holds because the constructor stores a SaveButton in m_save; putting another widget
    // there would break it.
    static_cast<SaveButton*>(m_save)->set(_canSave(), m_saving);
}

// The flag must change before refresh(), which reads it through _canSave().
void ChangeGroupNameSheet::setSaving(bool saving) {
    m_saving = saving;
    m_field->setEnabled(!saving);
    refresh();
}

QCoro::Task<> ChangeGroupNameSheet::_save() {
    if (!_canSave()) co_return;
    // Becomes null if the sheet is destroyed during the await, so the code after it goes through
    // self and not through this.
    QPointer<ChangeGroupNameSheet> self(this);
    setSaving(true);
    // The callback gets the trimmed name. Without a callback the save counts as failed, and the
    // sheet stays open and is unlocked again.
    const bool saved = m_onSave ? co_await m_onSave(_name()) : false;
    // The sheet may have been closed while the request ran.
    if (!self || !isShownOnTop(self)) co_return;
    if (saved) {
        closeScreen(self);
        co_return;
    }
    self->setSaving(false);
    // Disabling the field took its focus away, so it is given back for the next try.
    self->m_field->setFocus(Qt::OtherFocusReason);
}

}  // namespace conversation
