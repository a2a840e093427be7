#include "platform/LocalSocket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The socket address of `path`; false when the path does not fit in one.
bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Closed once whatever close says: on Linux the descriptor is gone even after EINTR.
void closeQuietly(int fd) { (void)::close(fd); }

}  // namespace

LocalListener::LocalListener(QObject* parent) : QObject(parent) {}

LocalListener::~LocalListener() { Close(); }

bool LocalListener::Listen(const QString& path) {
    Close();
    sockaddr_un address;
    if (!addressOf(path, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The file takes the socket's mode when it is bound: the user's alone from the start.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        closeQuietly(fd);
        return false;
    }
    ::chmod(address.sun_path, S_IRUSR | S_IWUSR);
    fd_ = fd;
    path_ = path;
    notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    return true;
}

void LocalListener::Close() {
    for (QSocketNotifier* peer : findChildren<QSocketNotifier*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (peer == notifier_) continue;
        peer->setEnabled(false);
        closeQuietly(int(peer->socket()));
        delete peer;
    }
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ < 0) return;
    closeQuietly(fd_);
    fd_ = -1;
    ::unlink(QFile::encodeName(path_).constData());
    path_.clear();
}

void LocalListener::acceptPending() {
    for (;;) {
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR) continue;
            return;  // none left (or a peer that gave up before it was taken)
        }
        auto* n = new QSocketNotifier(qintptr(peer), QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this, n] { readFrom(n); });
        emit Connected();
    }
}

void LocalListener::readFrom(QSocketNotifier* peer) {
    char buf[256];
    for (;;) {
        const ssize_t got = ::read(int(peer->socket()), buf, sizeof buf);
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        break;  // the peer has closed (or failed): done with it
    }
    peer->setEnabled(false);
    closeQuietly(int(peer->socket()));
    // No longer among the connections that Close() closes: its number may be reused already.
    peer->setParent(nullptr);
    peer->deleteLater();
}

bool TellLocalListener(const QString& path, const QByteArray& bytes, int timeoutMs) {
    sockaddr_un address;
    if (!addressOf(path, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    auto waitFor = [fd, timeoutMs](short events) {
        pollfd p{fd, events, 0};
        int r;
        while ((r = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        return r > 0 && (p.revents & events) != 0;
    };
    // A listener whose queue is full says so at once: try again until the time is up.
    QElapsedTimer waited;
    waited.start();
    bool ok;
    while (!(ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN || waited.elapsed() >= timeoutMs) break;
        ::poll(nullptr, 0, 10);
    }
    qsizetype sent = 0;
    while (ok && sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ok = waitFor(POLLOUT);
        } else {
            ok = false;
        }
    }
    closeQuietly(fd);
    return ok;
}

}  // namespace platform
