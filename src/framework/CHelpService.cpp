#include "framework/CHelpService.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QWhatsThis>
#include <QWidget>
#include <charconv>

namespace {

CHelpService g_viewer;
CHelpService* g_pService = &g_viewer;

// A help file is small; anything larger is not one.
constexpr qint64 kMaxHelpFileSize = 16 * 1024 * 1024;

QString ViewerCaption() { return QCoreApplication::applicationName(); }

}  // namespace

CHelpService& CHelpService::Get() { return *g_pService; }

CHelpService* CHelpService::Install(CHelpService* pService)
{
    CHelpService* previous = g_pService == &g_viewer ? nullptr : g_pService;
    g_pService = pService ? pService : &g_viewer;
    return previous;
}

std::string CHelpService::GetHelpFilePath()
{
    QString exe = QCoreApplication::applicationFilePath();
    return (exe.isEmpty() ? QStringLiteral("quarnel") : exe).toStdString() + ".hlp";
}

std::map<uint32_t, QString> CHelpService::ParseHelpFile(const std::string& text)
{
    std::map<uint32_t, QString> topics;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        int base = 10;
        if (line.size() > 2 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
            line.remove_prefix(2);
            base = 16;
        }
        uint32_t id = 0;
        auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), id, base);
        if (ec != std::errc() || p == line.data() || (p != line.data() + line.size() && *p != ' '))
            continue;
        size_t offset = static_cast<size_t>(p - line.data());
        QString body = QString::fromUtf8(line.data() + offset, static_cast<qsizetype>(line.size() - offset)).trimmed();
        body.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        topics[id] = body;
    }
    return topics;
}

bool CHelpService::LoadTopic(uint32_t nContext, QString& text)
{
    QFile file(QString::fromStdString(GetHelpFilePath()));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHelpFileSize) {
        text = QCoreApplication::translate("CHelpService", "Cannot find the help file %1.").arg(file.fileName());
        return false;
    }
    QByteArray bytes = file.readAll();
    auto topics = ParseHelpFile(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    auto it = topics.find(nContext);
    if (it == topics.end()) {
        text = QCoreApplication::translate("CHelpService", "The help file has no topic 0x%1.")
                   .arg(nContext, 8, 16, QLatin1Char('0'));
        return false;
    }
    text = it->second;
    return true;
}

void CHelpService::ShowPopup(QWidget* pWindow, uint32_t nContext)
{
    QString text;
    LoadTopic(nContext, text);
    QWhatsThis::showText(QCursor::pos(), text, pWindow);
}

void CHelpService::ShowTopic(QWidget* pWindow, uint32_t nContext)
{
    QString text;
    if (LoadTopic(nContext, text))
        QMessageBox::information(pWindow, ViewerCaption(), text);
    else
        QMessageBox::warning(pWindow, ViewerCaption(), text);
}

void CHelpService::ShowContents(QWidget* pWindow)
{
    // The contents are the topic 0 of the file.
    ShowTopic(pWindow, 0);
}

void CHelpService::WinHelp(QWidget* pWindow, unsigned nCommand, uint32_t nData, const CHelpIdPairs* pPairs)
{
    switch (nCommand) {
    case HELP_CONTEXT:
        ShowTopic(pWindow, nData);
        break;
    case HELP_CONTEXTPOPUP:
        ShowPopup(pWindow, nData);
        break;
    case HELP_WM_HELP:
        if (pPairs && !pPairs->empty() && pPairs->front().second != 0)
            ShowPopup(pWindow, pPairs->front().second);
        break;
    case HELP_CONTEXTMENU:
        if (pPairs && !pPairs->empty() && pPairs->front().second != 0) {
            QMenu menu(pWindow);
            QAction* whatsThis = menu.addAction(QCoreApplication::translate("CHelpService", "What's This?"));
            if (menu.exec(QCursor::pos()) == whatsThis)
                ShowPopup(pWindow, pPairs->front().second);
        }
        break;
    case HELP_INDEX:
    case HELP_FINDER:
    case HELP_HELPONHELP:
        ShowContents(pWindow);
        break;
    default:
        break;
    }
}
