/*
 * Builds the row of in-call buttons, the microphone pill with its device menu, and the line icons
 * they draw. State flows one way: a tap starts a detached coroutine on the controller, the
 * controller's observable values change, and the listeners redraw the pill or run
 * CallControls::refresh, which sets icons and colours and ends in place. place and sizeHint
 * measure the same set of shown buttons, so the two must go on using the same list. Coroutines
 * that outlive a tap check a guard before they touch the widget again.
 */
#include "live_kit/calls/widgets/call_controls.h"

#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSvgRenderer>

#include "common/detach.h"
#include "common/guard.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/calls/widgets/screen_source_dialog.h"
#include "live_kit/room/call_rooms.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace live_kit {

namespace {

const QRgb kAccent = shared::AppColors::secondary.s2.rgba();
constexpr QRgb kTranscriptionRed = 0xFFFF4D4F;
constexpr QRgb kEndRed = 0xFFEF4444;
constexpr const char* kStrike = R"(<line x1="2" y1="2" x2="22" y2="22"/>)";

QString hexOf(const QColor& color) {
    // Two hex digits with a leading zero for each channel, so 0xFFEF4444 becomes #ef4444 and a
    // channel of 5 becomes 05. The alpha is left out; lucideSvg passes it as the stroke's opacity.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

// A round button keeps its fixed size; the microphone pill says its own.
QSize buttonSize(const QWidget* button) {
    // isEmpty holds when either side is zero, which is the case for the pill, as it sets no
    // minimum size; its sizeHint then follows the chevron.
    return button->minimumSize().isEmpty() ? button->sizeHint() : button->minimumSize();
}

QList<QWidget*> shownButtonsOf(const QList<QWidget*>& all) {
    QList<QWidget*> shown;
    // isHidden and not isVisible: before the row itself is shown none of its children is visible,
    // yet they must already count for the size. The null check covers a row built without a
    // microphone button.
    for (auto* w : all)
        if (w && !w->isHidden()) shown << w;
    return shown;
}

}  // namespace

// The red receiver put down, for the end button.
QIcon callEndIcon() {
    // The receiver itself is filled white on a transparent ground; the red comes from the fill of
    // the button that carries it.
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(10, 58);
    path.cubicTo(30, 30, 66, 30, 86, 58);
    path.lineTo(74, 68);
    path.lineTo(64, 56);
    path.cubicTo(54, 50, 42, 50, 32, 56);
    path.lineTo(22, 68);
    path.closeSubpath();
    p.fillPath(path, Qt::white);
    return QIcon(picture);
}

// The shapes inside a 24 by 24 view box, without colour or width, which lucideSvg adds around
// them. The off variants for microphone, video and captions are the plain icon with a diagonal
// line on top; the two screen share icons instead put an arrow or a cross on the monitor.
QString lucideMarkup(LucideIcon icon) {
    const QString mic = QStringLiteral(
        R"(<rect x="9" y="2" width="6" height="12" rx="3"/><path d="M19 10v2a7 7 0 0 1-14 0v-2"/><line x1="12" y1="19" x2="12" y2="22"/>)");
    const QString video = QStringLiteral(
        R"(<path d="M16 13l5.2 3.5a.5.5 0 0 0 .8-.4V7.9a.5.5 0 0 0-.8-.4L16 11"/><rect x="2" y="6" width="14" height="12" rx="2"/>)");
    const QString monitor =
        QStringLiteral(R"(<rect x="2" y="3" width="20" height="14" rx="2"/><path d="M8 21h8M12 17v4"/>)");
    const QString captions = QStringLiteral(
        R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M7 15h4M15 15h2M7 11h2M13 11h4"/>)");
    switch (icon) {
        case LucideIcon::mic: return mic;
        case LucideIcon::micOff: return mic + QLatin1String(kStrike);
        case LucideIcon::video: return video;
        case LucideIcon::videoOff: return video + QLatin1String(kStrike);
        case LucideIcon::screenShare: return monitor + QStringLiteral(R"(<path d="M9 10l3-3 3 3M12 7v6"/>)");
        case LucideIcon::screenShareOff: return monitor + QStringLiteral(R"(<path d="M15 6l4-4M19 6l-4-4"/>)");
        case LucideIcon::captions: return captions;
        case LucideIcon::captionsOff: return captions + QLatin1String(kStrike);
    }
    return {};
}

qreal lucideStrokeWidth(LucideIcon) { return 2.0; }

QString lucideSvg(LucideIcon icon, const QColor& color) {
    // The shapes inherit stroke, width and round caps from the svg element, so one colour argument
    // paints the whole icon. fill is none because closed shapes would otherwise be filled black,
    // the SVG default.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="%1" )"
                          R"(stroke-opacity="%2" stroke-width="%3" stroke-linecap="round" stroke-linejoin="round">)")
               .arg(hexOf(color))
               .arg(color.alphaF())
               .arg(lucideStrokeWidth(icon)) +
           lucideMarkup(icon) + QStringLiteral("</svg>");
}

QPixmap lucidePixmap(LucideIcon icon, const QColor& color, qreal size, qreal devicePixelRatio) {
    // Counted in device pixels: a size of 22.4 at a ratio of 2 gives 44.8, rounded to 45. At least
    // one pixel is kept, as a painter cannot open on an empty pixmap.
    const int side = std::max(1, qRound(size * devicePixelRatio));
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(lucideSvg(icon, color).toUtf8());
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    // Set after the painting, so that the renderer fills the full pixel grid; from here on the
    // picture measures its logical size again.
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

QIcon lucideIconOf(LucideIcon icon, const QColor& color) { return QIcon(lucidePixmap(icon, color, 48, 1)); }

// ---- the microphone pill ----

CallMicrophoneButton::CallMicrophoneButton(CallLiveKitController& controller, QWidget* parent)
    : QWidget(parent), m_controller(&controller) {
    setObjectName(QStringLiteral("callMicrophone"));
    setCursor(Qt::PointingHandCursor);
    // The lambda is generic because the three values it listens to have different types. The
    // geometry is refreshed as well as the picture, since device lists that fill or empty add or
    // remove the chevron and with it part of the width.
    const auto redraw = [this](const auto&) {
        updateGeometry();
        update();
    };
    m_watches.push_back(controller.micOn.listen(redraw, this));
    m_watches.push_back(controller.microphones.listen(redraw, this));
    m_watches.push_back(controller.speakers.listen(redraw, this));
}

// One device of either kind is enough for the chevron. Size, painting and the hit test all ask
// this method, so they agree on whether the menu part exists.
bool CallMicrophoneButton::hasChevron() const {
    if (!m_controller) return false;
    return !m_controller->microphones.value().isEmpty() || !m_controller->speakers.value().isEmpty();
}

QSize CallMicrophoneButton::sizeHint() const {
    const int side = qRound(shared::units::h(56));
    // A circle of one side, or a pill longer by four sevenths of it. For a side of 56 that is 56 *
    // 4 / 7 = 32, so 88 by 56; multiplying before dividing keeps the integer result from falling
    // to zero.
    return {hasChevron() ? side + side * 4 / 7 : side, side};
}

QColor CallMicrophoneButton::fill() const {
    // Microphone on is a faint white veil, 36 of 255; off, or without a controller, is solid
    // white, on which paintEvent draws in black.
    return m_controller && m_controller->micOn.value() ? QColor(255, 255, 255, 36) : QColor(Qt::white);
}

void CallMicrophoneButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = m_controller && m_controller->micOn.value();
    const QColor ink = on ? QColor(Qt::white) : QColor(Qt::black);
    // The left square of the pill, as wide as the widget is high, holds the microphone; what lies
    // to its right belongs to the chevron. mouseReleaseEvent divides the pill at the same place.
    const qreal side = height();
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(QRectF(rect()), side / 2, side / 2);
    const qreal iconSize = side * 0.4;
    // The icon is centred in that square: with a side of 56 it is 22.4 wide and starts at 16.8.
    // The empty source rectangle stands for the whole pixmap.
    p.drawPixmap(QRectF((side - iconSize) / 2, (side - iconSize) / 2, iconSize, iconSize),
                 lucidePixmap(on ? LucideIcon::mic : LucideIcon::micOff, ink, iconSize), QRectF());
    if (!hasChevron()) return;
    QColor chevron = ink;
    chevron.setAlphaF(0.7);
    QPen pen(chevron, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The middle of the right part, moved 4 to the left towards the icon. In a pill of 88 by 56
    // this is 56 + 16 - 4 = 68, and the chevron runs from 63 to 73.
    const qreal cx = side + (width() - side) / 2 - 4;
    const qreal cy = side / 2;
    p.drawPolyline(QPolygonF({QPointF(cx - 5, cy - 2.5), QPointF(cx, cy + 2.5), QPointF(cx + 5, cy - 2.5)}));
}

// A press with another button clears the mark, so the release that follows it does nothing.
void CallMicrophoneButton::mousePressEvent(QMouseEvent* event) { m_pressed = event->button() == Qt::LeftButton; }

void CallMicrophoneButton::mouseReleaseEvent(QMouseEvent* event) {
    // As with ordinary buttons, a release counts only if the press began here and the pointer is
    // still over the pill.
    if (!m_pressed || !rect().contains(event->position().toPoint())) return;
    m_pressed = false;
    if (!m_controller) return;
    // Beyond the left square the tap is for the menu; without a chevron the whole shape switches
    // the microphone.
    if (hasChevron() && event->position().x() > height()) {
        toggleMenu();
        return;
    }
    common::detach(m_controller->toggleMicrophone(), QStringLiteral("Call: microphone"));
}

void CallMicrophoneButton::toggleMenu() {
    if (m_menu) {
        m_menu->close();
        return;
    }
    if (!m_controller) return;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("callDeviceMenu"));
    // Closing the menu also deletes it, so each opening builds the entries anew from the
    // controller's device lists at that moment.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->setMaximumWidth(qRound(shared::units::w(420)));
    // The order of states matters here: captions are disabled and therefore dimmed, while the
    // selected device is disabled and checked, and the rule for that pair turns it white again.
    m_menu->setStyleSheet(
        QStringLiteral(
            "QMenu { background: %1; color: white; border: 1px solid %2; border-radius: 10px; padding: 6px; }"
            "QMenu::item { padding: 8px 16px 8px 28px; border-radius: 6px; }"
            "QMenu::item:selected { background: rgba(255, 255, 255, 30); }"
            "QMenu::item:disabled { color: rgba(255, 255, 255, 120); }"
            "QMenu::item:disabled:checked { color: white; }"
            "QMenu::separator { height: 1px; background: %2; margin: 4px 8px; }"
            "QMenu::indicator { left: 8px; }")
            .arg(shared::cssColor(shared::AppColors::calls.menu),
                 shared::cssColor(shared::AppColors::calls.menuBorder)));
    const auto section = [this](const QString& key, const QList<MediaDevice>& devices,
                                const std::optional<QString>& selected, bool microphone) {
        // A kind without devices gets no caption either.
        if (devices.isEmpty()) return;
        // A small dimmed caption above the devices of its kind.
        auto* header = m_menu->addAction(shared::tr(key));
        header->setObjectName(key);
        header->setEnabled(false);
        QFont caption = m_menu->font();
        caption.setPixelSize(11);
        header->setFont(caption);
        for (const auto& device : devices) {
            // A device whose label is blank or only spaces gets a translated general name, so no
            // empty entry appears.
            const QString label = device.label.trimmed().isEmpty() ? shared::tr(QStringLiteral("call_audio_other"))
                                                                   : device.label.trimmed();
            auto* item = m_menu->addAction(label);
            item->setCheckable(true);
            // With no selection the optional equals no id, so all devices stay unchecked and can
            // be picked. The selected one is checked and disabled, which keeps a tap from
            // selecting it a second time.
            item->setChecked(selected == device.deviceId);
            item->setEnabled(selected != device.deviceId);
            // The device is captured by value, because the controller's list may change while the
            // menu is open. The controller is checked again when the entry is picked.
            connect(item, &QAction::triggered, this, [this, device, microphone] {
                if (!m_controller) return;
                common::detach(
                    microphone ? m_controller->selectMicrophone(device) : m_controller->selectSpeaker(device),
                    QStringLiteral("Call: device"));
            });
        }
    };
    section(QStringLiteral("call_audio_microphone"), m_controller->microphones.value(),
            m_controller->selectedMicrophoneId.value(), true);
    // The line divides two sections, so it is added only when both have entries.
    if (!m_controller->microphones.value().isEmpty() && !m_controller->speakers.value().isEmpty())
        m_menu->addSeparator();
    section(QStringLiteral("call_audio_speaker"), m_controller->speakers.value(),
            m_controller->selectedSpeakerId.value(), false);
    QPointer<CallMicrophoneButton> self(this);
    // Clears m_menu once the menu is gone, so the next tap on the chevron builds a new one instead
    // of closing a deleted one.
    connect(m_menu, &QObject::destroyed, this, [self] {
        if (self) self->m_menu = nullptr;
    });
    // popup returns at once and does not wait for a choice; the entries act through their own
    // triggered signals. The menu opens 6 below the left edge of the pill.
    m_menu->popup(mapToGlobal(QPoint(0, height() + 6)));
}

// ---- the row ----

CallControls::CallControls(CallLiveKitController& controller, std::function<void()> onHangUp, QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_onHangUp(std::move(onHangUp)) {
    setObjectName(QStringLiteral("callControls"));
    // The pick holds the wiring's capturer until it answers.
    m_pickSource = [](QWidget* window) -> QCoro::Task<std::optional<QString>> {
        const auto capturer = CallRooms::desktopCapturer();
        co_return co_await pickScreenSource(window, *capturer);
    };
    // With companion set the row has no microphone button and m_microphone stays null, which
    // shownButtonsOf and the listeners below allow for.
    if (!controller.companion) m_microphone = new CallMicrophoneButton(controller, this);

    RoomRoundButtonArgs camera;
    camera.darkBackground = true;
    camera.diameter = 56;
    camera.onTap = [this] {
        if (m_controller) common::detach(m_controller->toggleCamera(), QStringLiteral("Call: camera"));
    };
    m_camera = new RoomRoundButton(camera, this);
    m_camera->setObjectName(QStringLiteral("callCamera"));

    RoomRoundButtonArgs screen;
    screen.darkBackground = true;
    screen.diameter = 56;
    screen.onTap = [this] {
        if (!m_controller) return;
        // The sharing state is read at the moment of the tap and handed on, and it decides whether
        // this tap stops the sharing or opens the source picker.
        common::detach(toggleScreenShare(m_controller->screenSharing.value()), QStringLiteral("Call: screen share"));
    };
    m_screen = new RoomRoundButton(screen, this);
    m_screen->setObjectName(QStringLiteral("callScreenShare"));

    RoomRoundButtonArgs transcription;
    transcription.darkBackground = true;
    transcription.diameter = 56;
    transcription.onTap = [this] { common::detach(toggleTranscription(), QStringLiteral("Call: transcription")); };
    m_transcription = new RoomRoundButton(transcription, this);
    m_transcription->setObjectName(QStringLiteral("callTranscription"));

    RoomRoundButtonArgs end;
    end.darkBackground = true;
    end.diameter = 64;
    end.fill = QColor::fromRgba(kEndRed);
    end.iconColor = QColor(Qt::white);
    end.icon = callEndIcon();
    end.onTap = [this] {
        if (m_onHangUp) m_onHangUp();
    };
    m_end = new RoomRoundButton(end, this);
    m_end->setObjectName(QStringLiteral("callEnd"));

    // Any of these changes runs the whole refresh. It reads the current values itself, so the
    // order in which the listeners fire does not matter.
    const auto again = [this](const auto&) { refresh(); };
    m_watches.push_back(controller.cameraEnabled.listen(again, this));
    m_watches.push_back(controller.screenSharing.listen(again, this));
    m_watches.push_back(controller.connected.listen(again, this));
    m_watches.push_back(controller.transcribing.listen(again, this));
    m_watches.push_back(controller.transcriptionBusy.listen(again, this));
    if (m_microphone) m_watches.push_back(controller.micOn.listen([this](const bool&) { place(); }, this));
    // The pill's width depends on whether there are devices, so the buttons beside it must be
    // placed again. sizeHint reads the controller directly and does not need the pill to have been
    // redrawn first.
    if (m_microphone) m_watches.push_back(controller.microphones.listen([this](const auto&) { place(); }, this));
    shared::onLanguage(this, [this] { refresh(); });
    // Comes last, as it touches the camera, screen and transcription buttons and then places the
    // full row.
    refresh();
}

void CallControls::refresh() {
    if (!m_controller) return;
    const bool camera = m_controller->cameraEnabled.value();
    m_camera->setIcon(lucideIconOf(camera ? LucideIcon::video : LucideIcon::videoOff));
    // The highlight marks the camera being off, not on.
    m_camera->setHighlighted(!camera);

    const bool sharing = m_controller->screenSharing.value();
    m_screen->setIcon(lucideIconOf(sharing ? LucideIcon::screenShareOff : LucideIcon::screenShare));
    m_screen->setColors(sharing ? std::optional(QColor::fromRgba(kAccent)) : std::nullopt,
                        sharing ? std::optional(QColor(Qt::white)) : std::nullopt);

    const bool on = m_controller->transcriptionOn();
    const bool can = m_controller->canToggleTranscription();
    // The button is there only while the call is connected. Hiding it takes it out of
    // shownButtonsOf, so the others close the gap when place runs at the end.
    m_transcription->setVisible(m_controller->connected.value());
    m_transcription->setIcon(lucideIconOf(on ? LucideIcon::captions : LucideIcon::captionsOff));
    m_transcription->setColors(on ? std::optional(QColor::fromRgba(kTranscriptionRed)) : std::nullopt,
                               on ? std::optional(QColor(Qt::white)) : std::nullopt);
    m_transcription->setToolTip(
        shared::tr(can ? (on ? QStringLiteral("call_stop_transcription") : QStringLiteral("call_start_transcription"))
                       : QStringLiteral("call_transcription_started_by_other")));
    // Without the right to toggle, clicks do not reach the button at all. When the controller is
    // merely busy the button is dimmed but still takes the click, and toggleTranscription turns it
    // away.
    m_transcription->setAttribute(Qt::WA_TransparentForMouseEvents, !can);
    m_transcription->setProperty("dimmed", !can || m_controller->transcriptionBusy.value());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_transcription->graphicsEffect());
    // The effect is made on the first refresh and reused after that; the button owns it once it is
    // set.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_transcription);
        m_transcription->setGraphicsEffect(effect);
    }
    effect->setOpacity(m_transcription->property("dimmed").toBool() ? 0.5 : 1.0);
    // Must follow setVisible above, since the set of shown buttons decides the row's width and
    // positions.
    place();
}

QSize CallControls::sizeHint() const {
    const auto buttons = shownButtonsOf({m_microphone, m_camera, m_screen, m_transcription, m_end});
    int width = 0;
    int height = 0;
    for (auto* b : buttons) {
        width += buttonSize(b).width();
        height = std::max(height, buttonSize(b).height());
    }
    // One gap fewer than there are buttons, and none for an empty row. Suppose a unit is one pixel
    // and the buttons measure their diameters: 88 + 3 * 56 + 64 = 320, plus four gaps of 16, gives
    // 384 by 64.
    width += int(shared::units::w(16)) * std::max<qsizetype>(0, buttons.size() - 1);
    return {width, height};
}

void CallControls::resizeEvent(QResizeEvent*) { place(); }

void CallControls::place() {
    const auto buttons = shownButtonsOf({m_microphone, m_camera, m_screen, m_transcription, m_end});
    const QSize natural = sizeHint();
    // Scaled down as a whole when the width is short, never up.
    const qreal scale = natural.width() > 0 ? std::min(1.0, qreal(width()) / natural.width()) : 1.0;
    // Spare width is split evenly on both sides: a row of 384 in a width of 484 has scale 1 and
    // starts at x = 50.
    qreal x = (width() - natural.width() * scale) / 2;
    for (auto* b : buttons) {
        const QSize hint = buttonSize(b);
        const QSizeF size(hint.width() * scale, hint.height() * scale);
        b->setGeometry(QRectF(QPointF(x, (height() - size.height()) / 2), size).toRect());
        x += size.width() + shared::units::w(16) * scale;
    }
    // Tells the parent's layout that the size hint may have changed, for example after the
    // transcription button appeared.
    updateGeometry();
}

QCoro::Task<> CallControls::toggleScreenShare(bool sharing) {
    auto alive = common::guard(this);
    if (!m_controller) co_return;
    // Stopping needs no source, so the picker is skipped. Nothing of the widget is touched after
    // the wait, hence no check of the guard here.
    if (sharing) {
        co_await m_controller->toggleScreenShare();
        co_return;
    }
    const auto source = co_await m_pickSource(window());
    // The picker can stay open for long, and the row may be destroyed meanwhile. alive is tested
    // first because m_controller is a member and may be read only while the widget exists. No
    // picked source means the user chose nothing, and the sharing stays off.
    if (!alive || !source || !m_controller) co_return;
    co_await m_controller->toggleScreenShare(*source);
}

QCoro::Task<> CallControls::toggleTranscription() {
    // A second tap while a change is still running ends here, before it reaches the controller.
    if (!m_controller || m_controller->transcriptionBusy.value()) co_return;
    auto alive = common::guard(this);
    const bool done = co_await m_controller->toggleTranscription();
    // A failure is reported only while the row still exists; if the row is gone the task ends
    // silently.
    if (!done && alive)
        shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(),
                                        QStringLiteral("call_transcription_failed"), true);
    if (alive) refresh();
}

}  // namespace live_kit
