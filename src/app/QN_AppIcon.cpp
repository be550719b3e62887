/*
 * Turns an icon name and a size into a Qt resource path and uses those paths to assemble the
 * window icons and to list the files for the desktop's icon theme.
 */
#include "app/QN_AppIcon.h"

namespace {

// Both icons need a PNG resource in each of these sizes; a number added here also adds a theme
// file.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Size 0 selects the SVG drawing.
QString Resource(const char* name, int size)
{
    return size ? QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(name)).arg(size)
                : QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
}

QIcon IconOf(const char* name)
{
    QIcon icon;
    for (int size : kSizes)
        icon.addFile(Resource(name, size), QSize(size, size));
    return icon;
}

}  // namespace

QIcon QN_AppIcon() { return IconOf(QN_APP_ICON_NAME); }

QIcon QN_DocumentIcon() { return IconOf(QN_DOCUMENT_ICON_NAME); }

std::vector<QN_IconFile> QN_IconFiles()
{
    std::vector<QN_IconFile> files;
    for (auto [name, context] : {std::pair{QN_APP_ICON_NAME, "apps"}, std::pair{QN_DOCUMENT_ICON_NAME, "mimetypes"}}) {
        // The first arg fills both %1, so 48 gives "48x48"; the second call fills %2 and %3.
        for (int size : kSizes)
            files.push_back({QStringLiteral("hicolor/%1x%1/%2/%3.png").arg(size).arg(QLatin1String(context), QLatin1String(name)),
                             Resource(name, size)});
        files.push_back({QStringLiteral("hicolor/scalable/%1/%2.svg").arg(QLatin1String(context), QLatin1String(name)),
                         Resource(name, 0)});
    }
    return files;
}
