// The fixed parts of the picture files the export writes: the metafile frame, the placeable
// Windows metafile header and the 24-bit bitmap file. Standard C++ only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/CDC.h"

class QN_EnhMetaFile;

// ----- metafiles -----

// The frame of a picture in 0.01 mm from its rectangle in reference device pixels
// (normalized): each x times the device's width in millimetres times 100 divided by its width
// in pixels, each y likewise with the heights, truncated toward zero, then widened by 50
// (0.5 mm) on the left and on the right.
CRect QN_MetaFileFrame(const CRect& deviceRect, const CDeviceCaps& reference);

// The placeable header's bounding box: each edge of the frame (0.01 mm) times the units per
// inch divided by 2540, rounded to the nearest integer.
CRect QN_PlaceableBoundingBox(const CRect& frame, int nUnitsPerInch);

// The units per inch of a placeable metafile whose largest coordinate at 1000 units per inch
// is nMaxCoordinate: 1000 when that fits 16 bits, otherwise as many as keep every coordinate
// within 32767 (a picture over 32.767 inches wide or high would wrap its coordinates).
int QN_PlaceableUnitsPerInch(int64_t nMaxCoordinate);

// The 22-byte placeable header: key 0x9AC6CDD7, handle 0, the bounding box as signed 16-bit
// values, the units per inch, 0, and the exclusive or of the ten 16-bit words before it.
std::array<uint8_t, 22> QN_PlaceableHeader(const CRect& frame, int nUnitsPerInch);

// The whole placeable .wmf of a picture: its header and the Windows metafile records, in the
// units QN_PlaceableUnitsPerInch picks. Empty when the records cannot be made.
std::vector<uint8_t> QN_PlaceableMetaFile(const QN_EnhMetaFile& picture);

// ----- bitmaps -----

// The 40-byte information header of a 24-bit bottom-up bitmap, as the file holds it.
struct QN_BitmapInfoHeader
{
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: the bottom row first
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 24;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// The information header of a width x height picture, its image size the row length (3 bytes
// per pixel rounded up to a multiple of 4) times the height. False when a side is not positive
// or the file would not fit its 32-bit sizes.
bool QN_MakeBitmapInfoHeader(int32_t nWidth, int32_t nHeight, QN_BitmapInfoHeader& header);

// Whether a width x height bitmap can be made, drawn and written before anything is allocated:
// both sides positive, the picture the painter draws into (4 bytes per pixel) at most
// INT32_MAX bytes, because Qt's raster engine addresses its pixels with 32-bit arithmetic and
// crashes on a larger one, and the file's sizes within its 32-bit fields.
bool QN_CanMakeBitmap(int32_t nWidth, int32_t nHeight);

// Writes a .bmp: the 14-byte file header ("BM", 14 + 40 + image size, 0, 0, 54), the
// information header, then the rows from the bottom of the picture to the top, 3 bytes per
// pixel (blue, green, red), each row padded to a multiple of 4 bytes; no colour table.
// row(y) gives the pixels of row y counted from the top, each 32-bit value 0xAARRGGBB (the
// alpha byte is ignored). write receives the file's bytes in order and reports failures by
// throwing. False, with nothing written, when QN_MakeBitmapInfoHeader refuses the size.
bool QN_WriteBitmapFile(int32_t nWidth, int32_t nHeight, const std::function<const uint32_t*(int32_t y)>& row,
                        const std::function<void(const void* pData, size_t nBytes)>& write);
