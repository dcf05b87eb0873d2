#pragma once

#include "models/vault/RemovedTiles.h"

#include <QCoro/QCoroTask>
#include <QObject>

// The way back from a deletion: after tiles are deleted, a message ("3 tiles deleted.") with
// "UNDO" shows for a while; UNDO (or Ctrl+Z) writes the rows back as they were. The rows wait in
// memory only, and are forgotten, their bytes wiped, when the message goes, the vault locks or is
// replaced, or the program quits.
class DeletionUndo : public QObject {
    Q_OBJECT

public:
    static DeletionUndo* instance();

    // Shows the message for `removed` and keeps the rows for UNDO; an earlier offer is forgotten.
    // Nothing removed shows nothing, except after deleting every tile ("All tiles deleted.").
    void offer(RemovedTiles::Ptr removed);
    // Forgets the rows (wiped) and takes their message down.
    void forget();
    // Rows wait for UNDO.
    bool pending() const { return m_removed != nullptr; }
    // Writes the waiting rows back (UNDO): a failure says why and offers UNDO again.
    QCoro::Task<void> undo();

    // The message for a deletion of `count` tiles ("Tile deleted.", "3 tiles deleted.", "All tiles
    // deleted.").
    static QString deletedText(qsizetype count, bool all);

signals:
    // Rows went back into the vault: lists of tiles are to be read again.
    void restored();

private:
    explicit DeletionUndo(QObject* parent = nullptr);
    void show(const QString& text);
    void messageGone(int epoch);

    RemovedTiles::Ptr m_removed;
    int m_messageId = 0;
    // Counts offers and forgets, so a message or a restore that outlived its rows changes nothing.
    int m_epoch = 0;
};
