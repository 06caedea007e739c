// Qt's own dialogs speak Indonesian: the print dialog, the save dialog of "Cetak ke PDF" and
// "Export Laporan" and the input box (the cheque number) show the program's translation of
// Qt's texts, and the system locale writes dates in Indonesian. With ZUVO_SCREENSHOT_DIR set,
// each dialog's screen is saved there to be looked at.

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

#include "platform/services/InputBox.h"
#include "platform/services/PrinterService.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QtTranslation.h"

namespace {

// The texts of the labels and buttons of `dialog`.
QStringList textsOf(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->isVisible()) texts << l->text();
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isVisible()) texts << b->text();
    return texts;
}

// Runs `open`; once its dialog is up and active, `check` looks at it, the screen is saved as
// `name` when asked, and the dialog is closed.
void whileShown(const char* name, const std::function<void(QDialog&)>& check, const std::function<void()>& open)
{
    bool checked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || checked || !dialog->isActiveWindow()) return;
        checked = true;
        QTest::qWait(300);   // painted, the file list read
        check(*dialog);
        if (const QString dir = qEnvironmentVariable("ZUVO_SCREENSHOT_DIR"); !dir.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + QLatin1String(name) + ".png");
        dialog->reject();
    });
    poll.start();
    open();
    EXPECT_TRUE(checked) << name;
}

class QtDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ui::installQtTranslation()); }
};

TEST_F(QtDialogsTest, ThePrintDialogSpeaksIndonesian)
{
    services::SystemPrinterService printers;
    whileShown(
        "print-dialog",
        [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Cetak");
            const QStringList texts = textsOf(d);
            for (const char* text : {"&Nama:", "P&roperti", "&Pilihan >>", "&Cetak", "Batal"})
                EXPECT_TRUE(texts.contains(text)) << text << "\n" << texts.join(" | ").toStdString();
        },
        [&] {
            services::PrintDialogSetup setup;
            setup.documentName = QStringLiteral("Neraca Saldo");
            printers.printDialog(setup, nullptr);
        });
}

TEST_F(QtDialogsTest, TheSaveDialogSpeaksIndonesianAndDatesAreIndonesian)
{
    EXPECT_EQ(QLocale::system().monthName(12), "Desember");
    EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 15), QStringLiteral("d MMM yyyy")), "15 Des 2026");
    services::WidgetPrompter prompter;
    whileShown(
        "save-dialog",
        [](QDialog& d) {
            const QStringList texts = textsOf(d);
            for (const char* text : {"Lihat di:", "&Nama file:", "Jenis file:", "&Simpan", "Batal"})
                EXPECT_TRUE(texts.contains(text)) << text << "\n" << texts.join(" | ").toStdString();
        },
        [&] {
            services::FileRequest request;
            request.title = QStringLiteral("Export Laporan");
            request.folder = QDir::tempPath();
            request.filters = {QStringLiteral("Excel (*.xlsx)")};
            prompter.saveFileName(request, nullptr, nullptr);
        });
}

TEST_F(QtDialogsTest, TheInputBoxSpeaksIndonesian)
{
    services::WidgetInputBox box;
    whileShown(
        "input-box",
        [](QDialog& d) {
            const QStringList texts = textsOf(d);
            EXPECT_TRUE(texts.contains("OK")) << texts.join(" | ").toStdString();
            EXPECT_TRUE(texts.contains("Batal")) << texts.join(" | ").toStdString();
            EXPECT_FALSE(texts.contains("Cancel"));
        },
        [&] {
            services::TextRequest request;
            request.title = QStringLiteral("Nomor Cek");
            request.prompt = QStringLiteral("Nomor cek pertama:");
            box.ask(request, nullptr);
        });
}

}  // namespace
