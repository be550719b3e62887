// The program's place in the desktop, in the freedesktop form of registering a document type:
// a desktop entry with the program's icon that opens .qn files (and prints them, on the default
// printer or on one named) by handing the request to a running instance (the -dde start); a
// MIME type "application/x-quarnel-document" ("Quarn Document") for *.qn with the document
// icon; and both icons in every size in the hicolor icon theme; all under $XDG_DATA_HOME
// (~/.local/share). The MIME type is written only when no other type claims .qn; writing is
// skipped when a file already holds what would be written. Unregistering removes exactly
// these files.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QN_ShellIntegration
{
public:
    // The MIME type that claims files of the extension (".qn"), or an empty text for none.
    using ExtensionOwner = std::function<std::string(const std::string& extension)>;

    // dataHome: the folder the files go under (empty: $XDG_DATA_HOME or ~/.local/share).
    explicit QN_ShellIntegration(std::string dataHome = std::string());

    static constexpr const char* MimeType = "application/x-quarnel-document";

    std::string DesktopEntryPath() const;
    std::string MimePackagePath() const;
    // Where an icon file goes ("hicolor/48x48/apps/quarnel.png" under the icons folder).
    std::string IconPath(const QString& themePath) const;

    // Writes the icons, the desktop entry for the executable and, unless another type claims
    // .qn, the MIME package. With bUpdateDatabases the desktop's caches are refreshed when a file
    // changed (update-mime-database, update-desktop-database, when present; never through a
    // shell). False when a file could not be written or the path cannot be put in an entry.
    bool Register(const std::string& exePath, bool bUpdateDatabases);
    // Removes the entry, the MIME package and the icons; true when none is left.
    bool Unregister(bool bUpdateDatabases);

    // The entry's text and the package's text.
    static std::string DesktopEntryText(const std::string& exePath);
    static std::string MimePackageText();
    // An argument of an entry's Exec key, quoted and escaped as the desktop entry format
    // wants; empty when the text cannot be put there (a control character).
    static std::string QuoteExecArgument(const std::string& arg);

    ExtensionOwner m_extensionOwner;  // default: the desktop's MIME database

private:
    std::string m_dataHome;
};
