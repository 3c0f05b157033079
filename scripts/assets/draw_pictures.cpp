// Draws the program's five raster pictures into assets/icons/. Not part of
// the build: the PNG files are committed. Rebuild them with
//   g++ -std=c++20 -fPIC scripts/assets/draw_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw_pictures assets/icons
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A new QImage holds uninitialised memory. The transparent fill is what leaves the corners outside
// the rounded shapes see-through in the saved PNG.
QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// fillPath takes its colour as an argument and ignores the painter's pen and brush, so calls can
// be mixed with drawEllipse; a clip still applies. A radius of half the height gives round ends,
// as with height 14 and radius 7.
void roundedCard(QPainter& p, const QRectF& r, const QColor& fill, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fill);
}

QImage promoBanner() {
    QImage image = canvas(343, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 343, 120);
    g.setColorAt(0, QColor(0x0F766E));
    g.setColorAt(1, QColor(0x054C47));
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, 343, 120), 16, 16);
    p.fillPath(card, g);
    // The circles reach past the card: the first spans x 230 to 370 and y -50 to 90. The clip
    // keeps them out of the transparent rounded corners, so it must be set before they are drawn.
    p.setClipPath(card);
    p.setBrush(QColor(255, 255, 255, 28));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(300, 20), 70, 70);
    p.drawEllipse(QPointF(250, 120), 50, 50);
    roundedCard(p, QRectF(20, 28, 150, 14), QColor(255, 255, 255, 230), 7);
    roundedCard(p, QRectF(20, 52, 110, 10), QColor(255, 255, 255, 150), 5);
    roundedCard(p, QRectF(20, 80, 84, 24), QColor(0x0FB16C), 12);
    return image;
}

QImage remindersExample() {
    QImage image = canvas(300, 180);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    roundedCard(p, QRectF(0, 0, 300, 180), QColor(0xF4F8F7), 16);
    // Rows start at y 16, 70 and 124, each 44 high with a gap of 10, so the last ends at 168 of
    // 180. The upper bar shrinks by 20 a row: 140, 120, 100.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 16 + i * 54;
        roundedCard(p, QRectF(16, y, 268, 44), Qt::white, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? QColor(0xFD9D23) : QColor(0x0F766E));
        p.drawEllipse(QRectF(28, y + 10, 24, 24));
        roundedCard(p, QRectF(64, y + 12, 140 - i * 20, 8), QColor(0x3F4A5A), 4);
        roundedCard(p, QRectF(64, y + 26, 90, 6), QColor(0xB5BCC5), 3);
    }
    return image;
}

// Later shapes cover earlier ones, so the bubbles come before their text bars. Each bar sits 14
// right and 13 down from its bubble's corner: 104,66 gives 118,79.
QImage interactionsExample() {
    QImage image = canvas(300, 180);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    roundedCard(p, QRectF(0, 0, 300, 180), QColor(0xF1F5F9), 16);
    roundedCard(p, QRectF(16, 18, 180, 36), Qt::white, 14);
    roundedCard(p, QRectF(104, 66, 180, 36), QColor(0x0FB16C), 14);
    roundedCard(p, QRectF(16, 114, 150, 36), Qt::white, 14);
    roundedCard(p, QRectF(30, 31, 120, 8), QColor(0x8A95A4), 4);
    roundedCard(p, QRectF(118, 79, 140, 8), QColor(255, 255, 255, 210), 4);
    roundedCard(p, QRectF(30, 127, 96, 8), QColor(0x8A95A4), 4);
    return image;
}

QImage button(const QColor& from, const QColor& to) {
    QImage image = canvas(200, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 200, 0);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 200, 48), 24, 24);
    p.fillPath(path, g);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = promoBanner().save(folder + "/promo_banner.png");
    // With &= every picture is still attempted after a failed save, and one failure makes the exit
    // code 1. save does not create folders, so the target must exist.
    ok &= remindersExample().save(folder + "/reminders_example.png");
    ok &= interactionsExample().save(folder + "/interactions_example.png");
    ok &= button(QColor(0x0FB16C), QColor(0x0F766E)).save(folder + "/button_image.png");
    ok &= button(QColor(0xD7DCE2), QColor(0xB5BCC5)).save(folder + "/inactive_button_image.png");
    return ok ? 0 : 1;
}
