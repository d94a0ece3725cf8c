// The yardstick for start-up: about the least a Qt Widgets program can show.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Minimal window"));
    window.resize(241, 289);
    window.show();
    return app.exec();
}
