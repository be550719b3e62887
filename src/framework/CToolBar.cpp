#include "framework/CToolBar.h"

#include <QAction>
#include <QEvent>
#include <QWhatsThis>

#include "framework/CHelpService.h"
#include "framework/CMDIFrameWnd.h"
#include "resources/QN_Menus.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

CToolBar::CToolBar(CMDIFrameWnd* pFrame) : QToolBar(pFrame), m_pFrame(pFrame)
{
    setObjectName(QStringLiteral("ToolBar"));  // the name its saved state is found by
    setMovable(true);
    setFloatable(true);
}

bool CToolBar::LoadToolBar(unsigned nIDResource, const ImageSource& images)
{
    if (nIDResource != IDR_MAINFRAME)
        return false;
    clear();
    // Emptied together with the actions, so that loading again does not list the ids twice.
    m_ids.clear();
    for (const QN_ToolbarButton& button : QN_ToolbarButtons()) {
        m_ids.push_back(button.id);
        if (button.id == 0) {
            addSeparator();
            continue;
        }
        QAction* action = m_pFrame->GetCommandAction(button.id);
        if (images) {
            QIcon icon = images(button.id, button.name);
            if (!icon.isNull())
                action->setIcon(icon);
        }
        // A command without a prompt of its own is named by its button.
        if (QN_CommandTip(button.id).empty()) {
            action->setToolTip(QString::fromLatin1(button.name));
            action->setIconText(QString::fromLatin1(button.name));
        }
        addAction(action);
        if (QWidget* tool = widgetForAction(action)) {
            tool->setProperty("commandId", button.id);
            // Help events go to the button under the mouse, not to the bar, so each button is
            // filtered.
            tool->installEventFilter(this);
        }
    }
    return !m_ids.empty();
}

bool CToolBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::QueryWhatsThis || pEvent->type() == QEvent::WhatsThis) {
        unsigned id = pWatched->property("commandId").toUInt();
        if (id != 0) {
            if (pEvent->type() == QEvent::WhatsThis) {
                // One click, one topic: the help mode ends before the topic opens, so that
                // the next click works again (and a box about a missing page takes clicks).
                QWhatsThis::leaveWhatsThisMode();
                CHelpService::Get().WinHelp(this, HELP_CONTEXT, QN_CommandHelpId(id));
            }
            pEvent->accept();
            return true;
        }
    }
    return QToolBar::eventFilter(pWatched, pEvent);
}
