/*
 * Holds the one process-wide pointer through which the core reaches its user interface; it starts
 * at a silent object, so a call made before any installation still gets an answer.
 */
#include "model/QN_UserInterface.h"

namespace {

class SilentUserInterface final : public QN_UserInterface
{
public:
    int MessageBox(const std::string&, unsigned style, unsigned) override
    {
        // The low four bits carry the button set, the icon bits lie above: MB_YESNO |
        // MB_ICONQUESTION is 0x24, masks to 4 and gives IDNO.
        switch (style & 0x0F) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        default:
            return IDOK;
        }
    }
    int ShowErrorInfo(CQuarnelDoc&) override { return IDOK; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool EditDiagramProperties(CDiagramProperties&) override { return false; }
    bool EditPageSetup(CPrintPageInfo&) override { return false; }
};

SilentUserInterface g_silent;
QN_UserInterface* g_pUI = &g_silent;

}  // namespace

QN_UserInterface& QN_UI() { return *g_pUI; }

QN_UserInterface* QN_SetUI(QN_UserInterface* pUI)
{
    // The silent default is reported as nullptr, so handing the result back to QN_SetUI restores
    // it.
    QN_UserInterface* previous = g_pUI == &g_silent ? nullptr : g_pUI;
    g_pUI = pUI ? pUI : &g_silent;
    return previous;
}
