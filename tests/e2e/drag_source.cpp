// A drag source for the end-to-end tests: a window that, when pressed, drags the
// files named on its command line as URLs, as a file manager does, offering to
// copy or move them. Once the drag is over it prints how the target took them
// ("copy", "move", "link" or "ignored"); it stays until it is ended, since the
// target fetches the data from it after the drop.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

class Source : public QLabel
{
public:
    explicit Source(const QList<QUrl> &urls) : QLabel(QStringLiteral("drag me")), m_urls(urls)
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(200, 150);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *data = new QMimeData;
        data->setUrls(m_urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
        std::printf("%s\n", action == Qt::MoveAction   ? "move"
                            : action == Qt::CopyAction ? "copy"
                            : action == Qt::LinkAction ? "link"
                                                       : "ignored");
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_urls;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &path : QCoreApplication::arguments().mid(1))
        urls.append(QUrl::fromLocalFile(path));
    Source source(urls);
    source.show();
    return app.exec();
}
