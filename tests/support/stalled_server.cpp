#include "stalled_server.h"

#include <QFile>

#include <cstring>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace korva::test {

namespace {

constexpr int kPort = 5432;
constexpr int kWaitMs = 120000; // a bound for a broken run, never reached by a working one

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, kWaitMs) == 1;
}

bool readExactly(int fd, char* into, std::size_t size) {
    while (size > 0) {
        if (!readable(fd)) return false;
        const ssize_t n = ::read(fd, into, size);
        if (n <= 0) return false;
        into += n;
        size -= std::size_t(n);
    }
    return true;
}

// One message after its first four bytes (a big-endian length that counts
// itself), or nothing when the client went away.
bool readBody(int fd, QByteArray& body) {
    quint32 length = 0;
    if (!readExactly(fd, reinterpret_cast<char*>(&length), 4)) return false;
    length = ntohl(length);
    if (length < 4 || length > 10000) return false;
    body.resize(length - 4);
    return readExactly(fd, body.data(), body.size());
}

// Without SIGPIPE: a client that went away fails the write, not the test program.
bool writeAll(int fd, const QByteArray& data) {
    return ::send(fd, data.constData(), data.size(), MSG_NOSIGNAL) == data.size();
}

} // namespace

StalledServer::StalledServer(const QString& dir) : dir_(dir) {
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/.s.PGSQL.%1").arg(kPort));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.constData(), path.size());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return;
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

StalledServer::~StalledServer() {
    if (client_ >= 0) ::close(client_);
    if (listener_ >= 0) ::close(listener_);
}

QString StalledServer::address() const { return QStringLiteral("host=%1 port=%2").arg(dir_).arg(kPort); }

QByteArray StalledServer::takePassword() {
    if (client_ >= 0) ::close(client_); // the previous client is let go
    client_ = -1;
    if (listener_ < 0 || !readable(listener_)) return {};
    client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client_ < 0) return {};
    // The startup message; a request for TLS or GSSAPI encryption before it
    // is declined with 'N', as a server without them declines it.
    QByteArray startup;
    for (int requests = 0; requests < 3; ++requests) {
        if (!readBody(client_, startup) || startup.size() < 4) return {};
        quint32 code = 0;
        std::memcpy(&code, startup.constData(), 4);
        code = ntohl(code);
        if (code != 80877103 && code != 80877104) break; // SSLRequest, GSSENCRequest
        if (!writeAll(client_, QByteArrayLiteral("N"))) return {};
    }
    // AuthenticationCleartextPassword, then the client's PasswordMessage.
    if (!writeAll(client_, QByteArray("R\0\0\0\x08\0\0\0\x03", 9))) return {};
    char type = 0;
    QByteArray password;
    if (!readExactly(client_, &type, 1) || type != 'p' || !readBody(client_, password)) return {};
    if (password.endsWith('\0')) password.chop(1);
    return password;
}

} // namespace korva::test
