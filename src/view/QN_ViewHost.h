// What the diagram views need of the application around them: the diagram colours and font,
// the initial display toggles, the export flag, the status bar's level and position pane, and
// the element dialogs. The application installs its own at start-up; until then (and in tests)
// a default stands in with the built-in colours, Arial 10 points and no dialogs.
#pragma once

#include <array>

#include "platform/GdiTypes.h"
#include "platform/LOGFONT.h"

class CQuarnelDoc;
class QNCStratum;
class QNCComposite;
class QNCConRelation;
class QWidget;

// Indexes of the twelve diagram colours.
enum : int
{
    QN_COLOR_STRATUM = 0,
    QN_COLOR_SEL_STRATUM = 1,
    QN_COLOR_LABEL = 2,
    QN_COLOR_SEL_LABEL = 3,
    QN_COLOR_RELATION = 4,
    QN_COLOR_SEL_RELATION = 5,
    QN_COLOR_CONTEMPORARY = 6,
    QN_COLOR_SEL_CONTEMPORARY = 7,
    QN_COLOR_GRID = 8,
    QN_COLOR_BACKGROUND = 9,
    QN_COLOR_STRATUM_BK = 10,
    QN_COLOR_SEL_STRATUM_BK = 11,
    QN_COLOR_COUNT = 12,
};

using QN_ColorArray = std::array<COLORREF, QN_COLOR_COUNT>;

class QN_ViewHost
{
public:
    virtual ~QN_ViewHost() = default;

    virtual QN_ColorArray GetColors() const;
    // The diagram font; its height is the size in points (the sign is ignored).
    virtual LOGFONT GetDiagramFont() const;
    virtual bool GetShowGrid() const { return true; }
    virtual bool GetShowRelationDirection() const { return true; }
    // The picture export is drawing (the whole diagram rectangle is drawn).
    virtual bool IsExporting() const;
    // The status bar's "Level : %lu  Position : %lu" pane.
    virtual void SetLevelPositionText(int nLevel, int nPosition) { m_nLastLevel = nLevel; m_nLastPosition = nPosition; }

    // The element dialogs, modal over the view; false when none could be shown.
    virtual bool ShowStratumInfo(QWidget*, CQuarnelDoc&, QNCStratum*) { return false; }
    virtual bool ShowEqualStrata(QWidget*, CQuarnelDoc&, QNCComposite*) { return false; }
    virtual bool ShowConRelation(QWidget*, CQuarnelDoc&, QNCConRelation*) { return false; }
    virtual bool ShowCreateRelation(QWidget*, CQuarnelDoc&, QNCStratum* /*preselected*/) { return false; }

    // The built-in colours of a new installation.
    static QN_ColorArray DefaultColors();

    int m_nLastLevel = -1;
    int m_nLastPosition = -1;
};

// The installed host (never null: the default stands in).
QN_ViewHost& QN_GetViewHost();
// Installs pHost (nullptr restores the default); returns the previous one.
QN_ViewHost* QN_SetViewHost(QN_ViewHost* pHost);
