#pragma once

#include <functional>

#include <QListView>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPainter;

namespace networking {

// The height of the letter band above the first entry of each letter.
inline constexpr int kAzHeaderHeight = 36;
// The A-Z lists' order of index letters: letters, then "#".
bool azTagBefore(const QString& a, const QString& b);
// The letter band at the top of `row`, with a divider above it when asked.
void paintAzHeader(QPainter& painter, const QRect& row, const QString& tag, bool withDivider);

// The letters at an A-Z list's right edge: pressing or dragging along them
// scrolls to the letter's first entry and shows the letter in a 72 x 72 hint.
class AzIndexBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHintSide = 72;
    // `rowOfTag` gives the list row of a letter's first entry (-1: none).
    AzIndexBar(QListView* list, std::function<int(const QString&)> rowOfTag, QWidget* parent);
    void setTags(const QStringList& tags);
    const QStringList& tags() const { return m_tags; }
    // The hint box, shown while the bar is touched.
    QLabel* hint() const { return m_hint; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void jumpTo(int y);

    QListView* m_list;
    std::function<int(const QString&)> m_rowOfTag;
    QStringList m_tags;
    QLabel* m_hint;
};

}  // namespace networking
