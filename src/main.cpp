#include "Dropvane.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Dropvane window;

    // Decoded in the system's encoding, so that non-ASCII file names survive.
    const QStringList paths = QCoreApplication::arguments().mid(1);
    if (!paths.isEmpty()) {
        window.showFileListPage();
        for (const QString &path : paths)
            window.addFileRow(path);
        window.addFileRow(QStringLiteral("Browse.."));
    }

    window.show();
    return app.exec();
}
