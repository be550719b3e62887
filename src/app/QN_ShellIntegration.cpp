/*
 * Writes and removes the files that tie the program to the desktop. Register builds the texts,
 * sends each file through WriteIfChanged and uses the flags that come back to decide which desktop
 * caches need a refresh. Unregister goes through the same path methods, so both agree on where the
 * files are. All paths hang from m_dataHome, fixed at construction.
 */
#include "app/QN_ShellIntegration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "app/QN_AppIcon.h"

#include "framework/Cp1252.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// A relative XDG_DATA_HOME such as "data" counts as unset, because it would mean a different
// folder for each working directory.
std::string DefaultDataHome()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return home.toStdString();
}

// Writes the text unless the file holds it already; false on failure. *pChanged tells.
bool WriteIfChanged(const std::string& path, const std::string& text, bool* pChanged)
{
    // The size is compared first, so a file of another length is not read. *pChanged is set to
    // true but never back to false, which lets Register collect the result of all the icons in one
    // flag.
    QString name = QString::fromStdString(path);
    QFile existing(name);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == static_cast<qint64>(text.size()) &&
        existing.readAll() == QByteArray::fromStdString(text))
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the old file whole. An error in write also makes commit fail, so checking commit is
    // enough.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit())
        return false;
    *pChanged = true;
    return true;
}

// Does nothing when the tool is not installed. The tool runs detached: its result is neither
// awaited nor reported.
void UpdateDatabase(const char* tool, const QString& folder)
{
    QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (!program.isEmpty())
        QProcess::startDetached(program, {folder});
}

std::string SystemExtensionOwner(const std::string& extension)
{
    // MatchExtension looks only at the name, so the made-up file "x.qn" need not exist. The
    // default type means that no type claims the extension.
    QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + QString::fromStdString(extension),
                                                     QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return std::string();
    return type.name().toStdString();
}

}  // namespace

// An empty dataHome is resolved once, here; a later change of the environment does not move the
// paths of this object.
QN_ShellIntegration::QN_ShellIntegration(std::string dataHome)
    : m_extensionOwner(SystemExtensionOwner), m_dataHome(dataHome.empty() ? DefaultDataHome() : std::move(dataHome))
{
}

std::string QN_ShellIntegration::DesktopEntryPath() const { return m_dataHome + "/applications/quarnel.desktop"; }

std::string QN_ShellIntegration::MimePackagePath() const { return m_dataHome + "/mime/packages/quarnel.xml"; }

std::string QN_ShellIntegration::IconPath(const QString& themePath) const
{
    return m_dataHome + "/icons/" + themePath.toStdString();
}

// An empty result can only mean refusal, as even an empty argument gives a pair of quotes.
std::string QN_ShellIntegration::QuoteExecArgument(const std::string& arg)
{
    // Inside the quotes ", `, $ and \ take a backslash; the string escapes then double every
    // backslash; a % is written twice so that it is no field code.
    std::string out = "\"";
    for (char c : arg) {
        // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative
        // there and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::string();
        // The character itself is added after the switch of cases: $ becomes \\$, a backslash
        // becomes four, and % becomes %%.
        if (c == '"' || c == '`' || c == '$')
            out += "\\\\";
        else if (c == '\\')
            out += "\\\\\\";
        else if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

std::string QN_ShellIntegration::DesktopEntryText(const std::string& exePath)
{
    std::string exe = QuoteExecArgument(exePath);
    if (exe.empty())
        return std::string();
    // The resource strings are in code page 1252, while a desktop entry is UTF-8.
    std::string name = QN_FromCp1252(QN_LoadString(IDS_MAINFRAME_TITLE)).toStdString();
    std::string comment = QN_FromCp1252(QN_LoadString(IDS_DESKTOP_COMMENT)).toStdString();
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + name + "\n";
    text += "Comment=" + comment + "\n";
    // %f stays outside the quoted path with a single %, since it is the field code that the
    // desktop replaces with the file's path.
    text += "Exec=" + exe + " -dde %f\n";
    text += "Icon=" + std::string(QN_APP_ICON_NAME) + "\n";
    // One main category, so that menus list the program once; Geology places it within it.
    text += "Categories=Science;Geology;\n";
    text += "MimeType=" + std::string(MimeType) + ";\n";
    text += "Terminal=false\n";
    // Each name listed here needs its own "Desktop Action" group below, with the same spelling.
    text += "Actions=print;printto;\n";
    text += "\n[Desktop Action print]\n";
    text += "Name=Print\n";
    text += "Exec=" + exe + " -dde -p %f\n";
    // The desktop passes no printer to an action: the request names none, and the program's
    // print-to then decides (a print-to request of the shell names printer, driver and port).
    text += "\n[Desktop Action printto]\n";
    text += "Name=Print To\n";
    text += "Exec=" + exe + " -dde -pt %f\n";
    return text;
}

std::string QN_ShellIntegration::MimePackageText()
{
    // The resource string holds several parts separated by line breaks; index 6, the seventh, is
    // the type's name. It is escaped because it goes into XML: & becomes &amp;.
    std::string typeName = QN_FromCp1252(QN_LoadString(IDR_QUARNTYPE)).section(QLatin1Char('\n'), 6, 6)
                               .toHtmlEscaped().toStdString();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(MimeType) + "\">\n"
           "    <comment>" + typeName + "</comment>\n"
           "    <icon name=\"" + std::string(QN_DOCUMENT_ICON_NAME) + "\"/>\n"
           "    <glob pattern=\"*.qn\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool QN_ShellIntegration::Register(const std::string& exePath, bool bUpdateDatabases)
{
    // The entry is built before anything is written, so a path that cannot be quoted leaves the
    // disk untouched.
    std::string entry = DesktopEntryText(exePath);
    if (entry.empty())
        return false;
    bool entryChanged = false, mimeChanged = false, iconChanged = false;
    for (const QN_IconFile& icon : QN_IconFiles()) {
        QFile resource(icon.resource);
        if (!resource.open(QIODevice::ReadOnly) ||
            !WriteIfChanged(IconPath(icon.themePath), resource.readAll().toStdString(), &iconChanged))
            return false;
    }
    if (!WriteIfChanged(DesktopEntryPath(), entry, &entryChanged))
        return false;
    // With no callback set, .qn counts as unclaimed. The program's own type is accepted too: after
    // an earlier registration the database names it, and the package may still need new text.
    std::string owner = m_extensionOwner ? m_extensionOwner(".qn") : std::string();
    if (owner.empty() || owner == MimeType) {
        if (!WriteIfChanged(MimePackagePath(), MimePackageText(), &mimeChanged))
            return false;
    }
    // Only what changed is refreshed, so registering again with the same files starts no tool.
    if (bUpdateDatabases) {
        // The desktop sees new icons of a theme once the theme folder's time changes.
        if (iconChanged)
            ::utimensat(AT_FDCWD, IconPath(QStringLiteral("hicolor")).c_str(), nullptr, 0);
        if (mimeChanged)
            UpdateDatabase("update-mime-database", QString::fromStdString(m_dataHome + "/mime"));
        if (entryChanged)
            UpdateDatabase("update-desktop-database", QString::fromStdString(m_dataHome + "/applications"));
    }
    return true;
}

bool QN_ShellIntegration::Unregister(bool bUpdateDatabases)
{
    bool ok = true;
    std::vector<std::string> paths = {DesktopEntryPath(), MimePackagePath()};
    for (const QN_IconFile& icon : QN_IconFiles())
        paths.push_back(IconPath(icon.themePath));
    // A file that is already gone counts as removed, and one that cannot be removed does not stop
    // the others from going.
    for (const std::string& path : paths) {
        QFile file(QString::fromStdString(path));
        if (file.exists() && !file.remove())
            ok = false;
    }
    if (bUpdateDatabases) {
        UpdateDatabase("update-mime-database", QString::fromStdString(m_dataHome + "/mime"));
        UpdateDatabase("update-desktop-database", QString::fromStdString(m_dataHome + "/applications"));
    }
    return ok;
}
