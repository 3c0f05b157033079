/*
 * Builds the wide-window look of signing in: a gradient panel with painted sample cards beside a
 * column for the form, and a welcome view with a hopping log-in pill. buildAuthFrame puts the
 * brand panel and the column from desktopSide in one row and adds a phone nav bar to the same
 * column; AuthFrame::setDesktop then switches between the two looks by hiding and showing parts,
 * without rebuilding them. In the welcome view, setCanStart drives the veil, the button and the
 * hop together, so they must all exist before it runs. Translated label texts are set in
 * onLanguage callbacks, while the sample cards look up their words at each paint.
 */
#include "presentation/sign_in/desktop_auth_brand_panel.h"

#include <QDate>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/sign_in/sign_in_links.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::TextStyles;

namespace {

// Wrapping is on for every label made here, so a caller that centres one in a column has to give
// it a width itself.
QLabel* label(const QString& text, const shared::TextStyle& style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    style.applyTo(l);
    l->setWordWrap(true);
    return l;
}

// Three overlapping white cards: tasks, a chat message and applications.
class SampleCards : public QWidget {
public:
    explicit SampleCards(QWidget* parent) : QWidget(parent) {
        setFixedHeight(310);
        setAccessibleName(QString());
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Everything is placed by hand inside a fixed height of 310. The cards are drawn from back to
    // front, so each later one covers part of the one before: tasks span 0 to 168, the message 140
    // to 236, the applications 214 to 298. The last shadow ends at 302, still inside the widget.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The group is capped at the scaled 420 and centred. If that scales to 420 and the widget
        // is 500 wide, x0 is 40; in a narrower widget w shrinks to its width and x0 is 0.
        const qreal w = qMin<qreal>(width(), units::w(420));
        const qreal x0 = (width() - w) / 2;
        // The shadow is the same shape in translucent black, 4 lower, and has to be drawn before
        // the white card that covers most of it. The painter is left with no pen and a white
        // brush, so later shapes set their own.
        const auto card = [&](const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 40));
            p.drawRoundedRect(r.translated(0, 4), 14, 14);
            p.setBrush(Qt::white);
            p.drawRoundedRect(r, 14, 14);
        };
        // The point is the left end of the text's baseline, not its top corner. The font and pen
        // set here stay on the painter after the call.
        const auto text = [&](const QPointF& at, const QString& t, const shared::TextStyle& s) {
            p.setFont(s.font());
            p.setPen(s.color);
            p.drawText(at, t);
        };
        const auto title = TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 15});
        const auto body = TextStyles::regular.style({.color = AppColors::foreground.s2, .size = 14});
        const auto small = TextStyles::medium.style({.color = AppColors::grey.s500, .size = 12});

        // Tasks.
        const QRectF tasks(x0, 0, w * 0.78, 168);
        card(tasks);
        text(tasks.topLeft() + QPointF(16, 28), shared::tr(QStringLiteral("my_tasks")), title);
        const QString today = shared::tr(QStringLiteral("today")) + QStringLiteral(" · 5");
        // The small font has to be on the painter before the width is measured: text() sets it too
        // late for the right alignment worked out from fontMetrics().
        p.setFont(small.font());
        text(QPointF(tasks.right() - 16 - p.fontMetrics().horizontalAdvance(today), tasks.top() + 28), today, small);
        const struct {
            const char* title;
            const char* tag;
            QColor color;
        } rows[] = {{"Map customer fields", "Project", AppColors::blue.s1},
                    {"Send renewal offer", "CRM", AppColors::secondary.s4},
                    {"Approve leave request", "HRM", AppColors::red.s4}};
        // A row's baseline is y, and the rows sit at 60, 94 and 128. The circle's centre is y - 5,
        // which is also the middle of the chip (y - 16 plus half of 22), so both line up with the
        // text. The last chip ends at 134, just above the message card at 140.
        qreal y = tasks.top() + 60;
        for (const auto& row : rows) {
            p.setPen(QPen(AppColors::grey.s400, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(tasks.left() + 24, y - 5), 7, 7);
            text(QPointF(tasks.left() + 40, y), QString::fromLatin1(row.title), body);
            p.setFont(small.font());
            const QString tag = QString::fromLatin1(row.tag);
            // The extra 16 leaves 8 on either side of the tag, and the chip grows to the left from
            // a fixed right edge. Its radius of 11 is half its height, which makes the ends full
            // half circles.
            const qreal tw = p.fontMetrics().horizontalAdvance(tag) + 16;
            const QRectF chip(tasks.right() - 16 - tw, y - 16, tw, 22);
            // The chip is a faint tint of the row's colour, alpha 40 of 255, with the tag written
            // over it in the same colour at full strength.
            QColor fill = row.color;
            fill.setAlpha(40);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(chip, 11, 11);
            p.setPen(row.color);
            p.drawText(chip, Qt::AlignCenter, tag);
            y += 34;
        }

        // Message.
        const QRectF message(x0 + w * 0.22, 140, w * 0.78, 96);
        // This card starts at 0.22 of the width and is 0.78 wide, so its right edge meets the
        // right edge of the whole group.
        card(message);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::secondary.s4);
        p.drawEllipse(QRectF(message.left() + 16, message.top() + 16, 36, 36));
        p.setFont(TextStyles::bold.style({.color = Qt::white, .size = 14}).font());
        p.setPen(Qt::white);
        p.drawText(QRectF(message.left() + 16, message.top() + 16, 36, 36), Qt::AlignCenter, QStringLiteral("MV"));
        text(QPointF(message.left() + 64, message.top() + 32), QStringLiteral("Mara Voss · 12:28"), title);
        p.setFont(body.font());
        p.setPen(body.color);
        // The 80 taken off the width is the 64 before the text plus a margin of 16 after it.
        p.drawText(QRectF(message.left() + 64, message.top() + 42, message.width() - 80, 44), Qt::TextWordWrap,
                   QStringLiteral("The fix is in review, can you test the new build?"));

        // Applications.
        const QRectF apps(x0 + w * 0.04, 214, w * 0.36, 84);
        card(apps);
        const QColor tiles[] = {AppColors::secondary.s2, AppColors::blue.s1, AppColors::red.s4, AppColors::green.s1};
        const qreal tile = 26;
        for (int i = 0; i < 4; ++i) {
            p.setBrush(tiles[i]);
            p.setPen(Qt::NoPen);
            // The remainder picks the column and the quotient the row. Tile 3 is in column 1, row
            // 1: 16 + 36 = 52 from the left and 12 + 34 = 46 from the top, ending at 72 of the
            // card's 84.
            p.drawRoundedRect(
                QRectF(apps.left() + 16 + (i % 2) * (tile + 10), apps.top() + 12 + (i / 2) * (tile + 8), tile, tile), 7,
                7);
        }
    }
};

// Fills the whole of `widget` with `color`, its corners rounded by `radius`.
void fillRounded(QWidget* widget, const QColor& color, qreal radius) {
    // Opens its own painter on the widget, so it belongs in that widget's paintEvent, with no
    // other painter active on it.
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(widget->rect()), radius, radius);
}

// The log-in pill: a rounded fill painted by itself, with nothing square
// around its corners in any state.
class PillFill : public QWidget {
public:
    PillFill(QColor color, qreal radius) : m_color(std::move(color)), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override { fillRounded(this, m_color, m_radius); }

private:
    QColor m_color;
    qreal m_radius;
};

}  // namespace

// Either callback may be empty; a tap on its link then does nothing.
DesktopAuthBrandPanel::DesktopAuthBrandPanel(std::function<void()> onPrivacyPolicy, std::function<void()> onCookies,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The viewport must not fill itself, or it would hide the gradient that paintEvent draws on
    // the panel behind it.
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(int(units::w(48)), int(units::h(40)), int(units::w(48)), int(units::h(28)));
    col->setSpacing(0);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(int(units::w(10)));
    brand->addWidget(shared::AppIcons::logoMark({.width = units::h(32)}).widget(content));
    brand->addWidget(
        label(QStringLiteral("Quorvel"), TextStyles::bold.style({.color = Qt::white, .size = 22}), content));
    brand->addStretch(1);
    col->addLayout(brand);
    col->addSpacing(int(units::h(48)));
    auto* title = label(QString(), TextStyles::bold.style({.color = Qt::white, .size = 36}), content);
    col->addWidget(title);
    col->addSpacing(int(units::h(12)));
    auto* subtitle =
        label(QString(), TextStyles::regular.style({.color = AppColors::secondary.s1, .size = 17}), content);
    col->addWidget(subtitle);
    col->addSpacing(int(units::h(40)));
    col->addWidget(new SampleCards(content));
    col->addStretch(1);
    col->addSpacing(int(units::h(24)));

    // Used for the first text and again on each language change, so the year is also read anew
    // then.
    const auto footerText = [] {
        // The first arg() fills %1; the second call fills %2 and %3 in one pass, so a percent sign
        // in one translation is not taken for a placeholder by the other. The %{ and %} marks have
        // no digit and survive: "Privacy" and "Cookies" give "%{Privacy%}   %{Cookies%}".
        return QStringLiteral("© %1 Quorvel   %{%2%}   %{%3%}")
            .arg(QDate::currentDate().year())
            .arg(shared::tr(QStringLiteral("privacy_policy")), shared::tr(QStringLiteral("cookies_notice")));
    };
    auto* footer = new shared::CustomRichTextWidget(
        footerText(),
        {.style = TextStyles::regular.style({.color = AppColors::secondary.s1, .size = 13}),
         .markedStyle = TextStyles::medium.style({.color = Qt::white, .size = 13}),
         .onTapIndex =
             [onPrivacyPolicy, onCookies](int index) {
                 // The indexes follow the order of the marked passages in footerText, so moving a
                 // link there means changing these two lines as well.
                 if (index == 0 && onPrivacyPolicy) onPrivacyPolicy();
                 if (index == 1 && onCookies) onCookies();
             }},
        content);
    footer->setObjectName(QStringLiteral("brand_footer"));
    col->addWidget(footer);
    m_footer = footer;
    // The title and subtitle are created empty and get their words here.
    shared::onLanguage(this, [title, subtitle, footer, footerText] {
        title->setText(shared::tr(QStringLiteral("login_brand_title")));
        subtitle->setText(shared::tr(QStringLiteral("login_brand_subtitle")));
        footer->setText(footerText());
        // The sample cards paint translated words.
        footer->parentWidget()->update();
    });
    scroll->setWidget(content);
    // This has to come after setWidget(), because QScrollArea turns the fill on for the widget it
    // is given. Set earlier, it would be undone and the gradient covered.
    content->setAutoFillBackground(false);
}

DesktopAuthBrandPanel* DesktopAuthBrandPanel::withWebPages(QWidget* parent) {
    // Takes the translation key rather than the finished title, so the page title is looked up at
    // the tap, in the language of that moment.
    const auto openWebPage = [](const QString& url, const QString& titleKey) {
        common::detach(MainAppRouter::openWebViewPage(url, shared::tr(titleKey)), QStringLiteral("open a web page"));
    };
    return new DesktopAuthBrandPanel(
        [openWebPage] { openWebPage(SignInLinks::privacyPolicyUrl(), QStringLiteral("privacy_policy")); },
        [openWebPage] { openWebPage(SignInLinks::cookiesUrl(), QStringLiteral("cookies_notice")); }, parent);
}

// Returns the column's layout, to which the caller adds the form below the top row, and hands back
// the widget itself through `side`, which must not be null. `topRight` may be null; otherwise it
// goes to the far end of the back button's row and becomes a child of that row.
QVBoxLayout* desktopSide(QWidget* parent, std::function<void()> onBack, QWidget** side, QWidget* topRight) {
    auto* right = new QWidget(parent);
    right->setObjectName(QStringLiteral("signInSide"));
    // A palette, not a style sheet: a sheet here would restyle the text fields
    // below it and give their inputs a white panel.
    right->setAutoFillBackground(true);
    QPalette palette = right->palette();
    palette.setColor(QPalette::Window, AppColors::surface.s3);
    right->setPalette(palette);
    auto* rc = new QVBoxLayout(right);
    rc->setContentsMargins(int(units::w(40)), int(units::h(32)), int(units::w(40)), int(units::h(32)));
    auto* topRow = new QWidget(right);
    topRow->setObjectName(QStringLiteral("desktop_top_row"));
    auto* top = new QHBoxLayout(topRow);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new shared::AppNavBarBackButton(std::move(onBack), Qt::white, topRow));
    top->addStretch(1);
    if (topRight) top->addWidget(topRight);
    rc->addWidget(topRow);
    *side = right;
    return rc;
}

// The root is created without a parent, so the caller has to place or delete it. The nav bar and
// the desktop top row are both in the column at first; setDesktop() has to be called to leave just
// one of them showing.
AuthFrame buildAuthFrame(const std::function<void()>& onBack, QWidget* topRight) {
    AuthFrame frame;
    frame.root = new QWidget;
    auto* row = new QHBoxLayout(frame.root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    frame.brand = DesktopAuthBrandPanel::withWebPages(frame.root);
    row->addWidget(frame.brand, 1);
    frame.column = desktopSide(frame.root, onBack, &frame.side, topRight);
    // Depends on the object name given in desktopSide(); renaming it there would leave topRow null
    // and break the next line.
    frame.topRow = frame.side->findChild<QWidget*>(QStringLiteral("desktop_top_row"));
    // Searching inside the top row keeps this lookup away from the back button of the phone's bar.
    frame.desktopBack = frame.topRow->findChild<shared::AppNavBarBackButton*>();
    auto* bar = new shared::SimpleNavBarWidget(
        {.backgroundColorNavBar = AppColors::surface.s1, .onPressBackButton = onBack}, frame.side);
    frame.navBar = bar;
    frame.phoneBack = bar->backButton();
    // Index 0 puts the bar above the top row and above whatever the caller adds to the column
    // later.
    frame.column->insertWidget(0, bar);
    row->addWidget(frame.side, 1);
    return frame;
}

// Can be called again whenever the window changes between wide and narrow. A hidden brand panel
// takes no room in the row, so the side then gets the full width.
void AuthFrame::setDesktop(bool desktop) const {
    brand->setVisible(desktop);
    topRow->setVisible(desktop);
    navBar->setVisible(!desktop);
    // The desktop values repeat the margins of desktopSide() and have to change with them. On the
    // phone they are 0, so the nav bar reaches the edges.
    const int across = desktop ? int(units::w(40)) : 0;
    const int down = desktop ? int(units::h(32)) : 0;
    column->setContentsMargins(across, down, across, down);
    QPalette palette = side->palette();
    palette.setColor(QPalette::Window, desktop ? AppColors::surface.s3 : AppColors::surface.s1);
    side->setPalette(palette);
}

void paintCard(QWidget* widget, qreal radius) {
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::border.s1, 1));
    p.setBrush(Qt::white);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside.
    // In a widget 220 wide the path runs from 0.5 to 219.5 and the stroke covers 0 to 1 and 219 to
    // 220.
    p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void DesktopAuthBrandPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, AppColors::secondary.s9);
    g.setColorAt(1, AppColors::secondary.s7);
    p.fillRect(rect(), g);
}

// The child is placed by hand, without a layout: a layout would put it back in its own position
// while the animation moves it. The animation does not start here but in sync(), once
// setActive(true) allows it.
BouncingHop::BouncingHop(QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child), m_animation(new QVariantAnimation(this)) {
    m_child->setParent(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(2000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_offset = offsetAt(v.toReal());
        place();
    });
    // The desktop may turn its animations off or on while the panel shows.
    connect(&shared::motion::PlatformMotion::instance(), &shared::motion::PlatformMotion::changed, this,
            [this] { sync(); });
    place();
}

// The extra height is the room the child rises into, so a hop never draws over the widget above or
// shifts the rest of the column.
QSize BouncingHop::sizeHint() const { return m_child->sizeHint() + QSize(0, int(units::h(8))); }

// Without a layout a plain QWidget has no minimum hint, and a tight column could squeeze the
// child.
QSize BouncingHop::minimumSizeHint() const { return sizeHint(); }

bool BouncingHop::event(QEvent* event) {
    // The child asks for another size (a new text, a new language): so does the hop.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::event(event);
}

void BouncingHop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

qreal BouncingHop::offsetAt(qreal t) {
    const qreal lift = -units::h(8);
    if (t < 0.2) return lift * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t / 0.2);
    if (t < 0.55) return lift * (1 - QEasingCurve(QEasingCurve::OutBounce).valueForProgress((t - 0.2) / 0.35));
    return 0;
}

void BouncingHop::place() {
    const int lift = int(units::h(8));
    // At rest the child sits at the bottom, `lift` below the top, and the offset moves it up from
    // there. With a lift of 8 and an offset of -7 it is at y = 1. Its height stays the same
    // throughout, so it moves without being squeezed.
    m_child->setGeometry(0, lift + int(m_offset), width(), height() - lift);
}

bool BouncingHop::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

void BouncingHop::setActive(bool active) {
    m_active = active;
    sync();
}

// Called for a change of either input, the active flag or the desktop's motion setting. A running
// animation is left alone, so a repeated call does not restart the hop.
void BouncingHop::sync() {
    // The desktop's "animations off" setting asks for reduced motion.
    const bool reduced = shared::motion::animationsDisabled();
    if (m_active && !reduced) {
        if (!isRunning()) m_animation->start();
        return;
    }
    if (isRunning()) m_animation->stop();
    // Stopping leaves the last offset in place; without this reset the child could stay frozen in
    // mid-air.
    m_offset = 0;
    place();
}

// The veil is a child of the widget it covers but not part of its layout, so it follows the size
// through an event filter. Create it after the covered widget's contents and it lies on top of
// them.
DimVeil::DimVeil(QColor background, qreal radius, QWidget* covered)
    : QWidget(covered), m_background(std::move(background)), m_radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    covered->installEventFilter(this);
    setGeometry(covered->rect());
    raise();
}

// The covered widget already has its new size when the filter sees the resize. The event is passed
// on, so the widget still handles it as well.
bool DimVeil::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Half of the page's background over the pill makes it look faded. The radius should match the
// pill's, or the veil would show at its corners.
void DimVeil::paintEvent(QPaintEvent*) {
    QColor veil = m_background;
    veil.setAlphaF(0.5);
    fillRounded(this, veil, m_radius);
}

DesktopWelcomeView::DesktopWelcomeView(QWidget* termsCheckBox, bool canStart, std::function<void()> onStart,
                                       QWidget* parent)
    : QWidget(parent), m_canStart(canStart), m_onStart(std::move(onStart)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::surface.s3);
    setPalette(pal);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from part to part; the area scrolls to the focused one by itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setAlignment(Qt::AlignCenter);
    col->setSpacing(int(units::h(16)));
    col->addWidget(shared::AppIcons::logoMark({.width = units::h(56)}).widget(content), 0, Qt::AlignHCenter);
    auto* headline = label(QString(), TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 32}), content);
    headline->setAlignment(Qt::AlignCenter);
    // A wrapped label centred in a column would take its narrow size hint and
    // be cut off: it gets its whole width.
    headline->setFixedWidth(int(units::w(560)));
    col->addWidget(headline, 0, Qt::AlignHCenter);
    auto* subtitle =
        label(QString(), TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 17}), content);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setFixedWidth(int(units::w(520)));
    col->addWidget(subtitle, 0, Qt::AlignHCenter);
    // The terms check box is optional, and a null pointer leaves it out.
    if (termsCheckBox) col->addWidget(termsCheckBox, 0, Qt::AlignHCenter);

    auto* pill = new PillFill(AppColors::secondary.s3, units::h(24));
    auto* pl = new QHBoxLayout(pill);
    pl->setContentsMargins(int(units::w(28)), int(units::h(14)), int(units::w(28)), int(units::h(14)));
    pl->setSpacing(int(units::w(10)));
    auto* start = label(QString(), TextStyles::bold.style({.color = Qt::white, .size = 16}), pill);
    pl->addWidget(start);
    pl->addWidget(shared::AppIcons::arrowRightIcon({.color = Qt::white, .width = units::h(18)}).widget(pill));
    pill->setObjectName(QStringLiteral("welcomeStart"));
    // Made after the pill's label and arrow, so that it dims them along with the fill.
    m_dim = new DimVeil(AppColors::surface.s3, units::h(24), pill);
    // Checks the flag again at the press, so the start callback cannot run while starting is not
    // allowed, however the press arrives.
    auto* button = new shared::BouncingWidget(pill, [this] {
        if (m_canStart && m_onStart) m_onStart();
    });
    button->setFocusRadius(units::h(24));
    m_button = button;
    m_hop = new BouncingHop(m_button, content);
    col->addWidget(m_hop, 0, Qt::AlignHCenter);
    scroll->setWidget(content);
    shared::onLanguage(this, [headline, subtitle, start] {
        headline->setText(shared::tr(QStringLiteral("app_description")));
        subtitle->setText(shared::tr(QStringLiteral("welcome_desktop_subtitle")));
        start->setText(shared::tr(QStringLiteral("log_in")));
    });
    // Brings the veil, button and hop into line with the flag; it uses all three and so has to
    // follow their creation.
    setCanStart(canStart);
}

void DesktopWelcomeView::setCanStart(bool canStart) {
    m_canStart = canStart;
    m_dim->setVisible(!canStart);
    // Takes the mouse away from the button and its children. The cast below relies on the
    // constructor storing a BouncingWidget in m_button.
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents, !canStart);
    // Disabled, it takes no focus either.
    static_cast<shared::BouncingWidget*>(m_button)->setPressEnabled(canStart);
    m_hop->setActive(canStart);
}

}  // namespace presentation
