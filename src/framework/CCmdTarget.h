// CCmdTarget: anything that can handle commands — views, document hosts, frames and the
// application. Each class has a command map: a table of entries, each binding a command id
// (or a range of ids) to a command handler or an update handler, with a link to its base
// class's map. The frame routes a command along a fixed chain of targets (the active view, its
// document, the child frame, the application, the main frame) and the first target whose map
// has an entry takes it.
//
// A class declares its map with DECLARE_COMMAND_MAP() and defines it as
//
//     const CCommandMap& CMainFrame::GetThisCommandMap()
//     {
//         static const CCommandMap map{&CMDIFrameWnd::GetThisCommandMap(), "CMainFrame", {
//             CommandHandler(ID_LAYOUT_FIND, &CMainFrame::OnFind),
//             UpdateHandler(ID_LAYOUT_FIND, &CMainFrame::OnUpdateFind),
//         }};
//         return map;
//     }
#pragma once

#include <functional>
#include <vector>

#include "framework/CCmdUI.h"

class CCmdTarget;

// What OnCmdMsg is asked: run the command, run its update handler, or only say whether a
// command handler exists.
enum : int
{
    CN_COMMAND = 0,
    CN_UPDATE_COMMAND_UI = -1,
    CN_COMMAND_PROBE = -2,
};

struct CCommandEntry
{
    unsigned nFirst = 0;
    unsigned nLast = 0;
    std::function<void(CCmdTarget&, unsigned nID)> onCommand;  // empty for an update entry
    std::function<void(CCmdTarget&, CCmdUI*)> onUpdate;        // empty for a command entry
    const char* name = "";
};

struct CCommandMap
{
    const CCommandMap* pBaseMap = nullptr;
    const char* className = "";
    std::vector<CCommandEntry> entries;

    // The entry of this map (bases not included) with a command (or update) handler for the id.
    const CCommandEntry* FindCommand(unsigned nID) const;
    const CCommandEntry* FindUpdate(unsigned nID) const;
    // The same through this map and its bases: the one a target of this class would run.
    const CCommandEntry* LookUpCommand(unsigned nID) const;
    const CCommandEntry* LookUpUpdate(unsigned nID) const;
};

template <class T>
CCommandEntry CommandHandler(unsigned nID, void (T::*pfn)(), const char* name = "")
{
    return {nID, nID, [pfn](CCmdTarget& t, unsigned) { (static_cast<T&>(t).*pfn)(); }, {}, name};
}
template <class T>
CCommandEntry CommandRangeHandler(unsigned nFirst, unsigned nLast, void (T::*pfn)(unsigned), const char* name = "")
{
    return {nFirst, nLast, [pfn](CCmdTarget& t, unsigned id) { (static_cast<T&>(t).*pfn)(id); }, {}, name};
}
template <class T>
CCommandEntry UpdateHandler(unsigned nID, void (T::*pfn)(CCmdUI*), const char* name = "")
{
    return {nID, nID, {}, [pfn](CCmdTarget& t, CCmdUI* ui) { (static_cast<T&>(t).*pfn)(ui); }, name};
}
template <class T>
CCommandEntry UpdateRangeHandler(unsigned nFirst, unsigned nLast, void (T::*pfn)(CCmdUI*), const char* name = "")
{
    return {nFirst, nLast, {}, [pfn](CCmdTarget& t, CCmdUI* ui) { (static_cast<T&>(t).*pfn)(ui); }, name};
}

#define DECLARE_COMMAND_MAP()                       \
public:                                             \
    static const CCommandMap& GetThisCommandMap();  \
    const CCommandMap* GetCommandMap() const override { return &GetThisCommandMap(); }

class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // Looks the id up in this object's command map (and its bases'). CN_COMMAND runs the
    // command handler, CN_UPDATE_COMMAND_UI the update handler with pCmdUI, CN_COMMAND_PROBE
    // runs nothing. True when an entry of that kind was found.
    virtual bool OnCmdMsg(unsigned nID, int nCode, CCmdUI* pCmdUI);

    static const CCommandMap& GetThisCommandMap();
    virtual const CCommandMap* GetCommandMap() const { return &GetThisCommandMap(); }
};
