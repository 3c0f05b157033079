/*
 * Draws a code with QrCodeView and reads it back through readCodes, and checks the module grid for
 * empty and very short texts.
 */
#include <gtest/gtest.h>
#include <QImage>

#include "code_scanner/code_reader.h"
#include "code_scanner/qr_code_view.h"

using code_scanner::QrCodeView;

// What the view draws reads back as exactly the text it was given.
TEST(QrCodeViewTest, DrawnCodeReadsBackAsItsText) {
    const QString payload =
        QStringLiteral("quorvel://qr-login?sid=0b7c1e52-9d1a-4f0e-a3c5-1f0b2c7d9e11&n=5f2a9c1d7e3b");
    QrCodeView view;
    view.resize(240, 240);
    view.setText(payload);
    // The smallest QR symbol is 21 modules wide.
    EXPECT_GT(view.moduleCount(), 20);
    QImage picture(view.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels.
    picture.fill(Qt::white);
    view.render(&picture);
    EXPECT_EQ(code_scanner::readCodes(picture), QStringList{payload});
}

TEST(QrCodeViewTest, NothingToDrawForAnEmptyText) {
    EXPECT_TRUE(code_scanner::qrModules(QString()).isEmpty());
    const auto modules = code_scanner::qrModules(QStringLiteral("x"));
    ASSERT_FALSE(modules.isEmpty());
    // As many rows as the first row has columns: the grid is square.
    EXPECT_EQ(modules.size(), modules.first().size());
}
