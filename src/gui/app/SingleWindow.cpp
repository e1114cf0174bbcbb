// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/SingleWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quorvane::gui {

namespace {

constexpr int kWaitMillis = 3000;
constexpr char kTaken[] = "taken\n";

// The folder that holds name, when only this user can make or reach anything in it: the
// runtime folder, or our own folder in the temporary one (made here, and refused when someone
// else made it or can enter it).
bool PrivateFolderOf(const QString& name) {
    const std::string folder = QFileInfo(name).absolutePath().toStdString();
    if (folder != QDir::tempPath().toStdString() + "/quorvane-" + std::to_string(::getuid()))
        return true;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool Answers(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(kWaitMillis);
}

// Held while a start looks for a window and, finding none, listens: two starts at once would
// otherwise both find none, and the second would take the name from the first.
class StartTurn {
public:
    explicit StartTurn(const QString& name)
        : fd_(::open((name + ".lock").toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600)) {
        // A start that hangs holding it must not stop the next: after a while it goes on alone.
        for (int waited = 0; fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && waited < kWaitMillis;
             waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~StartTurn() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StartTurn(const StartTurn&) = delete;
    StartTurn& operator=(const StartTurn&) = delete;

private:
    int fd_;
};

} // namespace

QString SingleWindow::ServerName(const InstallationLayout& layout) {
    const QByteArray key =
        QCryptographicHash::hash(QByteArray::fromStdString(layout.ProgramDir + '\n' + layout.DataDir),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString name = QString("quorvane-%1").arg(QString::fromLatin1(key));
    // The user's own runtime folder where there is one; else a folder of this user's alone in
    // the temporary one.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return QString::fromLocal8Bit(runtime) + "/" + name;
    return QDir::tempPath() + QString("/quorvane-%1/").arg(::getuid()) + name;
}

bool SingleWindow::HandOver(const QString& name, const std::string& file) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWaitMillis))
        return false;
    // The path's bytes as given; a line end ends it, and no file name holds one that matters here.
    socket.write(QByteArray::fromStdString(file) + '\n');
    if (!socket.waitForBytesWritten(kWaitMillis))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kWaitMillis))
            return false;
    return socket.readLine() == kTaken;
}

SingleWindow::SingleWindow(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // No socket options: with them the socket is renamed into place over whatever holds the name,
    // a live window's too. The folder is this user's alone, which is the access wanted.
    connect(server_, &QLocalServer::newConnection, this, &SingleWindow::Accept);
}

bool SingleWindow::Listen(const QString& name) {
    if (server_->listen(name))
        return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError || Answers(name))
        return false;
    // A socket left by a window that was killed: nobody answered on it, so it can go.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

bool SingleWindow::HandOverOrListen(const QString& name, const std::string& file) {
    if (!PrivateFolderOf(name))
        return false; // a window of its own, reached by no later start
    const StartTurn turn(name);
    if (HandOver(name, file))
        return true;
    Listen(name);
    return false;
}

void SingleWindow::DeliverHandedFiles() {
    delivering_ = true;
    for (const std::string& file : std::exchange(waiting_, {}))
        emit FileHandedOver(file);
}

void SingleWindow::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            QByteArray line = socket->readLine();
            line.chop(1);
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            if (delivering_)
                emit FileHandedOver(line.toStdString());
            else
                waiting_.push_back(line.toStdString());
        });
    }
}

} // namespace quorvane::gui
