// What the program's treaps share. Their nodes lie in one array and name each other by index
// (-1: none); each node has left, right and priority fields and whatever its treap keeps of its
// subtree (sums, maxima), which the owner's pull recomputes from the children. The priorities
// come from one fixed sequence, so that the same input always builds the same trees.
#pragma once

#include <cstdint>
#include <vector>

// The priorities of new nodes: splitmix64 from a fixed seed.
class QN_TreapPriorities
{
public:
    uint32_t Next() { return Mix(m_nState += kStep); }
    // The priority Next gives at its call k (from 0), for a treap whose nodes keep none.
    static uint32_t At(uint64_t k) { return Mix(kSeed + (k + 1) * kStep); }

private:
    static constexpr uint64_t kSeed = 0x2545F4914F6CDD1Dull;
    static constexpr uint64_t kStep = 0x9E3779B97F4A7C15ull;
    static uint32_t Mix(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>(z >> 32);
    }
    uint64_t m_nState = kSeed;
};

// Joins the treaps a and b, every node of a before every node of b, and returns the root of the
// join; pull(t) is called for every node whose children changed, children first; priority(t)
// gives a node's priority.
template <class Node, class Pull, class Priority>
int QN_TreapMerge(std::vector<Node>& nodes, int a, int b, Pull&& pull, Priority&& priority)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    if (priority(a) > priority(b)) {
        nodes[a].right = QN_TreapMerge(nodes, nodes[a].right, b, pull, priority);
        pull(a);
        return a;
    }
    nodes[b].left = QN_TreapMerge(nodes, a, nodes[b].left, pull, priority);
    pull(b);
    return b;
}

// The same for nodes that keep their priority.
template <class Node, class Pull>
int QN_TreapMerge(std::vector<Node>& nodes, int a, int b, Pull&& pull)
{
    return QN_TreapMerge(nodes, a, b, pull, [&nodes](int t) { return nodes[t].priority; });
}
