// CToolBar: the main window's toolbar, built from the toolbar table of the resources: one
// button per command (the frame's action for the id), gaps as separators. The button images
// come from a function the program passes; without one the buttons show their names. In the
// help mode (Shift+F1) a click on a button opens the command's help topic.
#pragma once

#include <QIcon>
#include <QToolBar>
#include <functional>

class CMDIFrameWnd;

class CToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit CToolBar(CMDIFrameWnd* pFrame);

    using ImageSource = std::function<QIcon(unsigned nID, const char* name)>;
    // The buttons of toolbar resource nIDResource; false when there is no such resource.
    bool LoadToolBar(unsigned nIDResource, const ImageSource& images = {});
    // The command ids of the buttons in order, 0 for a gap.
    const std::vector<unsigned>& GetButtonIds() const { return m_ids; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CMDIFrameWnd* m_pFrame;
    std::vector<unsigned> m_ids;
};
