// quarnel-bench export IN OUT: reads a diagram file and exports it as File > Export does, on a
// diagram view of its own under the offscreen platform; OUT's extension (.emf, .wmf, .bmp or
// .lst) picks the format. Prints the time taken; a failure prints its message and exits with 1.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "exchange/QN_ExportFileNames.h"
#include "exchange/QN_ImportExportUI.h"
#include "app/CExportCommand.h"
#include "framework/CDocumentHost.h"
#include "framework/CQtTextMetrics.h"
#include "model/CQuarnelDoc.h"
#include "view/CQuarnelView.h"

namespace {

// The export's file dialog: answers with the output path and the type its extension names.
class ChosenFile : public QN_ImportExportUI
{
public:
    ChosenFile(std::string path, int nFilterIndex) : m_path(std::move(path)), m_nFilterIndex(nFilterIndex)
    {
        m_pPrevious = QN_SetImportExportUI(this);
    }
    ~ChosenFile() override { QN_SetImportExportUI(m_pPrevious); }
    bool RunFileDialog(bool, const std::vector<QN_FileFilter>&, unsigned, std::string& path, int& nFilterIndex) override
    {
        path = m_path;
        nFilterIndex = m_nFilterIndex;
        return true;
    }

private:
    std::string m_path;
    int m_nFilterIndex;
    QN_ImportExportUI* m_pPrevious;
};

// The type (1-based filter index of the export dialog) whose extension OUT has, or 0.
int FilterIndexOf(const std::string& out)
{
    for (int index = 1; index <= 4; ++index) {
        const std::string_view extension = QN_ExportExtension(QN_ExportFormatOf(index));
        if (out.size() > extension.size() && out.compare(out.size() - extension.size(), extension.size(), extension) == 0)
            return index;
    }
    return 0;
}

}  // namespace

int ExportCommand(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string in = argv[0], out = argv[1];
    const int nFilterIndex = FilterIndexOf(out);
    if (nFilterIndex == 0)
        return 2;

    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    char name[] = "quarnel-bench";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    std::setlocale(LC_ALL, "C");
    CQtTextMetrics metrics;
    CTextMetricsSource* previousMetrics = CTextMetricsSource::SetDefault(&metrics);

    ConsoleUserInterface ui;
    ChosenFile dialog(out, nFilterIndex);
    int code = 0;
    {
        auto host = std::make_unique<CDocumentHost>(std::make_unique<CQuarnelDoc>(), nullptr);
        CDocument* doc = host->GetDocument();
        if (!doc->OnOpenDocument(in)) {
            code = 1;
        } else {
            doc->SetTitle(in);
            auto view = std::make_unique<CQuarnelView>();
            view->resize(800, 600);
            host->AddView(view.get());
            view->OnInitialUpdate();
            view->show();
            auto start = std::chrono::steady_clock::now();
            CExportCommand::Run(doc, view.get());
            const double ms = MillisecondsSince(start);
            if (ui.m_nBoxes > 0) {
                code = 1;
            } else {
                JsonLine json;
                json.Begin("ms").Add("export", ms).End();
                json.Add("peak_bytes", static_cast<int64_t>(PeakMemoryBytes()));
                std::printf("%s\n", json.Text().c_str());
            }
            view.reset();
        }
    }
    CTextMetricsSource::SetDefault(previousMetrics);
    return code;
}
