#pragma once
// Installing an accepted update: a worker thread reads the description again, downloads the
// archive beside the program, installs it (signature, staging, swap, put-back on failure)
// and asks the user to restart; the progress window "Update" shows each step and lets the
// user cancel the download. While it works the program refuses to end.

#include <QByteArray>
#include <QDialog>
#include <QStringList>

#include <atomic>

#include "platform/services/FileVersion.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace core {

struct TUpdateInfo {
    QStringList ExeNames;   // the executables the archive replaces (kept as ".old")
    QStringList Urls;       // addresses of the description
    QString Name;           // its section
    QString RootPath;       // a folder below the program's to install into; empty: the program's
    QString Description;    // the progress window's headline
    QString PngRes;         // a picture resource for the window; empty for none
};

enum class TUpdateState { Waiting, Downloading, Unpacking, Done };

class IUpdateModel {
public:
    virtual ~IUpdateModel() = default;
    virtual void AbortUpdate() = 0;
};

// The progress window's side; the updater calls it on the main thread.
class IUpdateView {
public:
    virtual ~IUpdateView() = default;
    virtual void SetVersion(const QString& text) = 0;
    virtual void SetDescription(const QString& text) = 0;
    virtual void SetStatus(const QString& text) = 0;
    virtual void SetPngRes(const QString& resource) = 0;
    virtual void SetModel(IUpdateModel* model) = 0;
    virtual void SetUpdateState(TUpdateState state) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual bool ShowErrorMessage(const QString& text) = 0;   // true for Yes
    virtual void Progress(qint64 position, qint64 maximum) = 0;
    virtual void ViewClose() = 0;
    virtual void ViewShow() = 0;
};

class TFormUpdate : public QDialog, public IUpdateView {
    Q_OBJECT
public:
    explicit TFormUpdate(QWidget* parent = nullptr);

    void SetVersion(const QString& text) override;
    void SetDescription(const QString& text) override;
    void SetStatus(const QString& text) override;
    void SetPngRes(const QString& resource) override;
    void SetModel(IUpdateModel* model) override { model_ = model; }
    void SetUpdateState(TUpdateState state) override;
    void ShowMessage(const QString& text) override;
    bool ShowErrorMessage(const QString& text) override;
    void Progress(qint64 position, qint64 maximum) override;
    void ViewClose() override;
    void ViewShow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;   // Esc is the close box

private:
    void abort();

    QLabel* Image = nullptr;
    QLabel* LabelDescription = nullptr;
    QLabel* LabelStatus = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelWaiting = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonCancel = nullptr;
    IUpdateModel* model_ = nullptr;
    bool closing_ = false;
};

// What the installation needs besides the caller's description.
struct UpdateKeys {
    QString password;      // the archive password (a setting)
    QByteArray publicKey;  // the key the archive's signature must verify against
    services::TFileVersion running;  // the running program's version: only a newer one installs
};

class TUpdater : public IUpdateModel {
public:
    enum Attempt { Done = 0, GivenUp = 1, Retry = 2, Aborted = 3 };

    // `view` may be null (nothing is shown, every question answers No).
    TUpdater(IUpdateView* view, const TUpdateInfo& info, const UpdateKeys& keys);
    ~TUpdater() override;

    // Runs attempts until one ends; call it on a worker thread.
    void Update();
    void AbortUpdate() override { IsAbort = true; }

    QString archivePath() const { return RootPath + QStringLiteral("Update.zip"); }

private:
    Attempt TryUpdate();
    bool GetDownloadInfo();
    bool Download();
    bool Unpacking();
    void DoneStep();
    Attempt ask(const QString& question);
    // Runs a call of the view on the main thread and waits for it.
    template <typename Call>
    void sync(Call call);

    QString DownloadPath;
    QByteArray Signature;
    services::TFileVersion Offered;
    QStringList Urls;
    QStringList ExeNames;
    QString Name;
    std::atomic<bool> IsAbort{false};
    QString RootPath;   // ends with "/"
    IUpdateView* View;
    QObject* viewObject_;
    UpdateKeys keys_;
};

// Starts the update with the program's settings and key; the window is made on the calling
// (main) thread. Nothing starts while an update runs.
void RunUpdate(const TUpdateInfo& info);
// Starts it with the given keys (tests use their own key pair). Returns the progress window
// (owned by the application, released when the work ends), or null when one runs already.
TFormUpdate* RunUpdate(const TUpdateInfo& info, const UpdateKeys& keys);
bool UpdateRunning();

}  // namespace core
