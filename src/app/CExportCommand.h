// File > Export: writes the active diagram as a text dataset, an enhanced metafile, a
// placeable Windows metafile or a 24-bit bitmap. The pictures are drawn by the diagram view's
// own drawing in its output mode with the application's export flag set, so they cover the
// rectangle holding every node, at the view's present zoom. The application's command handler
// (CQuarnelApp::OnFileExport) runs it on the active document and view.
#pragma once

#include <string>

class CDocument;
class CQuarnelDoc;
class CView;

class CExportCommand
{
public:
    // The whole command: the file dialog, the format of the chosen type, the export. Nothing
    // happens without a document; the export flag is set while it runs.
    static void Run(CDocument* pDocument, CView* pView);

    // One format to the final path; failures are shown, nothing else is returned. The export
    // flag is expected to be set (Run sets it).
    static void ExportTextDataset(CQuarnelDoc& doc, const std::string& path);
    static void ExportEnhancedMetafile(CView* pView, const std::string& path);
    static void ExportWindowsMetafile(CView* pView, const std::string& path);
    static void ExportBitmap(CView* pView, const std::string& path);

    // The box of a failure with a reason of the export's own: "Failed to export the diagram
    // to %1." and the reason's text on a second line.
    static void ReportFailure(const std::string& path, unsigned nIDReason);
};
