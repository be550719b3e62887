// Printing a diagram: the page grid, the tiles and origins of each page, headers and footers,
// and a real job printed to PDF.
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "framework/CDocumentHost.h"
#include "model/CQuarnelDoc.h"
#include "printing/CPrintInfo.h"
#include "model/CPrintPageInfo.h"
#include "printing/QN_PageGrid.h"
#include "framework/CPrinterDC.h"
#include "support/FakeTextMetrics.h"
#include "view/QN_PrintJob.h"
#include "support/FakeUserInterface.h"
#include "view/CQuarnelView.h"

namespace {

// A printer page that keeps the texts drawn (with their device position) and the window origin
// at the time the diagram is drawn.
class RecordingPrinterDC : public CMeasureDC
{
public:
    explicit RecordingPrinterDC(const CDeviceCaps& caps) : CMeasureDC(caps) { SetPrinting(true); }
    bool ExtTextOut(int32_t x, int32_t y, unsigned, const CRect*, std::string_view text) override
    {
        texts.emplace_back(text);
        textPoints.push_back(LPtoDP(CPoint(x, y)));
        return true;
    }
    void IntersectClipRect(const CRect& r) override
    {
        clip = r;
        origin = GetWindowOrg();
    }
    std::vector<std::string> texts;
    std::vector<CPoint> textPoints;
    CRect clip;
    CPoint origin;
};

// 8.5 x 11 inches at 100 dpi, with a quarter-inch border the printer cannot print on.
CDeviceCaps Letter100(int border = 0)
{
    CDeviceCaps caps;
    caps.dpiX = caps.dpiY = 100;
    caps.physicalWidth = 850;
    caps.physicalHeight = 1100;
    caps.physicalOffsetX = caps.physicalOffsetY = border;
    caps.horzRes = 850 - 2 * border;
    caps.vertRes = 1100 - 2 * border;
    return caps;
}

struct PrintFixture : ::testing::Test
{
    FakeTextMetrics metrics;
    CTextMetricsSource* previousMetrics = nullptr;
    FakeUserInterface ui;
    std::unique_ptr<CDocumentHost> host;
    CQuarnelDoc* doc = nullptr;
    std::unique_ptr<CQuarnelView> view;

    void SetUp() override
    {
        previousMetrics = CTextMetricsSource::SetDefault(&metrics);
        host = std::make_unique<CDocumentHost>(std::make_unique<CQuarnelDoc>(), nullptr);
        doc = static_cast<CQuarnelDoc*>(host->GetDocument());
        doc->InitNewDiagram();
        view = std::make_unique<CQuarnelView>();
        view->resize(400, 300);
        host->AddView(view.get());
        view->OnInitialUpdate();
        CPrintPageInfo& setup = doc->m_PageInfo;
        setup.SetMargins(1, 1, 1, 1, 0x0F, MEASURE_INCH);
        setup.SetIndents(0.5, 0.5, 0x30, MEASURE_INCH);
        setup.m_strHeader = "File &f";
        setup.m_strFooter = "page &p of &n";
        setup.m_nLayoutAlign = 0;
    }
    void TearDown() override
    {
        view.reset();
        host.reset();
        CTextMetricsSource::SetDefault(previousMetrics);
    }
    // A stratum whose right end reaches x logical units, on the level.
    void StratumReaching(int level, int32_t x)
    {
        int cell = view->GetCellWidth();
        int cells = x / cell;
        std::string label(std::max(1, cells - 4 - 1), 'a');
        ASSERT_NE(doc->CreateStratum(QN_Place{level, 1}, QN_TEXT_LABEL, label, std::string(), true), nullptr);
        view->RecalcBands(doc->m_nWidth, doc->m_nLevels);
    }
};

}  // namespace

TEST(PageGridTest, CountsColumnsAndRowsFromTheOrigin)
{
    struct Case
    {
        CRect R;
        int32_t W, H;
        int32_t columns, rows;
    };
    const CSize px(10, 10);
    const Case cases[] = {
        {CRect(0, -900, 600, 0), 1000, 1000, 1, 1},        // fits
        {CRect(0, -1100, 2300, 0), 1000, 1000, 3, 2},      // 2.3 x 1.1 pages
        {CRect(0, -1000, 2009, 0), 1000, 1000, 2, 1},      // less than a pixel beyond: no page
        {CRect(0, -1000, 2010, 0), 1000, 1000, 3, 1},      // one pixel beyond
        {CRect(1500, -500, 1800, -100), 1000, 1000, 2, 1}, // nodes from far right still count from 0
        {CRect(), 1000, 1000, 0, 0},                       // no nodes
    };
    for (const Case& c : cases) {
        QN_PageGrid grid = QN_ComputePageGrid(c.R, c.W, c.H, px);
        EXPECT_EQ(grid.columns, c.columns) << c.R.right;
        EXPECT_EQ(grid.rows, c.rows) << c.R.top;
    }
    // Margins that leave no room still give a finite, 16-bit page count.
    QN_PageGrid none = QN_ComputePageGrid(CRect(0, -5000, 5000, 0), -300, 0, px);
    EXPECT_EQ(none.columns, 500);
    EXPECT_EQ(none.PageCount(), 65535u);
}

TEST(PageGridTest, CentringShiftsCentreTheUsedPart)
{
    CRect R(1500, -1700, 1800, -300);
    QN_PageGrid grid = QN_ComputePageGrid(R, 1000, 1000, CSize(1, 1));
    CPoint shift = QN_CenterOffset(R, 1000, 1000, grid);
    EXPECT_EQ(shift.x, (2000 - 300) / 2 - 1500);
    EXPECT_EQ(shift.y, (2000 - 1400) / 2 - 300);
    // The used part then stands in the middle: equal room left and right of it.
    EXPECT_EQ(R.left + shift.x, 2000 - (R.right + shift.x));
    EXPECT_EQ(QN_CenterOffset(CRect(5, -5, 5, -5), 1000, 1000, grid), CPoint(0, 0));
}

TEST_F(PrintFixture, PagesRunRowByRowWithTheirTilesAndFooters)
{
    // 6.5 x 9 inches inside the margins; a diagram 2.3 pages wide and 1.1 pages deep.
    StratumReaching(0, 14950);
    int level = 1;
    for (; level < 200 && -view->GetDiagramRect().top < 9900; ++level) {
        doc->SetExtent(doc->m_nWidth, std::max(doc->m_nLevels, level + 1));
        ASSERT_NE(doc->CreateStratum(QN_Place{level, 1}, QN_TEXT_LABEL, "x" + std::to_string(level), std::string(), true), nullptr);
        view->RecalcBands(doc->m_nWidth, doc->m_nLevels);
    }
    ASSERT_GT(-view->GetDiagramRect().top, 9000);
    ASSERT_LT(-view->GetDiagramRect().top, 18000);
    ASSERT_GT(view->GetDiagramRect().right, 13000);
    ASSERT_LT(view->GetDiagramRect().right, 19500);
    RecordingPrinterDC measure(Letter100());
    CPrintInfo info;
    QN_PreparePrintInfo(*view, info, &measure);
    ASSERT_EQ(info.GetMaxPage(), 6u);

    RecordingPrinterDC begin(Letter100());
    view->PreparePrinterDC(&begin);
    view->OnBeginPrinting(&begin, &info);
    EXPECT_TRUE(view->m_bOutput);
    EXPECT_EQ(view->m_sizePrintable, CSize(6500, 9000));
    EXPECT_EQ(info.m_lpUserData, &doc->m_PageInfo);
    for (unsigned page = 1; page <= 6; ++page) {
        RecordingPrinterDC dc(Letter100());
        view->PreparePrinterDC(&dc);
        info.m_nCurPage = page;
        info.m_rectDraw = CRect(0, 0, 8500, -11000);
        view->OnPrint(&dc, &info);
        int column = int(page - 1) % 3, row = int(page - 1) / 3;
        EXPECT_EQ(dc.origin, CPoint(6500 * column - 1000, 1000 - 9000 * row)) << page;
        EXPECT_EQ(dc.clip, CRect(6500 * column, -9000 * (row + 1), 6500 * (column + 1), -9000 * row)) << page;
        ASSERT_GE(dc.texts.size(), 2u);
        EXPECT_EQ(dc.texts[0], "File " + doc->GetTitle());
        EXPECT_EQ(dc.texts[1], "page " + std::to_string(page) + " of 6");
        // The header's band starts half an inch from the top, inside the left margin.
        EXPECT_EQ(dc.textPoints[0].y, 50);
    }
    view->OnEndPrinting(&begin, &info);
    EXPECT_FALSE(view->m_bOutput);
    EXPECT_EQ(info.m_lpUserData, nullptr);
    EXPECT_FALSE(doc->m_PageInfo.m_hHeaderFont.IsCreated());
}

TEST_F(PrintFixture, MarginsCountFromThePrintableArea)
{
    // A quarter-inch border: 1 inch margins are 0.75 inch from the printable edge; a margin
    // inside the border counts as 0.
    doc->m_PageInfo.SetMargins(1, 0.1, 1, 1, 0x0F, MEASURE_INCH);
    RecordingPrinterDC dc(Letter100(25));
    dc.SetMapMode(MM_HIENGLISH);
    int top, left, bottom, right, header, footer;
    doc->m_PageInfo.GetMargins(&dc, top, left, bottom, right);
    doc->m_PageInfo.GetIndents(&dc, header, footer);
    EXPECT_EQ(top, 750);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 750);
    EXPECT_EQ(header, 250);
    EXPECT_EQ(footer, 250);
}

TEST_F(PrintFixture, HeaderBandAtTheTopMarginWhenTheIndentIsLarger)
{
    doc->m_PageInfo.SetIndents(1.5, 1, 0x30, MEASURE_INCH);  // footer indent equal to the bottom margin: no footer
    RecordingPrinterDC dc(Letter100());
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 850, 1100);
    doc->m_PageInfo.BeginPrinting(&dc, &info, doc);
    doc->m_PageInfo.PrintHeaderFooter(&dc, &info);
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.textPoints[0].y, 100);
    doc->m_PageInfo.EndPrinting(&dc, &info);
}

TEST_F(PrintFixture, EmptyDiagramPrintsOnePage)
{
    RecordingPrinterDC measure(Letter100());
    CPrintInfo info;
    QN_PreparePrintInfo(*view, info, &measure);
    EXPECT_EQ(info.GetMaxPage(), 1u);
}

TEST_F(PrintFixture, PrintsAJobToPdf)
{
    StratumReaching(0, 9000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("diagram.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(300);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25),
                                      QPageLayout::Inch));
    CPrintInfo info;
    QN_PreparePrintInfo(*view, info, nullptr);
    ASSERT_EQ(info.GetMaxPage(), 2u);
    EXPECT_EQ(QN_RunPrintJob(*view, printer, info), 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    int pages = 0;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++pages;
    }
    EXPECT_EQ(pages, 2);
}
