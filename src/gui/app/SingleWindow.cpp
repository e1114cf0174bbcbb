// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/SingleWindow.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdlib>
#include <unistd.h>

namespace quorvane::gui {

namespace {

constexpr int kWaitMillis = 3000;
constexpr char kTaken[] = "taken\n";

} // namespace

QString SingleWindow::ServerName(const InstallationLayout& layout) {
    const QByteArray key =
        QCryptographicHash::hash(QByteArray::fromStdString(layout.ProgramDir + '\n' + layout.DataDir),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString name = QString("quorvane-%1-%2").arg(::getuid()).arg(QString::fromLatin1(key));
    // The user's own runtime folder where there is one; else the temporary folder, where the
    // socket is made for this user alone.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return QString::fromLocal8Bit(runtime) + "/" + name;
    return name;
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
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleWindow::Accept);
}

bool SingleWindow::Listen(const QString& name) {
    if (server_->listen(name))
        return true;
    // A socket left by a window that was killed: nobody answered on it, so it can go.
    QLocalServer::removeServer(name);
    return server_->listen(name);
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
            emit FileHandedOver(line.toStdString());
        });
    }
}

} // namespace quorvane::gui
