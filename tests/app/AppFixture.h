// A fixture that starts the application as the program does, in a settings folder of its own,
// with a recording user interface and help service, and takes it down at the end.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeUserInterface.h"
#include "app/CMainFrame.h"
#include "app/CQuarnelApp.h"
#include "framework/CDocManager.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "framework/CHelpService.h"
#include "framework/CMDIChildWnd.h"
#include "model/QN_Profile.h"

// Keeps every help request.
class RecordingHelp : public CHelpService
{
public:
    struct Call
    {
        unsigned command;
        uint32_t data;
        CHelpIdPairs pairs;
    };
    RecordingHelp() { m_pPrevious = Install(this); }
    ~RecordingHelp() override { Install(m_pPrevious); }
    void WinHelp(QWidget*, unsigned nCommand, uint32_t nData, const CHelpIdPairs* pPairs) override
    {
        m_calls.push_back({nCommand, nData, pPairs ? *pPairs : CHelpIdPairs()});
    }
    std::vector<Call> m_calls;

private:
    CHelpService* m_pPrevious;
};

// Counts the paint events of a widget (deleted with it).
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_pApp = std::make_unique<CQuarnelApp>();
        m_pApp->m_bRegisterShellTypes = false;
        m_ui.m_nBoxResult = IDNO;
    }
    void TearDown() override
    {
        CDocManager::SetFilePrompt({});
        if (m_pApp && m_bStarted)
            Exit();
        m_pApp.reset();
    }

    std::string SettingsPath() const { return m_config.filePath(QStringLiteral("Varnix/Varnix.conf")).toStdString(); }
    void WriteSettings(const std::string& text)
    {
        QDir().mkpath(m_config.filePath(QStringLiteral("Varnix")));
        QFile f(QString::fromStdString(SettingsPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    // The stored values, read back as the program's store reads them.
    std::unique_ptr<QN_IniProfile> ReadSettings() const { return std::make_unique<QN_IniProfile>(SettingsPath()); }

    bool Start(std::vector<std::string> args = {})
    {
        m_pApp->m_args = std::move(args);
        m_bStarted = true;
        return m_pApp->InitInstance();
    }
    // What ending the program does: close the window (answering the questions with the UI's
    // preset), then the exit steps.
    void Exit()
    {
        m_bStarted = false;
        m_pApp->CloseMainWindow();
        m_pApp->DestroyMainWindow();
        m_pApp->ExitInstance();
    }

    CMainFrame* Frame() const { return m_pApp->GetMainFrame(); }
    CDocTemplate* Template() const { return m_pApp->GetDocManager()->GetTemplates().front().get(); }
    std::vector<CDocumentHost*> Docs() const { return Template()->GetDocuments(); }

    QTemporaryDir m_config;
    FakeUserInterface m_ui;
    RecordingHelp m_help;
    std::unique_ptr<CQuarnelApp> m_pApp;
    bool m_bStarted = false;
};
