/*
 * Picks the installed serial port or, by default, one system port over QSerialPort, opened
 * write-only and written to until every byte is handed over.
 */
#include "platform/services/SerialPort.h"

#include <QSerialPort>

namespace services {

namespace {
SerialPort* installed = nullptr;
}

SerialPort& SerialPort::instance()
{
    static SystemSerialPort system;
    return installed ? *installed : system;
}

void SerialPort::setInstance(SerialPort* port) { installed = port; }

// COM numbers count from 1 and device numbers from 0: COM1 gives /dev/ttyS0 and COM4 gives
// /dev/ttyS3.
QString SerialPort::systemDevice(int comNumber) { return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1); }

SystemSerialPort::SystemSerialPort() = default;
SystemSerialPort::~SystemSerialPort() = default;

bool SystemSerialPort::open(const QString& device)
{
    // Opening again closes any earlier port first, keeping one port at a time.
    close();
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(device);
    if (!port_->open(QIODevice::WriteOnly)) {
        // A failed open leaves no port, so write returns false until a later open succeeds.
        port_.reset();
        return false;
    }
    return true;
}

bool SystemSerialPort::write(const QByteArray& bytes)
{
    if (!port_) return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = port_->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += n;
    }
    // Waits up to 5000 ms for the output to drain; having nothing left to send also counts as
    // success.
    return port_->waitForBytesWritten(5000) || port_->bytesToWrite() == 0;
}

void SystemSerialPort::close()
{
    if (port_) port_->close();
    port_.reset();
}

}  // namespace services
