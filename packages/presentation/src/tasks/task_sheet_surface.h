#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

class QVBoxLayout;

namespace presentation::tasks_detail {

// The surface every task sheet draws on: its ground with curved corners (all
// four in the desktop sheet dialog, the top two in a bottom sheet), and the
// drag handle only outside the dialog. The sheet lays its parts out in
// column(); its height follows them up to the limit of the window it is in.
class TaskSheetSurface : public QWidget {
    Q_OBJECT
public:
    explicit TaskSheetSurface(QColor ground, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    bool inDesktopDialog() const { return m_inDialog; }
    QWidget* dragHandle() const { return m_handle; }
    // The greatest height for a window `windowHeight` high; none: the window's.
    void setHeightLimit(std::function<int(int windowHeight)> limit) { m_limit = std::move(limit); }
    // Height the sheet asks for beyond its parts (a list that should fill it).
    void setFillsLimit(bool fills) { m_fills = fills; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The height of the window (the navigator) the sheet is shown in.
    int windowHeight() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void updateForm();

    QColor m_ground;
    QVBoxLayout* m_outer = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_handle = nullptr;
    bool m_inDialog = false;
    bool m_fills = false;
    std::function<int(int)> m_limit;
};

// Puts a surface of `ground` over the whole of `sheet`, `limit` high at the most.
TaskSheetSurface* fillSheet(QWidget* sheet, QColor ground, std::function<int(int windowHeight)> limit);

}  // namespace presentation::tasks_detail
