// Diagrams and helpers shared by the text dataset tests.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"

// The application's import flag, set for the lifetime of the object as File > Import sets it
// while the new document reads its file.
class ImportFlag
{
public:
    ImportFlag() : m_bSaved(QN_Defaults().m_bImport) { QN_Defaults().m_bImport = true; }
    ~ImportFlag() { QN_Defaults().m_bImport = m_bSaved; }
    ImportFlag(const ImportFlag&) = delete;
    ImportFlag& operator=(const ImportFlag&) = delete;

private:
    bool m_bSaved;
};

inline std::string ReadDataFile(const std::string& name)
{
    std::ifstream in(std::string(QUARNEL_TEST_DATA) + "/lst/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string WriteToString(CQuarnelDoc& doc)
{
    std::ostringstream out(std::ios::binary);
    doc.WriteTextDataset(out);
    return out.str();
}

// Reads the bytes into the document as the import does: import flag up, automatic track
// recomputation off.
inline void ReadFromString(CQuarnelDoc& doc, const std::string& bytes, QN_Progress* pProgress = nullptr)
{
    ImportFlag flag;
    const bool bTracks = doc.m_bAutoRecalcTracks;
    doc.m_bAutoRecalcTracks = false;
    std::istringstream in(bytes, std::ios::binary);
    doc.ReadTextDataset(in, pProgress);
    doc.m_bAutoRecalcTracks = bTracks;
}

// The strata and equal sets of the node list.
inline std::vector<QNCStratum*> Strata(const CQuarnelDoc& doc)
{
    std::vector<QNCStratum*> out;
    for (QNCObject* p : doc.m_lstNodes)
        if (auto* s = DynamicDowncast<QNCStratum>(p))
            out.push_back(s);
    return out;
}

inline QNCStratum* FindByLabel(const CQuarnelDoc& doc, const std::string& label)
{
    for (QNCStratum* s : Strata(doc))
        if (s->GetLabel(-1) == label)
            return s;
    return nullptr;
}

// A diagram with duplicate labels (A twice, abcdefghijklm twice), A and a, a label with a blank,
// a multi-line comment over 40 characters, an equal set M1 = M2 under U, a contemporary
// group of three, and a relation over two levels with its bend node. Built with the editing
// operations, as a user would.
void BuildWriterDiagram(CQuarnelDoc& doc);
