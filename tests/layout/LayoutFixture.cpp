/*
 * Builds diagrams by linking objects straight into the document and keeps a label map so that
 * tests can name strata. S and E insert nodes and register them, R and Rels link relations that
 * have no path yet, and FillPaths later asks the document for the missing paths.
 * BuildLayeredDiagram runs these steps in that order from one seed, then merges some bundles and
 * draws the settings. DefaultsGuard swaps the application defaults, which are shared by the whole
 * program.
 */
#include "LayoutFixture.h"

#include <sstream>

#include "RandomDiagram.h"
#include "layout/Alg_MergeRelations.h"
#include "model/CArchive.h"

// A negative level ignores the given position and appends on level 1.
QNCStratum* LayoutDoc::S(const std::string& label, int level, int position, int32_t flags)
{
    if (level < 0) {
        level = 1;
        position = m_nNextPosition;
    }
    auto* s = new QNCStratum(level, position);
    s->SetLabel(label);
    s->m_nFlags = flags;
    if (level >= doc.m_nLevels)
        doc.SetExtent(doc.m_nWidth, level + 5);
    if (!doc.InsertNode(s)) {
        ADD_FAILURE() << "fixture stratum " << label << " refused";
        delete s;
        return nullptr;
    }
    // Uses the position after insertion, which may differ from the one asked for. Width 5 at
    // position 1 makes 7 the next free place; explicit placements on level 1 count too.
    if (level == 1 && s->m_nPosition + s->GetWidth() + 1 > m_nNextPosition)
        m_nNextPosition = s->m_nPosition + s->GetWidth() + 1;
    // A repeated label overwrites the entry, so at() finds the latest stratum while the earlier
    // ones stay in the document.
    m_names[label] = s;
    return s;
}

QNCComposite* LayoutDoc::E(const std::vector<std::string>& labels, int level, int position)
{
    if (level < 0) {
        level = 1;
        position = m_nNextPosition;
    }
    auto* e = new QNCComposite(level, position);
    for (const std::string& l : labels)
        e->SetLabel(l, -1);
    if (!doc.InsertNode(e)) {
        ADD_FAILURE() << "fixture equal set refused";
        delete e;
        return nullptr;
    }
    if (level == 1 && e->m_nPosition + e->GetWidth() + 1 > m_nNextPosition)
        m_nNextPosition = e->m_nPosition + e->GetWidth() + 1;
    // The key is the text of the whole set; the member labels are not entered one by one.
    m_names[e->GetLabel(-1)] = e;
    return e;
}

QNCRelation* LayoutDoc::R(QNCStratum* a, QNCStratum* b)
{
    auto* r = new QNCRelation(a, b);
    a->m_aOutRelations.push_back(r);
    b->m_aInRelations.push_back(r);
    doc.RelationListAdd(r);
    return r;
}

// Items are separated by white space and each needs a '>'. The left stratum is made first, so "A>B
// A>C" inserts A, B, C in that order.
void LayoutDoc::Rels(const std::string& text)
{
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const size_t gt = item.find('>');
        const std::string a = item.substr(0, gt), b = item.substr(gt + 1);
        if (!has(a))
            S(a);
        if (!has(b))
            S(b);
        R(a, b);
    }
}

QNCConRelation* LayoutDoc::G(std::initializer_list<QNCStratum*> members)
{
    auto* g = new QNCConRelation;
    g->m_strLabel = doc.NextConGroupLabel();
    for (QNCStratum* m : members) {
        g->m_lstMembers.push_back(m);
        m->m_pConGroup = g;
    }
    doc.ConGroupListAdd(g);
    return g;
}

// An unknown label creates a stratum on level 1, so a mistyped name changes the diagram; ask has()
// to test for presence.
QNCStratum* LayoutDoc::at(const std::string& label)
{
    auto it = m_names.find(label);
    if (it == m_names.end())
        return S(label);
    return it->second;
}

std::string LayoutDoc::LevelText(int level) const
{
    std::string out;
    for (const QNCObject* p : doc.m_lstNodes) {
        if (p->m_nLevel != level)
            continue;
        if (!out.empty())
            out += " ";
        const auto* s = DynamicDowncast<QNCStratum>(p);
        out += s ? s->GetLabel(-1) : "-";
    }
    return out;
}

std::string LayoutDoc::RelationsText() const
{
    std::string out;
    for (const QNCRelation* r : doc.m_lstRelations) {
        if (!out.empty())
            out += " ";
        out += r->m_pFrom->GetLabel(-1) + ">" + r->m_pTo->GetLabel(-1);
    }
    return out;
}

void FillPaths(LayoutDoc& d, bool bMayFail)
{
    d.doc.m_bRecordUndo = false;
    d.doc.m_bAutoRecalcTracks = false;
    // Works on a copy because building paths adds bend nodes to the document's node list.
    std::vector<QNCObject*> nodes(d.doc.m_lstNodes.begin(), d.doc.m_lstNodes.end());
    for (QNCObject* p : nodes)
        if (auto* s = DynamicDowncast<QNCStratum>(p))
            for (QNCRelation* r : s->m_aOutRelations)
                if (r->m_aSubRelations.empty() && !d.doc.FillRelation(r)) {
                    // A failed assertion returns from this function at once, before the relation
                    // is cleared.
                    ASSERT_TRUE(bMayFail);
                    d.doc.ClearRelation(r);
                }
    d.doc.DeleteError();
}

// The same seed gives the same diagram only while the order of the random draws stays as it is; an
// added draw shifts everything after it.
void BuildLayeredDiagram(LayoutDoc& d, uint64_t seed, const LayeredDiagramOptions& o)
{
    TestRandom rnd(seed);
    const int nLevels = rnd.Between(2, o.maxLevels);
    // Done up front because E, unlike S, does not enlarge the extent.
    d.doc.SetExtent(d.doc.m_nWidth, nLevels + 5);
    std::vector<std::vector<QNCStratum*>> levels(nLevels);
    std::vector<QNCStratum*> all;
    for (int l = 0; l < nLevels; ++l) {
        int position = rnd.Between(1, 5);
        for (int i = rnd.Between(0, o.maxPerLevel); i > 0; --i) {
            const std::string label = "L" + std::to_string(l) + "n" + std::to_string(i) + std::string(rnd.Below(4), 'x');
            int32_t flags = 0x0F;
            if (o.oddFlags && rnd.Chance(15)) {
                const int32_t odd[] = {0x04, 0x08, 0x00};
                flags = odd[rnd.Below(3)];
            }
            QNCStratum* s;
            if (rnd.Chance(10)) {
                s = d.E({label, "m" + label}, l, position);
                s->m_nFlags = flags;
            } else {
                s = d.S(label, l, position, flags);
            }
            // A stratum at 3 with width 5 puts the next one at 9 to 14.
            position = s->m_nPosition + s->GetWidth() + 1 + rnd.Below(6);
            levels[l].push_back(s);
            all.push_back(s);
        }
    }
    if (!all.empty())
        for (int k = rnd.Between(0, 2 * static_cast<int>(all.size())); k > 0; --k) {
            const int la = rnd.Below(nLevels - 1);
            // The lower level is always below la, so no cycle can arise. With 4 levels, la 2 and a
            // draw of 3, 5 is cut to 3.
            const int lb = std::min(nLevels - 1, la + rnd.Between(1, 4));
            if (levels[la].empty() || levels[lb].empty())
                continue;
            QNCStratum* a = levels[la][rnd.Below(static_cast<int>(levels[la].size()))];
            QNCStratum* b = levels[lb][rnd.Below(static_cast<int>(levels[lb].size()))];
            for (int c = rnd.Chance(8) ? 2 : 1; c > 0; --c)
                d.R(a, b);
        }
    // Taking the first and third leaves the second stratum outside the group.
    for (const auto& level : levels)
        if (level.size() >= 3 && rnd.Chance(40))
            d.G({level[0], level[2]});
    FillPaths(d, true);
    d.doc.m_bRecordUndo = true;
    for (QNCStratum* s : all) {
        if (rnd.Chance(15))
            Alg_MergeRelations::MergeLater(&d.doc, s);
        if (rnd.Chance(15))
            Alg_MergeRelations::MergeEarlier(&d.doc, s);
    }
    // The merges ran with recording on; their history is dropped so the caller starts with none.
    d.doc.m_bRecordUndo = false;
    d.doc.ClearUndo();

    CDiagramProperties& p = d.doc.m_Properties;
    p.m_nCrossingPasses = rnd.Between(0, 7);
    const int heuristics[] = {1, 2, 3, 4, 7};
    p.m_nHeuristic[0] = heuristics[rnd.Below(5)];
    p.m_nHorzPlacement = rnd.Between(-1, 3);
}

const std::vector<LayeredCase>& RandomLayeredCases()
{
    // Seeds run from 1, 1000 and 2000 for 150, 60 and 12 diagrams, so the ranges do not overlap.
    static const std::vector<LayeredCase> cases = {
        {"narrow", {8, 6, true}, 1, 150},
        {"medium", {6, 20, true}, 1000, 60},
        {"wide", {4, 150, true}, 2000, 12},
    };
    return cases;
}

std::vector<uint8_t> SaveBytes(CQuarnelDoc& doc)
{
    std::vector<uint8_t> out;
    CArchive ar(&out, &doc);
    doc.Serialize(ar);
    return out;
}

// The old defaults are copied in the initializer, before the body overwrites them.
DefaultsGuard::DefaultsGuard() : m_saved(QN_Defaults())
{
    QN_Defaults() = QN_AppDefaults{};
}

// Also runs when a failed assertion leaves the test early, so later tests see the previous
// defaults.
DefaultsGuard::~DefaultsGuard() { QN_Defaults() = m_saved; }
