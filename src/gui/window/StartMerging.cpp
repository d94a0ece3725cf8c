#include "window/StartMerging.h"

#include "Dropvane.h"
#include "dialogs/Dialogs.h"
#include "intake/FileUri.h"
#include "recent/SelectorBoxes.h"
#include "selector/ExecutableSelector.h"
#include "system/AppEnvironment.h"
#include "system/Platform.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMimeData>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <limits>
#include <utility>

#if DROPVANE_HAVE_DBUS
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#endif

namespace {

const QString busName = QStringLiteral("io.github.dropvane.dropvane");
const QString objectPath = QStringLiteral("/io/github/dropvane/dropvane");
const QString startInterface = QStringLiteral("io.github.dropvane.dropvane.Start");
// How long a start waits for the window it hands its files to, which may still
// be reading its settings; past it, the start opens a window of its own.
constexpr int handOverTimeoutMs = 20000;
constexpr char accepted = '\x06';
constexpr char declined = '\x15';
// Starts that come within this of each other make one batch.
constexpr int quietMs = 300;
// How long a start with files waits for the first other start of a burst before
// its window shows: the others began about when it did.
constexpr int firstWaitMs = 60;
constexpr int longestBatchMs = 5000;

QByteArray framed(const QByteArray &message)
{
    char length[4];
    qToBigEndian(quint32(message.size()), length);
    return QByteArray(length, 4) + message;
}

#if DROPVANE_HAVE_DBUS
// Whether the session bus can be reached without starting one: a bus that
// libdbus would launch for the occasion would outlive the program.
bool sessionBusKnown()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}
#endif

} // namespace

#if DROPVANE_HAVE_DBUS
// What launchers ask of a D-Bus-activatable application.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(StartChannel *channel)
        : QDBusAbstractAdaptor(channel), m_channel(channel)
    {}

public slots:
    void Activate(const QVariantMap &) { m_channel->takeLauncherRequest({}, QString()); }
    void Open(const QStringList &uris, const QVariantMap &)
    {
        m_channel->takeLauncherRequest(uris, QString());
    }
    void ActivateAction(const QString &name, const QVariantList &, const QVariantMap &)
    {
        m_channel->takeLauncherRequest({}, name);
    }

private:
    StartChannel *m_channel;
};

// What another start of the program hands over: its request as one message.
class StartAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.dropvane.dropvane.Start")

public:
    explicit StartAdaptor(StartChannel *channel) : QDBusAbstractAdaptor(channel), m_channel(channel)
    {}

public slots:
    bool Hand(const QByteArray &message) { return m_channel->takeMessage(message); }

private:
    StartChannel *m_channel;
};
#endif

StartChannel::StartChannel(QObject *parent) : QObject(parent) {}

StartChannel::~StartChannel() = default;

StartChannel::Outcome StartChannel::handOverOrServe(const StartRequest &request,
                                                    const QString &sessionDir)
{
    m_key = request.instanceKey;
    const Outcome overTheBus = overBus(request);
    if (overTheBus != Outcome::Alone)
        return overTheBus;
    return overSocket(request, sessionDir);
}

StartChannel::Outcome StartChannel::overBus(const StartRequest &request)
{
#if DROPVANE_HAVE_DBUS
    if (!sessionBusKnown())
        return Outcome::Alone;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Outcome::Alone;
    new ApplicationAdaptor(this);
    new StartAdaptor(this);
    // The object first: a start that finds the name finds the object behind it.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors))
        return Outcome::Alone;
    const QByteArray message = encodeStartRequest(request);
    // The window that holds the name may end between the two steps: then again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (bus.registerService(busName))
            return Outcome::Serving;
        QDBusMessage call = QDBusMessage::createMethodCall(busName, objectPath, startInterface,
                                                           QStringLiteral("Hand"));
        call << message;
        call.setAutoStartService(false);
        const QDBusMessage reply = bus.call(call, QDBus::Block, handOverTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            if (reply.arguments().value(0).toBool())
                return Outcome::HandedOver;
            break; // a window of other settings holds the name
        }
        const QString error = reply.errorName();
        if (error != QDBusError::errorString(QDBusError::ServiceUnknown) &&
            error != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            break;
    }
    bus.unregisterObject(objectPath);
#else
    Q_UNUSED(request);
#endif
    return Outcome::Alone;
}

StartChannel::Outcome StartChannel::overSocket(const StartRequest &request,
                                               const QString &sessionDir)
{
    const QString name = Platform::localServerName(sessionDir, request.instanceKey);
    if (name.isEmpty() || !ensureFolder(sessionDir).isEmpty())
        return Outcome::Alone;
    const QByteArray message = framed(encodeStartRequest(request));
    // Null: no window listens.
    const auto handOver = [&]() -> std::optional<bool> {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(2000))
            return std::nullopt;
        socket.write(message);
        const QDeadlineTimer deadline(handOverTimeoutMs);
        while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
            if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
                break;
        }
        if (!socket.bytesAvailable())
            socket.waitForReadyRead(int(deadline.remainingTime()));
        char answer = 0;
        return socket.getChar(&answer) && answer == accepted;
    };
    if (const std::optional<bool> handed = handOver())
        return *handed ? Outcome::HandedOver : Outcome::Alone;
    {
        // Claimed by one start at a time: the others find its server then. The
        // lock is held only to look, never while a window answers.
        QLockFile lock(sessionDir + QStringLiteral("dropvane-") + request.instanceKey.left(16) +
                       QStringLiteral(".lock"));
        // Asked again at short steps: QLockFile's own waiting doubles its steps,
        // and a burst of starts, each holding the lock a moment, would outwait it.
        const QDeadlineTimer lockDeadline(handOverTimeoutMs);
        while (!lock.tryLock(0)) {
            if (lockDeadline.hasExpired() || lock.error() != QLockFile::LockFailedError)
                return Outcome::Alone;
            QThread::msleep(5);
        }
        QLocalSocket probe;
        probe.connectToServer(name);
        if (!probe.waitForConnected(2000)) {
            // A window that is there but busy keeps its socket; this start opens
            // its own.
            if (probe.error() != QLocalSocket::ServerNotFoundError &&
                probe.error() != QLocalSocket::ConnectionRefusedError)
                return Outcome::Alone;
            QLocalServer::removeServer(name);
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            if (!m_server->listen(name)) {
                delete m_server;
                m_server = nullptr;
                return Outcome::Alone;
            }
        }
    }
    if (!m_server) {
        // Another start's window listens now.
        const std::optional<bool> handed = handOver();
        return handed && *handed ? Outcome::HandedOver : Outcome::Alone;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A client that never finishes its message is let go.
            QTimer::singleShot(handOverTimeoutMs, socket, [socket] { socket->abort(); });
            readFrom(socket);
        }
    });
    return Outcome::Serving;
}

void StartChannel::readFrom(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    char length[4];
    socket->peek(length, 4);
    const quint32 size = qFromBigEndian<quint32>(length);
    if (size > quint32(StartLimit::requestBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(size) + 4)
        return;
    socket->skip(4);
    const bool taken = takeMessage(socket->read(size));
    socket->putChar(taken ? accepted : declined);
    socket->disconnectFromServer();
}

bool StartChannel::takeMessage(const QByteArray &message)
{
    const std::optional<StartRequest> request = decodeStartRequest(message);
    if (!request || request->instanceKey != m_key)
        return false;
    pass(*request);
    return true;
}

void StartChannel::pass(const StartRequest &request)
{
    if (m_delivering)
        emit arrived(request);
    else
        m_waiting.append(request);
}

void StartChannel::deliverTo(QObject *receiver,
                             const std::function<void(const StartRequest &)> &take)
{
    connect(this, &StartChannel::arrived, receiver, take);
    m_delivering = true;
    const QList<StartRequest> waiting = std::exchange(m_waiting, {});
    for (const StartRequest &request : waiting)
        emit arrived(request);
}

void StartChannel::takeLauncherRequest(const QStringList &uris, const QString &action)
{
    StartRequest request;
    request.instanceKey = m_key;
    // After the starts of the batch it comes with.
    request.startedAt = std::numeric_limits<qint64>::max();
    request.files = uris;
    request.groupSeries = action == QLatin1String("group-series");
    request.addFolderDialog = action == QLatin1String("add-folder");
    pass(request);
}

namespace {

class StartMerger : public QObject
{
public:
    StartMerger(Dropvane *window, StartChannel *channel, const StartRequest &own,
                const QStringList &ownFiles)
        : QObject(window), m_window(window), m_own(own), m_ownFiles(ownFiles)
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(quietMs);
        connect(&m_quiet, &QTimer::timeout, this, &StartMerger::flush);
        m_ownPending = true;
        if (channel) {
            channel->deliverTo(this, [this](const StartRequest &request) { take(request); });
            // A file manager starts the program once per file, each start taking
            // its own time to load: a start of one file waits, before the window
            // shows, for the others of its burst, so that all come in their order.
            // A start of several files is no such burst's and shows at once; any
            // start after it still comes in, after its files.
            if (ownFiles.size() == 1) {
                QEventLoop gathering;
                m_gathering = &gathering;
                m_quiet.start(firstWaitMs);
                m_batchStarted.setRemainingTime(longestBatchMs);
                gathering.exec(QEventLoop::ExcludeUserInputEvents);
                m_gathering = nullptr;
                return;
            }
        }
        flush();
    }

private:
    void trigger(const QString &name)
    {
        if (auto *action = m_window->findChild<QAction *>(name))
            action->trigger();
    }

    void take(const StartRequest &request)
    {
        if (m_pending.isEmpty() && !m_gathering)
            m_batchStarted.setRemainingTime(longestBatchMs);
        m_pending.append(request);
        // A steady stream still shows, batch by batch.
        if (m_batchStarted.hasExpired())
            flush();
        else
            m_quiet.start(quietMs);
    }

    void flush()
    {
        m_quiet.stop();
        if (m_gathering)
            m_gathering->quit();
        QList<StartRequest> batch = m_pending;
        m_pending.clear();
        const qsizetype ownAt = m_ownPending ? batch.size() : -1;
        if (m_ownPending)
            batch.append(m_own);
        m_ownPending = false;
        // The own start's place in the order, found again after sorting.
        for (qsizetype i = 0; i < batch.size(); ++i)
            batch[i].instanceKey = i == ownAt ? QStringLiteral("own") : QString();
        batch = inStartOrder(batch);

        QList<QUrl> handed;
        const auto addHanded = [&] {
            // As a drag and drop brings them, through the window's own way in:
            // folders and other addresses are told as a drop tells them. The
            // toolkit hands a drop to the widget that took the drag's entry.
            if (!handed.isEmpty()) {
                QMimeData data;
                data.setUrls(handed);
                QDragEnterEvent enter(QPoint(), Qt::CopyAction, &data, Qt::NoButton,
                                      Qt::NoModifier);
                QCoreApplication::sendEvent(m_window, &enter);
                QDropEvent drop(QPointF(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(m_window, &drop);
            }
            handed.clear();
        };
        QString profile;
        bool series = false;
        bool folderDialog = false;
        for (const StartRequest &request : std::as_const(batch)) {
            ++m_starts;
            m_files += request.files.size();
            if (!request.profile.isNull())
                profile = request.profile;
            series = series || request.groupSeries;
            folderDialog = folderDialog || request.addFolderDialog;
            if (request.instanceKey == QLatin1String("own")) {
                addHanded();
                // As named on its command line: a folder becomes a row too.
                if (!m_ownFiles.isEmpty()) {
                    m_window->showFileListPage();
                    for (const QString &path : std::as_const(m_ownFiles))
                        m_window->addFileRow(path);
                    m_window->addFileRow(browseItem);
                }
                continue;
            }
            for (const QString &file : request.files)
                handed.append(isUriText(file) ? QUrl(file) : QUrl::fromLocalFile(file));
        }
        addHanded();
        auto *selector = m_window->findChild<ExecutableSelector *>();
        if (!profile.isNull() && selector && !selector->chooseNamed(profile)) {
            showWarning(m_window, QStringLiteral("No Such Profile"),
                        QStringLiteral("The settings in use have no profile \"%1\"; the profile "
                                       "chosen stays.")
                            .arg(profile));
        }
        // The actions a user would take, found by their names.
        if (series)
            trigger(QStringLiteral("actionGroupSeries"));
        if (folderDialog)
            QMetaObject::invokeMethod(
                this, [this] { trigger(QStringLiteral("actionAddFolder")); }, Qt::QueuedConnection);
        if (m_starts > 1) {
            m_window->statusBar()->showMessage(mergedStartsText(m_files, m_starts));
            if (m_window->isMinimized())
                m_window->setWindowState(m_window->QWidget::windowState() & ~Qt::WindowMinimized);
            m_window->raise();
            m_window->activateWindow();
        }
    }

    Dropvane *m_window;
    StartRequest m_own;
    QStringList m_ownFiles;
    bool m_ownPending = false;
    QList<StartRequest> m_pending;
    QTimer m_quiet;
    QDeadlineTimer m_batchStarted;
    QEventLoop *m_gathering = nullptr; // while the own start waits for its burst
    qsizetype m_starts = 0;
    qsizetype m_files = 0;
};

} // namespace

void mergeStartsInto(Dropvane *window, StartChannel *channel, const StartRequest &own,
                     const QStringList &ownFiles)
{
    new StartMerger(window, channel, own, ownFiles);
}

#include "StartMerging.moc"
