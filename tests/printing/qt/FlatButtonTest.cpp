// The flat button: frame while hovering, sunken while checked, grey caption when disabled,
// bitmap stretched to the face.
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "printing/qt/CFlatButton.h"
#include "resources/QN_ResourceIds.h"

namespace {
QColor TopLeft(QWidget& w) { return w.grab().toImage().pixelColor(0, 0); }
QColor BottomRight(QWidget& w)
{
    QImage image = w.grab().toImage();
    return image.pixelColor(image.width() - 1, image.height() - 1);
}
}  // namespace

TEST(FlatButtonTest, FrameShowsOnlyWhileHovering)
{
    CFlatButton button;
    button.resize(40, 24);
    const QPalette pal = button.palette();
    EXPECT_EQ(TopLeft(button), pal.color(QPalette::Button));
    button.OnMouseMove();
    EXPECT_TRUE(button.IsHovering());
    EXPECT_EQ(TopLeft(button), QColor(pal.color(QPalette::Light).rgb()));
    EXPECT_EQ(BottomRight(button), QColor(pal.color(QPalette::Shadow).rgb()));
    // The cursor is nowhere near the button (never shown): the next tick ends hovering.
    QCursor::setPos(5000, 5000);
    button.OnTimer();
    EXPECT_FALSE(button.IsHovering());
    EXPECT_EQ(TopLeft(button), pal.color(QPalette::Button));
}

TEST(FlatButtonTest, CheckedToggleStaysSunken)
{
    CFlatToggleButton toggle;
    toggle.resize(24, 24);
    toggle.m_bChecked = true;
    const QPalette pal = toggle.palette();
    EXPECT_EQ(TopLeft(toggle), QColor(pal.color(QPalette::Shadow).rgb()));
    toggle.OnMouseMove();
    EXPECT_EQ(TopLeft(toggle), QColor(pal.color(QPalette::Shadow).rgb()));
    EXPECT_EQ(BottomRight(toggle), QColor(pal.color(QPalette::Light).rgb()));
    toggle.m_bChecked = false;
    EXPECT_EQ(TopLeft(toggle), QColor(pal.color(QPalette::Light).rgb()));
}

TEST(FlatButtonTest, DisabledCaptionIsGrey)
{
    CFlatButton button;
    button.setText("#A");
    button.resize(60, 30);
    button.setEnabled(false);
    const QColor grey = button.palette().color(QPalette::Disabled, QPalette::WindowText);
    QImage image = button.grab().toImage();
    bool found = false;
    for (int y = 4; y < 26 && !found; ++y)
        for (int x = 4; x < 56 && !found; ++x)
            found = image.pixelColor(x, y) == grey;
    EXPECT_TRUE(found);
}

TEST(FlatButtonTest, BitmapFillsTheFaceLessFourPixels)
{
    CFlatToggleButton button;
    button.m_nBitmapID = IDB_ALIGN_LEFT;
    button.resize(40, 40);
    QImage image = button.grab().toImage();
    const QColor window = button.palette().color(QPalette::Base);
    const QColor face = button.palette().color(QPalette::Button);
    EXPECT_EQ(image.pixelColor(4, 4), window);    // the bitmap's white ground, in the window colour
    EXPECT_EQ(image.pixelColor(35, 35), window);
    EXPECT_EQ(image.pixelColor(3, 20), face);
    EXPECT_EQ(image.pixelColor(36, 20), face);
    // Its first text line (bitmap row 3, from x 2) lands stretched at twice the size.
    EXPECT_EQ(image.pixelColor(4 + 2 * 2 + 1, 4 + 2 * 3), QColor(0, 0, 0));
    EXPECT_TRUE(CFlatButton::LoadBitmap(4711).isNull());
}
