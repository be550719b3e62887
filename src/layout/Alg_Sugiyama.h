// The layered layout step: levels for the strata, relation paths through bend nodes, optional
// merging of relation bundles, crossing reduction and horizontal placement.
#pragma once

#include <cstdint>
#include <memory>

#include "layout/Alg_Base.h"
#include "model/QNCObject.h"

class CDiagramProperties;
class QN_LayeredView;
class QN_NodeScratch;

class Alg_Sugiyama : public Alg_Base
{
    DECLARE_DYNAMIC(Alg_Sugiyama)
public:
    explicit Alg_Sugiyama(CQuarnelDoc* pDoc);
    ~Alg_Sugiyama() override;

    void Run() override;
    // The layered view the last Run's passes worked on, written back into the document (the
    // levels, orders and positions Run left), or null when no pass ran. It stays true to the
    // document until the nodes change.
    const QN_LayeredView* View() const { return m_pView.get(); }

    // Chain heights, bottom-up: scratch entry 0 of every stratum becomes the number of
    // relations on the longest chain leading down from it (0 for strata on or above a cycle,
    // which never become ready).
    void ComputeHeights();
    // Top-down list scheduling of the strata onto levels.
    void AssignLevels();
    // Reorders the nodes within their levels to reduce crossings, keeping the best pass.
    void ReduceCrossings();
    void ReduceCrossings(QN_LayeredView& view);
    // Moves nodes sideways to stand centred over (or under) their neighbours.
    void PlaceHorizontally();
    void PlaceHorizontally(QN_LayeredView& view);
    // Moves the node at the list entry by nShift cells, pushing its neighbours on the level
    // where they may move; returns the shift achieved (0 when it did not move). Nodes whose
    // priority (entry 1 of the scratch) is kFixed stay where they are.
    int32_t ShiftObject(QNNodePos pos, int32_t nShift, const QN_NodeScratch* pScratch = nullptr);

    // The settings the level assignment works with: a diagram file may bring values that the
    // settings page would never give, which are brought into its ranges here.
    static int32_t EffectiveMinStrataInLevel(const CDiagramProperties& props);
    static int32_t EffectiveLevelIncrement(const CDiagramProperties& props);
    // The crossing passes and the placement effort, at most the settings page's maximum.
    static int32_t EffectiveCrossingPasses(const CDiagramProperties& props);
    static int32_t EffectiveHorzPlacement(const CDiagramProperties& props);
    static constexpr int32_t kMaxCrossingPasses = 50;
    static constexpr int32_t kMaxHorzPlacement = 50;
    // The most levels the level assignment may ask for. 100,000 strata at the settings page's
    // largest increment need 5.1 million; only an increment far beyond the page's range can
    // reach this bound, and then the increment is lowered so that the levels stay within it
    // (every level costs memory in the extent, the level index and the tracks).
    static constexpr int32_t kMaxLevelCount = 1 << 23;

    // The priority of a node placed in the current sweep of the horizontal placement.
    static constexpr uint32_t kFixed = 0x7FFFFFFF;

private:
    std::unique_ptr<QN_LayeredView> m_pView;
};
