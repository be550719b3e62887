// Start-up of the editor to its first shown window: the application object's InitInstance
// with an empty settings folder (settings read, template, main window with menus, toolbar and
// status bar, one new diagram window, the window shown and painted). The first start of a
// process also pays for Qt's fonts and styles; it is measured once and reported with the
// making of the QApplication, the warm starts by the benchmark loop.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CMainFrame.h"
#include "app/CQuarnelApp.h"
#include "app/QN_Locale.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One start to the shown and painted window; the app is taken down outside the timing.
std::unique_ptr<CQuarnelApp> StartOnce(const QString& configDir)
{
    qputenv("XDG_CONFIG_HOME", configDir.toUtf8());
    auto app = std::make_unique<CQuarnelApp>();
    app->m_bRegisterShellTypes = false;
    if (!app->InitInstance())
        return nullptr;
    app->m_pMainWnd->repaint();
    QApplication::processEvents();
    return app;
}

void Stop(std::unique_ptr<CQuarnelApp>& app)
{
    app->CloseMainWindow();
    app->ExitInstance();
    app.reset();
}

void BM_WarmStartToShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir config;
        state.ResumeTiming();
        auto app = StartOnce(config.path());
        state.PauseTiming();
        if (!app) {
            state.SkipWithError("InitInstance failed");
            break;
        }
        Stop(app);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WarmStartToShownWindow)->Unit(benchmark::kMillisecond);

// The same start with a settings file of many values (range 0), range 1 of them per section:
// reading it and looking the program's settings up is linear in the file's size. 50,000
// values make a file of about 550 KB; 300,000 come close to the 4 MB a settings file may have.
void BM_WarmStartWithLargeSettingsFile(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int perSection = static_cast<int>(state.range(1));
    std::string text = "[Layout]\nPositions=60\n";
    for (int i = 0; i < count; ++i) {
        if (i % perSection == 0)
            text += "[Section " + std::to_string(i / perSection) + "]\n";
        text += "k" + std::to_string(i) + "=" + std::to_string(i % 1000) + "\n";
    }
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Varnix"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(QDir(config.path()).filePath(QStringLiteral("Varnix/Varnix.conf")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
            state.SkipWithError("cannot write the settings file");
            break;
        }
        file.close();
        state.ResumeTiming();
        auto app = StartOnce(config.path());
        state.PauseTiming();
        if (!app || app->m_nDefaultPositions != 60) {
            state.SkipWithError("the start did not read the settings file");
            break;
        }
        Stop(app);  // writes the file back: outside the timing
        state.ResumeTiming();
    }
    state.counters["file_KB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_WarmStartWithLargeSettingsFile)
    ->Args({50000, 50000})
    ->Args({50000, 10})
    ->Args({300000, 300000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());

    Clock::time_point t0 = Clock::now();
    QApplication application(argc, argv);
    QN_UseCLocale();
    Clock::time_point t1 = Clock::now();
    {
        QTemporaryDir config;
        auto app = StartOnce(config.path());
        Clock::time_point t2 = Clock::now();
        std::printf("cold start: QApplication %.1f ms, first InitInstance to the painted window %.1f ms, "
                    "together %.1f ms\n",
                    Ms(t1 - t0), Ms(t2 - t1), Ms(t2 - t0));
        if (app)
            Stop(app);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
