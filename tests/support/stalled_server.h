#pragma once

#include <QByteArray>
#include <QString>

namespace korva::test {

// A stand-in for a PostgreSQL server on a Unix socket in `dir`: it takes one
// connection, asks for the password in clear text as a server with password
// authentication does, and then answers nothing until it is destroyed. A
// client that connects to it waits mid-connection for as long as the test
// needs, without a clock deciding anything; once the server is gone the
// client fails ("server closed the connection unexpectedly").
class StalledServer {
public:
    explicit StalledServer(const QString& dir);
    ~StalledServer();
    StalledServer(const StalledServer&) = delete;
    StalledServer& operator=(const StalledServer&) = delete;

    bool listening() const { return listener_ >= 0; }
    // The libpq words that lead a client here: "host=DIR port=5432".
    QString address() const;
    // Waits for a client, asks for its password and gives the password it
    // sent; empty when no client came within two minutes, or it sent none.
    // Each call serves the next client and lets the previous one go.
    QByteArray takePassword();

private:
    QString dir_;
    int listener_ = -1;
    int client_ = -1;
};

} // namespace korva::test
