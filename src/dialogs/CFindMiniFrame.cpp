/*
 * Builds the Find tool window and turns a close request into a hide. CreateFor parents the frame
 * to the main window first, then OnCreate fills it with the dialog; if that fails, the frame is
 * deleted and the caller gets null.
 */
#include "dialogs/CFindMiniFrame.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "app/CMainFrame.h"
#include "dialogs/CFindDialog.h"
#include "framework/Cp1252.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

CFindMiniFrame::CFindMiniFrame() = default;

int CFindMiniFrame::OnCreate()
{
    auto* dialog = new CFindDialog;
    if (!dialog->Create(this)) {
        delete dialog;
        return -1;
    }
    // Set only once Create has succeeded, so m_pDialog does not point at the dialog deleted above.
    m_pDialog = dialog;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
    // Focus given to the frame goes on to the dialog.
    setFocusProxy(dialog);
    setFixedSize(dialog->sizeHint());
    return 0;
}

QWidget* CFindMiniFrame::CreateFor(CMainFrame* pMainFrame)
{
    auto* frame = new CFindMiniFrame;
    frame->setParent(pMainFrame, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    frame->setWindowTitle(QN_FromCp1252(QN_LoadString(IDS_FIND_CAPTION)));
    if (frame->OnCreate() != 0) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void CFindMiniFrame::closeEvent(QCloseEvent* pEvent)
{
    // Closing only hides: the texts of the last search stay.
    pEvent->ignore();
    if (auto* main = dynamic_cast<CMainFrame*>(parentWidget()))
        main->HideFindWindow();
    else
        hide();
}
