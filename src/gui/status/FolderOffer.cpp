#include "status/FolderOffer.h"

#include <QStatusBar>
#include <QTimer>

FolderOffer::FolderOffer(QStatusBar *status, Add add)
    : QLabel(status), m_add(std::move(add)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("folderOffer"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Beside the message, which would hide a widget of its own side.
    status->insertPermanentWidget(0, this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QLabel::hide);
    connect(this, &QLabel::linkActivated, this, [this] {
        hide();
        m_add(m_folders);
    });
}

void FolderOffer::offer(QStatusBar *status, const QStringList &folders, int shownMs, const Add &add)
{
    auto *label = status->findChild<FolderOffer *>(QStringLiteral("folderOffer"));
    if (!label)
        label = new FolderOffer(status, add);
    label->m_folders = folders;
    label->setText(QStringLiteral("<a href=\"add\">") +
                   (folders.size() == 1
                        ? QStringLiteral("Add the folder's files")
                        : QStringLiteral("Add the files of the %1 folders").arg(folders.size())) +
                   QStringLiteral("</a>"));
    label->show();
    label->m_timer->start(shownMs);
}
