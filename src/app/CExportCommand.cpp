// File > Export.
#include "app/CExportCommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <memory>
#include <ostream>
#include <streambuf>

#include "app/CQuarnelApp.h"
#include "exchange/CMetaFileDC.h"
#include "exchange/QN_ExportFileNames.h"
#include "exchange/QN_ImportExportUI.h"
#include "exchange/QN_PictureFormats.h"
#include "framework/CClientDC.h"
#include "framework/CFile.h"
#include "framework/CPainterDC.h"
#include "framework/Cp1252.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "model/QN_FlagScope.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "view/CQuarnelView.h"
#include "view/QN_ViewHost.h"

namespace {

constexpr std::string_view kDescription("Varnix\0Diagram\0\0", 16);
constexpr unsigned kOpenForExport = CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive;

// A file opened for the export: the application's mirror file, which replaces the target only
// when it is released normally.
CFile* OpenExportFile(const std::string& path, CFileException* pError)
{
    if (CQuarnelApp* app = QN_GetApp())
        return app->GetFile(path, kOpenForExport, pError);
    auto file = std::make_unique<CMirrorFile>();
    if (!file->Open(path, kOpenForExport, pError))
        return nullptr;
    return file.release();
}

void ReleaseExportFile(CFile* pFile, bool bAbort)
{
    if (CQuarnelApp* app = QN_GetApp()) {
        app->ReleaseFile(pFile, bAbort);
        return;
    }
    std::unique_ptr<CFile> file(pFile);
    if (bAbort)
        file->Abort();
    else
        file->Close();
}

void ReportFileFailure(const std::string& path, const std::exception& e)
{
    QN_GetImportExportUI().ReportFileException(path, &e, true, IDS_EXPORT_FAILED);
}

// Writes bytes to the target through the mirror file; failures are reported as file failures.
// The writer gets a sink that throws on failure.
template <class Writer>
void WriteExportFile(const std::string& path, Writer&& write)
{
    CFileException openError(CFileException::none, 0, path);
    CFile* file = OpenExportFile(path, &openError);
    if (!file) {
        ReportFileFailure(path, openError);
        return;
    }
    try {
        write(*file);
        ReleaseExportFile(file, false);
    } catch (const std::exception& e) {
        ReleaseExportFile(file, true);
        ReportFileFailure(path, e);
    }
}

// The text dataset's stream on a file: a buffer of 4096 bytes whose failures throw the file's
// exception.
class FileStreamBuffer : public std::streambuf
{
public:
    explicit FileStreamBuffer(CFile& file) : m_file(file) { setp(m_buffer, m_buffer + sizeof m_buffer); }

protected:
    int_type overflow(int_type ch) override
    {
        Drain();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override
    {
        Drain();
        return 0;
    }

private:
    void Drain()
    {
        if (pptr() > pbase())
            m_file.Write(pbase(), static_cast<size_t>(pptr() - pbase()));
        setp(m_buffer, m_buffer + sizeof m_buffer);
    }

    CFile& m_file;
    char m_buffer[4096];
};

// The view's output flag for one drawing.
class OutputScope
{
public:
    explicit OutputScope(CQuarnelView& view) : m_flag(view.m_bOutput) { m_flag = true; }
    ~OutputScope() { m_flag = false; }

private:
    bool& m_flag;
};

// The rectangle the pictures cover, or none (with the failure shown).
CQuarnelView* PictureView(CView* pView, const std::string& path, CRect& rect)
{
    auto* view = dynamic_cast<CQuarnelView*>(pView);
    if (!view) {
        CExportCommand::ReportFailure(path, IDS_EXPORT_NO_VIEW);
        return nullptr;
    }
    rect = view->GetDiagramRect();
    if (rect.Width() == 0 && rect.Height() == 0) {
        CExportCommand::ReportFailure(path, IDS_EXPORT_EMPTY_DIAGRAM);
        return nullptr;
    }
    return view;
}

// The drawing of a view recorded as a metafile, with its frame; none when it cannot be made.
std::unique_ptr<QN_EnhMetaFile> RecordPicture(CQuarnelView& view, const CRect& rect)
{
    // The reference device: the screen at the view's resolution. Its size in millimetres must
    // agree with that resolution, because the view maps 0.001 inch by it and the frame is
    // measured in millimetres: the size Qt reports follows the physical resolution, which
    // differs (by 4 % on the offscreen screen) and would crop the picture. So the screen is
    // described as 20 inches (508 mm) wide and high at the view's pixels per inch.
    CClientDC client(&view);
    CDeviceCaps reference = client.GetCaps();
    reference.horzRes = reference.dpiX * 20;
    reference.vertRes = reference.dpiY * 20;
    reference.horzSizeMm = reference.vertSizeMm = 508;

    // The frame: the rectangle on the screen, without the scroll offset.
    client.SetMapMode(MM_HIENGLISH);
    CRect device = rect;
    client.LPtoDP(&device);
    device.NormalizeRect();
    const CRect frame = QN_MetaFileFrame(device, reference);

    CMetaFileDC dc;
    dc.SetTextMetricsSource(client.GetTextMetricsSource());
    if (!dc.CreateEnhanced(reference, &frame, kDescription))
        return nullptr;
    dc.SetMapMode(MM_HIENGLISH);
    {
        OutputScope output(view);
        view.OnDraw(&dc);
    }
    return dc.CloseEnhanced();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    WriteExportFile(path, [&](CFile& file) { file.Write(bytes.data(), bytes.size()); });
}

}  // namespace

void CExportCommand::ReportFailure(const std::string& path, unsigned nIDReason)
{
    std::string text = QN_FormatString(IDS_EXPORT_FAILED, {path});
    text += '\n';
    text += QN_LoadString(nIDReason);
    QN_UI().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, IDS_EXPORT_FAILED);
}

void CExportCommand::Run(CDocument* pDocument, CView* pView)
{
    QN_FlagScope exporting(QN_Defaults().m_bExport, true);
    if (!pDocument)
        return;

    const std::vector<QN_FileFilter> filters = {
        {QN_LoadString(IDS_FILTER_LST), QN_LoadString(IDS_FILTER_LST_PATTERN)},
        {QN_LoadString(IDS_FILTER_EMF), QN_LoadString(IDS_FILTER_EMF_PATTERN)},
        {QN_LoadString(IDS_FILTER_WMF), QN_LoadString(IDS_FILTER_WMF_PATTERN)},
        {QN_LoadString(IDS_FILTER_BMP), QN_LoadString(IDS_FILTER_BMP_PATTERN)},
    };
    std::string chosen = QN_ProposeExportName(pDocument->GetTitle());
    int nFilterIndex = 1;
    const bool bOk = QN_GetImportExportUI().RunFileDialog(false, filters, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                                          chosen, nFilterIndex);
    const QN_ExportFormat format = QN_ExportFormatOf(nFilterIndex);
    const std::string path = QN_AddExportExtension(chosen, format);
    auto* doc = dynamic_cast<CQuarnelDoc*>(pDocument);
    if (!bOk || !doc)
        return;

    // The dialog asked about replacing the name as typed; the extension may name another file.
    if (path != chosen && QFileInfo::exists(QString::fromStdString(path))) {
        const QString question = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(QString::fromStdString(path)).fileName());
        if (QN_UI().MessageBox(QN_ToCp1252(question), MB_YESNO | MB_ICONEXCLAMATION, 0) != IDYES)
            return;
    }

    QN_WaitCursor wait;
    switch (format) {
    case QN_ExportFormat::TextDataset: ExportTextDataset(*doc, path); break;
    case QN_ExportFormat::EnhancedMetafile: ExportEnhancedMetafile(pView, path); break;
    case QN_ExportFormat::WindowsMetafile: ExportWindowsMetafile(pView, path); break;
    case QN_ExportFormat::Bitmap: ExportBitmap(pView, path); break;
    }
}

void CExportCommand::ExportTextDataset(CQuarnelDoc& doc, const std::string& path)
{
    CFileException openError(CFileException::none, 0, path);
    CFile* file = OpenExportFile(path, &openError);
    if (!file) {
        ReportFileFailure(path, openError);
        return;
    }
    // Exporting never changes whether the diagram counts as modified.
    const bool bModified = doc.IsModified();
    doc.SetModifiedFlag(true);
    try {
        FileStreamBuffer buffer(*file);
        std::ostream out(&buffer);
        out.exceptions(std::ios_base::badbit);  // the file's own exception passes through
        doc.WriteTextDataset(out, QN_GetImportExportUI().GetProgress());
        out.flush();
        ReleaseExportFile(file, false);
    } catch (const std::exception& e) {
        ReleaseExportFile(file, true);
        ReportFileFailure(path, e);
    }
    doc.SetModifiedFlag(bModified);
}

void CExportCommand::ExportEnhancedMetafile(CView* pView, const std::string& path)
{
    CRect rect;
    CQuarnelView* view = PictureView(pView, path, rect);
    if (!view)
        return;
    // The file is made where the platform would create the metafile: a target that cannot be
    // created is this format's own failure.
    CFileException openError(CFileException::none, 0, path);
    CFile* file = OpenExportFile(path, &openError);
    if (!file) {
        ReportFailure(path, IDS_EXPORT_EMF_FAILED);
        return;
    }
    std::unique_ptr<QN_EnhMetaFile> picture;
    try {
        picture = RecordPicture(*view, rect);
    } catch (...) {
        // Out of memory while recording: the target stays as it was.
        ReleaseExportFile(file, true);
        throw;
    }
    if (!picture) {
        ReleaseExportFile(file, true);
        ReportFailure(path, IDS_EXPORT_EMF_FAILED);
        return;
    }
    try {
        const std::vector<uint8_t> bytes = picture->GetEnhMetaFileBits();
        file->Write(bytes.data(), bytes.size());
        ReleaseExportFile(file, false);
    } catch (const std::exception& e) {
        ReleaseExportFile(file, true);
        ReportFileFailure(path, e);
    }
}

void CExportCommand::ExportWindowsMetafile(CView* pView, const std::string& path)
{
    CRect rect;
    CQuarnelView* view = PictureView(pView, path, rect);
    if (!view)
        return;
    std::unique_ptr<QN_EnhMetaFile> picture = RecordPicture(*view, rect);
    const std::vector<uint8_t> bytes = picture ? QN_PlaceableMetaFile(*picture) : std::vector<uint8_t>();
    if (bytes.empty()) {
        ReportFailure(path, IDS_EXPORT_WMF_FAILED);
        return;
    }
    WriteBytes(path, bytes);
}

void CExportCommand::ExportBitmap(CView* pView, const std::string& path)
{
    CRect rect;
    CQuarnelView* view = PictureView(pView, path, rect);
    if (!view)
        return;
    // The rectangle widened by 0.05 inch on both sides, in screen pixels as the view draws.
    rect.NormalizeRect();
    rect.left -= 50;
    rect.right += 50;
    CClientDC client(view);
    view->OnPrepareDC(&client);
    CRect device = rect;
    client.LPtoDP(&device);
    device.NormalizeRect();

    // A size the painter or the file cannot take is refused before the image is made.
    QImage image;
    if (QN_CanMakeBitmap(device.Width(), device.Height()))
        image = QImage(device.Width(), device.Height(), QImage::Format_RGB32);
    if (image.isNull()) {
        ReportFailure(path, IDS_EXPORT_BMP_FAILED);
        return;
    }
    // The bitmap has the screen's resolution, so that the mapping is the screen's.
    const CDeviceCaps& caps = client.GetCaps();
    image.setDotsPerMeterX(qRound(caps.dpiX * 10000.0 / 254.0));
    image.setDotsPerMeterY(qRound(caps.dpiY * 10000.0 / 254.0));
    {
        QPainter painter(&image);
        CPainterDC dc(painter);
        dc.SetTextMetricsSource(client.GetTextMetricsSource());
        view->OnPrepareDC(&dc);
        // The rectangle's top-left corner is the bitmap's first pixel.
        dc.OffsetViewportOrg(-device.left, -device.top);
        dc.SetBrushOrg(device.left % 8, device.top % 8);
        dc.FillSolidRect(rect, QN_GetViewHost().GetColors()[QN_COLOR_BACKGROUND]);
        dc.IntersectClipRect(rect);
        OutputScope output(*view);
        view->OnDraw(&dc);
    }

    QN_BitmapInfoHeader header;
    if (!QN_MakeBitmapInfoHeader(image.width(), image.height(), header)) {
        ReportFailure(path, IDS_EXPORT_DIB_FAILED);
        return;
    }
    WriteExportFile(path, [&](CFile& file) {
        QN_WriteBitmapFile(
            image.width(), image.height(),
            [&](int32_t y) { return reinterpret_cast<const uint32_t*>(image.constScanLine(y)); },
            [&](const void* p, size_t n) { file.Write(p, n); });
    });
}

void CQuarnelApp::OnFileExport() { CExportCommand::Run(GetActiveDiagramDocument(), GetActiveDiagramView()); }
