#pragma once

#include <QProcess>
#include <QString>

namespace korva::test {

// Another program's lock on an embedded database file, held until destroyed:
// "EXCLUSIVE" lets no one read or write, "IMMEDIATE" lets others read but not write.
class DatabaseLock {
public:
    DatabaseLock(const QString& file, const char* kind);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    bool held() const { return held_; }

private:
    QProcess holder_;
    bool held_ = false;
};

} // namespace korva::test
