#pragma once

#include <QLabel>
#include <QStringList>

#include <functional>

class QStatusBar;
class QTimer;

// Beside what a drop passed over, a link on the status line that adds the
// dropped folders' files; it goes when followed, or after a while. Made with the
// first offer.
class FolderOffer : public QLabel
{
    Q_OBJECT

public:
    using Add = std::function<void(const QStringList &folders)>;
    static void offer(QStatusBar *status, const QStringList &folders, int shownMs, const Add &add);

private:
    FolderOffer(QStatusBar *status, Add add);

    Add m_add;
    QStringList m_folders;
    QTimer *m_timer;
};
