#pragma once
// Every modal question the program asks goes through the Prompter: message boxes and the
// file and folder choosers. The program uses the widget implementation; tests install a
// scripted one so that nothing ever blocks.

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace services {

enum class MsgKind { Warning, Error, Information, Confirmation };

// The result codes the windows test (the same numbers as the original platform's).
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

struct MessageButton {
    int result;
    QString caption;
};

struct MessageRequest {
    MsgKind kind = MsgKind::Information;
    QString title;
    QString text;
    std::vector<MessageButton> buttons;   // left to right
    int defaultResult = mrNone;           // the button Enter presses
    int closeResult = mrCancel;           // what closing the box without a button returns
};

struct FileRequest {
    QString title;
    QString folder;        // where the dialog starts
    QString fileName;      // proposed name
    QStringList filters;   // "PDF (*.pdf)", ...
    QString defaultSuffix;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual int message(const MessageRequest& request, QWidget* parent = nullptr) = 0;
    // Empty when cancelled. `selectedFilter` receives the filter the user chose.
    virtual QString saveFileName(const FileRequest& request, QString* selectedFilter = nullptr,
                                 QWidget* parent = nullptr) = 0;
    virtual QString openFileName(const FileRequest& request, QWidget* parent = nullptr) = 0;
    virtual QString folder(const FileRequest& request, QWidget* parent = nullptr) = 0;

    // The save chooser as every command asks it: it starts in the folder last saved to
    // (unless the request names one), and the proposed name holds no character a file
    // name cannot hold.
    QString chooseSaveFile(FileRequest request, QString* selectedFilter = nullptr, QWidget* parent = nullptr);
    // A title made into a file name: characters no file system takes (/ \ : * ? " < > |
    // and control characters) become blanks, and runs of blanks become one ("Jurnal:  1001" ->
    // "Jurnal 1001").
    static QString fileNameOf(const QString& title);

    static Prompter& instance();
    static void setInstance(Prompter* prompter);   // nullptr restores the widget prompter
};

class WidgetPrompter : public Prompter {
public:
    int message(const MessageRequest& request, QWidget* parent) override;
    QString saveFileName(const FileRequest& request, QString* selectedFilter, QWidget* parent) override;
    QString openFileName(const FileRequest& request, QWidget* parent) override;
    QString folder(const FileRequest& request, QWidget* parent) override;
};

}  // namespace services
