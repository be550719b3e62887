/*
 * Supplies the built-in answers that views get while no other host is installed. One pointer picks
 * the current host: as long as it is null, a static default object answers, so callers get a
 * reference in either case.
 */
#include "view/QN_ViewHost.h"

#include <QApplication>
#include <QPalette>

#include "model/QN_AppDefaults.h"

namespace {
QN_ViewHost g_defaultHost;
QN_ViewHost* g_pHost = nullptr;
}  // namespace

QN_ColorArray QN_ViewHost::DefaultColors()
{
    COLORREF window = RGB(255, 255, 255);
    // Without an application object there is no palette to ask, and the background stays white.
    if (qApp) {
        QColor c = QApplication::palette().color(QPalette::Base);
        window = RGB(c.red(), c.green(), c.blue());
    }
    return {RGB(0, 0, 0),     RGB(0, 0, 0),     RGB(0, 0, 0),       RGB(0, 255, 255),
            RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 0, 255),     RGB(0, 0, 255),
            RGB(128, 128, 128), window,         RGB(192, 192, 192), RGB(255, 0, 255)};
}

QN_ColorArray QN_ViewHost::GetColors() const { return DefaultColors(); }

LOGFONT QN_ViewHost::GetDiagramFont() const
{
    LOGFONT lf{};
    lf.lfHeight = 10;
    lf.lfWeight = 400;
    SetLogFontFaceName(lf, "Arial");
    return lf;
}

bool QN_ViewHost::IsExporting() const { return QN_Defaults().m_bExport; }

QN_ViewHost& QN_GetViewHost() { return g_pHost ? *g_pHost : g_defaultHost; }

// The host is not deleted here; it stays with the caller.
QN_ViewHost* QN_SetViewHost(QN_ViewHost* pHost)
{
    QN_ViewHost* previous = g_pHost;
    g_pHost = pHost;
    return previous;
}
