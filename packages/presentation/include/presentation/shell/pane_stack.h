#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace presentation {

// Pages on top of each other of which one shows, like a stacked widget,
// except that the hidden pages take no part in the layout: a stacked
// widget asks every page for its size hints whenever it is laid out, so
// each built but hidden pane would lay its texts out again in every frame
// that resizes the window, the first one included.
//
// A page enters the widget tree only when it is first chosen: until then
// the stack owns it outside the window, so the window's polish and style
// do not walk its widgets. A page chosen and left again before the stack
// was first shown leaves the tree again.
class PaneStack : public QWidget {
    Q_OBJECT
public:
    explicit PaneStack(QWidget* parent = nullptr);
    ~PaneStack() override;

    // Adds a page at the end; the first one added shows.
    void addWidget(QWidget* page);
    int count() const { return int(m_pages.size()); }
    QWidget* widget(int index) const { return m_pages.value(index); }
    int currentIndex() const { return m_current; }
    QWidget* currentWidget() const { return widget(m_current); }
    void setCurrentIndex(int index);
    // Whether the page is in the window's widget tree.
    bool isInTree(int index) const;
    // A page outside the tree and its widgets are polished when it first
    // shows, not in the next turn of the event loop as new widgets are.
    void deferPolish(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    bool m_shown = false;
    QList<QWidget*> m_pages;
    int m_current = -1;
};

}  // namespace presentation
