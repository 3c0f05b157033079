#pragma once

// What a person checks on a screen, as assertions: no text cut off, nothing
// overlapping its neighbours or sticking out of its parent, every text
// readable (no translation key, HTML entity or missing glyph), and a focus
// ring that shows.

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedLayout>
#include <QString>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWidget>
#include <string>

#include "testing/await.h"

namespace layout_checks {

inline std::string describe(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += u'#' + w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w)) name += QStringLiteral(" \"%1\"").arg(label->text());
    return name.toStdString();
}

inline QList<QWidget*> visibleChildren(const QWidget* parent) {
    QList<QWidget*> children;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow()) children << child;
    }
    return children;
}

// A label's text fits: a one-line label is as wide as its text, a wrapped one
// as tall as its lines at its width.
inline void expectLabelFits(const QLabel* label) {
    if (label->text().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText ||
        Qt::mightBeRichText(label->text()))
        return;
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height() + 1) << describe(label) << " is cut off";
        return;
    }
    const int needed = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, label->text()).width();
    EXPECT_LE(needed, room.width() + 1) << describe(label) << " is cut off";
}

// The texts `w` shows as a person reads them: its text, placeholder and
// title properties (labels, buttons, fields and our own widgets that have
// them, rich text as it is drawn), a tab bar's tabs and the first rows of an
// item view.
inline QStringList shownTexts(const QWidget* w) {
    QStringList texts;
    const QMetaObject* meta = w->metaObject();
    for (const char* name : {"text", "placeholderText", "title"}) {
        const int index = meta->indexOfProperty(name);
        if (index < 0 || meta->property(index).metaType().id() != QMetaType::QString) continue;
        const QString text = meta->property(index).read(w).toString();
        if (text.isEmpty()) continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool rich = label ? label->textFormat() == Qt::RichText ||
                                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))
                                : false;
        texts << (rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text);
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < std::min(model->rowCount(view->rootIndex()), 100); ++row) {
            const QVariant shown = model->index(row, 0, view->rootIndex()).data(Qt::DisplayRole);
            if (shown.metaType().id() == QMetaType::QString) texts << shown.toString();
        }
    }
    return texts;
}

// Some character of `text` is drawn in `font` as the missing-glyph box:
// neither the font nor any fallback of the machine has it.
inline bool hasMissingGlyph(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(1e6);
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) return true;
    return false;
}

// The first fault of `text` drawn in `font`: a translation key shown as it
// is ("no_messages"), an HTML entity not decoded ("&ndash;"), or a character
// that no font on the machine has (drawn as a box); empty when it reads well.
inline QString unreadableIn(const QString& text, const QFont& font) {
    static const QRegularExpression key(QStringLiteral("^[a-z][a-z0-9]*(?:_[a-z0-9]+)+$"));
    static const QRegularExpression entity(
        QStringLiteral("&(?:[A-Za-z][A-Za-z0-9]{1,31}|#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6});"));
    if (key.match(text.trimmed()).hasMatch()) return QStringLiteral("a translation key");
    if (const QRegularExpressionMatch m = entity.match(text); m.hasMatch())
        return QStringLiteral("the HTML entity ") + m.captured(0);
    QString drawn = text;
    drawn.replace(u'\n', QChar::LineSeparator);
    if (!hasMissingGlyph(drawn, font)) return {};
    // Which character: the first that is missing alone.
    for (const char32_t c : drawn.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (hasMissingGlyph(one, font))
            return QStringLiteral("a character no font has (U+%1)").arg(quint32(c), 4, 16, QLatin1Char('0'));
    }
    return QStringLiteral("a character no font has");
}

// Every text `w` shows reads as words: see `unreadableIn`.
inline void expectReadable(const QWidget* w) {
    for (const QString& text : shownTexts(w)) {
        const QString fault = unreadableIn(text, w->font());
        EXPECT_TRUE(fault.isEmpty()) << describe(w) << " shows " << fault.toStdString() << " in \""
                                     << text.toStdString() << '"';
    }
}

// Checks `root` and everything in it: labels fit, texts read as words,
// siblings that a layout places do not overlap, and no child sticks out of
// its parent.
inline void expectTidy(const QWidget* root) {
    if (const auto* label = qobject_cast<const QLabel*>(root)) expectLabelFits(label);
    expectReadable(root);
    const QList<QWidget*> children = visibleChildren(root);
    // A scroll area's viewport moves a taller or wider content under it on purpose.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(root->parentWidget());
    // So does a paged view its pages, the neighbours peeking in at its sides.
    const bool scrolls = (area && area->viewport() == root) || root->inherits("shared::MiniAppPagedView");
    for (const QWidget* child : children) {
        // A widget of no area shows nothing anywhere (a drop target, say).
        if (scrolls || child->geometry().isEmpty()) continue;
        EXPECT_TRUE(root->rect().contains(child->geometry()))
            << describe(child) << " at " << child->geometry().x() << ',' << child->geometry().y() << ' '
            << child->width() << 'x' << child->height() << " sticks out of " << describe(root) << ' ' << root->width()
            << 'x' << root->height();
    }
    // A stacked layout piles its pages on purpose.
    if (root->layout() && !qobject_cast<const QStackedLayout*>(root->layout())) {
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                if (root->layout()->indexOf(children[i]) < 0 || root->layout()->indexOf(children[j]) < 0) continue;
                EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()))
                    << describe(children[i]) << " overlaps " << describe(children[j]);
            }
        }
    }
    for (const QWidget* child : children) expectTidy(child);
}

// Focusing `target` changes how `area` looks: the focus ring shows.
inline void expectFocusRingShows(QWidget* target, QWidget* area) {
    target->clearFocus();
    QApplication::processEvents();
    const QImage before = area->grab().toImage();
    target->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()))
        << describe(target) << " does not take the focus";
    // The ring may fade in: wait until it shows.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return area->grab().toImage() != before; }))
        << "focusing " << describe(target) << " shows nothing";
}

// Where the screen still shows paint that the window's widgets no longer
// draw: the bounding box, in window coordinates, of the pixels where the
// window on screen (its backing store, with no pointer move to repaint it)
// differs from a fresh rendering of its widgets; empty when nothing stale
// is left. Pending repaints are let through first.
inline QRect staleOnScreen(QWidget* window) {
    window = window->window();
    QApplication::processEvents();
    QApplication::processEvents();
    // Layouts and repaints asked for meanwhile land on screen first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != drawn.size()) return QRect(QPoint(0, 0), window->size());
    QRect stale;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (a[x] != b[x]) stale |= QRect(x, y, 1, 1);
    }
    return stale;
}

// Nothing stale on screen: see `staleOnScreen`.
inline void expectNothingStale(QWidget* window, const char* after) {
    const QRect stale = staleOnScreen(window);
    EXPECT_TRUE(stale.isEmpty()) << "after " << after << " the screen still shows old paint at " << stale.x() << ','
                                 << stale.y() << ' ' << stale.width() << 'x' << stale.height();
}

}  // namespace layout_checks
