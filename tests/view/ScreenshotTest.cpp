// Pictures of a laid-out diagram, the navigator and the view's cursors for a person to judge:
// written only when QUARNEL_SCREENSHOT_DIR names a folder (`make screenshots`), as NAME.png at
// scale 1 and NAME@2x.png at scale 2.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "framework/CQtTextMetrics.h"
#include "support/WidgetLooks.h"
#include "view/CNavigatorWnd.h"
#include "view/QN_ViewCursors.h"
#include "ViewFixture.h"

namespace {
// About 30 strata in layers, each later than one or two of the layer below, some
// contemporary pairs: enough for bend nodes, groups and crossings after Generate.
void BuildDiagram(ViewFixture& f)
{
    std::vector<QNCStratum*> strata;
    f.doc->SetExtent(120, 15);
    for (int i = 0; i < 30; ++i) {
        std::string label = "Context " + std::to_string(100 + i);
        strata.push_back(f.Stratum(i / 5, 1 + (i % 5) * 18, label));
    }
    for (int i = 5; i < 30; ++i) {
        f.doc->CreateRelation(QN_REL_LATER, strata[i - 5], strata[i]);
        if (i % 3 == 0)
            f.doc->CreateRelation(QN_REL_LATER, strata[i - 4], strata[i]);
        if (i % 7 == 0 && i + 1 < 30)
            f.doc->CreateRelation(QN_REL_CONTEMPORARY, strata[i], strata[i + 1]);
    }
    f.doc->CreateRelation(QN_REL_EARLIER, strata[29], strata[2]);
}
}  // namespace

struct Screenshots : ViewFixture
{
    CQtTextMetrics qtMetrics;
    void SetUp() override
    {
        ViewFixture::SetUp();
        CTextMetricsSource::SetDefault(&qtMetrics);  // real fonts for real pictures
        view->RecalcMetrics();
    }
};

TEST_F(Screenshots, WriteDiagramPictures)
{
    if (widget_looks::ScreenshotDir().isEmpty())
        GTEST_SKIP() << "QUARNEL_SCREENSHOT_DIR not set";
    BuildDiagram(*this);
    view->resize(1000, 700);
    view->OnCmdMsg(32790 /* Generate */, CN_COMMAND, nullptr);
    auto save = [](QWidget* w, const char* name) { widget_looks::SaveScreenshot(w, QString::fromLatin1(name)); };
    if (!doc->m_lstNodes.empty())
        view->SetSelection(doc->m_lstNodes.front());
    view->SetShowGrid(false);
    save(view.get(), "plain");
    view->SetShowGrid(true);
    save(view.get(), "grid");
    view->SetShowGrid(false);
    view->SetOrthogonal(true);
    save(view.get(), "orthogonal");
    view->SetOrthogonal(false);
    for (int i = 0; i < 4; ++i)
        view->OnViewZoomIn();
    save(view.get(), "zoomed");
    for (int i = 0; i < 8; ++i)
        view->OnViewZoomOut();
    ASSERT_TRUE(view->ShowNavigator());
    view->OnScroll(0xFF00u | SB_PAGERIGHT, 0, true);
    save(view->GetNavigator(), "navigator");
    save(view.get(), "zoomed-out");
}

// Every cursor of the view at the screen's scale, on a light and on a dark ground, each with a
// red dot where its hot spot is.
TEST_F(Screenshots, WriteCursorPictures)
{
    if (widget_looks::ScreenshotDir().isEmpty())
        GTEST_SKIP() << "QUARNEL_SCREENSHOT_DIR not set";
    const QN_ViewCursor kinds[] = {QN_ViewCursor::AddStratum,  QN_ViewCursor::DummyDrag,    QN_ViewCursor::Refused,
                                   QN_ViewCursor::StratumDrag, QN_ViewCursor::FirstStratum, QN_ViewCursor::SecondStratum,
                                   QN_ViewCursor::NavigatorHand};
    const int cell = QN_CursorSize + 16;
    QWidget sheet;
    sheet.setFixedSize(cell * int(std::size(kinds)), cell * 2);
    QPixmap picture(sheet.size() * sheet.devicePixelRatio());
    picture.setDevicePixelRatio(sheet.devicePixelRatio());
    {
        QPainter p(&picture);
        for (int row = 0; row < 2; ++row) {
            p.fillRect(QRect(0, row * cell, sheet.width(), cell), row ? QColor(40, 40, 40) : QColor(230, 230, 230));
            for (size_t i = 0; i < std::size(kinds); ++i) {
                const QPoint origin(int(i) * cell + 8, row * cell + 8);
                const QCursor& cursor = QN_GetViewCursor(kinds[i]);
                p.drawPixmap(origin, cursor.pixmap());
                p.fillRect(QRectF(origin + cursor.hotSpot(), QSizeF(1, 1)), Qt::red);
            }
        }
    }
    QPalette palette;
    palette.setBrush(QPalette::Window, QBrush(picture));
    sheet.setPalette(palette);
    sheet.setAutoFillBackground(true);
    widget_looks::SaveScreenshot(&sheet, QStringLiteral("cursors"));
}
