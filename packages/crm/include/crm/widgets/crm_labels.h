#pragma once

#include <QLabel>

namespace crm {

// A label of at most `maxLines` lines at its width, the last one cut with an
// ellipsis when the text goes on; it shows the cut text and keeps the whole.
class CrmClampedLabel : public QLabel {
    Q_OBJECT
public:
    CrmClampedLabel(QString text, int maxLines, QWidget* parent = nullptr);
    const QString& fullText() const { return m_full; }
    void setFullText(QString text);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void clamp();

    QString m_full;
    int m_maxLines;
};

}  // namespace crm
