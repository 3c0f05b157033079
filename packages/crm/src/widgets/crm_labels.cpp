/*
 * Shows plain text wrapped to the label's width and cut at a maximum number of lines. The full
 * text stays in m_full, and clamp() derives the visible QLabel text from it again when the text,
 * width or font changes, so a label that grows wider gets its words back.
 */
#include "crm/widgets/crm_labels.h"

#include <QEvent>

#include "shared/widgets/scaffolds/mini_app_painted.h"

namespace crm {

CrmClampedLabel::CrmClampedLabel(QString text, int maxLines, QWidget* parent)
    : QLabel(parent), m_full(std::move(text)), m_maxLines(std::max(1, maxLines)) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibleName(m_full);
    clamp();
}

void CrmClampedLabel::setFullText(QString text) {
    if (text == m_full) return;
    m_full = std::move(text);
    setAccessibleName(m_full);
    clamp();
    updateGeometry();
}

int CrmClampedLabel::heightForWidth(int width) const {
    const QStringList lines = shared::mini_app_paint::wrapLines(m_full, font(), std::max(1, width), m_maxLines);
    return int(lines.size()) * fontMetrics().lineSpacing();
}

QSize CrmClampedLabel::sizeHint() const {
    // The extra pixel keeps a one-line text from wrapping at its own measured width, and 10000
    // caps what a very long text may ask for.
    const int width = std::min(fontMetrics().horizontalAdvance(m_full) + 1, 10000);
    return {width, heightForWidth(width)};
}

QSize CrmClampedLabel::minimumSizeHint() const { return {0, fontMetrics().lineSpacing()}; }

void CrmClampedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    clamp();
}

void CrmClampedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        clamp();
        updateGeometry();
    }
}

void CrmClampedLabel::clamp() {
    const int room = width() > 0 ? width() : sizeHint().width();
    const QString shown = shared::mini_app_paint::wrapLines(m_full, font(), std::max(1, room), m_maxLines).join(u'\n');
    if (shown != text()) QLabel::setText(shown);
}

}  // namespace crm
