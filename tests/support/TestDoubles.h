#pragma once
// The test doubles of the program's seams; the program itself uses only the real ones. All
// but FixedClock install themselves for their lifetime and put the real implementation back
// when they go; a test sets a FixedClock with db::Clock::setInstance.

#include <QDateTime>
#include <QPageSize>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/Clock.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"
#include "platform/services/Prompter.h"
#include "platform/services/SerialPort.h"
#include "platform/services/Shell.h"
#include "platform/ui/ScreenScale.h"

namespace db {

// A clock that stands still until moved.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime& t) { t_ = t; }
    void advanceSecs(qint64 s) { t_ = t_.addSecs(s); }

private:
    QDateTime t_;
};

}  // namespace db

namespace services {

// Answers from queues and records every question. An unexpected message box
// answers its close result and is recorded, so a test sees it instead of hanging.
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter();            // installs itself
    ~ScriptedPrompter() override;  // restores the widget prompter

    std::deque<int> answers;          // results for message boxes, in order
    std::deque<QString> fileAnswers;  // names for save/open/folder choosers ("" = cancel)
    std::vector<MessageRequest> messages;
    std::vector<FileRequest> fileRequests;
    // Called for each message box before the queued answer is taken (may change it).
    std::function<int(const MessageRequest&)> onMessage;

    int message(const MessageRequest& request, QWidget* parent) override;
    QString saveFileName(const FileRequest& request, QString* selectedFilter, QWidget* parent) override;
    QString openFileName(const FileRequest& request, QWidget* parent) override;
    QString folder(const FileRequest& request, QWidget* parent) override;

    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }

private:
    QString nextFile(const FileRequest& request);
};

// Records what would have been opened.
class RecordingShell : public Shell {
public:
    RecordingShell() { Shell::setInstance(this); }
    ~RecordingShell() override { Shell::setInstance(nullptr); }
    bool openDocument(const QString& pathOrUrl) override
    {
        opened << pathOrUrl;
        return true;
    }
    QStringList opened;
};

// The devices that exist, what was written to which, and a failing write.
class RecordingSerialPort : public SerialPort {
public:
    RecordingSerialPort() { SerialPort::setInstance(this); }
    ~RecordingSerialPort() override { SerialPort::setInstance(nullptr); }
    bool open(const QString& device) override;
    bool write(const QByteArray& bytes) override;
    void close() override { openDevice.clear(); }

    QStringList devices;  // the devices that can be opened
    bool failWrites = false;
    QString openDevice;
    struct Write {
        QString device;
        QByteArray bytes;
    };
    std::vector<Write> writes;
};

// Answers the print dialog from a queue and records every job.
class RecordingPrinterService : public PrinterService, public report::PagePrinter {
public:
    RecordingPrinterService();            // installs itself
    ~RecordingPrinterService() override;  // restores the system printers

    bool printerPresent = true;
    QString printerName = QStringLiteral("Printer Uji");
    QPageSize pageSize{QPageSize::A4};
    // Answers of the print dialog in order; with none left the dialog is confirmed as set up.
    std::deque<std::optional<PrintRequest>> dialogAnswers;
    std::vector<PrintDialogSetup> dialogs;
    struct Job {
        report::Document document;
        PrintRequest request;
    };
    std::vector<Job> jobs;

    bool hasDefaultPrinter() const override { return printerPresent && !printerName.isEmpty(); }
    QString defaultPrinterName() const override { return printerPresent ? printerName : QString(); }
    QPageSize defaultPageSize() const override { return pageSize; }
    std::optional<PrintRequest> printDialog(const PrintDialogSetup& setup, QWidget* parent) override;
    bool print(const report::Document& document, const PrintRequest& request) override;
};

}  // namespace services

namespace ui {

// A fixed factor, installed for its lifetime.
class FixedScreenScale : public ScreenScale {
public:
    explicit FixedScreenScale(double factor, double textFactor = 1.0);
    ~FixedScreenScale() override;
    double factor() const override { return factor_; }
    double textFactor() const override { return textFactor_; }

private:
    double factor_;
    double textFactor_;
};

}  // namespace ui
