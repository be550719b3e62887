/*
 * Carries a page setup into two pages and back through one two-way method, ExchangeData. DoModal
 * loads the pages and records what an untouched store would write, all before the modal loop. OnOK
 * validates, stores and compares with that record; OnCmdMsg goes through OnOK and queues its
 * command only on success. The sheet owns the pages but only borrows the page setup, and with a
 * null one it still opens and closes, exchanging nothing.
 */
#include "printing/qt/CPrintPageInfoSetupSheet.h"

#include <QMetaObject>
#include <QPointer>
#include <QCoreApplication>
#include <utility>

#include "framework/CDocumentHost.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWinApp.h"
#include "model/CDocument.h"
#include "model/CPrintPageInfo.h"
#include "model/QN_Measure.h"
#include "printing/qt/CHeaderFooterPreview.h"
#include "printing/qt/CPrintHeaderFooterPage.h"
#include "printing/qt/CPrintMarginsPage.h"
#include "resources/QN_ResourceIds.h"

std::function<void(unsigned)> CPrintPageInfoSetupSheet::s_postCommand;

CPrintPageInfoSetupSheet::CPrintPageInfoSetupSheet(unsigned nIDCaption, CPrintPageInfo* pPageInfo, QWidget* pParent,
                                                   int iSelectPage)
    : CExPropertySheet(nIDCaption, pParent, iSelectPage), m_pPageInfo(pPageInfo)
{
    // In a constructor a virtual call stops at this class, so a derived class's CreatePages or
    // page factories are not reached from here.
    CreatePages();
}

CPrintPageInfoSetupSheet::CPrintPageInfoSetupSheet(const QString& caption, CPrintPageInfo* pPageInfo, QWidget* pParent,
                                                   int iSelectPage)
    : CExPropertySheet(caption, pParent, iSelectPage), m_pPageInfo(pPageInfo)
{
    CreatePages();
}

CPrintPageInfoSetupSheet::~CPrintPageInfoSetupSheet()
{
    // Both pages go while the base sheet, which was handed their raw pointers, still exists; the
    // resets put Margins first, where member destruction would take it last.
    m_pMarginsPage.reset();
    m_pHeaderFooterPage.reset();
}

CPrintMarginsPage* CPrintPageInfoSetupSheet::CreateMarginsPage() { return new CPrintMarginsPage; }
CPrintHeaderFooterPage* CPrintPageInfoSetupSheet::CreateHeaderFooterPage() { return new CPrintHeaderFooterPage; }

void CPrintPageInfoSetupSheet::CreatePages()
{
    m_pMarginsPage.reset(CreateMarginsPage());
    m_pHeaderFooterPage.reset(CreateHeaderFooterPage());
    AddPage(m_pMarginsPage.get());
    AddPage(m_pHeaderFooterPage.get());
    connect(m_pMarginsPage.get(), &CPrintMarginsPage::sheetCommand, this, &CPrintPageInfoSetupSheet::OnCmdMsg);
    connect(m_pHeaderFooterPage.get(), &CPrintHeaderFooterPage::sheetCommand, this, &CPrintPageInfoSetupSheet::OnCmdMsg);
    m_dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    // &F shows the title of the main frame's active diagram.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        if (CDocumentHost* host = app->m_pMainWnd->GetActiveDocument(); host && host->GetDocument())
            m_pHeaderFooterPage->m_strDocumentTitle = host->GetDocument()->GetTitle();
}

void CPrintPageInfoSetupSheet::ExchangeData(bool bSave)
{
    if (!m_pPageInfo)
        return;
    CPrintPageInfo& info = *m_pPageInfo;
    CPrintMarginsPage& m = *m_pMarginsPage;
    CPrintHeaderFooterPage& hf = *m_pHeaderFooterPage;
    if (bSave) {
        info.m_nLayoutAlign = m.GetAlignment() & 0xF;
        info.SetMargins(m.m_dTop, m.m_dLeft, m.m_dBottom, m.m_dRight, 0x0F, MEASURE_CM);
        info.SetIndents(m.m_dHeader, m.m_dFooter, 0x30, MEASURE_CM);
        info.m_strHeader = hf.m_strHeader;
        info.m_strFooter = hf.m_strFooter;
        info.m_nHeaderAlign = hf.GetHeaderAlignment() & 3;
        info.m_nFooterAlign = hf.GetFooterAlignment() & 3;
        hf.m_wndHeaderPreview->GetLogFont(&info.m_lfHeader);
        hf.m_wndFooterPreview->GetLogFont(&info.m_lfFooter);
        return;
    }
    m.SetAlignment(info.m_nLayoutAlign & 0xF);
    int top, left, bottom, right, header, footer;
    info.GetMargins(top, left, bottom, right);
    info.GetIndents(header, footer);
    auto cm = [](int twips) {
        double value = 0;
        MeasureToUnits(MakeMeasure(static_cast<uint32_t>(twips), MEASURE_CM), &value, MEASURE_CM);
        return value;
    };
    m.m_dTop = cm(top);
    m.m_dLeft = cm(left);
    m.m_dRight = cm(right);
    m.m_dBottom = cm(bottom);
    m.m_dHeader = cm(header);
    m.m_dFooter = cm(footer);
    hf.m_strHeader = info.m_strHeader;
    hf.m_strFooter = info.m_strFooter;
    hf.SetHeaderAlignment(info.m_nHeaderAlign & 3);
    hf.SetFooterAlignment(info.m_nFooterAlign & 3);
    // Loading runs before the base DoModal, so the preview controls must exist as soon as the
    // pages are constructed.
    hf.m_wndHeaderPreview->SetLogFont(info.m_lfHeader);
    hf.m_wndFooterPreview->SetLogFont(info.m_lfFooter);
}

int CPrintPageInfoSetupSheet::DoModal()
{
    ExchangeData(false);
    if (m_pPageInfo) {
        // Loading and storing can alter values by themselves: lengths pass through centimetres and
        // alignments are masked, so a layout alignment of 0x12 reaches the page as 2. Storing into
        // a copy gives the baseline that same round trip; otherwise OK on untouched pages could
        // count as a change. The real pointer must be back before the copy dies with this block.
        CPrintPageInfo untouched(*m_pPageInfo);
        CPrintPageInfo* edited = std::exchange(m_pPageInfo, &untouched);
        ExchangeData(true);
        m_pPageInfo = edited;
        m_baseline.Take(untouched);
    }
    return CExPropertySheet::DoModal();
}

bool CPrintPageInfoSetupSheet::OnOK()
{
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive())
        return false;
    ExchangeData(true);
    if (m_pPageInfo)
        m_baseline.MarkIfChanged(*m_pPageInfo);
    if (active)
        active->OnOK();
    // Named with its class because this class's accept() calls OnOK, which would recurse without
    // end.
    QDialog::accept();
    return true;
}

bool CPrintPageInfoSetupSheet::OnCmdMsg(unsigned nID)
{
    if (nID != ID_FILE_PRINT && nID != ID_FILE_PRINT_PREVIEW)
        return false;
    // A refused page still counts as handled; the sheet stays and nothing is posted.
    if (!OnOK())
        return true;
    // Posted: the command runs once the sheet's modal loop has ended.
    if (s_postCommand) {
        // With qApp as receiver the queued call outlives the sheet, and the lambda's own copy is
        // unaffected if s_postCommand is replaced meanwhile.
        std::function<void(unsigned)> post = s_postCommand;
        QMetaObject::invokeMethod(qApp, [post, nID] { post(nID); }, Qt::QueuedConnection);
        return true;
    }
    // The main window is looked up when the call runs, not captured now.
    QMetaObject::invokeMethod(qApp, [nID] {
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
            app->m_pMainWnd->ExecuteCommand(nID);
    }, Qt::QueuedConnection);
    return true;
}
