// Open, lay out, edit the equal sets, save, open again: a diagram file that opens is laid out
// by Generate, which keeps every stratum; after the member operations of the equal-set dialogs
// (a member renamed, one removed) the saved result opens again and saves to the same bytes.
// Every crash, leak, hang or undefined behaviour is a finding too.
//
// Bounds, so that one input lays out in milliseconds: inputs of at most 16 KiB, diagrams of
// at most 48 nodes and 96 relations, and the layout's effort settings from the file cut to
// a few crossing passes and placement sweeps and a level step of at most 2. (How those
// settings are bounded for any value is the layout's own matter; here they only cost time.)
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DiagramBytes.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;
constexpr size_t kMaxNodes = 48;
constexpr size_t kMaxRelations = 96;

size_t CountStrata(const CQuarnelDoc& doc)
{
    return static_cast<size_t>(std::count_if(doc.m_lstNodes.begin(), doc.m_lstNodes.end(),
                                             [](const QNCObject* p) { return DynamicDowncast<QNCStratum>(p); }));
}

void BoundEffort(CDiagramProperties& props)
{
    props.m_nCrossingPasses = std::min(props.m_nCrossingPasses, 4);
    props.m_nHorzPlacement = std::min(props.m_nHorzPlacement, 4);
    props.m_nLevelIncrement = std::min(props.m_nLevelIncrement, 2);
}

// Renames the first member of every equal set to an empty label and removes its last member
// when it has more than one, as the dialogs do.
void EditEqualSets(CQuarnelDoc& doc)
{
    std::vector<QNCComposite*> sets;
    for (QNCObject* p : doc.m_lstNodes)
        if (auto* c = DynamicDowncast<QNCComposite>(p); c && c->GetMemberCount() > 0)
            sets.push_back(c);
    for (QNCComposite* c : sets) {
        doc.SetMemberLabel(c, 0, "");
        const int nLast = c->GetMemberCount() - 1;
        if (nLast > 0 && doc.PrepareMemberChange(c, c->WidthAfterRemove(nLast)))
            c->RemoveMember(nLast);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    CQuarnelDoc doc;
    if (!LoadDiagram(doc, data, size))
        return 0;
    if (doc.m_lstNodes.size() > kMaxNodes || doc.m_lstRelations.size() > kMaxRelations)
        return 0;
    BoundEffort(doc.m_Properties);
    const size_t nStrata = CountStrata(doc);
    doc.Generate();
    if (CountStrata(doc) != nStrata)
        std::abort();  // the layout lost a stratum
    EditEqualSets(doc);
    const std::vector<uint8_t> saved = StoreDiagram(doc);

    CQuarnelDoc again;
    if (!LoadDiagram(again, saved.data(), saved.size()))
        std::abort();  // a laid-out diagram must open again
    if (StoreDiagram(again) != saved)
        std::abort();  // and save to the same bytes
    return 0;
}
