/*
 * Keeps the folder shown, the marked row and the typed name in step, and works out from them the
 * path the dialog answers. Every move to a folder ends in show(), which reads the listing, finds
 * the row to mark and replaces the folder field's text and the error. chosenPath() reads the
 * marked row when opening and the typed name when saving, and updateAcceptance() derives canAccept
 * from it.
 */
#include "app/filedialog/FileDialogState.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// The listing stays empty until the first show(), for instance through setFolder().
FileDialogState::FileDialogState(QObject* parent)
    : QObject(parent), m_folder(QDir::homePath()), m_folderText(m_folder) {}

void FileDialogState::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
    // The mode decides whether chosenPath() reads the name or the marked row, so the same state
    // may now have an answer or lose it.
    updateAcceptance();
}

void FileDialogState::setFolder(const QString& folder) {
    const QString path = resolve(folder, m_folder);
    // Setting the folder already shown is not skipped: it is read again and its mark cleared.
    if (QFileInfo(path).isDir())
        show(path, QString());
}

bool FileDialogState::canGoUp() const {
    return !QDir(m_folder).isRoot();
}

void FileDialogState::setFolderText(const QString& text) {
    if (text == m_folderText)
        return;
    m_folderText = text;
    emit folderTextChanged();
}

void FileDialogState::setNameFilters(const QStringList& filters) {
    if (filters == m_nameFilters)
        return;
    m_nameFilters = filters;
    emit nameFiltersChanged();
    refresh();
}

void FileDialogState::setCurrentRow(int row) {
    // Any row outside the list becomes -1: with three entries, 3 and -5 both clear the mark.
    if (row < -1 || row >= m_entries.count())
        row = -1;
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged();
    updateAcceptance();
}

void FileDialogState::setFileName(const QString& name) {
    if (name == m_fileName)
        return;
    m_fileName = name;
    emit fileNameChanged();
    updateAcceptance();
}

void FileDialogState::goUp() {
    if (!canGoUp())
        return;
    // The folder left is marked in its parent, so the keyboard goes on from there.
    const QFileInfo left(m_folder);
    show(left.absolutePath(), left.fileName());
}

void FileDialogState::goHome() {
    show(QDir::homePath(), QString());
}

void FileDialogState::refresh() {
    // The mark is carried over by name, since its row may shift; a file that is gone or filtered
    // out leaves -1.
    show(m_folder, m_entries.entry(m_currentRow).fileName());
}

bool FileDialogState::goToTyped() {
    const QString path = resolve(m_folderText, m_folder);
    const QFileInfo typed(path);
    if (typed.isDir()) {
        show(path, QString());
        return false;
    }
    if (!typed.exists()) {
        setFolderError(QStringLiteral("There is no folder or file at this path."));
        return false;
    }
    // Checked before show(), so a refused file leaves the folder shown as it is; one the listing
    // leaves out would have no row to mark.
    if (!m_saving && !FolderListing::lists(typed, patterns(m_nameFilters))) {
        setFolderError(QStringLiteral("This file is not of the type shown."));
        return false;
    }
    show(typed.absolutePath(), typed.fileName());
    if (m_saving)
        setFileName(typed.fileName());
    return !m_saving;
}

bool FileDialogState::activate(int row) {
    // A copy, so it stays valid when show() replaces the entries.
    const QFileInfo info = m_entries.entry(row);
    if (info.fileName().isEmpty())
        return false;
    if (info.isDir()) {
        show(info.absoluteFilePath(), QString());
        return false;
    }
    setCurrentRow(row);
    if (m_saving) {
        setFileName(info.fileName());
        return false;
    }
    return true;
}

QString FileDialogState::chosenPath() const {
    if (m_saving) {
        if (m_fileName.isEmpty())
            return QString();
        const QString path = resolve(m_fileName, m_folder);
        // With ".db", "plain" in /srv gives /srv/plain.db, while "plain.db" stays as typed.
        return m_extension.isEmpty() || path.endsWith(m_extension) ? path : path + m_extension;
    }
    const QFileInfo marked = m_entries.entry(m_currentRow);
    // A marked folder gives no path, so canAccept is false on it.
    return marked.isFile() ? marked.absoluteFilePath() : QString();
}

bool FileDialogState::chosenExists() const {
    const QString path = chosenPath();
    if (!m_saving || path.isEmpty())
        return false;
    // A folder is not replaced (writing to it fails and says so); a file or a link is.
    const QFileInfo info(path);
    // The link is tested first because exists() follows it and is false for a link whose target is
    // gone.
    return info.isSymLink() || (info.exists() && !info.isDir());
}

QString FileDialogState::replaceQuestion() const {
    return QStringLiteral("Replace %1?").arg(QFileInfo(chosenPath()).fileName());
}

QString FileDialogState::extensionOf(const QString& name) {
    // Only the part after the last dot counts: "a.tar.gz" gives ".gz".
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

void FileDialogState::setExtension(const QString& extension) {
    if (extension == m_extension)
        return;
    // This changes the path but not whether there is one, so m_canAccept keeps its value.
    m_extension = extension;
    emit extensionChanged();
    emit canAcceptChanged();
}

QUrl FileDialogState::chosenUrl() const {
    const QString path = chosenPath();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QStringList FileDialogState::patterns(const QStringList& nameFilters) {
    // Anchored at the end, so only the last group counts: "Files (old) (*.a *.b)" gives "*.a" and
    // "*.b".
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    QStringList all;
    for (const QString& filter : nameFilters) {
        const QRegularExpressionMatch match = inParentheses.match(filter);
        const QString list = match.hasMatch() ? match.captured(1) : filter;
        all << list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return all;
}

QString FileDialogState::resolve(const QString& typed, const QString& base) {
    QString path = typed;
    // "~/docs" becomes the home path plus "/docs"; "~docs" is left as an ordinary relative name.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

void FileDialogState::show(const QString& folder, const QString& markName) {
    const bool readable = m_entries.read(folder, patterns(m_nameFilters));
    // Compared before the assignment below; refresh() passes m_folder itself, so no move is
    // signalled then.
    const bool moved = folder != m_folder;
    m_folder = folder;
    m_currentRow = m_entries.rowOf(markName);
    // Sent even when the number is the same, because another entry may now stand in that row.
    emit currentRowChanged();
    if (moved)
        emit folderChanged();
    setFolderText(folder);
    setFolderError(readable ? QString() : QStringLiteral("This folder cannot be read."));
    updateAcceptance();
}

void FileDialogState::setFolderError(const QString& error) {
    if (error == m_folderError)
        return;
    m_folderError = error;
    emit folderErrorChanged();
}

void FileDialogState::updateAcceptance() {
    const bool can = !chosenPath().isEmpty();
    // Going from one marked file to another sends no signal, as there is a path both times.
    if (can == m_canAccept)
        return;
    m_canAccept = can;
    emit canAcceptChanged();
}
