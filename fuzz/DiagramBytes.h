// Diagram files in memory for the fuzz targets: reading bytes as the open path does, and
// the bytes a document saves to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"

inline std::vector<uint8_t> StoreDiagram(CQuarnelDoc& doc)
{
    std::vector<uint8_t> out;
    CArchive ar(&out, &doc);
    doc.Serialize(ar);
    return out;
}

// Reads the bytes into the document and does the open path's work after reading; false,
// with the document empty, when the file is refused.
inline bool LoadDiagram(CQuarnelDoc& doc, const uint8_t* data, size_t size)
{
    try {
        CArchive ar(data, size, &doc);
        doc.Serialize(ar);
    } catch (const CArchiveException&) {
        doc.DeleteContents();
        return false;
    }
    doc.AfterRead();
    return true;
}
