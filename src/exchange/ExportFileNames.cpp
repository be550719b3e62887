/*
 * Turns a title and a filter index into the parts of an export file name: the index selects a
 * format, the format its extension, and the extension is appended only when the name lacks it.
 */
#include "exchange/QN_ExportFileNames.h"

#include <cctype>

std::string QN_ProposeExportName(std::string_view title)
{
    const size_t cut = title.find_first_of(" #%;/\\.");
    // Without a separator, cut is npos and substr keeps the whole title; a title that starts with
    // one gives an empty name.
    return std::string(title.substr(0, cut));
}

QN_ExportFormat QN_ExportFormatOf(int nFilterIndex)
{
    switch (nFilterIndex) {
    case 2: return QN_ExportFormat::EnhancedMetafile;
    case 3: return QN_ExportFormat::WindowsMetafile;
    case 4: return QN_ExportFormat::Bitmap;
    default: return QN_ExportFormat::TextDataset;
    }
}

std::string_view QN_ExportExtension(QN_ExportFormat format)
{
    switch (format) {
    case QN_ExportFormat::EnhancedMetafile: return ".emf";
    case QN_ExportFormat::WindowsMetafile: return ".wmf";
    case QN_ExportFormat::Bitmap: return ".bmp";
    case QN_ExportFormat::TextDataset: break;
    }
    return ".lst";
}

std::string QN_AddExportExtension(std::string_view name, QN_ExportFormat format)
{
    const std::string_view ext = QN_ExportExtension(format);
    std::string result(name);
    bool has = name.size() >= ext.size();
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; has && i < ext.size(); ++i)
        has = std::tolower(static_cast<unsigned char>(name[name.size() - ext.size() + i])) == ext[i];
    if (!has)
        result += ext;
    return result;
}
