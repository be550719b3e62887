// Top-level windows fitted into the free area of their screen (the offscreen test screen is
// 800 x 600 pixels).
#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "framework/QN_ScreenFit.h"

// A window's rectangle (the frame's corner, the window's size) fitted to a screen's available
// area, with room for a frame of 4 pixels and a caption of 20.
TEST(ScreenFit, TheRectangleIsFittedToTheAvailableArea)
{
    const QMargins frame(4, 20, 4, 4);
    struct Case
    {
        const char* what;
        QRect rect, area, fitted;
    };
    const Case cases[] = {
        {"the default on a large screen stays", {10, 10, 790, 590}, {0, 0, 1920, 1080}, {10, 10, 790, 590}},
        // A screen of 1600 x 1000 pixels at scale 2.
        {"the default at scale 2", {10, 10, 790, 590}, {0, 0, 800, 500}, {2, 0, 790, 476}},
        {"sticks out right and below", {1500, 900, 800, 600}, {0, 0, 1920, 1080}, {1112, 456, 800, 600}},
        {"larger than the screen", {-50, -50, 3000, 2000}, {0, 0, 1920, 1080}, {0, 0, 1912, 1056}},
        {"on a second screen below a panel", {1930, 0, 600, 400}, {1920, 32, 1280, 992}, {1930, 32, 600, 400}},
        {"left of the area", {-300, 100, 600, 400}, {0, 0, 1920, 1080}, {0, 100, 600, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QN_FitToArea(c.rect, c.area, frame), c.fitted) << c.what;
}

namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Whether the window, caption and borders included, lies on the free area once it shows.
::testing::AssertionResult ShowsWithin(QWidget& window)
{
    window.show();
    QApplication::processEvents();
    const QRect frame = window.frameGeometry();
    if (Available().contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame at " << frame.x() << "," << frame.y() << " of " << frame.width()
                                         << " x " << frame.height();
}

}  // namespace

// A window that the program does not place is left to the desktop, unless it only just fits.
TEST(ScreenFit, AWindowTallerThanTheScreenGetsShorterAndIsCentred)
{
    QWidget window(nullptr, Qt::Window);
    window.resize(640, 1120);
    QN_FitToScreen(&window);
    const QMargins frame = QN_FrameMargins(&window);
    EXPECT_EQ(window.width(), 640);
    EXPECT_EQ(window.height(), Available().height() - frame.top() - frame.bottom());
    EXPECT_TRUE(window.testAttribute(Qt::WA_Moved));
    const int outerWidth = window.width() + frame.left() + frame.right();
    EXPECT_NEAR(window.pos().x() + outerWidth / 2, Available().center().x(), 1);
    EXPECT_EQ(window.pos().y(), Available().top());
    EXPECT_TRUE(ShowsWithin(window));

    QWidget fits(nullptr, Qt::Window);
    fits.resize(300, 200);
    QN_FitToScreen(&fits);
    EXPECT_EQ(fits.size(), QSize(300, 200));
    EXPECT_FALSE(fits.testAttribute(Qt::WA_Moved));
}

TEST(ScreenFit, APlacedWindowIsMovedInWhereItSticksOut)
{
    struct Case
    {
        const char* what;
        QRect rect;
        QSize minimum;
    };
    const Case cases[] = {
        {"below and right", {500, 400, 400, 300}, {0, 0}},
        {"above and left, larger than the screen", {-100, -100, 2000, 2000}, {0, 0}},
        {"a minimum size wider than the screen", {300, 100, 900, 200}, {850, 0}},
    };
    for (const Case& c : cases) {
        QWidget window(nullptr, Qt::Window);
        window.setMinimumSize(c.minimum);
        window.resize(c.rect.size());
        window.move(c.rect.topLeft());
        QN_FitToScreen(&window);
        if (c.minimum.width() > Available().width()) {
            // It cannot fit: its left edge is where the screen's is.
            EXPECT_EQ(window.width(), c.minimum.width()) << c.what;
            EXPECT_EQ(window.pos(), QPoint(Available().left(), c.rect.top())) << c.what;
            continue;
        }
        EXPECT_TRUE(ShowsWithin(window)) << c.what;
        // A window that fits is fitted again as it is, with its real frame.
        const QRect shown = window.frameGeometry();
        QN_FitToScreen(&window);
        EXPECT_EQ(window.frameGeometry(), shown) << c.what;
    }
}
