#pragma once

// What a person checks on a screen, as assertions: no text cut off, nothing
// overlapping its neighbours or sticking out of its parent, and a focus ring
// that shows.

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QStackedLayout>
#include <QString>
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

// Checks `root` and everything in it: labels fit, siblings that a layout
// places do not overlap, and no child sticks out of its parent.
inline void expectTidy(const QWidget* root) {
    if (const auto* label = qobject_cast<const QLabel*>(root)) expectLabelFits(label);
    const QList<QWidget*> children = visibleChildren(root);
    for (const QWidget* child : children) {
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

}  // namespace layout_checks
