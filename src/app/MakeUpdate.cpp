// The release tool behind scripts/make-update.sh: makes Update.zip (AES-256 encrypted) and
// AutoUpdate.ini (version, download address, Ed25519 signature) from a build folder.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "core/UpdateCheck.h"
#include "core/UpdateRelease.h"

// Reads the options, fills a core::UpdateRelease and hands it to core::makeUpdateRelease; exits
// with 0 once both files are written, and with 1 on any failure, which is printed as one
// "make-update:" line on stderr.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a signed update archive and its description."));
    parser.addHelpOption();
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("The Ed25519 private key (PEM)."),
                                 QStringLiteral("file"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("The version offered, a.b.c.d."),
                                     QStringLiteral("version"));
    const QCommandLineOption download(QStringLiteral("download"),
                                      QStringLiteral("The HTTPS address the archive will be served from."),
                                      QStringLiteral("url"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Where Update.zip and AutoUpdate.ini go."),
                                 QStringLiteral("folder"));
    const QCommandLineOption password(QStringLiteral("password-file"),
                                      QStringLiteral("A file holding the archive password (default: the program's)."),
                                      QStringLiteral("file"));
    parser.addOptions({key, version, download, out, password});
    parser.addPositionalArgument(QStringLiteral("build"), QStringLiteral("The folder of files to ship."));
    // QCommandLineParser::process answers --help itself and ends the program on an unknown option,
    // so the checks below only see a parsed command line.
    parser.process(app);

    // The lambda both prints and yields the exit code, so each check below can end main with a
    // single return fail(...).
    const auto fail = [](const QString& text) {
        std::fprintf(stderr, "make-update: %s\n", qPrintable(text));
        return 1;
    };
    // Exactly one build folder and all four of --key, --version, --download and --out are
    // required; --password-file is the only optional option.
    if (parser.positionalArguments().size() != 1 || !parser.isSet(key) || !parser.isSet(version)
        || !parser.isSet(download) || !parser.isSet(out))
        return fail(QStringLiteral("usage: make-update --key FILE --version a.b.c.d --download URL --out FOLDER BUILD"));

    core::UpdateRelease release;
    release.buildFolder = parser.positionalArguments().first();
    QFile keyFile(parser.value(key));
    if (!keyFile.open(QIODevice::ReadOnly)) return fail(keyFile.fileName() + QStringLiteral(": ") + keyFile.errorString());
    // The key file's bytes are passed on whole; only makeUpdateRelease reads them as PEM.
    release.privateKeyPem = keyFile.readAll();
    // The version is parsed before anything is written, so a text that Create rejects stops the
    // run with no files made.
    const std::optional<services::TFileVersion> offered = services::TFileVersion::Create(parser.value(version));
    if (!offered) return fail(QStringLiteral("not a version: ") + parser.value(version));
    release.version = *offered;
    release.downloadUrl = parser.value(download);
    release.outputFolder = parser.value(out);
    // The program's default password is set first and replaced only when --password-file is given.
    release.password = core::defaultUpdatePassword();
    if (parser.isSet(password)) {
        QFile file(parser.value(password));
        if (!file.open(QIODevice::ReadOnly)) return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
        // Trimmed so that a trailing newline or spaces in the password file do not become part of
        // the password.
        release.password = QString::fromUtf8(file.readAll()).trimmed();
    }
    // makeUpdateRelease reports failure as non-empty text; an empty string means both files were
    // written.
    if (const QString error = core::makeUpdateRelease(release); !error.isEmpty()) return fail(error);
    std::printf("%s/Update.zip and %s/AutoUpdate.ini written\n", qPrintable(release.outputFolder),
                qPrintable(release.outputFolder));
    return 0;
}
