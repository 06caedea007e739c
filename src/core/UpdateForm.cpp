/*
 * Runs an update on a worker thread while a dialog shows its progress. RunUpdate makes the
 * TFormUpdate window on the calling thread and starts a QThread that builds a TUpdater against it.
 * The updater drives each attempt through reading the description, downloading, installing and
 * reporting, and pushes every view call through sync, which blocks the worker until the window's
 * thread has run it. Cancelling goes the other way: the Cancel button, Esc and the close box all
 * reach AbortUpdate, which only sets an atomic flag that the worker polls. The global
 * updateRunning flag blocks a second start until the worker's finished signal clears it.
 */
#include "core/UpdateForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "core/UpdateCheck.h"
#include "core/UpdateInstaller.h"
#include "core/UpdateKey.h"
#include "core/Version.h"
#include "platform/services/AppPaths.h"
#include "platform/services/HttpClient.h"
#include "platform/services/IniFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"

namespace core {

namespace {

// Set by RunUpdate with exchange and cleared in the slot for the worker's finished signal;
// UpdateRunning may read it from any thread, hence atomic.
std::atomic<bool> updateRunning{false};

// Progress is shown at most this often (and always at the end).
constexpr qint64 progressIntervalMs = 33;

// Makes a label with a screen-scaled 19-pixel font, used for both the headline and the status
// line.
QLabel* bigLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(ui::ScreenScale::instance().round(19));
    label->setFont(font);
    return label;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Progress window

TFormUpdate::TFormUpdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpdate"));
    setWindowTitle(QStringLiteral("Update"));
    // The close button stays in the title bar, but closeEvent turns a click on it into a cancel.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Image->hide();   // shown with a picture only
    LabelDescription = bigLabel(this);
    LabelDescription->setObjectName(QStringLiteral("LabelDescription"));
    LabelDescription->setWordWrap(true);
    LabelDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LabelStatus = bigLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    LabelVersion->setStyleSheet(QStringLiteral("color: grey"));
    LabelWaiting = new QLabel(QStringLiteral("Waiting ..."), this);
    LabelWaiting->setObjectName(QStringLiteral("LabelWaiting"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { abort(); });

    auto* text = new QVBoxLayout;
    text->addWidget(LabelDescription, 1);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(LabelStatus, 1);
    statusLine->addWidget(LabelVersion);
    text->addLayout(statusLine);
    auto* main = new QHBoxLayout;
    main->addWidget(Image);
    main->addLayout(text, 1);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(main, 1);
    layout->addWidget(LabelWaiting);
    layout->addWidget(ProgressBar);
    layout->addWidget(separator);
    layout->addLayout(footer);
    // The window size is fixed and scaled for the screen; a long description wraps inside
    // LabelDescription instead of growing the window.
    setFixedSize(scale.round(480), scale.round(215));
}

void TFormUpdate::SetVersion(const QString& text) { LabelVersion->setText(text); }
void TFormUpdate::SetDescription(const QString& text) { LabelDescription->setText(text); }
void TFormUpdate::SetStatus(const QString& text) { LabelStatus->setText(text); }

void TFormUpdate::SetPngRes(const QString& resource)
{
    Image->setPixmap(QPixmap(QStringLiteral(":/") + resource, "PNG"));
    // Hidden again when the resource cannot be loaded as a PNG, so a wrong name leaves no empty
    // column beside the text.
    Image->setVisible(!Image->pixmap().isNull());
}

void TFormUpdate::SetUpdateState(TUpdateState state)
{
    LabelWaiting->setVisible(state == TUpdateState::Waiting);
    // Cancel is enabled only while downloading, the step whose transfer callback polls the abort
    // flag.
    ButtonCancel->setEnabled(state == TUpdateState::Downloading);
}

void TFormUpdate::ShowMessage(const QString& text) { ui::showInformation(text, this); }

bool TFormUpdate::ShowErrorMessage(const QString& text) { return ui::askYesNo(text, this, services::MsgKind::Error); }

void TFormUpdate::Progress(qint64 position, qint64 maximum)
{
    // A transfer of unknown length shows a moving bar; the bar counts in kilobytes so that
    // large archives fit its whole-number range.
    const auto scaled = [](qint64 bytes) { return static_cast<int>(std::min<qint64>(bytes / 1024, INT_MAX)); };
    // Below 1 MiB the bar uses bytes as they are; from 1 MiB on, both values are divided by 1024,
    // e.g. 3,145,728 of 10,485,760 bytes shows as 3072 of 10240. A negative maximum sets the range
    // to 0..0, which QProgressBar draws as a busy bar.
    const bool small = maximum < 1024 * 1024;
    ProgressBar->setMaximum(maximum < 0 ? 0 : small ? static_cast<int>(maximum) : scaled(maximum));
    ProgressBar->setValue(maximum < 0 ? 0 : small ? static_cast<int>(position) : scaled(position));
}

void TFormUpdate::ViewClose()
{
    // closing_ lets closeEvent accept this one close; every other close request is refused and
    // becomes a cancel.
    closing_ = true;
    close();
}

void TFormUpdate::ViewShow()
{
    // Kept above other windows while the update runs.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
}

void TFormUpdate::abort()
{
    // model_ is null until the updater registers itself and again after its destructor clears it,
    // so a cancel outside that span does nothing.
    if (model_) model_->AbortUpdate();
}

void TFormUpdate::closeEvent(QCloseEvent* event)
{
    // The close box cancels; the window goes when the work is over.
    if (closing_) {
        event->accept();
        return;
    }
    abort();
    event->ignore();
}

// Overridden so Esc cancels the update instead of hiding the dialog.
void TFormUpdate::reject() { abort(); }

// ---------------------------------------------------------------------------------------
// Updater

TUpdater::TUpdater(IUpdateView* view, const TUpdateInfo& info, const UpdateKeys& keys)
    : Urls(info.Urls), ExeNames(info.ExeNames), Name(info.Name), View(view),
      viewObject_(dynamic_cast<QObject*>(view)), keys_(keys)
{
    // The running program's own file name is always added, so the installer keeps it as ".old"
    // instead of overwriting it.
    ExeNames << QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Program folder joined with info.RootPath, cleaned and ending in "/", e.g. "/opt/app" and
    // "plugins" give "/opt/app/plugins/"; an empty RootPath gives the program folder itself.
    RootPath = QDir::cleanPath(services::AppPaths::programFolder() + u'/' + info.RootPath) + u'/';
    const QString description = info.Description.isEmpty() ? info.Name : info.Description;
    // Registers this updater as the view's model so Cancel reaches AbortUpdate, and resets the
    // window to its waiting state before Update shows it.
    sync([this, description, png = info.PngRes] {
        View->SetModel(this);
        View->SetUpdateState(TUpdateState::Waiting);
        View->SetDescription(description);
        if (!png.isEmpty()) View->SetPngRes(png);
        View->Progress(0, 1);
        View->SetStatus(QStringLiteral("Waiting..."));
        View->SetVersion(QString());
    });
}

TUpdater::~TUpdater()
{
    // Unregisters while the object still exists; because sync waits, no Cancel can reach a
    // destroyed updater afterwards.
    sync([this] { View->SetModel(nullptr); });
}

template <typename Call>
void TUpdater::sync(Call call)
{
    // With no view nothing runs. A view that is not a QObject, or a call already on the view's
    // thread, runs directly, which also avoids the deadlock a blocking queued call to its own
    // thread would cause. Otherwise the worker waits until the view's thread has run the call, so
    // lambdas may capture locals by reference, as ask does.
    if (!View) return;
    if (!viewObject_ || QThread::currentThread() == viewObject_->thread())
        call();
    else
        QMetaObject::invokeMethod(viewObject_, call, Qt::BlockingQueuedConnection);
}

void TUpdater::Update()
{
    // Reset so that a cancel from an earlier run does not end this one at once.
    IsAbort = false;
    sync([this] { View->ViewShow(); });
    try {
        // Only Retry loops; Done, GivenUp and Aborted all end the run.
        while (TryUpdate() == Retry) {
        }
    } catch (...) {
        // The window is closed on an exception too, then the exception goes on to the thread
        // lambda in RunUpdate, which logs a std::exception.
        sync([this] { View->ViewClose(); });
        throw;
    }
    sync([this] { View->ViewClose(); });
}

TUpdater::Attempt TUpdater::ask(const QString& question)
{
    bool yes = false;
    // ShowErrorMessage is modal on the view's thread and the worker waits in sync for the answer;
    // with no view, yes stays false and the question counts as No.
    sync([&] { yes = View->ShowErrorMessage(question); });
    return yes ? Retry : GivenUp;
}

TUpdater::Attempt TUpdater::TryUpdate()
{
    // When the user has cancelled, a failed description read ends the run without asking.
    if (!GetDownloadInfo())
        return IsAbort ? Aborted : ask(QStringLiteral("Connection Error, Please Check Your Internet Connection, Try Again?"));
    if (!Download()) {
        if (IsAbort) {
            // A cancelled download leaves nothing behind.
            QFile::remove(archivePath());
            return Aborted;
        }
        return ask(QStringLiteral("Download Error, Try Again?"));
    }
    if (!Unpacking()) return ask(QStringLiteral("Corrupted Files, Try Again?"));
    // The archive is removed only after a successful install; after a failed unpack it stays until
    // the next Download truncates it.
    QFile::remove(archivePath());
    DoneStep();
    return Done;
}

bool TUpdater::GetDownloadInfo()
{
    sync([this] {
        View->SetUpdateState(TUpdateState::Waiting);
        View->SetStatus(QStringLiteral("Waiting..."));
    });
    // Runs on every attempt, so a retry reads the description again and may get a different
    // version, address or signature.
    const std::optional<UpdateDescription> description = FirstUpdateDescription(Urls, Name);
    if (!description) return false;
    const QString version = QStringLiteral("Ver. %1").arg(description->version.ToString());
    sync([this, version] { View->SetVersion(version); });
    DownloadPath = description->download;
    Signature = description->signature;
    Offered = description->version;
    // A description without a download address counts as a failure, which TryUpdate reports as a
    // connection error.
    return !DownloadPath.isEmpty();
}

bool TUpdater::Download()
{
    sync([this] {
        View->SetUpdateState(TUpdateState::Downloading);
        View->SetStatus(QStringLiteral("Downloading..."));
    });
    // The archive is written to RootPath + "Update.zip" and truncated on each attempt.
    QFile file(archivePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        WriteAppLog(QStringLiteral("Update"), archivePath() + QStringLiteral(": ") + file.errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    qint64 next = 0;
    const services::HttpResponse response = services::HttpClient::instance().download(
        QUrl(DownloadPath), file, [&](qint64 received, qint64 total) {
            if (IsAbort) return false;
            // Throttled to one view update at least 33 ms apart, plus one when received equals
            // total so the bar ends full; callbacks at 0, 10 and 40 ms send updates at 0 and 40.
            if (clock.elapsed() >= next || received == total) {
                sync([this, received, total] { View->Progress(received, total); });
                next = clock.elapsed() + progressIntervalMs;
            }
            return !IsAbort;
        });
    file.close();
    if (!response.ok && !IsAbort) WriteAppLog(QStringLiteral("Update"), DownloadPath + QStringLiteral(": ") + response.error);
    // A cancelled download counts as failed even if the transfer completed, and is not logged as
    // an error.
    return response.ok && !IsAbort;
}

bool TUpdater::Unpacking()
{
    sync([this] {
        View->SetUpdateState(TUpdateState::Unpacking);
        View->SetStatus(QStringLiteral("Unpacking..."));
    });
    UpdateInstall how;
    how.programFolder = RootPath;
    how.executableNames = ExeNames;
    how.password = keys_.password;
    how.publicKey = keys_.publicKey;
    how.offered = Offered;
    how.running = keys_.running;
    // The installer's progress reaches the window through sync, one blocking call per staged file.
    how.progress = [this](int position, int maximum) { sync([=, this] { View->Progress(position, maximum); }); };
    // Signature and Offered come from this attempt's description; the installer verifies the
    // signature over that version together with the archive.
    const InstallResult result = installUpdate(archivePath(), Signature, how);
    if (!result.ok()) WriteAppLog(QStringLiteral("Update"), archivePath() + QStringLiteral(": ") + result.detail);
    return result.ok();
}

void TUpdater::DoneStep()
{
    sync([this] {
        View->SetUpdateState(TUpdateState::Done);
        View->SetStatus(QStringLiteral("Done!"));
        // ShowMessage is modal, so the worker waits here until the user dismisses it; Update
        // closes the window afterwards.
        View->ShowMessage(QStringLiteral("Successful!, Please Restart Application"));
    });
}

// ---------------------------------------------------------------------------------------

TFormUpdate* RunUpdate(const TUpdateInfo& info, const UpdateKeys& keys)
{
    // The flag is taken here, before the worker starts, so a second start does nothing.
    if (updateRunning.exchange(true)) return nullptr;
    // The form has no parent; it is deleted with the worker once the thread finishes.
    auto* form = new TFormUpdate;
    // info and keys are copied into the lambda, so the caller's objects may go at once; only
    // std::exception is caught inside the thread.
    QThread* worker = QThread::create([form, info, keys] {
        try {
            TUpdater updater(form, info, keys);
            updater.Update();
        } catch (const std::exception& e) {
            WriteAppLog(QStringLiteral("Update"), QString::fromUtf8(e.what()));
        }
    });
    // The slot runs in form's thread; clearing the flag there means a new update can start only
    // after this window has been scheduled for deletion.
    QObject::connect(worker, &QThread::finished, form, [form, worker] {
        updateRunning = false;
        worker->deleteLater();
        form->deleteLater();
    });
    worker->start();
    return form;
}

void RunUpdate(const TUpdateInfo& info)
{
    // Uses the password from the settings file, the built-in public key and the compiled version
    // numbers as the running version.
    const UpdateSettings settings = UpdateSettings::read(services::IniFile(services::AppPaths::settingsFile()));
    RunUpdate(info, UpdateKeys{settings.password,
                               updatePublicKey(),
                               {ZUVO_VERSION_MAJOR, ZUVO_VERSION_MINOR, ZUVO_VERSION_RELEASE, ZUVO_VERSION_BUILD}});
}

bool UpdateRunning() { return updateRunning; }

}  // namespace core
