#pragma once

#include "instance/StartRequest.h"

#include <QObject>

#include <functional>

#include <memory>

class Dropvane;
class QLocalServer;
class QLocalSocket;

// One window for many starts. A start that would open a window first hands its
// request to a window of the same user and settings that is open (or opening)
// already: on the session bus where there is one (the name
// io.github.dropvane.dropvane, with org.freedesktop.Application for launchers),
// else through a local socket in the per-user folder that only its owner can
// open. Only starts that would open a window come here.
class StartChannel : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        HandedOver, // another window took the request: this start is done
        Serving,    // this start opens the window and takes the others' requests
        Alone,      // neither way works here: this start opens a window of its own
    };

    explicit StartChannel(QObject *parent = nullptr);
    ~StartChannel() override;

    // Hands the request over, or else claims the channel for its key.
    Outcome handOverOrServe(const StartRequest &request, const QString &sessionDir);

    // Used by the bus adaptor: a message of another start, or a launcher's request.
    bool takeMessage(const QByteArray &message);
    void takeLauncherRequest(const QStringList &uris, const QString &action);

    // From now on each request comes as arrived(); those that came before (while
    // the window was being made, which may run the event loop) come first.
    void deliverTo(QObject *receiver, const std::function<void(const StartRequest &)> &take);

signals:
    void arrived(const StartRequest &request);

private:
    Outcome overBus(const StartRequest &request);
    Outcome overSocket(const StartRequest &request, const QString &sessionDir);
    void readFrom(QLocalSocket *socket);

    void pass(const StartRequest &request);

    QString m_key;
    QLocalServer *m_server = nullptr;
    // Taken and acknowledged before the window could take them: kept, never lost.
    QList<StartRequest> m_waiting;
    bool m_delivering = false;
};

// Makes the window take the requests that reach channel, together with its own
// start's files (already added by the caller when no other start was waiting):
// each batch in the order the starts began, as a drop adds files, the window
// brought to the front, the status line counting the merged starts.
void mergeStartsInto(Dropvane *window, StartChannel *channel, const StartRequest &own,
                     const QStringList &ownFiles);
