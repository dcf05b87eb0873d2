#pragma once

#include "app/filedialog/FolderListing.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the desktop's file dialog shows and does: the folder shown and its entries, going up, home
// or to a typed path, the file chosen (open) or the name typed (save), and the path it answers.
// FileChooserDialog.qml draws it.
class FileDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Save (a name is typed) or open (an existing file is chosen).
    Q_PROPERTY(bool saving READ saving WRITE setSaving NOTIFY savingChanged)
    // The folder shown, an absolute path.
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QUrl folderUrl READ folderUrl NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    // The folder field's text: the folder shown, or what the owner is typing there.
    Q_PROPERTY(QString folderText READ folderText WRITE setFolderText NOTIFY folderTextChanged)
    // Why the typed folder could not be shown, or why the folder shown lists nothing ("" otherwise).
    Q_PROPERTY(QString folderError READ folderError NOTIFY folderErrorChanged)
    // "Vault files (*.db)"; the files listed are those matching the patterns in parentheses.
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    Q_PROPERTY(QString filterText READ filterText NOTIFY nameFiltersChanged)
    Q_PROPERTY(FolderListing* entries READ entries CONSTANT)
    // The row the list marks (keyboard and selection), -1 for none.
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
    // Save: the name field's text.
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    // Whether chosenPath() names something to answer.
    Q_PROPERTY(bool canAccept READ canAccept NOTIFY canAcceptChanged)
    // Saving: the ending the saved file has (".db"), added to a typed name without it, so that the
    // answer is the whole name of the file written.
    Q_PROPERTY(QString extension READ extension WRITE setExtension NOTIFY extensionChanged)

public:
    explicit FileDialogState(QObject* parent = nullptr);

    bool saving() const { return m_saving; }
    void setSaving(bool saving);
    QString folder() const { return m_folder; }
    // Shows that folder (absolute, or relative to the one shown); a path that is no folder is
    // ignored.
    void setFolder(const QString& folder);
    QUrl folderUrl() const { return QUrl::fromLocalFile(m_folder); }
    bool canGoUp() const;
    QString folderText() const { return m_folderText; }
    void setFolderText(const QString& text);
    QString folderError() const { return m_folderError; }
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList& filters);
    QString filterText() const { return m_nameFilters.join(QStringLiteral(", ")); }
    FolderListing* entries() { return &m_entries; }
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name);
    bool canAccept() const { return m_canAccept; }

    Q_INVOKABLE void goUp();
    Q_INVOKABLE void goHome();
    // Reads the folder shown again.
    Q_INVOKABLE void refresh();
    // The folder field's text, absolute, relative to the folder shown, or starting with "~" (the
    // home folder). A folder is shown. A file is shown in its folder and, when opening, marked:
    // answers true, as the dialog may then answer it. Anything else keeps the folder shown and sets
    // folderError.
    Q_INVOKABLE bool goToTyped();
    // A tap or Enter on a row: a folder is shown; a file is marked and, when saving, its name taken
    // for the name field. Answers true for a file when opening (the dialog may answer it).
    Q_INVOKABLE bool activate(int row);
    // The path the dialog answers: the marked file (open), or the typed name in the folder shown,
    // an absolute name as it is (save). Empty while there is none.
    Q_INVOKABLE QString chosenPath() const;
    // Saving: a file is there already under the chosen name (and replacing it needs a yes).
    Q_INVOKABLE bool chosenExists() const;
    // "Replace plain.db?"
    Q_INVOKABLE QString replaceQuestion() const;
    // The ending of a proposed name (".db" of "1700000000000.db"); empty without one.
    Q_INVOKABLE static QString extensionOf(const QString& name);
    QString extension() const { return m_extension; }
    void setExtension(const QString& extension);
    Q_INVOKABLE QUrl chosenUrl() const;

    // The patterns in parentheses of filters such as "Vault files (*.db)" or "Files (*.a *.b)"; a
    // filter without parentheses is a pattern list itself.
    static QStringList patterns(const QStringList& nameFilters);
    // An absolute, clean path for what was typed, relative to `base` where it is relative.
    static QString resolve(const QString& typed, const QString& base);

signals:
    void savingChanged();
    void extensionChanged();
    void folderChanged();
    void folderTextChanged();
    void folderErrorChanged();
    void nameFiltersChanged();
    void currentRowChanged();
    void fileNameChanged();
    void canAcceptChanged();

private:
    void show(const QString& folder, const QString& markName);
    void setFolderError(const QString& error);
    void updateAcceptance();

    FolderListing m_entries;
    bool m_saving = false;
    QString m_folder;
    QString m_folderText;
    QString m_folderError;
    QStringList m_nameFilters;
    int m_currentRow = -1;
    QString m_fileName;
    bool m_canAccept = false;
    QString m_extension;
};
