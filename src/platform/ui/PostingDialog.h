#pragma once
// The posting dialog every document kind posts through: it counts the unposted documents when
// created, refuses while the kind's entry window is open, runs the posting (one transaction,
// done by the posting's plain class) with a progress bar, and ends with one message of what it
// posted and what it skipped or refused (postingEndMessage), or of why the run failed. Created
// per use and shown modally by the list; its result is OK only when a posting ran (also when it
// then failed and was rolled back).
//
// A module derives from it, sets the texts, and fills in countUnposted() and post(); its
// constructor ends with recount().

#include <QDialog>
#include <QString>

#include <functional>
#include <stdexcept>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

// What a posting run reports: how many documents were posted and the one message about the
// skipped ones (empty when none was skipped).
struct PostingOutcome {
    int posted = 0;
    QString skippedMessage;
};

// A run that failed and was rolled back; `skippedMessage` tells about documents skipped
// before the failure.
class PostingFailure : public std::runtime_error {
public:
    PostingFailure(const std::string& what, QString skippedMessage)
        : std::runtime_error(what), skippedMessage_(std::move(skippedMessage))
    {
    }
    const QString& skippedMessage() const { return skippedMessage_; }

private:
    QString skippedMessage_;
};

// What a posting that told nothing else says when done (a single document's posting from its
// list or editor).
QString postingDone(int posted);
// The one message a posting run ends with, whatever its kind: how many documents it posted, then
// the run's message about the documents it skipped or refused (none when it is empty).
QString postingEndMessage(int posted, const QString& skippedOrRefused);

class PostingDialog : public QDialog {
    Q_OBJECT
public:
    explicit PostingDialog(QWidget* parent = nullptr);

    int documentCount() const { return count_; }
    // Counts again and shows the count in the label.
    void recount();

    // The module's texts: what follows the count in the label (" faktur yang akan
    // diposting"), the entry window's instance name, and the refusal while it is open (empty:
    // that window is brought forward instead).
    QString countText;
    QString entryWindowName;
    QString entryWindowRefusal;

    QLabel* lblRecordCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QProgressBar* ProgressBar1;

public slots:
    void btnOKClick();

protected:
    virtual int countUnposted() = 0;
    // Posts the counted documents in one transaction; `step` once per counted document.
    // Throws PostingFailure (or any error) after rolling everything back.
    virtual PostingOutcome post(const std::function<void()>& step) = 0;

    void showEvent(QShowEvent* event) override;

private:
    int count_ = 0;
};

}  // namespace ui
