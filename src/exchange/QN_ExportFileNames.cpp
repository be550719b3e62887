/*
 * Builds export file names in UTF-8 from Windows-1252 titles, and maps a filter index to a format
 * and the format to its extension. The functions share no state.
 */
#include "exchange/QN_ExportFileNames.h"

#include <cctype>

#include "platform/QN_Cp1252Table.h"

std::string QN_ProposeExportName(std::string_view title)
{
    const size_t cut = title.find_first_of(" #%;/\\.");
    // The separators are ASCII, so the cut is the same in both encodings; the file system's
    // names are UTF-8, the title's text Windows-1252.
    std::string name;
    for (unsigned char byte : title.substr(0, cut)) {
        const char16_t c = QN_Cp1252ToUnicode(byte);
        // Three bytes are enough because c is a single 16-bit unit: byte 0x80, the euro sign
        // U+20AC, becomes E2 82 AC.
        char utf8[3];
        size_t n = 0;
        if (c < 0x80) {
            utf8[n++] = static_cast<char>(c);
        } else if (c < 0x800) {
            utf8[n++] = static_cast<char>(0xC0 | (c >> 6));
            utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8[n++] = static_cast<char>(0xE0 | (c >> 12));
            utf8[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        // Tested before appending, so a sequence goes in whole or not at all: at 258 bytes a
        // two-byte letter ends the loop and the name stays at 258.
        if (name.size() + n > QN_MAX_EXPORT_NAME)
            break;
        name.append(utf8, n);
    }
    return name;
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
    // The extensions are lower case, so only the name's bytes are folded; a name shorter than ext
    // skips the loop and gets the extension.
    for (size_t i = 0; has && i < ext.size(); ++i)
        has = std::tolower(static_cast<unsigned char>(name[name.size() - ext.size() + i])) == ext[i];
    if (!has)
        result += ext;
    return result;
}
