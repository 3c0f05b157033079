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
class PaneStack : public QWidget {
    Q_OBJECT
public:
    explicit PaneStack(QWidget* parent = nullptr);

    // Adds a page at the end, hidden unless it is the first.
    void addWidget(QWidget* page);
    int count() const { return int(m_pages.size()); }
    QWidget* widget(int index) const { return m_pages.value(index); }
    int currentIndex() const { return m_current; }
    QWidget* currentWidget() const { return widget(m_current); }
    void setCurrentIndex(int index);

private:
    QVBoxLayout* m_layout = nullptr;
    QList<QWidget*> m_pages;
    int m_current = -1;
};

}  // namespace presentation
