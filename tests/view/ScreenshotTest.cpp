// Pictures of a laid-out diagram for a person to judge: written only when
// QUARNEL_SCREENSHOT_DIR names a folder (`make screenshots`).
#include <QDir>
#include <QImage>
#include <cstdlib>

#include "framework/CQtTextMetrics.h"
#include "view/CNavigatorWnd.h"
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
    const char* dir = std::getenv("QUARNEL_SCREENSHOT_DIR");
    if (!dir)
        GTEST_SKIP() << "QUARNEL_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    BuildDiagram(*this);
    view->resize(1000, 700);
    view->OnCmdMsg(32790 /* Generate */, CN_COMMAND, nullptr);
    auto save = [&](QWidget* w, const char* name) {
        QImage image = w->grab().toImage();
        ASSERT_FALSE(image.isNull());
        QString path = QString::fromLocal8Bit(dir) + "/" + name;
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    };
    if (!doc->m_lstNodes.empty())
        view->SetSelection(doc->m_lstNodes.front());
    view->SetShowGrid(false);
    save(view.get(), "plain.png");
    view->SetShowGrid(true);
    save(view.get(), "grid.png");
    view->SetShowGrid(false);
    view->SetOrthogonal(true);
    save(view.get(), "orthogonal.png");
    view->SetOrthogonal(false);
    for (int i = 0; i < 4; ++i)
        view->OnViewZoomIn();
    save(view.get(), "zoomed.png");
    for (int i = 0; i < 8; ++i)
        view->OnViewZoomOut();
    ASSERT_TRUE(view->ShowNavigator());
    view->OnScroll(0xFF00u | SB_PAGERIGHT, 0, true);
    save(view->GetNavigator(), "navigator.png");
    save(view.get(), "zoomed-out.png");
}
