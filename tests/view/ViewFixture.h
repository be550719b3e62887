// A diagram view on a fresh document, under the offscreen platform, with fixed text metrics
// (cells and rows do not depend on the installed fonts) and a recording user interface.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "framework/CDocumentHost.h"
#include "model/CQuarnelDoc.h"
#include "support/FakeTextMetrics.h"
#include "support/FakeUserInterface.h"
#include "view/CQuarnelView.h"

QApplication& TestApp();

struct ViewFixture : ::testing::Test
{
    FakeTextMetrics metrics;
    CTextMetricsSource* previousMetrics = nullptr;
    FakeUserInterface ui;
    std::unique_ptr<CDocumentHost> host;
    CQuarnelDoc* doc = nullptr;
    std::unique_ptr<CQuarnelView> view;

    void SetUp() override
    {
        TestApp();
        previousMetrics = CTextMetricsSource::SetDefault(&metrics);
        host = std::make_unique<CDocumentHost>(std::make_unique<CQuarnelDoc>(), nullptr);
        doc = static_cast<CQuarnelDoc*>(host->GetDocument());
        doc->InitNewDiagram();
        view = MakeView();
    }
    void TearDown() override
    {
        view.reset();
        host.reset();
        CTextMetricsSource::SetDefault(previousMetrics);
    }
    std::unique_ptr<CQuarnelView> MakeView()
    {
        auto v = std::make_unique<CQuarnelView>();
        v->resize(640, 480);
        host->AddView(v.get());
        v->OnInitialUpdate();
        v->show();
        return v;
    }
    QNCStratum* Stratum(int level, int position, const std::string& label)
    {
        return doc->CreateStratum(QN_Place{level, position}, QN_TEXT_LABEL, label, std::string(), true);
    }
    // The client point of a logical point.
    QPoint Client(CPoint logical) const
    {
        CPoint p = view->LogicalToClient(logical);
        return QPoint(p.x, p.y);
    }
    // The client point at the middle of a node's rectangle.
    QPoint Centre(const QNCObject* node) const
    {
        CRect r = view->GetElementRect(node);
        return Client(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
};
