#pragma once
// Writing to a serial device (the modem dialer). One open port at a time; nothing is read.
// Tests install RecordingSerialPort.

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace services {

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens an existing device for writing only, without changing its line settings.
    virtual bool open(const QString& device) = 0;
    // Writes all bytes; false when not all of them went out.
    virtual bool write(const QByteArray& bytes) = 0;
    virtual void close() = 0;

    static SerialPort& instance();
    static void setInstance(SerialPort* port);   // nullptr restores the system's ports

    // The machine's device for "COM1" … "COM4": the first four serial lines.
    static QString systemDevice(int comNumber);
};

class SystemSerialPort : public SerialPort {
public:
    SystemSerialPort();
    ~SystemSerialPort() override;
    bool open(const QString& device) override;
    bool write(const QByteArray& bytes) override;
    void close() override;

private:
    std::unique_ptr<QSerialPort> port_;
};

}  // namespace services
