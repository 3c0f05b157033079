#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace presentation {

// A column of rows keyed by identity. Rows whose key is new grow from 70 %
// of their height while fading in, rows whose key went shrink and fade out
// (500 ms, ease-in-out); rows whose key stays are kept as they are. The
// column does not scroll by itself.
class AnimatedRowsColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 500;
    static constexpr qreal kStartSize = 0.7;

    using Builder = std::function<QWidget*(const void* key, QWidget* parent)>;

    explicit AnimatedRowsColumn(int spacing = 0, QWidget* parent = nullptr);

    // Shows one row per key, in order, building the rows of new keys.
    void setRows(const QList<const void*>& keys, const Builder& build);
    // The rows shown for the current keys, in order (leaving rows excluded).
    QList<QWidget*> rows() const;

private:
    struct Slot {
        const void* key = nullptr;
        QPointer<QWidget> frame;
        QPointer<QWidget> row;
    };
    void animate(QWidget* frame, bool entering);

    QVBoxLayout* m_layout;
    QList<Slot> m_slots;
};

}  // namespace presentation
