// A diagram view on a fresh document under the offscreen platform, with fixed text metrics, a
// recording user interface, a fake file dialog and a temporary folder for the exported files.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CDC.h"
#include "framework/CDocumentHost.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "support/FakeImportExportUI.h"
#include "support/FakeTextMetrics.h"
#include "support/FakeUserInterface.h"
#include "view/CQuarnelView.h"
#include "view/QN_ViewHost.h"

QApplication& TestApp();

// The built-in colours with a background of its own, so that the fill can be told apart.
class TintedViewHost : public QN_ViewHost
{
public:
    static constexpr COLORREF kBackground = RGB(250, 240, 200);
    QN_ColorArray GetColors() const override
    {
        QN_ColorArray colors = DefaultColors();
        colors[QN_COLOR_BACKGROUND] = kBackground;
        return colors;
    }
};

struct ExportFixture : ::testing::Test
{
    FakeTextMetrics metrics;
    CTextMetricsSource* previousMetrics = nullptr;
    TintedViewHost viewHost;
    QN_ViewHost* previousHost = nullptr;
    FakeUserInterface ui;
    FakeImportExportUI files;
    std::unique_ptr<CDocumentHost> host;
    CQuarnelDoc* doc = nullptr;
    std::unique_ptr<CQuarnelView> view;
    std::string dir;

    void SetUp() override
    {
        TestApp();
        previousMetrics = CTextMetricsSource::SetDefault(&metrics);
        previousHost = QN_SetViewHost(&viewHost);
        host = std::make_unique<CDocumentHost>(std::make_unique<CQuarnelDoc>(), nullptr);
        doc = static_cast<CQuarnelDoc*>(host->GetDocument());
        doc->InitNewDiagram();
        doc->SetTitle("Site 12.qn");
        view = std::make_unique<CQuarnelView>();
        view->resize(640, 480);
        host->AddView(view.get());
        view->OnInitialUpdate();
        view->show();
        char name[] = "/tmp/quarnel-export-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        view.reset();
        host.reset();
        CTextMetricsSource::SetDefault(previousMetrics);
        QN_SetViewHost(previousHost);
        QN_Defaults().m_bExport = false;
        std::system(("chmod -R u+w '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'").c_str());
    }
    QNCStratum* Stratum(int level, int position, const std::string& label)
    {
        return doc->CreateStratum(QN_Place{level, position}, QN_TEXT_LABEL, label, std::string(), true);
    }
    // Three strata on three levels, the upper two related.
    void SmallDiagram()
    {
        QNCStratum* a = Stratum(1, 2, "Wall");
        QNCStratum* b = Stratum(2, 4, "Floor");
        Stratum(3, 1, "Pit fill");
        doc->CreateRelation(QN_REL_LATER, a, b);
        view->OnUpdate(nullptr, 0, nullptr);
    }
    // The dialog chooses this file name and type.
    void Choose(const std::string& name, int nFilterIndex)
    {
        files.m_strPath = dir + "/" + name;
        files.m_nFilterIndex = nFilterIndex;
    }
    static std::vector<uint8_t> Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
};
