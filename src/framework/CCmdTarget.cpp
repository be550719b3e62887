/*
 * Resolves command ids through tables linked from derived class to base, then runs the handler
 * found. Each map is searched in full before its base, so a derived entry wins, and within one map
 * the earliest match does.
 */
#include "framework/CCmdTarget.h"

namespace {

bool Covers(const CCommandEntry& e, unsigned nID) { return nID >= e.nFirst && nID <= e.nLast; }

}  // namespace

const CCommandEntry* CCommandMap::FindCommand(unsigned nID) const
{
    // Entries without a command handler are skipped, so an update entry for the same id cannot
    // hide the command.
    for (const CCommandEntry& e : entries)
        if (e.onCommand && Covers(e, nID))
            return &e;
    return nullptr;
}

const CCommandEntry* CCommandMap::FindUpdate(unsigned nID) const
{
    for (const CCommandEntry& e : entries)
        if (e.onUpdate && Covers(e, nID))
            return &e;
    return nullptr;
}

const CCommandEntry* CCommandMap::LookUpCommand(unsigned nID) const
{
    for (const CCommandMap* map = this; map; map = map->pBaseMap)
        if (const CCommandEntry* e = map->FindCommand(nID))
            return e;
    return nullptr;
}

const CCommandEntry* CCommandMap::LookUpUpdate(unsigned nID) const
{
    for (const CCommandMap* map = this; map; map = map->pBaseMap)
        if (const CCommandEntry* e = map->FindUpdate(nID))
            return e;
    return nullptr;
}

const CCommandMap& CCmdTarget::GetThisCommandMap()
{
    // The null base ends the lookup loops.
    static const CCommandMap map{nullptr, "CCmdTarget", {}};
    return map;
}

bool CCmdTarget::OnCmdMsg(unsigned nID, int nCode, CCmdUI* pCmdUI)
{
    const CCommandMap* map = GetCommandMap();
    if (nCode == CN_UPDATE_COMMAND_UI) {
        const CCommandEntry* e = map->LookUpUpdate(nID);
        if (!e || !pCmdUI)
            return false;
        e->onUpdate(*this, pCmdUI);
        return true;
    }
    const CCommandEntry* e = map->LookUpCommand(nID);
    if (!e)
        return false;
    // Other codes, such as CN_COMMAND_PROBE, report the entry without running it.
    if (nCode == CN_COMMAND)
        e->onCommand(*this, nID);
    return true;
}
