/*
 * Checks the internal links of a diagram document and turns its state into text or bytes that
 * tests can compare. CheckInvariants walks the node list first, gathering the set of nodes and the
 * expected range of each level, then builds sets of the relations, sub-relations and groups; the
 * later loops use these sets to tell whether a pointer belongs to the document, and test links
 * from both sides. DumpDocument replaces addresses by numbers taken from the node order, so dumps
 * of separate documents can be compared. SavedBytes runs the document's own Serialize into memory.
 */
#include "support/DocumentChecks.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Bounds.h"

namespace {

// Compares with ==, so for the pointer lists used here it looks for the same object, not for an
// equal one.
template <class C, class T>
bool Contains(const C& c, const T& v)
{
    return std::find(c.begin(), c.end(), v) != c.end();
}

template <class C, class T>
size_t Count(const C& c, const T& v)
{
    return static_cast<size_t>(std::count(c.begin(), c.end(), v));
}

}  // namespace

// Returns one line for each broken rule, and an empty text when none is found. A finding does not
// end the check: later rules are still tested, except where an element lacks what they depend on
// and the loop goes on to the next one.
std::string CheckInvariants(const CQuarnelDoc& doc)
{
    std::ostringstream out;
    auto fail = [&](const std::string& what) { out << what << "\n"; };
    const int32_t levels = doc.m_nLevels;
    if (static_cast<int32_t>(doc.m_aLevelHeight.size()) != levels)
        fail("level heights do not match the level count");
    if (static_cast<int32_t>(doc.m_aTrackCount.size()) != levels)
        fail("track counts do not match the level count");
    if (static_cast<int32_t>(doc.m_aLevelIndex.size()) != levels)
        fail("level index does not match the level count");

    // Node list order, spacing, stored positions, and the level index.
    struct Range
    {
        // Unset means that the level has no nodes; a list iterator has no null value that could
        // say so.
        std::optional<QNNodeList::const_iterator> first, last;
    };
    // A negative level count is taken as 0, since it would otherwise turn into a huge vector size.
    std::vector<Range> expected(std::max(levels, 0));
    const QNCObject* previous = nullptr;
    std::set<const QNCObject*> nodes;
    int64_t packed = 0;
    for (auto it = doc.m_lstNodes.begin(); it != doc.m_lstNodes.end(); ++it) {
        const QNCObject* p = *it;
        if (!nodes.insert(p).second)
            fail("a node is twice in the node list");
        // The stored iterator must lead to this very entry. For a node listed twice it can match
        // only one of the two.
        if (!p->m_posNode || *p->m_posNode != it)
            fail("a node's stored list position is not its entry");
        // `expected` is indexed by level, so such a node must not reach the range code below. It
        // still becomes `previous`, against which the next node's order is tested.
        if (p->m_nLevel < 0 || p->m_nLevel >= levels) {
            fail("a node stands outside the levels");
            previous = p;
            continue;
        }
        if (previous && previous->m_nLevel > p->m_nLevel)
            fail("node list not ordered by level");
        // Neighbours on a level need one free position between them: after a node at position 3
        // with width 4 the next may start at 8, but not at 7. The sum is made in 64 bits so that
        // large positions cannot overflow.
        if (previous && previous->m_nLevel == p->m_nLevel &&
            int64_t(previous->m_nPosition) + previous->GetWidth() + 1 > p->m_nPosition)
            fail("nodes of level " + std::to_string(p->m_nLevel) + " overlap or are out of order at position " +
                 std::to_string(p->m_nPosition));
        if (!QN_NodeWithinBounds(p->m_nPosition, p->GetWidth()))
            fail("a node stands beyond the bounds of positions at level " + std::to_string(p->m_nLevel));
        // Adds up the width of the nodes of all levels, each with its gap, as if they stood in one
        // row: widths 4 and 2 give 5 + 3 = 8. The sum is held against kQN_MaxPackedWidth after the
        // loop.
        packed += int64_t(p->GetWidth()) + 1;
        Range& range = expected[p->m_nLevel];
        // `first` is set once and `last` moves with each node. As the list is ordered by level,
        // the two enclose the level's run of nodes.
        if (!range.first)
            range.first = it;
        range.last = it;
        previous = p;
        if (doc.FindElement(QN_ElementRef(p)) != p)
            fail("a node of the list is not in the element map");
    }
    if (packed > kQN_MaxPackedWidth)
        fail("the nodes side by side pass the bound of positions");
    // Bounded by both sizes, because a level index of the wrong length was only reported above and
    // may be shorter than the level count.
    for (int32_t l = 0; l < levels && l < static_cast<int32_t>(doc.m_aLevelIndex.size()); ++l) {
        const QN_LevelRange& a = doc.m_aLevelIndex[l];
        const Range& e = expected[l];
        // Presence is compared first. Once both sides are known to agree, a set `a.first` means
        // that `*e.first` can be read too. The stored iterators are converted to const_iterator to
        // match those taken from the const document.
        if (a.first.has_value() != e.first.has_value() || a.last.has_value() != e.last.has_value() ||
            (a.first && QNNodeList::const_iterator(*a.first) != *e.first) ||
            (a.last && QNNodeList::const_iterator(*a.last) != *e.last))
            fail("level index entry of level " + std::to_string(l) + " does not match the node list");
    }

    // A set drops repeated pointers, so a set smaller than its list shows that an element is
    // listed twice.
    std::set<const QNCRelation*> relations(doc.m_lstRelations.begin(), doc.m_lstRelations.end());
    std::set<const QNCSubRelation*> subs(doc.m_lstSubRelations.begin(), doc.m_lstSubRelations.end());
    std::set<const QNCConRelation*> groups(doc.m_lstConGroups.begin(), doc.m_lstConGroups.end());
    if (relations.size() != doc.m_lstRelations.size())
        fail("a relation is twice in the relation list");
    if (subs.size() != doc.m_lstSubRelations.size())
        fail("a sub-relation is twice in the sub-relation list");
    if (groups.size() != doc.m_lstConGroups.size())
        fail("a group is twice in the group list");
    // The loops look up each listed element in the map; comparing the totals finds the opposite
    // case, an entry that no list holds. With 3 nodes, 2 relations, 2 sub-relations and no group
    // the map must count 7.
    if (doc.GetElementCount() != nodes.size() + relations.size() + subs.size() + groups.size())
        fail("the element map holds elements that are not in the lists");

    for (auto it = doc.m_lstRelations.begin(); it != doc.m_lstRelations.end(); ++it) {
        const QNCRelation* r = *it;
        if (!r->m_posRelation || *r->m_posRelation != it)
            fail("a relation's stored list position is not its entry");
        if (doc.FindElement(QN_ElementRef(r)) != r)
            fail("a relation is not in the element map");
        // The checks that follow read through both strata, so a relation without one of them is
        // skipped.
        if (!r->m_pFrom || !r->m_pTo) {
            fail("a relation lacks a stratum");
            continue;
        }
        if (!nodes.count(r->m_pFrom) || !nodes.count(r->m_pTo))
            fail("a relation's stratum is not in the node list");
        if (r->m_pFrom == r->m_pTo)
            fail("a relation joins a stratum with itself");
        // A path may have at most one bend node on a level; a second insert of the same level
        // fails.
        std::set<int32_t> pathLevels;
        for (const QNCDummy* d : r->m_aDummies) {
            if (!pathLevels.insert(d->m_nLevel).second)
                fail("a relation's path passes a level twice");
            // Each bend node must be an end of at least one segment of the same path, or the drawn
            // path would not pass through it.
            if (std::none_of(r->m_aSubRelations.begin(), r->m_aSubRelations.end(),
                             [d](const QNCSubRelation* s) { return s->m_pEndA == d || s->m_pEndB == d; }))
                fail("a relation's bend node is no end of its path's segments");
        }
        // Exactly once: 0 means that the stratum does not know the relation, 2 that it was entered
        // twice.
        if (Count(r->m_pFrom->m_aOutRelations, r) != 1 || Count(r->m_pTo->m_aInRelations, r) != 1)
            fail("a relation is not once in its strata's relation arrays");
        for (const QNCDummy* d : r->m_aDummies)
            if (!nodes.count(d))
                fail("a relation's bend node is not in the node list");
        // Path and segment must name each other. `s` is read only after it was found in the
        // document's list; the opposite direction is tested in the sub-relation loop.
        for (const QNCSubRelation* s : r->m_aSubRelations) {
            if (!subs.count(s))
                fail("a relation's sub-relation is not in the sub-relation list");
            else if (!Contains(s->m_aRelations, r))
                fail("a sub-relation of a path does not name the relation");
        }
    }
    for (auto it = doc.m_lstSubRelations.begin(); it != doc.m_lstSubRelations.end(); ++it) {
        const QNCSubRelation* s = *it;
        if (!s->m_posSubRelation || *s->m_posSubRelation != it)
            fail("a sub-relation's stored list position is not its entry");
        if (doc.FindElement(QN_ElementRef(s)) != s)
            fail("a sub-relation is not in the element map");
        if (!s->m_pEndA || !s->m_pEndB || !nodes.count(s->m_pEndA) || !nodes.count(s->m_pEndB)) {
            fail("a sub-relation's end is missing or not in the node list");
            continue;
        }
        // A segment may belong to several relations, and each of them must hold it in its path.
        // The relation is looked up in the set before its path is read.
        for (const QNCRelation* r : s->m_aRelations)
            if (!relations.count(r) || !Contains(r->m_aSubRelations, s))
                fail("a sub-relation names a relation whose path does not hold it");
        // Only ends that are bend nodes are tested here: the downcast gives null for other nodes.
        for (const QNCObject* end : {s->m_pEndA, s->m_pEndB})
            if (const auto* d = DynamicDowncast<QNCDummy>(end); d && !Contains(d->m_aSubRelations, s))
                fail("a bend node does not list a sub-relation that ends at it");
    }
    // A second pass over the nodes, as it needs the finished sets. It tests the links from the
    // node's side, so an entry left in a node's array after its relation or segment has gone is
    // found.
    for (const QNCObject* p : doc.m_lstNodes) {
        if (const auto* d = DynamicDowncast<QNCDummy>(p)) {
            for (const QNCSubRelation* s : d->m_aSubRelations)
                if (!subs.count(s) || (s->m_pEndA != d && s->m_pEndB != d))
                    fail("a bend node lists a sub-relation that does not end at it");
        }
        if (const auto* st = DynamicDowncast<QNCStratum>(p)) {
            for (const QNCRelation* r : st->m_aOutRelations)
                if (!relations.count(r) || r->m_pFrom != st)
                    fail("a stratum's out-relation is not a relation from it");
            for (const QNCRelation* r : st->m_aInRelations)
                if (!relations.count(r) || r->m_pTo != st)
                    fail("a stratum's in-relation is not a relation to it");
            // A stratum without a group is valid. If it names one, the group must be in the
            // document and list the stratum.
            if (st->m_pConGroup && (!groups.count(st->m_pConGroup) || !Contains(st->m_pConGroup->m_lstMembers, st)))
                fail("a stratum's group does not hold it");
        }
        // The two arrays run in parallel: entry i of each describes the same member.
        if (const auto* c = DynamicDowncast<QNCComposite>(p); c && c->m_aMemberLabels.size() != c->m_aMemberComments.size())
            fail("an equal set's member arrays differ in length");
    }
    for (auto it = doc.m_lstConGroups.begin(); it != doc.m_lstConGroups.end(); ++it) {
        const QNCConRelation* g = *it;
        if (!g->m_posGroup || *g->m_posGroup != it)
            fail("a group's stored list position is not its entry");
        if (doc.FindElement(QN_ElementRef(g)) != g)
            fail("a group is not in the element map");
        std::set<const QNCStratum*> seen;
        // Fails for a member that is no node of the diagram, that names another group, or that is
        // listed twice. A group with no members passes.
        for (const QNCStratum* m : g->m_lstMembers)
            if (!nodes.count(m) || m->m_pConGroup != g || !seen.insert(m).second)
                fail("a group member is not a stratum of the diagram that names the group once");
    }
    return out.str();
}

// Documents of equal content give equal texts, whatever the addresses of their elements or the
// order of their relation, sub-relation and group lists. The node order does count, since the
// numbers come from it. Without bWithTracks, documents that differ only in their tracks give the
// same text.
std::string DumpDocument(const CQuarnelDoc& doc, bool bWithTracks)
{
    std::map<const CObject*, int> index;
    int n = 0;
    // All nodes are numbered before anything is written, because a node's line can name nodes that
    // come later in the list.
    for (const QNCObject* p : doc.m_lstNodes)
        index[p] = n++;
    // Looks up the address without reading through it, so a null or unlisted node appears as "#?".
    // A relation from the third node to the sixth reads "#2>#5".
    auto name = [&](const CObject* p) {
        auto it = index.find(p);
        return it == index.end() ? std::string("#?") : "#" + std::to_string(it->second);
    };
    auto relName = [&](const QNCRelation* r) { return name(r->m_pFrom) + ">" + name(r->m_pTo); };

    std::ostringstream out;
    out << "extent " << doc.m_nWidth << " x " << doc.m_nLevels << "\nheights";
    for (int32_t h : doc.m_aLevelHeight)
        out << ' ' << h;
    if (bWithTracks) {
        out << "\ntracks";
        for (uint32_t t : doc.m_aTrackCount)
            out << ' ' << t;
    }
    out << "\nnext group " << doc.m_nNextConGroup << "\n";

    for (const QNCObject* p : doc.m_lstNodes) {
        out << name(p) << ' ' << p->GetRuntimeClass()->m_lpszClassName << " L" << p->m_nLevel << " P" << p->m_nPosition
            << " F" << p->m_nFlags << " W" << p->GetWidth();
        if (const auto* s = DynamicDowncast<QNCStratum>(p)) {
            out << " label[" << s->m_strLabel << "] comment[" << s->m_strComment << "] R" << s->m_nRoundX << ','
                << s->m_nRoundY << " group[" << (s->m_pConGroup ? s->m_pConGroup->m_strLabel : "") << ']';
            std::vector<std::string> in, outs;
            for (const QNCRelation* r : s->m_aInRelations)
                in.push_back(relName(r));
            for (const QNCRelation* r : s->m_aOutRelations)
                outs.push_back(relName(r));
            // Sorted, so the order in which relations were attached to the stratum does not show.
            std::sort(in.begin(), in.end());
            std::sort(outs.begin(), outs.end());
            out << " in{";
            for (auto& t : in)
                out << t << ' ';
            out << "} out{";
            for (auto& t : outs)
                out << t << ' ';
            out << '}';
        }
        if (const auto* c = DynamicDowncast<QNCComposite>(p)) {
            out << " members";
            // A member without a comment entry shows "?", so the loop does not read past a shorter
            // comment array.
            for (size_t i = 0; i < c->m_aMemberLabels.size(); ++i)
                out << " [" << c->m_aMemberLabels[i] << '|' << (i < c->m_aMemberComments.size() ? c->m_aMemberComments[i] : "?")
                    << ']';
        }
        // Just the count; the segments themselves are listed further down with both ends.
        if (const auto* d = DynamicDowncast<QNCDummy>(p))
            out << " subs " << d->m_aSubRelations.size();
        out << "\n";
    }

    // The ends keep their stored order, so a segment with its ends exchanged gives a different
    // text.
    auto subName = [&](const QNCSubRelation* s) {
        std::string text = name(s->m_pEndA) + "-" + name(s->m_pEndB);
        if (bWithTracks)
            text += " T" + std::to_string(s->m_nTrack);
        return text;
    };
    std::vector<std::string> lines;
    // Bend nodes and segments stay in path order, unlike the lists that are sorted, so a path
    // stored in another order is seen as a difference.
    for (const QNCRelation* r : doc.m_lstRelations) {
        std::string line = "relation " + relName(r) + " path";
        for (const QNCDummy* d : r->m_aDummies)
            line += ' ' + name(d);
        line += " segments";
        for (const QNCSubRelation* s : r->m_aSubRelations)
            line += " (" + subName(s) + ")";
        lines.push_back(line);
    }
    for (const QNCSubRelation* s : doc.m_lstSubRelations) {
        std::vector<std::string> rels;
        for (const QNCRelation* r : s->m_aRelations)
            rels.push_back(relName(r));
        std::sort(rels.begin(), rels.end());
        std::string line = "segment " + subName(s) + " of";
        for (auto& t : rels)
            line += ' ' + t;
        lines.push_back(line);
    }
    for (const QNCConRelation* g : doc.m_lstConGroups) {
        std::vector<std::string> members;
        for (const QNCStratum* m : g->m_lstMembers)
            members.push_back(name(m));
        std::sort(members.begin(), members.end());
        std::string line = "group " + g->m_strLabel;
        for (auto& t : members)
            line += ' ' + t;
        lines.push_back(line);
    }
    // One sort over relations, segments and groups together takes out the order of the document's
    // lists. Equal lines are all kept, so a duplicate still shows.
    std::sort(lines.begin(), lines.end());
    for (auto& l : lines)
        out << l << "\n";
    return out.str();
}

// `out` is declared before the archive that points at it, and so outlives it.
std::vector<uint8_t> SavedBytes(CQuarnelDoc& doc)
{
    std::vector<uint8_t> out;
    CArchive ar(&out, &doc);
    doc.Serialize(ar);
    return out;
}
