#pragma once
// A Unix-domain socket at a path in the file system, for one copy of the program to tell
// another that it was started. Plain sockets and Qt Core's notifier keep the program from
// loading a network library for it.
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

// Listens at a path that only the user can reach (mode 0600). Each connection made to it is
// reported once by Connected(); what the peer writes is read and dropped.
class LocalListener final : public QObject {
    Q_OBJECT
public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override;

    // Removes whatever socket file is at `path` and listens there; false when it cannot.
    bool Listen(const QString& path);
    // Stops listening, drops the connections and removes the socket file.
    void Close();

signals:
    void Connected();

private:
    void acceptPending();
    void readFrom(QSocketNotifier* peer);

    int fd_ = -1;
    QString path_;
    QSocketNotifier* notifier_ = nullptr;
};

// Connects to the listener at `path` and writes `bytes`; false when none listens there or the
// bytes did not go out within `timeoutMs`.
bool TellLocalListener(const QString& path, const QByteArray& bytes, int timeoutMs);

}  // namespace platform
