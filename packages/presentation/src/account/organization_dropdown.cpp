/*
 * Shows an anchor widget and, while open, a floating panel with one row per organization, or a
 * spinner while loading, and an optional note about an address that is not listed. The panel is a
 * child of the window rather than of the drop-down, so it can lie over its neighbours, but it must
 * be placed by hand and deleted by the drop-down. A click or key on a row goes through pick(),
 * which closes the panel before it reports the choice. An application-wide event filter, installed
 * by open() and removed by close(), handles presses elsewhere and window resizes.
 */
#include "presentation/account/organization_dropdown.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "presentation/account/organization_logo.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace presentation {

using namespace shared;

namespace {

constexpr QRgb kSelectedRow = 0xFFE2F6ED;  // primary s2
constexpr QRgb kHoverRow = 0xFFF4F6F8;     // surface s2

// White rounded frame around the content. It can take focus so that Escape arrives here, also from
// a focused row, since keys a row does not handle travel up its parents.
class Panel : public QWidget {
public:
    Panel(std::function<void()> onEscape, QWidget* parent) : QWidget(parent), m_onEscape(std::move(onEscape)) {
        setFocusPolicy(Qt::StrongFocus);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 6);
        shadow->setColor(QColor(0, 0, 0, 40));
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::border.s2, 1));
        painter.setBrush(AppColors::white.s1);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), units::r(12), units::r(12));
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            m_onEscape();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onEscape;
};

// One organization, picked by a left click or by Return, Enter or Space. The selected state is
// copied when the row is built, so a new selection shows only after the rows are built again.
class OptionRow : public QWidget {
public:
    OptionRow(const OrganizationSelectableItemPtr& item, std::function<void()> onPick, QWidget* parent)
        : QWidget(parent), m_selected(item->isSelected), m_onPick(std::move(onPick)) {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(qRound(units::h(OrganizationDropdown::kRowHeight)));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(qRound(units::w(6)), 0, qRound(units::w(12)), 0);
        row->setSpacing(qRound(units::w(6)));
        row->addWidget(new OrganizationLogo(item->value, 30, 50, 8, 13));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(qRound(units::h(2)));
        auto* name = new QLabel(item->value.name);
        (m_selected ? TextStyles::bold : TextStyles::medium)
            .style({.color = AppColors::foreground.s1, .size = 15})
            .applyTo(name);
        auto* domain = new QLabel(item->value.domainName);
        TextStyles::regular.style({.color = AppColors::foreground.s4, .size = 13}).applyTo(domain);
        for (QLabel* label : {name, domain}) {
            label->setTextInteractionFlags(Qt::NoTextInteraction);
            label->setMinimumWidth(0);
            // An ignored width hint keeps a long name or domain from widening the row: the label
            // gets what the logo and check mark leave, and the text is cut off there.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        texts->addStretch(1);
        texts->addWidget(name);
        texts->addWidget(domain);
        texts->addStretch(1);
        row->addLayout(texts, 1);
        if (m_selected)
            row->addWidget(AppIcons::simpleCheckMark({.color = AppColors::primary.s1, .width = units::h(18)}).widget());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hovered = underMouse() || hasFocus();
        if (!m_selected && !hovered) return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_selected ? kSelectedRow : kHoverRow));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), units::r(8), units::r(8));
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) update();
        return QWidget::event(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_onPick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_onPick();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool m_selected;
    std::function<void()> m_onPick;
};

// Walks from the object up through its parents, counting outer itself as inside. Anything that is
// not a widget fails the cast and gives false.
bool contains(const QWidget* outer, const QObject* object) {
    for (auto* w = qobject_cast<const QWidget*>(object); w; w = w->parentWidget())
        if (w == outer) return true;
    return false;
}

}  // namespace

OrganizationDropdown::OrganizationDropdown(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuildAnchor();
}

OrganizationDropdown::~OrganizationDropdown() {
    qApp->removeEventFilter(this);
    // The panel lives in the window; it goes with the drop-down, and so does its focus.
    if (m_panel) delete m_panel.data();
}

void OrganizationDropdown::setArgs(Args args) {
    m_args = std::move(args);
    if (m_panel) buildPanelContent();
}

void OrganizationDropdown::rebuildAnchor() {
    QWidget* old = m_anchor;
    m_anchor = m_args.anchorBuilder ? m_args.anchorBuilder(this, isOpen(), [this] { toggle(); }) : new QWidget;
    if (old) {
        // replaceWidget() hands back the old layout item, which the caller must delete. The old
        // anchor itself is only hidden and scheduled for deletion, because toggle() may be running
        // from inside its own click handler.
        delete m_layout->replaceWidget(old, m_anchor);
        old->hide();
        old->deleteLater();
    } else {
        m_layout->addWidget(m_anchor);
    }
    m_anchor->show();
    // Applies the layout at once, so that placePanel() can read the new anchor's size and position
    // without waiting for the event loop.
    m_layout->activate();
}

void OrganizationDropdown::toggle() {
    if (isOpen())
        close();
    else
        open();
}

void OrganizationDropdown::open() {
    if (m_panel || !window()) return;
    m_panel = new Panel([this] { close(); }, window());
    buildPanelContent();
    m_panel->show();
    m_panel->raise();
    qApp->installEventFilter(this);
    // The content was first placed against the old anchor, so the panel is placed once more after
    // the anchor is replaced.
    rebuildAnchor();
    placePanel();
    QPointer<QWidget> panel = m_panel;
    // Focus is taken after the current event is done, so that the click that opened the panel
    // cannot take it back; the guarded pointer covers a close() before then.
    QTimer::singleShot(0, this, [panel] {
        if (panel) panel->setFocus(Qt::PopupFocusReason);
    });
}

void OrganizationDropdown::close() {
    if (!m_panel) return;
    qApp->removeEventFilter(this);
    m_rows.clear();
    m_panel->hide();
    // Deletion is put off because close() can be reached from a handler of the panel or of one of
    // its rows, which must outlive that call. m_panel is cleared before rebuildAnchor(), which
    // hands isOpen() to the builder.
    m_panel->deleteLater();
    m_panel = nullptr;
    rebuildAnchor();
}

void OrganizationDropdown::buildPanelContent() {
    // Old content goes at once, not later, so that the new layout and the size taken in
    // placePanel() see only the new widgets. The old layout must be gone too, since a widget
    // accepts a single layout.
    qDeleteAll(m_panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete m_panel->layout();
    m_rows.clear();
    auto* column = new QVBoxLayout(m_panel);
    const int pad = qRound(units::h(6));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(units::h(4)));
    if (m_args.isLoading) {
        auto* spinner = new LoadingIndicatorWidget(units::h(24));
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(qRound(units::h(2)));
        for (const auto& item : std::as_const(m_args.items)) {
            auto* row = new OptionRow(
                item, [this, item] { pick(item); }, list);
            rows->addWidget(row);
            m_rows.append(row);
        }
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        scroll->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        // The list is as tall as its rows until the scaled kMaxListHeight is reached; from there
        // it scrolls.
        scroll->setFixedHeight(qMin(list->sizeHint().height(), qRound(units::h(kMaxListHeight))));
        column->addWidget(scroll);
    }
    if (m_args.notListedEmail && !m_args.notListedEmail->isEmpty()) {
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.s2.name()));
        column->addWidget(divider);
        // The address stands where the translation has its one argument.
        const QString text = shared::tr(QStringLiteral("organization_not_listed"), {QString(QChar(0))});
        // The null character passed as the argument marks its place: if the text reads "Is", mark,
        // "missing", those two words become before and after. Without a mark the whole text comes
        // first and the address follows it. The parts are escaped one by one, so only the bold
        // tags act as markup.
        const qsizetype at = text.indexOf(QChar(0));
        const QString before = at < 0 ? text : text.left(at);
        const QString after = at < 0 ? QString() : text.mid(at + 1);
        auto* note = new QLabel;
        note->setObjectName(QStringLiteral("notListedNote"));
        note->setTextFormat(Qt::RichText);
        note->setWordWrap(true);
        note->setText(before.toHtmlEscaped() + QStringLiteral("<b>") + m_args.notListedEmail->toHtmlEscaped() +
                      QStringLiteral("</b>") + after.toHtmlEscaped());
        TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 13}).applyTo(note);
        note->setContentsMargins(qRound(units::w(8)), qRound(units::h(4)), qRound(units::w(8)), qRound(units::h(4)));
        column->addWidget(note);
    }
    placePanel();
}

void OrganizationDropdown::placePanel() {
    if (!m_panel || !m_anchor) return;
    const int width = qRound(m_args.width.value_or(m_anchor->width()));
    m_panel->setFixedWidth(width);
    m_panel->adjustSize();
    const QPoint anchorTopLeft = m_anchor->mapTo(window(), QPoint(0, 0));
    // With alignEnd the right edges line up: an anchor at x 100, 200 wide, with a panel 300 wide
    // gives 100 + 200 - 300 = 0. Otherwise the left edges do.
    const int x = m_args.alignEnd ? anchorTopLeft.x() + m_anchor->width() - width : anchorTopLeft.x();
    m_panel->move(x, anchorTopLeft.y() + m_anchor->height() + qRound(kGap));
}

void OrganizationDropdown::pick(const OrganizationSelectableItemPtr& item) {
    // Closing first means onSelect runs with the panel gone and may call setArgs() or open()
    // again. The row and the item it captured stay alive meanwhile, as the panel is deleted later.
    close();
    if (m_args.onSelect) m_args.onSelect(item);
}

bool OrganizationDropdown::eventFilter(QObject* watched, QEvent* event) {
    if (m_panel && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The anchor is left out because its callback toggles the panel; a close from here would
        // make that toggle open it again. Should several closes be queued, those after the first
        // find no panel and return.
        if (!contains(m_panel, watched) && !contains(m_anchor, watched)) {
            // The press still reaches what was pressed.
            QTimer::singleShot(0, this, [this] { close(); });
        }
    } else if (m_panel && event->type() == QEvent::Resize && watched == window()) {
        placePanel();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace presentation
