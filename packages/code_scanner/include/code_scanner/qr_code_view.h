#pragma once

#include <QColor>
#include <QWidget>

namespace code_scanner {

// The modules of a QR code for `text` (error correction level M, 8-bit mode):
// a square of rows, true for a dark module; empty when the text cannot be
// encoded.
QList<QList<bool>> qrModules(const QString& text);

// Draws a QR code of its text, as large as fits its square, with a quiet zone
// of two modules. The text is encoded exactly as given.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    int moduleCount() const { return int(m_modules.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QList<QList<bool>> m_modules;
    qreal m_opacity = 1.0;
};

}  // namespace code_scanner
