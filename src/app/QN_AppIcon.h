// The program's icon (a small stratigraphic diagram) and the icon of its diagram files. Both
// are drawn as SVG, with PNG renderings of the usual sizes, in src/resources/icons, and built
// into the program as Qt resources.
#pragma once

#include <QIcon>
#include <QString>
#include <vector>

// The icons' names in the desktop's icon theme.
inline constexpr const char* QN_APP_ICON_NAME = "quarnel";
inline constexpr const char* QN_DOCUMENT_ICON_NAME = "application-x-quarnel-document";

// The icon of every window of the program (set once on the application) and of the About box.
QIcon QN_AppIcon();
// The icon of a diagram file.
QIcon QN_DocumentIcon();

// One icon file as the desktop's icon theme holds it: where it goes under the theme folders
// ("hicolor/48x48/apps/quarnel.png") and the resource it is copied from.
struct QN_IconFile
{
    QString themePath;
    QString resource;
};
// Every size of both icons, the SVG drawings ("scalable") included.
std::vector<QN_IconFile> QN_IconFiles();
