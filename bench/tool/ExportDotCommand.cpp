// quarnel-bench export-dot [--reduce] IN OUT.dot: writes the diagram's later/earlier relations
// (after the relation reduction when the diagram's settings or --reduce ask for it) as a
// Graphviz graph, so that dot can lay out the same input: one box per stratum or equal set,
// sized in cells (0.1 inch a cell, one row 0.3 inch high, one free cell between boxes),
// edges from the later to the earlier stratum, each contemporary group a rank=same set.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "layout/Alg_RelReduction.h"
#include "model/CQuarnelDoc.h"

namespace {

// The label as plain printable ASCII inside double quotes.
std::string DotText(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return out + "\"";
}

}  // namespace

int ExportDotCommand(int argc, char** argv)
{
    bool bReduce = false;
    const char* in = nullptr;
    const char* out = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reduce") == 0)
            bReduce = true;
        else if (argv[i][0] == '-')
            return 2;
        else if (!in)
            in = argv[i];
        else if (!out)
            out = argv[i];
        else
            return 2;
    }
    if (!in || !out)
        return 2;

    ConsoleUserInterface ui;
    CQuarnelDoc doc;
    if (!doc.OnOpenDocument(in))
        return 1;
    if (bReduce || doc.m_Properties.m_bReduceRelations) {
        // The reduction as Generate runs it: without undo, on relations without paths.
        doc.m_bRecordUndo = false;
        doc.m_bAutoRecalcTracks = false;
        for (QNCObject* p : doc.m_lstNodes)
            if (auto* s = DynamicDowncast<QNCStratum>(p))
                doc.ClearAllRelations(s);
        Alg_RelReduction reduction(&doc);
        reduction.Run();
    }

    std::ofstream dot(out, std::ios::binary | std::ios::trunc);
    if (!dot) {
        std::fprintf(stderr, "quarnel-bench export-dot: cannot write %s\n", out);
        return 1;
    }
    std::unordered_map<const QNCStratum*, size_t> id;
    dot << "digraph quarnel {\n"
        << "  graph [nodesep=0.1, ranksep=0.3, splines=false];\n"
        << "  node [shape=box, fixedsize=true, height=0.3];\n";
    int64_t nodes = 0, edges = 0, groups = 0;
    for (const QNCObject* p : doc.m_lstNodes) {
        const auto* s = DynamicDowncast<QNCStratum>(p);
        if (!s)
            continue;
        const size_t n = id.size();
        id.emplace(s, n);
        char width[32];
        std::snprintf(width, sizeof width, "%.1f", s->GetWidth() * 0.1);
        dot << "  n" << n << " [label=" << DotText(s->GetLabel(-1)) << ", width=" << width << "];\n";
        ++nodes;
    }
    for (const QNCRelation* r : doc.m_lstRelations) {
        auto from = id.find(r->m_pFrom), to = id.find(r->m_pTo);
        if (from == id.end() || to == id.end())
            continue;
        dot << "  n" << from->second << " -> n" << to->second << ";\n";
        ++edges;
    }
    for (const QNCConRelation* g : doc.m_lstConGroups) {
        dot << "  { rank=same;";
        for (const QNCStratum* m : g->m_lstMembers) {
            auto it = id.find(m);
            if (it != id.end())
                dot << " n" << it->second << ";";
        }
        dot << " }\n";
        ++groups;
    }
    dot << "}\n";
    dot.flush();
    if (!dot) {
        std::fprintf(stderr, "quarnel-bench export-dot: cannot write %s\n", out);
        return 1;
    }
    JsonLine json;
    json.Add("nodes", nodes).Add("edges", edges).Add("groups", groups);
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
