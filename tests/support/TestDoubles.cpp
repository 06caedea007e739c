/*
 * Implements the scripted and recording test doubles. Each constructor installs its double as the
 * platform instance, and each destructor clears it with nullptr. ScriptedPrompter records every
 * request; it answers message boxes from its queue or onMessage, and file choosers from one shared
 * queue of names. RecordingSerialPort opens only listed devices and records writes.
 * RecordingPrinterService answers dialogs from its queue or echoes the setup, and keeps every job.
 */
#include "support/TestDoubles.h"

namespace services {

ScriptedPrompter::ScriptedPrompter() { Prompter::setInstance(this); }
ScriptedPrompter::~ScriptedPrompter() { Prompter::setInstance(nullptr); }

int ScriptedPrompter::message(const MessageRequest& r, QWidget*)
{
    messages.push_back(r);
    int answer = r.closeResult;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // onMessage runs after the queue is popped, so a queued answer is used up even when onMessage
    // replaces it. With neither, the request's close result is returned.
    if (onMessage) answer = onMessage(r);
    return answer;
}

QString ScriptedPrompter::nextFile(const FileRequest& r)
{
    fileRequests.push_back(r);
    // An empty queue answers an empty name, which stands for cancel.
    if (fileAnswers.empty()) return {};
    QString f = fileAnswers.front();
    fileAnswers.pop_front();
    return f;
}

QString ScriptedPrompter::saveFileName(const FileRequest& r, QString* selectedFilter, QWidget*)
{
    const QString f = nextFile(r);
    // The first filter is reported as chosen. With no filters, the caller's string is left
    // untouched.
    if (selectedFilter && !r.filters.isEmpty()) *selectedFilter = r.filters.constFirst();
    return f;
}

QString ScriptedPrompter::openFileName(const FileRequest& r, QWidget*) { return nextFile(r); }
QString ScriptedPrompter::folder(const FileRequest& r, QWidget*) { return nextFile(r); }

bool RecordingSerialPort::open(const QString& device)
{
    if (!devices.contains(device)) return false;
    openDevice = device;
    return true;
}

bool RecordingSerialPort::write(const QByteArray& bytes)
{
    // A write with no open device, or with failWrites set, fails and is not recorded.
    if (openDevice.isEmpty() || failWrites) return false;
    writes.push_back({openDevice, bytes});
    return true;
}

RecordingPrinterService::RecordingPrinterService()
{
    PrinterService::setInstance(this);
    report::PagePrinter::setInstance(this);
}

RecordingPrinterService::~RecordingPrinterService()
{
    report::PagePrinter::setInstance(nullptr);
    PrinterService::setInstance(nullptr);
}

std::optional<PrintRequest> RecordingPrinterService::printDialog(const PrintDialogSetup& setup, QWidget*)
{
    dialogs.push_back(setup);
    if (!dialogAnswers.empty()) {
        // A nullopt in the queue cancels the dialog, and the front entry is popped either way.
        const bool cancelled = !dialogAnswers.front().has_value();
        const PrintRequest answer = cancelled ? PrintRequest() : *dialogAnswers.front();
        dialogAnswers.pop_front();
        if (cancelled) return std::nullopt;
        return answer;
    }
    // With the queue empty, the dialog is confirmed with the setup's printer, page range, copies
    // and collation.
    PrintRequest r;
    r.printerName = setup.printerName;
    r.fromPage = setup.fromPage;
    r.toPage = setup.toPage;
    r.copies = setup.copies;
    r.collate = setup.collate;
    return r;
}

bool RecordingPrinterService::print(const report::Document& document, const PrintRequest& request)
{
    // Each job is stored as a copy of the document and request, and printing always succeeds.
    jobs.push_back(Job{document, request});
    return true;
}

}  // namespace services

namespace ui {

FixedScreenScale::FixedScreenScale(double factor, double textFactor) : factor_(factor), textFactor_(textFactor)
{
    ScreenScale::setInstance(this);
}
FixedScreenScale::~FixedScreenScale() { ScreenScale::setInstance(nullptr); }

}  // namespace ui
