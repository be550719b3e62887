// QN_EnhMetaFile: a recorded picture (CMetaFileDC), with what its file needs besides the
// drawing: the reference device, the frame and the description. It writes itself as the bytes
// of an enhanced metafile (exchange/EnhMetaFileWriter.cpp), or as the records of a Windows
// metafile for a placeable .wmf (exchange/WinMetaFileWriter.cpp).
//
// Standard C++ only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/QN_MetaRecord.h"
#include "platform/CDC.h"

class QN_EnhMetaFile
{
public:
    // The frame in 0.01 mm, inclusive: the one given at creation, otherwise the bounds of the
    // drawing converted with the reference device's size.
    CRect GetFrame() const;
    // The bounds of everything drawn, in reference device pixels, inclusive; (0, 0, -1, -1)
    // when nothing was drawn.
    CRect GetBounds() const;

    // The whole .emf file: header, the records of the drawing, end of file.
    std::vector<uint8_t> GetEnhMetaFileBits() const;
    // A Windows metafile (header, records, end of file) of the drawing in anisotropic mapping,
    // its coordinates in nUnitsPerInch units per inch measured from the same origin as the
    // frame, the window set to the frame. Coordinates that do not fit 16 bits are clamped:
    // pick the units with QN_PlaceableUnitsPerInch. Empty when nUnitsPerInch is not positive.
    std::vector<uint8_t> GetWinMetaFileBits(int nUnitsPerInch) const;

    // The largest magnitude of any coordinate of the Windows metafile at 1000 units per inch
    // (frame and drawing), for choosing the units.
    int64_t GetMaxWinMetaFileCoordinate() const;

    CDeviceCaps m_reference;
    bool m_bFrame = false;
    CRect m_frame;
    std::u16string m_description;
    std::vector<QN_MetaState> m_states;
    std::vector<QN_MetaRecord> m_records;
    bool m_bHasBounds = false;
    CRect m_bounds;  // device pixels, normalized, inclusive
};
