// Diagrams for the layout tests, built straight into the document: strata inserted with
// InsertNode, relations linked into both strata and the relation list without a path (the
// layout builds the paths), groups and equal sets linked as the editing operations leave
// them. Relations made this way may close cycles, which the editor itself refuses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "support/DocumentChecks.h"

class LayoutDoc
{
public:
    CQuarnelDoc doc;

    LayoutDoc() { doc.InitNewDiagram(); }

    // A stratum at a place; without a place, side by side on level 1 as an import leaves them.
    QNCStratum* S(const std::string& label, int level = -1, int position = -1, int32_t flags = 0x0F);
    // An equal set of the given member labels.
    QNCComposite* E(const std::vector<std::string>& labels, int level = -1, int position = -1);
    // The relation "a is later than b", without a path.
    QNCRelation* R(QNCStratum* a, QNCStratum* b);
    QNCRelation* R(const std::string& a, const std::string& b) { return R(at(a), at(b)); }
    // Relations from a text such as "A>B B>C" (strata made on first mention).
    void Rels(const std::string& text);
    // A contemporary group of the strata, in this member order.
    QNCConRelation* G(std::initializer_list<QNCStratum*> members);

    QNCStratum* at(const std::string& label);
    bool has(const std::string& label) const { return m_names.count(label) != 0; }

    // "level:position" of a stratum.
    std::string place(const std::string& label) { return Place(at(label)); }
    static std::string Place(const QNCObject* p)
    {
        return std::to_string(p->m_nLevel) + ":" + std::to_string(p->m_nPosition);
    }
    // The labels of a level in list order ("-" for a bend node).
    std::string LevelText(int level) const;
    // The relations "A>B" in list order.
    std::string RelationsText() const;

private:
    std::map<std::string, QNCStratum*> m_names;
    int m_nNextPosition = 1;
};

// Builds the path of every relation that has none (recording and track updates off); a path
// that cannot be built (past an unpushable node) fails the test unless bMayFail, when the
// relation is left without one, as Generate leaves it.
void FillPaths(LayoutDoc& d, bool bMayFail = false);

// A random diagram already on its levels, as the crossing reduction finds it after the level
// assignment: strata (some equal sets, some without push flags) side by side with gaps,
// relations down one to four levels with their paths (bend nodes), duplicates, a few groups,
// bundles merged at random, random crossing and placement settings.
struct LayeredDiagramOptions
{
    int maxLevels = 6;
    int maxPerLevel = 12;
    bool oddFlags = true;
};
void BuildLayeredDiagram(LayoutDoc& d, uint64_t seed, const LayeredDiagramOptions& options = {});

// The seeds the passes are compared with their literal form on: narrow and deep diagrams,
// and wide levels of up to 150 strata plus their bend nodes.
struct LayeredCase
{
    const char* name;
    LayeredDiagramOptions options;
    uint64_t firstSeed;
    int count;
};
const std::vector<LayeredCase>& RandomLayeredCases();

// The diagram file bytes of the document.
std::vector<uint8_t> SaveBytes(CQuarnelDoc& doc);

// Sets the application defaults the tests expect (extent 50 x 15, built-in settings) for the
// lifetime of the object.
class DefaultsGuard
{
public:
    DefaultsGuard();
    ~DefaultsGuard();

private:
    QN_AppDefaults m_saved;
};
