// The test program of the application shell: one QApplication on Qt's offscreen platform;
// the settings, data and runtime folders of the desktop in a temporary folder (never the real
// home); and, where the machine can make it, a German locale in the environment, so that the
// tests run as a user whose language writes "2,5" would run the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/QN_Locale.h"

bool g_bGermanLocale = false;

namespace {

// The folder holding a compiled de_DE.UTF-8 (the machine may have no locales generated), made
// once and kept for later runs; empty when it cannot be made.
QString GermanLocaleFolder()
{
    QString folder = QDir::tempPath() + QStringLiteral("/quarnel-test-locale");
    if (QFile::exists(folder + QStringLiteral("/de_DE.UTF-8/LC_NUMERIC")))
        return folder;
    QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty() || !QFile::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")))
        return QString();
    // Made beside the folder and renamed into place, so that test programs running at the
    // same time never see half of it.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/quarnel-test-locale-XXXXXX"));
    scratch.setAutoRemove(true);
    QProcess process;
    process.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                              scratch.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1)
        return QString();
    QDir().mkpath(folder);
    QDir().rename(scratch.filePath(QStringLiteral("de_DE.UTF-8")), folder + QStringLiteral("/de_DE.UTF-8"));
    return QFile::exists(folder + QStringLiteral("/de_DE.UTF-8/LC_NUMERIC")) ? folder : QString();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quarnel-app-XXXXXX"));
    QDir root(home.path());
    for (const char* sub : {"config", "data", "runtime"})
        root.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toUtf8());
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || QByteArray(argv[i]).startsWith("--gtest_list_tests");
    if (QString locales = listing ? QString() : GermanLocaleFolder(); !locales.isEmpty()) {
        qputenv("LOCPATH", locales.toUtf8());
        qputenv("LC_ALL", "de_DE.UTF-8");
        qputenv("LANG", "de_DE.UTF-8");
        g_bGermanLocale = true;
    }

    QApplication app(argc, argv);
    QN_UseCLocale();  // as the program's main does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
