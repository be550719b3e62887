// The file-name rules of File > Export: the proposed name, the format of a chosen file type and
// the extension added to the chosen name. Standard C++ only.
#pragma once

#include <string>
#include <string_view>

enum class QN_ExportFormat
{
    TextDataset = 1,
    EnhancedMetafile = 2,
    WindowsMetafile = 3,
    Bitmap = 4,
};

// The document's title cut before its first blank, "#", "%", ";", "/", "\" or "." (all of it
// when it has none of them), as a file name: the title's Windows-1252 text in UTF-8, the
// encoding of the file system's names and of the paths the file dialog hands back. The name is at
// most QN_MAX_EXPORT_NAME bytes (what the file dialog takes), cut before a whole letter.
inline constexpr size_t QN_MAX_EXPORT_NAME = 259;
std::string QN_ProposeExportName(std::string_view title);
// The format of the dialog's 1-based filter index; any other value is the text dataset.
QN_ExportFormat QN_ExportFormatOf(int nFilterIndex);
// ".lst", ".emf", ".wmf" or ".bmp".
std::string_view QN_ExportExtension(QN_ExportFormat format);
// The name with the format's extension appended, unless its last four characters already are
// that extension, ignoring case.
std::string QN_AddExportExtension(std::string_view name, QN_ExportFormat format);
