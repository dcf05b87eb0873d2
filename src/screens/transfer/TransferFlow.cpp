/*
 * Runs each import and export as a coroutine that awaits a file dialog or a DB call, turns the
 * outcome into words with message() and hands them to show(). CSV and KeePass imports are split:
 * chooseCsv() or readKdbx() answers a plan, and appendCsv() adds tiles in a separate call, which
 * leaves the caller room to ask the owner in between. When no choice comes back, whatever had to
 * be told has already been shown. The KeePass write options are the one state kept here between
 * calls.
 */
#include "screens/transfer/TransferFlow.h"

#include "app/messages/DeletionUndo.h"
#include "app/messages/FailureText.h"
#include "app/messages/Messenger.h"
#include "app/messages/Question.h"
#include "async/Queued.h"
#include "domain/characters/Characters.h"
#include "models/csv/CsvExportName.h"
#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxImport.h"
#include "models/vault/DB.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"
#include "screens/settings/SettingsRows.h"
#include "screens/tiler/TilerState.h"
#include "screens/transfer/CsvMessages.h"

#include <QDate>
#include <QFileInfo>

QString TransferFlow::message(Kind kind, const TransferOutcome& outcome, qsizetype added) {
    if (outcome.refusal())
        return FailureText::refusal(*outcome.refusal());
    // A cancelled transfer ends here with an empty string, which show() drops.
    if (outcome != TransferOutcome::Done)
        return QString();
    switch (kind) {
    case Kind::VaultExport:
        return Platform::isPhone() ? QStringLiteral("Database saved in your Downloads folder.")
                                   : QStringLiteral("Database saved.");
    case Kind::VaultImport:
        return QStringLiteral("Database imported.");
    case Kind::CsvExport:
        return CsvMessages::saved();
    case Kind::CsvImport:
        return CsvMessages::added(added);
    case Kind::KdbxExport:
        return QStringLiteral("KeePass file saved.");
    case Kind::KdbxImport:
        return QString(); // told by the count of tiles added, after the owner agreed
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // about a new Kind that is not handled.
    return QString();
}

void TransferFlow::show(const QString& message) {
    if (!message.isEmpty())
        Messenger::instance()->show(message);
}

QCoro::Task<TransferOutcome> TransferFlow::exportVault() {
    auto transfer = DB::exportDatabase();
    const TransferOutcome outcome = co_await transfer;
    show(message(Kind::VaultExport, outcome));
    co_return outcome;
}

QString TransferFlow::replaceQuestion(qint64 current, qint64 incoming, const QString& keptAs) {
    const QString vault = current == 1 ? QStringLiteral("1 tile") : QStringLiteral("%1 tiles").arg(current);
    const QString file = incoming == 1 ? QStringLiteral("1 tile") : QStringLiteral("%1 tiles").arg(incoming);
    // One arg() call fills all three places at once, so a "%1" inside the kept name is not
    // replaced in turn. Counts of 1 and 137 give "Replace this vault (1 tile) with the file's 137
    // tiles?".
    return QStringLiteral("Replace this vault (%1) with the file's %2? The current vault is kept as %3.")
        .arg(vault, file, keptAs);
}

QString TransferFlow::keptMessage(const QString& keptAs) {
    return QStringLiteral("The replaced vault is kept as %1.").arg(keptAs);
}

namespace {

// The question is taken by value, so the coroutine frame holds its own copy while the owner
// decides.
QCoro::Task<bool> askReplace(DB::ReplaceQuestion question) {
    auto asking = Question::instance()->ask(
        TransferFlow::replaceQuestion(question.currentTiles, question.incomingTiles, question.keptAs),
        QStringLiteral("REPLACE"), QStringLiteral("CANCEL"));
    co_return co_await asking;
}

} // namespace

QCoro::Task<TransferOutcome> TransferFlow::importVault(bool confirm) {
    auto transfer = DB::importDatabase(&askReplace);
    const DB::VaultImport done = co_await transfer;
    // A refusal is told even when `confirm` is false: that flag silences only the success text.
    if (done.outcome.refusal()) {
        show(message(Kind::VaultImport, done.outcome));
        co_return done.outcome;
    }
    if (done.outcome == TransferOutcome::Done) {
        // The rows a deletion could still bring back belong to the vault that was replaced.
        DeletionUndo::instance()->forget();
    }
    // With `confirm` and a kept vault, both sentences are joined by a space; without `confirm`
    // only the second remains. If neither applies the text stays empty and nothing is shown.
    QString text = confirm ? message(Kind::VaultImport, done.outcome) : QString();
    if (!done.keptAs.isEmpty())
        text = (text.isEmpty() ? QString() : text + QLatin1Char(' ')) + keptMessage(done.keptAs);
    show(text);
    co_return done.outcome;
}

QCoro::Task<std::optional<TransferFlow::CsvChoice>> TransferFlow::chooseCsv() {
    auto pick = Queue::answer(Services::fileChooser().pickFile(
        SettingsRows::title(SettingsRowModel::ImportCsv), {QStringLiteral("csv")}));
    const std::optional<QString> chosen = co_await pick;
    if (!chosen)
        co_return std::nullopt; // Cancelled: nothing read, nothing shown.
    CsvChoice choice;
    choice.fileName = QFileInfo(*chosen).fileName();
    auto reading = DB::planCsvImport(*chosen);
    DB::PlannedImport planned = co_await reading;
    if (!planned.outcome.done()) {
        show(message(Kind::CsvImport, planned.outcome));
        co_return std::nullopt;
    }
    choice.plan = std::move(planned.plan);
    // A file can be read without a refusal and still add nothing. Stopping here means that a
    // returned choice holds at least one tile.
    if (choice.plan.tiles.isEmpty()) {
        show(CsvMessages::nothingToAdd(choice.plan, choice.fileName));
        co_return std::nullopt;
    }
    co_return choice;
}

QCoro::Task<TransferOutcome> TransferFlow::appendCsv(TileBatch tiles) {
    // Counted before the move below, after which `tiles` no longer reliably holds its rows.
    const qsizetype count = tiles.size();
    auto append = DB::appendTiles(std::move(tiles));
    co_await append;
    // The append answers no outcome; a failure leaves through the co_await above as an exception,
    // so this line is reached only when the tiles were added.
    show(message(Kind::CsvImport, TransferOutcome::Done, count));
    co_return TransferOutcome::Done;
}

QCoro::Task<TransferOutcome> TransferFlow::exportCsv() {
    auto save = Queue::answer(Services::fileChooser().saveFile(
        SettingsRows::title(SettingsRowModel::ExportCsv), CsvExportName::proposed(QDate::currentDate()),
        {QStringLiteral("csv")}));
    const std::optional<QString> chosen = co_await save;
    if (!chosen)
        co_return TransferOutcome::Cancelled; // nothing written, nothing shown
    auto write = DB::exportCsv(CsvExportName::withExtension(*chosen));
    // As in appendCsv(), an exception here skips the confirmation.
    co_await write;
    show(message(Kind::CsvExport, TransferOutcome::Done));
    co_return TransferOutcome::Done;
}

QCoro::Task<std::optional<QString>> TransferFlow::chooseKdbx() {
    auto pick = Queue::answer(Services::fileChooser().pickFile(
        SettingsRows::title(SettingsRowModel::ImportKdbx), {QStringLiteral("kdbx")}));
    // Cancelling passes through as an empty optional. The path is answered without being read, so
    // the caller can try readKdbx() again with another password.
    co_return co_await pick;
}

bool TransferFlow::hasLongValues(const Tile& tile) {
    // Counted in UTF-16 first: a value within the limit in code units is within it in characters.
    auto over = [](const QString& value, int limit) {
        // Strictly greater: a value exactly at the limit is not long. With a limit of 5, three
        // characters of two code units each have size 6 but count 3, so the second test clears
        // them.
        return value.size() > limit && Characters::count(value) > limit;
    };
    return over(tile.name, TilerState::nameMaxLength()) ||
           over(tile.username, TilerState::usernameMaxLength()) ||
           over(tile.password, TilerState::passwordMaxLength()) ||
           over(tile.category.value_or(QString()), TilerState::categoryMaxLength()) ||
           over(tile.notes, TilerState::notesMaxLength());
}

QCoro::Task<TransferFlow::KdbxRead> TransferFlow::readKdbx(QString path, QString password, QString keyFile) {
    KdbxRead read;
    CsvChoice choice;
    // Taken before `path` is moved into the DB call.
    choice.fileName = QFileInfo(path).fileName();
    auto reading = DB::planKdbxImport(std::move(path), std::move(password), std::move(keyFile));
    DB::PlannedImport planned = co_await reading;
    if (!planned.outcome.done()) {
        const std::optional<Refusal>& refusal = planned.outcome.refusal();
        // The optional is tested before it is read, since an outcome that is not done need not
        // carry a refusal. Other reasons leave `wrongKey` false.
        read.wrongKey = refusal && refusal->reason == Refusal::Reason::KdbxWrongKey;
        show(message(Kind::KdbxImport, planned.outcome));
        co_return read;
    }
    choice.plan = std::move(planned.plan);
    if (choice.plan.tiles.isEmpty()) {
        show(CsvMessages::nothingToAdd(choice.plan, choice.fileName));
        co_return read;
    }
    // A tile adds at most 1, even when both its name and its notes are too long.
    for (const Tile& tile : choice.plan.tiles)
        choice.plan.longValues += hasLongValues(tile) ? 1 : 0;
    read.choice = std::move(choice);
    co_return read;
}

QCoro::Task<std::optional<QString>> TransferFlow::chooseKdbxExport() {
    auto save = Queue::answer(
        Services::fileChooser().saveFile(SettingsRows::title(SettingsRowModel::ExportKdbx),
                                         QStringLiteral("Tessely.kdbx"), {QStringLiteral("kdbx")}));
    std::optional<QString> chosen = co_await save;
    // "backup" becomes "backup.kdbx", while "Backup.KDBX" stays as it is; a cancelled dialog stays
    // empty.
    if (chosen && !chosen->endsWith(QLatin1String(".kdbx"), Qt::CaseInsensitive))
        *chosen += QStringLiteral(".kdbx");
    co_return chosen;
}

namespace {
// Built on first use and returned by reference, so setKdbxWriteOptions() and exportKdbx() work on
// the same object.
KdbxWriteOptions& kdbxWriteOptions() {
    static KdbxWriteOptions options;
    return options;
}
} // namespace

void TransferFlow::setKdbxWriteOptions(const KdbxWriteOptions& options) {
    kdbxWriteOptions() = options;
}

// The path is used as given; the ending is added by chooseKdbxExport(). Unlike the CSV export,
// this one gets an outcome from DB, so a refusal is told too.
QCoro::Task<TransferOutcome> TransferFlow::exportKdbx(QString path, QString password) {
    auto write = DB::exportKdbx(std::move(path), std::move(password), kdbxWriteOptions());
    const TransferOutcome outcome = co_await write;
    show(message(Kind::KdbxExport, outcome));
    co_return outcome;
}
