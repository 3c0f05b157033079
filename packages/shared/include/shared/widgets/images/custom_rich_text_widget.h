#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QTextDocument>
#include <QWidget>

#include "shared/theme/text_styles.h"

namespace shared {

// One part of a marked-up text: plain text, or a marked label.
struct RichTextPart {
    QString text;
    bool marked = false;
    int index = -1;  // position among the marked parts, from 0

    bool operator==(const RichTextPart&) const = default;
};

// Splits a text whose marked phrases stand between "%{" and the nearest "%}"
// on the same line. A marked phrase shows the label before its first "||="
// (what follows is a value that is never shown), with any "%{" removed.
QList<RichTextPart> parseRichText(const QString& text);

// The optional parameters of CustomRichTextWidget.
struct CustomRichTextOptions {
    std::optional<TextStyle> style = std::nullopt;        // default medium 14 grey s500
    std::optional<TextStyle> markedStyle = std::nullopt;  // default: the plain style
    // Told the tapped marked part's index, then its label. With neither, no
    // part reacts to taps.
    std::function<void(int)> onTapIndex = nullptr;
    std::function<void(const QString&)> onTapText = nullptr;
    Qt::Alignment textAlign = Qt::AlignLeft;
};

// A text in which marked phrases appear in a second style and can be tapped:
//   "Accept the %{terms||=tos%} and the %{privacy policy%}".
class CustomRichTextWidget : public QWidget {
    Q_OBJECT
public:
    using Options = CustomRichTextOptions;

    explicit CustomRichTextWidget(const QString& text, Options options = {}, QWidget* parent = nullptr);

    const QList<RichTextPart>& parts() const { return m_parts; }
    // Shows another marked-up text with the same styles and taps.
    void setText(const QString& text);
    // Draws the marked parts in another style.
    void setMarkedStyle(const TextStyle& style);
    // Where marked part `index` is drawn, in widget coordinates (its first line).
    QRectF markedPartRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool tappable() const { return bool(m_options.onTapIndex) || bool(m_options.onTapText); }
    int markedAt(const QPointF& point) const;
    void build();

    QList<RichTextPart> m_parts;
    Options m_options;
    mutable QTextDocument m_document;
    int m_pressed = -1;
};

}  // namespace shared
