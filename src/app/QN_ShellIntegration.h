// The program's place in the desktop, in the freedesktop form of registering a document type:
// a desktop entry that opens .qn files (and prints them) by handing the request to a running
// instance (the -dde start), and a MIME type "application/x-quarnel-document" ("Quarn Document")
// for *.qn, both under $XDG_DATA_HOME (~/.local/share). The MIME type is written only when no
// other type claims .qn; writing is skipped when the files already hold what would be written.
// Unregistering removes exactly these two files.
#pragma once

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

    // Writes the desktop entry for the executable and, unless another type claims .qn, the
    // MIME package. With bUpdateDatabases the desktop's caches are refreshed when a file
    // changed (update-mime-database, update-desktop-database, when present; never through a
    // shell). False when a file could not be written or the path cannot be put in an entry.
    bool Register(const std::string& exePath, bool bUpdateDatabases);
    // Removes both files; true when neither is left.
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
