/*
 * Builds the small pieces the account screens are laid out with: a text field tied to a reactive
 * record, a transparent vertical scroller, a width-limited column and a bare vertical layout. The
 * field refreshes itself when its record changes. The other helpers only arrange a widget the
 * caller passes in.
 */
#include "presentation/account/account_widgets.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace presentation {

shared::EditTextRoundedWidget* boundTextField(RxRecord<shared::EditTextViewItem>& field,
                                              shared::EditTextRoundedOptions options, QWidget* parent) {
    auto* widget = new shared::EditTextRoundedWidget(field.record(), std::move(options), parent);
    auto* holder = new shared::BindingHolder(widget);
    // The lambda holds the widget by raw pointer, so both the holder and the listener are tied to
    // that widget and must not outlast it.
    holder->keep(field.listen([widget](const shared::EditTextViewItem&) { widget->refresh(); }, widget));
    return widget;
}

QScrollArea* verticalScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns this property on for its content, so it has to be cleared after
    // that call, not before.
    content->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return scroll;
}

namespace {

// Keeps its one child at most `maxWidth` wide, centred, by growing its side margins.
class CentredRow : public QWidget {
public:
    CentredRow(QWidget* content, int maxWidth, QWidget* parent) : QWidget(parent), m_maxWidth(maxWidth) {
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(content);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // A 1000 px row with a limit of 600 gets (1000 - 600) / 2 = 200 on each side. A 400 px row
        // would get -100, which max turns into 0, so the child fills it.
        const int side = std::max(0, (width() - m_maxWidth) / 2);
        m_layout->setContentsMargins(side, 0, side, 0);
        QWidget::resizeEvent(event);
    }

private:
    int m_maxWidth;
    QHBoxLayout* m_layout;
};

}  // namespace

QWidget* centredColumn(QWidget* content, int maxWidth, QWidget* parent) {
    return new CentredRow(content, maxWidth, parent);
}

QVBoxLayout* column(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace presentation
